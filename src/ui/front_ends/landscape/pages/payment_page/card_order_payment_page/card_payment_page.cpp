/*
 * Builds the page that takes payment for a card order, and handles the amount typed and the tip.
 * The order, the tendered amount in cents and the payment state are the shared state; the methods
 * that change them call build(), which replaces the whole row of widgets with new ones made from
 * the current values. Buttons that start longer work go through press(), which hands the step to
 * one GuardedSteps object, while amount keys change the state directly. On opening, the page also
 * looks for card approvals of this order that are still pending and starts recording them.
 */
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/shared_widgets/number_entry/money_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_order_approvals.h"
#include "services/store/payment/card_order_service.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_buttons_widget.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_calls.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_input_and_cash_widget.h"
#include "ui/front_ends/landscape/widgets/dialogs/card_order_preview_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "extensions/double_extension.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

qint64 card_payment_page_calls::cents(double dollars) { return DoubleExtension::toCents(dollars); }

// Dividing by 100.0 keeps the fraction: 1050 cents give 10.5, where an integer division would give
// 10.
double card_payment_page_calls::dollars(qint64 cents) { return double(cents) / 100.0; }

// When the overlay cannot be reached or throws, the view is deleted here so that it does not leak.
// The caller must therefore not use its pointer after the call without a guard.
void card_payment_page_calls::showOverlay(QWidget* view) {
  try {
    Providers::read<Overlay>(Overlay::kProviderName)->show(view);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the overlay was not shown:" << e.what();
    delete view;
  }
}

void card_payment_page_calls::clearOverlay() {
  try {
    Providers::read<Overlay>(Overlay::kProviderName)->build();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the overlay was not cleared:" << e.what();
  }
}

namespace {

QLabel* _previewText(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

// The key is a prefix for two object names: "CardOrderPaymentTotal" gives
// "CardOrderPaymentTotalLabel" and "CardOrderPaymentTotalAmount". The stretch between them pushes
// the amount to the right edge.
void _previewRow(QVBoxLayout* column, QWidget* parent, const QString& key, const QString& label, double amount, int size,
                 int weight, KitStyle::Ink ink) {
  auto* row = new QHBoxLayout();
  row->addWidget(_previewText(key + "Label", label, size, weight, ink, parent));
  row->addStretch();
  row->addWidget(_previewText(key + "Amount", MathUtils::currencyFormat(amount), size, weight, ink, parent));
  column->addLayout(row);
}

}  // namespace

// A snapshot of the order: it reads the order once and has no way to refresh, so a changed order
// needs a new preview, which the page's build() makes.
CardOrderPaymentPreview::CardOrderPaymentPreview(const CardOrder& cardOrder, QWidget* parent) : QWidget(parent) {
  setObjectName("CardOrderPaymentPreview");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget(this);
  header->setObjectName("CardOrderPaymentPreviewHeader");
  KitStyle::fill(header, KitStyle::Ink::lightBand);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(wi(16), hi(10), wi(16), hi(10));
  for (const char* text : {"Qty", "Number", "Price"}) {
    headerRow->addWidget(_previewText(QString("CardOrderPaymentPreview") + text, text, 12 * 2, QFont::Normal,
                                      KitStyle::Ink::text, header));
    // A stretch follows each title but the last, so the first sits at the left edge and "Price" at
    // the right edge, above the amounts.
    if (QString(text) != "Price") headerRow->addStretch();
  }
  column->addWidget(header);
  auto* body = new QWidget(this);
  body->setObjectName("CardOrderPaymentPreviewBody");
  KitStyle::fill(body, KitStyle::Ink::primaryLight);
  auto* lines = new QVBoxLayout(body);
  lines->setContentsMargins(wi(16), hi(12), wi(16), hi(12));
  lines->setSpacing(hi(10));
  lines->addWidget(new CardOrderDetailPreview(cardOrder.detailsList, true, QFont::Normal, body));
  lines->addStretch();
  _previewRow(lines, body, "CardOrderPaymentSubtotal", "Subtotal", cardOrder.subtotalAmount, 28, QFont::Normal,
              KitStyle::Ink::text);
  // The tips row appears only for a tip above zero, so an order without one shows the subtotal
  // directly above the total.
  if (cardOrder.tipsAmount > 0)
    _previewRow(lines, body, "CardOrderPaymentTips", "Tips", cardOrder.tipsAmount, 28, QFont::Normal, KitStyle::Ink::text);
  _previewRow(lines, body, "CardOrderPaymentTotal", "Total", cardOrder.totalAmount, 40, QFont::DemiBold,
              KitStyle::Ink::primaryDark);
  for (qsizetype i = 0; i < cardOrder.paymentList.size(); ++i) {
    const PaymentDetail& payment = cardOrder.paymentList[i];
    // The index keeps object names apart when two payments share a display name: the first row's
    // prefix ends in Paid0, the second's in Paid1.
    _previewRow(lines, body, "CardOrderPaymentPaid" + QString::number(i), payment.getPaymentName(), payment.paidAmount, 26,
                QFont::Normal, KitStyle::Ink::text);
  }
  column->addWidget(body, 1);
}

// Drops the first two digits of the time, keeps the next twelve and writes them in hexadecimal:
// 1700000000123456 keeps 000000001234, which is 1234 and gives "4D2". Leading zeros vanish, so the
// length varies. With a 16-digit time the last two digits are cut, so two calls within the same
// 100 microseconds can give the same text.
QString CardPaymentPage::generateNewTimestamp(qint64 epochMicros) {
  const QString digits = QString::number(epochMicros);
  const qint64 value = digits.mid(2, 12).toLongLong();
  return QString::number(value, 16).toUpper();
}

CardPaymentPage::CardPaymentPage(CardOrder order, std::optional<QString> key, QWidget* parent)
    : PageBase(parent), _order(std::move(order)) {
  setObjectName(key.value_or(QStringLiteral("CardPaymentPage")));
  // Made once per page, so the reference stays the same through every rebuild.
  _reference = generateNewTimestamp(Clock::instance().nowMicrosUtc());
  // The amount starts at what is still owed and never below zero: a balance of -5.00 gives 0
  // cents.
  _tenderedCents = std::max<qint64>(0, card_payment_page_calls::cents(_order.balanceAmount));
  _body = new QWidget;
  _body->setObjectName("CardPaymentPageBody");
  _row = new QHBoxLayout(_body);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);
  _frame = new PosMainContent({.body = _body, .resizeForKeyboard = true}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  _steps = new GuardedSteps(this, {.name = "CardOrderPayment", .mask = false});
  shows({DataService::providerName});
  // Must stay after _steps is created, because the coroutine ends in press(), which uses it. It
  // also needs _order, which the initialiser list has already set.
  spawn(_recordKeptAtOpen(), this);
}

// Looks up this order's pending approvals and, if there are any, notes their number and starts the
// recording step. With none it leaves the page as it is.
QCoro::Task<> CardPaymentPage::_recordKeptAtOpen() {
  QPointer<CardPaymentPage> self(this);
  const QString id = _order.id.value_or(QString());
  const CardApprovalJournal journal;
  const QList<CardApprovalJournal::Pending> pending = co_await CardOrderApprovals::pendingFor(id, journal);
  // The page may have been closed during the lookup, so self is tested before _unrecordedCharges
  // is written.
  if (!self || pending.isEmpty()) co_return;
  _unrecordedCharges = int(pending.size());
  // Started through press() like a button's step, so it runs under the same guard as the payments
  // the user starts.
  press([self] { return self->recordUnrecorded(false); });
}

// Replaces the whole row from the current state. Nothing is updated in place, so code that changes
// the order, the amount or the payment state has to call this for the change to show.
void CardPaymentPage::build() {
  // The amount keys lead here while the widget that reported the key is still in this row and its
  // callback is running, so the old widgets must outlive this call.
  LayoutUtils::emptyLater(_row);
  const AppTheme theme = ThemeScope::current();
  auto* preview = new CardOrderPaymentPreview(_order, _body);
  // The width scales with the screen but does not fall below 200, which keeps the lines readable
  // on small displays.
  preview->setFixedWidth(std::max(200, wi(600)));
  _row->addWidget(preview);

  // The side bar: "Add Tips", and the retry of a cloud write that failed.
  auto* side = new QWidget(_body);
  side->setObjectName("CardPaymentSideBar");
  KitStyle::paintedFrame(side, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::divider,
                                .borderEdges = Qt::LeftEdge | Qt::RightEdge});
  auto* sideColumn = new QVBoxLayout(side);
  sideColumn->setContentsMargins(wi(6), hi(10), wi(6), hi(10));
  sideColumn->setSpacing(hi(10));
  const int sideSize = std::max(56, wi(140));
  // The callbacks below can fire after the page is gone, so they hold this QPointer and test it
  // instead of capturing the page itself.
  QPointer<CardPaymentPage> self(this);
  sideColumn->addWidget(new BrelmIconTextButton({.key = "CardPaymentAddTips",
                                                 .icon = char32_t(62149),
                                                 .onPressed = [self] {
                                                   if (self) self->press([self] { return self->promptTip(); });
                                                 },
                                                 .iconFontSize = 24,
                                                 .text = i18n("cardPaymentPage.addTips"),
                                                 .textFontSize = 12,
                                                 .width = sideSize,
                                                 .height = sideSize},
                                                side));
  auto* line = new QFrame(side);
  line->setFixedHeight(1);
  KitStyle::fill(line, KitStyle::Ink::divider);
  sideColumn->addWidget(line);
  // The retry button exists only while a completion is pending at the time of the build, so a
  // change in that state shows after the next rebuild.
  if (completionPending()) {
    sideColumn->addWidget(new Button({.key = "CardOrderRetryCloudWrite", .height = sideSize, .width = sideSize,
                                      .onPressed = [self] {
                                        if (self) self->press([self] { return self->retryCompletion(); });
                                      },
                                      .radius = 6, .noBorder = true,
                                      .text = i18n("cardPaymentPage.retry"), .fontSize = spi(26), .fontWeight = QFont::Bold,
                                      .backgroundInk = KitStyle::Ink::danger},
                                     side));
  }
  sideColumn->addStretch();
  _row->addWidget(side);

  auto* right = new QWidget(_body);
  right->setObjectName("CardPaymentRight");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  rightColumn->addStretch();
  rightColumn->addWidget(_paymentStateView());
  rightColumn->addStretch();
  // The tender arrives by reference but is captured by value, since the step may still need it
  // after this callback has returned.
  rightColumn->addWidget(new PaymentButtonsWidget([self](const QString& tender) {
    if (self) self->press([self, tender] { return self->handlePayment(tender); });
  }, right));
  _row->addWidget(right, 1);
  Q_UNUSED(theme);
}

// Chooses the middle part of the page: the coupon view for the coupon state, and the amount entry
// with cash for every other state. The amounts are passed as plain values at construction, which
// is why each key press rebuilds the page.
QWidget* CardPaymentPage::_paymentStateView() {
  QPointer<CardPaymentPage> self(this);
  if (_state == kCoupon)
    return new PaymentCouponWidget([self](CouponPaymentResponse response) {
      if (self) self->press([self, response] { return self->handlePayment(kCoupon, response); });
    });
  return new PaymentInputAndCashWidget(_order.totalAmount, _order.balanceAmount, tendered(),
                                       {.inputKey = [self](const QString& key) { if (self) self->appendToTenderedValue(key); },
                                        .deleteDigit = [self] { if (self) self->popFromTenderedValue(); },
                                        .setTendered = [self](double x) { if (self) self->setTenderedValue(x); },
                                        .payCash = [self] {
                                          if (self) self->press([self] { return self->handlePayment(kCash); });
                                        }});
}

// Common entry for the page's asynchronous steps. It takes a function and not a started task, so
// GuardedSteps decides whether and when the step begins; its answer is passed on to the caller.
bool CardPaymentPage::press(std::function<QCoro::Task<>()> step) { return _steps->runShown(std::move(step)); }

// ---- the tendered amount ----

void CardPaymentPage::setTenderedValue(double amount) {
  // Negative amounts become 0, as in the constructor, so the tendered amount never drops below
  // zero here.
  _tenderedCents = std::max<qint64>(0, card_payment_page_calls::cents(amount));
  // Marks the amount as set and not typed, so the next digit replaces it instead of being added
  // behind it.
  _fresh = true;
  build();
}

void CardPaymentPage::appendToTenderedValue(const QString& key) {
  // The first key after the balance was set starts the amount afresh; the shared entry holds the
  // amount's limit and refuses a key past it.
  MoneyEntry amount(MoneyEntry::Field::amount, _fresh ? 0 : _tenderedCents);
  // A refused key changes nothing while an amount is being typed. As the first key after a set
  // amount it still goes on, so the old amount gives way to what the entry holds after starting
  // from 0.
  if (!amount.key(key) && !_fresh) return;
  _tenderedCents = amount.cents();
  _fresh = false;
  build();
}

// Works on the amount shown even when it was set and not typed. _fresh is cleared, so the next key
// extends what is left instead of starting again.
void CardPaymentPage::popFromTenderedValue() {
  MoneyEntry amount(MoneyEntry::Field::amount, _tenderedCents);
  amount.key(u"back");
  _tenderedCents = amount.cents();
  _fresh = false;
  build();
}

// Stores the state and rebuilds; _paymentStateView then picks the view. The tendered amount is
// kept, so it is still there after a switch to coupons and back.
void CardPaymentPage::setPaymentState(const QString& state) {
  _state = state;
  build();
}

// ---- tips ----

QCoro::Task<> CardPaymentPage::promptTip() {
  QPointer<CardPaymentPage> self(this);
  // Without a navigator no dialog can be shown, and the method ends with the order and its tip
  // unchanged.
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  TipAdjustOptions options;
  options.title = i18n("updateTips");
  // Tips are worked out from the subtotal, so a tip already in the total does not raise the base
  // for the next one.
  options.baseAmount = _order.subtotalAmount;
  const QVariant answer = co_await nav->showDialog(new TipAdjustDialog(options), DialogOptions().dismissible(true).named("TipAdjustDialog"));
  // A dismissed dialog gives an answer of another type. Reading it as a result would yield default
  // values and send them as a tip.
  if (!self || answer.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  const TipAdjustDialogResult tip = answer.value<TipAdjustDialogResult>();
  try {
    if (!co_await CardOrderService::setCardOrderTips(tip.tip) || !self) co_return;
    // The order is fetched again after the write, so total and balance come from the service and
    // are not computed on the page.
    const CardOrder::Ptr fetched = co_await CardOrderService::getOrder();
    if (!self || !fetched) co_return;
    _order = *fetched;
    // The new tip changes what is owed, so the tendered amount is set to the new balance,
    // replacing what was typed. This call also rebuilds the page with the fetched order.
    setTenderedValue(_order.balanceAmount);
  } catch (const std::exception& e) {
    // Reached before _order is replaced when one of the two service calls throws, so the page goes
    // on with the order and the amount it had.
    qCWarning(lcUi) << "card order payment: the tips were not changed:" << e.what();
  }
}

}  // namespace landscape
