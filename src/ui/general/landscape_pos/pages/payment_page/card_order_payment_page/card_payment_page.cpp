/*
 * Runs the page on which a card order is paid: the order preview on the left, tips and retry in
 * the middle, the amount and the tender buttons on the right. A button press goes through
 * handlePayment to _tender, which asks for what the tender needs and returns the order as the
 * service answers it. That answer replaces _order, and once its status is "paid" _complete writes
 * the cloud records, prints the receipts and opens the closing dialog, in that order. _busy holds
 * off a second tender or retry while one is running. Coroutines test a QPointer to the page after
 * waiting, because the page can be destroyed meanwhile.
 */
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/card_payment_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "local_storage/local_storage.h"
#include "models/vesk/data/data.h"
#include "services/cloud_service/cloud_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/data/data_service.h"
#include "services/vesk/payment/card_order_service.h"
#include "services/vesk/payment/credit_card_service.h"
#include "ui/general/landscape_pos/landscape_pos_router.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/widgets/payment_buttons_widget.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/widgets/payment_input_and_cash_widget.h"
#include "ui/general/landscape_pos/widgets/brelm_icon_widget.h"
#include "ui/general/landscape_pos/widgets/dialogs/card_order_preview_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/selection_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/text_input_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/general/landscape_pos/widgets/pos_main_content.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Amounts are compared and capped in whole cents, so that binary fractions can't decide a payment.
// The 1e-7 nudge away from zero rescues halves that doubles store slightly low: 1.005 * 100 is
// 100.49999999999999, which would round to 100, but with the nudge it gives 101.
qint64 _cardPageCents(double dollars) { return qint64(std::llround(dollars * 100.0 + (dollars < 0 ? -1e-7 : 1e-7))); }
double _cardPageDollars(qint64 cents) { return double(cents) / 100.0; }

// If the overlay can't be read or throws while showing, the view is deleted here, so a caller
// gives the view away in either case and must not use it afterwards.
void _cardPageOverlay(QWidget* view) {
  try {
    Providers::read<Overlay>(Overlay::kProviderName)->show(view);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the overlay was not shown:" << e.what();
    delete view;
  }
}

// A failure is logged and not passed on, so callers still reach the lines after it, such as the
// one that resets _busy.
void _cardPageClearOverlay() {
  try {
    Providers::read<Overlay>(Overlay::kProviderName)->build();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the overlay was not cleared:" << e.what();
  }
}

QLabel* _previewText(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

// One line of the totals, with the stretch pushing the amount to the right edge. The key becomes
// two object names, so "CardOrderPaymentTotal" yields "CardOrderPaymentTotalLabel" and
// "CardOrderPaymentTotalAmount".
void _previewRow(QVBoxLayout* column, QWidget* parent, const QString& key, const QString& label, double amount, int size,
                 int weight, KitStyle::Ink ink) {
  auto* row = new QHBoxLayout();
  row->addWidget(_previewText(key + "Label", label, size, weight, ink, parent));
  row->addStretch();
  row->addWidget(_previewText(key + "Amount", MathUtils::currencyFormat(amount), size, weight, ink, parent));
  column->addLayout(row);
}

}  // namespace

// Draws the order once, as it stands at construction, and has no way to refresh.
// CardPaymentPage::_build makes a new preview whenever the order changes.
CardOrderPaymentPreview::CardOrderPaymentPreview(const CardOrder& cardOrder, QWidget* parent) : QWidget(parent) {
  setObjectName("CardOrderPaymentPreview");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget(this);
  header->setObjectName("CardOrderPaymentPreviewHeader");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setStyleSheet("#CardOrderPaymentPreviewHeader { background: #EEEEEE; }");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(wi(16), hi(10), wi(16), hi(10));
  for (const char* text : {"Qty", "Number", "Price"}) {
    headerRow->addWidget(_previewText(QString("CardOrderPaymentPreview") + text, text, 12 * 2, QFont::Normal,
                                      KitStyle::Ink::text, header));
    // A stretch after every heading but the last spreads the three across the width, with "Price"
    // at the right edge above the amounts.
    if (QString(text) != "Price") headerRow->addStretch();
  }
  column->addWidget(header);
  auto* body = new QWidget(this);
  body->setObjectName("CardOrderPaymentPreviewBody");
  body->setAttribute(Qt::WA_StyledBackground);
  body->setStyleSheet("#CardOrderPaymentPreviewBody { background: " +
                      KitStyle::css(KitStyle::ink(ThemeScope::current(), KitStyle::Ink::primaryLight)) + "; }");
  auto* lines = new QVBoxLayout(body);
  lines->setContentsMargins(wi(16), hi(12), wi(16), hi(12));
  lines->setSpacing(hi(10));
  lines->addWidget(new CardOrderDetailPreview(cardOrder.detailsList, true, QFont::Normal, body));
  // Takes up the free height, so the totals and payments sit at the bottom however few detail
  // lines there are.
  lines->addStretch();
  _previewRow(lines, body, "CardOrderPaymentSubtotal", "Subtotal", cardOrder.subtotalAmount, 28, QFont::Normal,
              KitStyle::Ink::text);
  if (cardOrder.tipsAmount > 0)
    _previewRow(lines, body, "CardOrderPaymentTips", "Tips", cardOrder.tipsAmount, 28, QFont::Normal, KitStyle::Ink::text);
  _previewRow(lines, body, "CardOrderPaymentTotal", "Total", cardOrder.totalAmount, 40, QFont::DemiBold,
              KitStyle::Ink::primaryDark);
  // Payments made so far follow the total, one row each. The index in the key keeps object names
  // distinct when the same kind of payment was made twice.
  for (qsizetype i = 0; i < cardOrder.paymentList.size(); ++i) {
    const PaymentDetail& payment = cardOrder.paymentList[i];
    _previewRow(lines, body, "CardOrderPaymentPaid" + QString::number(i), payment.getPaymentName(), payment.paidAmount, 26,
                QFont::Normal, KitStyle::Ink::text);
  }
  column->addWidget(body, 1);
}

// Builds a short reference for the card terminal from the clock. For 1712345678901234 the first
// two digits and the last two are dropped, leaving 123456789012, which is 1CBE991A14 in hex. Two
// calls within the same 100 microseconds give the same text, and leading zeros are lost, so the
// length varies up to ten characters.
QString CardPaymentPage::generateNewTimestamp(qint64 epochMicros) {
  const QString digits = QString::number(epochMicros);
  const qint64 value = digits.mid(2, 12).toLongLong();
  return QString::number(value, 16).toUpper();
}

CardPaymentPage::CardPaymentPage(CardOrder order, std::optional<QString> key, QWidget* parent)
    : QWidget(parent), _order(std::move(order)) {
  setObjectName(key.value_or(QStringLiteral("CardPaymentPage")));
  _reference = generateNewTimestamp(Clock::instance().nowMicrosUtc());
  // The amount starts at the full balance, so paying everything needs no typing. A negative
  // balance starts at zero.
  _tenderedCents = std::max<qint64>(0, _cardPageCents(_order.balanceAmount));
  _body = new QWidget;
  _body->setObjectName("CardPaymentPageBody");
  _row = new QHBoxLayout(_body);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);
  _frame = new PosMainContent({.body = _body, .resizeForKeyboard = true}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // Store data can change while the page is open, and each change redraws it. The direct call
  // below makes the first drawing.
  ScreenWatch::follow(this, {.holders = {DataService::providerName}}, [this] { _build(); });
  _build();
}

// Rebuilds all three columns from the current members, so whatever changes _order, _state or
// _tenderedCents has to call this afterwards for the change to be seen.
void CardPaymentPage::_build() {
  // A keypad press reaches this line from inside the keypad's own callback, so the widgets being
  // replaced can still be on the call stack.
  LayoutUtils::emptyLater(_row);
  const AppTheme theme = ThemeScope::current();
  auto* preview = new CardOrderPaymentPreview(_order, _body);
  preview->setFixedWidth(std::max(200, wi(600)));
  _row->addWidget(preview);

  // The side bar: "Add Tips", and the retry of a cloud write that failed.
  auto* side = new QWidget(_body);
  side->setObjectName("CardPaymentSideBar");
  side->setAttribute(Qt::WA_StyledBackground);
  side->setStyleSheet("#CardPaymentSideBar { background: white; border-left: 1px solid #E0E0E0; border-right: 1px solid #E0E0E0; }");
  auto* sideColumn = new QVBoxLayout(side);
  sideColumn->setContentsMargins(wi(6), hi(10), wi(6), hi(10));
  sideColumn->setSpacing(hi(10));
  const int sideSize = std::max(56, wi(140));
  // The callbacks below hold this pointer instead of a bare this, so a press delivered after the
  // page is gone does nothing.
  QPointer<CardPaymentPage> self(this);
  sideColumn->addWidget(new BrelmIconTextButton({.key = "CardPaymentAddTips",
                                                 .icon = char32_t(62149),
                                                 .onPressed = [self] {
                                                   if (self) spawn(self->promptTip(), self.data());
                                                 },
                                                 .iconFontSize = 24,
                                                 .text = "Add Tips",
                                                 .textFontSize = 12,
                                                 .width = sideSize,
                                                 .height = sideSize},
                                                side));
  auto* line = new QFrame(side);
  line->setFixedHeight(1);
  line->setStyleSheet("background: #E0E0E0;");
  sideColumn->addWidget(line);
  // The button exists only while cloud records are still owed. That is why _processCardCharges
  // redraws after a failed write and retryCompletion redraws at its end.
  if (completionPending()) {
    sideColumn->addWidget(new Button({.key = "CardOrderRetryCloudWrite", .height = sideSize, .width = sideSize,
                                      .onPressed = [self] {
                                        if (self) spawn(self->retryCompletion(), self.data());
                                      },
                                      .backgroundColor = QColor(0xD3, 0x2F, 0x2F), .radius = 6, .noBorder = true,
                                      .text = "Retry", .fontSize = spi(26), .fontWeight = QFont::Bold},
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
  rightColumn->addWidget(new PaymentButtonsWidget([self](const QString& tender) {
    if (self) spawn(self->handlePayment(tender), self.data());
  }, right));
  _row->addWidget(right, 1);
  Q_UNUSED(theme);
}

// Chooses what stands above the tender buttons: the coupon form in the kCoupon state, otherwise
// the amount keypad. The coupon form hands its response to handlePayment while _state is already
// kCoupon, so that call goes on to the payment instead of opening the form again.
QWidget* CardPaymentPage::_paymentStateView() {
  QPointer<CardPaymentPage> self(this);
  if (_state == kCoupon)
    return new PaymentCouponWidget([self](CouponPaymentResponse response) {
      if (self) spawn(self->handlePayment(kCoupon, response), self.data());
    });
  return new PaymentInputAndCashWidget(_order.totalAmount, _order.balanceAmount, tendered(),
                                       {.inputDigit = [self](int d) { if (self) self->appendToTenderedValue(d); },
                                        .deleteDigit = [self] { if (self) self->popFromTenderedValue(); },
                                        .setTendered = [self](double x) { if (self) self->setTenderedValue(x); },
                                        .payCash = [self] {
                                          if (self) spawn(self->handlePayment(kCash), self.data());
                                        }});
}

// ---- the tendered amount ----

void CardPaymentPage::setTenderedValue(double amount) {
  _tenderedCents = std::max<qint64>(0, _cardPageCents(amount));
  // Marks the amount as preset, so the next digit starts a new number instead of extending this
  // one.
  _fresh = true;
  _build();
}

void CardPaymentPage::appendToTenderedValue(int digit) {
  // With 2500 preset, the keys 1, 5 and 0 give 1, 15 and 150, that is $1.50. Digits enter from the
  // cents side, as on a card terminal.
  if (_fresh) {
    _tenderedCents = digit;
    _fresh = false;
  } else if (_tenderedCents < 99'999'999'999) {
    // A further digit is taken only below 99,999,999,999 cents, which leaves the result far inside
    // the range of qint64. Beyond that the key is ignored.
    _tenderedCents = _tenderedCents * 10 + digit;
  }
  _build();
}

void CardPaymentPage::popFromTenderedValue() {
  // Integer division drops the last digit: 2500 becomes 250, and zero stays zero. Clearing _fresh
  // lets the next digit extend what is left, so 5 then gives 2505.
  _tenderedCents /= 10;
  _fresh = false;
  _build();
}

void CardPaymentPage::setPaymentState(const QString& state) {
  _state = state;
  _build();
}

// ---- tenders ----

QCoro::Task<> CardPaymentPage::handlePayment(QString tender, std::optional<CouponPaymentResponse> coupon) {
  // One tender at a time: a press while one is on its way is dropped.
  if (_busy) co_return;
  QPointer<CardPaymentPage> self(this);
  // The first coupon press only opens the form, and the payment follows when the form calls back.
  // Both early exits come before _busy is set, so they have nothing to reset.
  if (tender == kCoupon && _state != kCoupon) {
    setPaymentState(kCoupon);
    co_return;
  }
  // With the coupon form open, a press on another tender such as "credit" only brings the keypad
  // back. The cashier sees the amount again and has to press once more to charge it.
  if (tender != kCash && tender != kCoupon && _state == kCoupon) {
    setPaymentState(kCash);
    co_return;
  }
  _busy = true;
  CardOrder::Ptr answered;
  try {
    // An exception leaves answered empty, the same as a cancelled dialog. The order then stays as
    // it was and the page becomes usable again.
    answered = co_await _tender(tender, coupon);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the tender did not go through:" << e.what();
  }
  if (!self) co_return;
  // The coupon form closes after its attempt whether or not the coupon was accepted.
  if (tender == kCoupon) setPaymentState(kCash);
  _cardPageOverlay(BrelmIconWidget::printingReceipt());
  if (answered) {
    // The answered order is the new truth, and the amount is set to what is still owed. If the
    // balance comes back as 30.00, the keypad shows 30.00, ready for the next tender.
    _order = *answered;
    _tenderedCents = std::max<qint64>(0, _cardPageCents(_order.balanceAmount));
    _fresh = true;
    _build();
    // Any other status means more has to be paid, so the page stays open for another tender.
    if (_order.orderStatus == QLatin1String("paid")) co_await _complete();
    if (!self) co_return;
  }
  _cardPageClearOverlay();
  _busy = false;
}

// Maps the button's text to its service call. An empty result means that nothing was paid or the
// user backed out; unknown texts end there too. The parameters are taken by value because a
// coroutine outlives the callback whose arguments it was given.
QCoro::Task<CardOrder::Ptr> CardPaymentPage::_tender(QString tender, std::optional<CouponPaymentResponse> coupon) {
  QPointer<CardPaymentPage> self(this);
  const double amount = tendered();
  // Tendering 50.00 on a balance of 42.50 gives 42.50 here. Cash below takes the uncapped 50.00
  // instead, while gift card, membership and third party account may not exceed the balance.
  const double capped = _cardPageDollars(std::min(_tenderedCents, _cardPageCents(_order.balanceAmount)));
  if (tender == kCash) co_return co_await CardOrderService::payCardOrderCash(amount);
  if (tender == kCoupon) {
    if (!coupon) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::PayCardOrderCoupon(coupon->isPercentage, coupon->value);
  }
  if (tender == QLatin1String("citcon")) co_return co_await CardOrderService::payCardOrderCitcon(amount);
  if (tender == QLatin1String("credit")) co_return co_await _cardCharge();
  if (tender == QLatin1String("gift card")) {
    const std::optional<QString> number = co_await _showGiftCardDialog();
    if (!self || !number || number->isEmpty()) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::payCardOrderGiftCard(*number, capped);
  }
  if (tender == QLatin1String("house comp")) {
    // A house comp does not cover tips. With a balance of 60.00 of which 10.00 is unpaid tips, due
    // is 50.00, and a tendered 60.00 is cut to that.
    const qint64 due = _cardPageCents(_order.balanceAmount) - _cardPageCents(_order.getTipsRemaining());
    const double a = _cardPageDollars(std::min(_tenderedCents, due));
    const std::optional<QString> reason = co_await _showHouseCompDialog(a);
    // Only a cancelled dialog stops the comp, and an empty note goes through. The gift card branch
    // above differs: it also stops on an empty number.
    if (!self || !reason) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::payCardOrderHouseComp(*reason, a);
  }
  if (tender == QLatin1String("membership")) {
    const std::optional<std::pair<QString, double>> member = co_await _showMembershipDialog(capped);
    if (!self || !member) co_return CardOrder::Ptr();
    const std::optional<Staff> staff = StaffService::read()->state();
    if (!staff) {
      co_await FailedAlert::show(this, QStringLiteral("No staff member is signed in"));
      co_return CardOrder::Ptr();
    }
    // The amount comes from the dialog and not from capped, since the member's prepaid money may
    // cover only part of it.
    co_return co_await CardOrderService::payCardOrderMembership(staff->id.value_or(0), member->first, member->second);
  }
  if (tender == QLatin1String("third party account")) {
    const std::optional<QString> account = co_await _show3rdPartyDialog(capped);
    if (!self || !account) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::payCardOrder3rdParty(*account, capped);
  }
  co_return CardOrder::Ptr();
}

// Charges the card and then records the approval on the order, as two steps that can fail apart.
// An approval that could not be recorded stays in _unrecordedCharge, and the next "credit" press
// finishes that one before any new charge can start.
QCoro::Task<CardOrder::Ptr> CardPaymentPage::_cardCharge() {
  QPointer<CardPaymentPage> self(this);
  _cardPageOverlay(BrelmIconWidget::completePaymentOnDevice());
  // An approval the store server did not record is recorded now; the card is not charged again.
  if (_unrecordedCharge) {
    // The copy lives in the coroutine, so it stays valid even if the page goes away during the
    // call. It is sent exactly as approved, and the amount now on the keypad plays no part.
    const PaymentResponse response = *_unrecordedCharge;
    CardOrder::Ptr recorded;
    try {
      recorded = co_await CardOrderService::payCardOrderCreditCard(response);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card order payment: the card approval was not recorded again:" << e.what();
    }
    // The failure is reported down here and not in the handler above, because co_await is not
    // allowed inside a catch block.
    if (!self) co_return CardOrder::Ptr();
    _cardPageClearOverlay();
    if (recorded) {
      _unrecordedCharge.reset();
      // A new reference is made only after a charge is recorded. An attempt that fails keeps the
      // old one, so the next try reaches the terminal under the same reference.
      _reference = generateNewTimestamp(Clock::instance().nowMicrosUtc());
    } else {
      co_await FailedAlert::show(this, QStringLiteral("The card payment was approved but not recorded. Press the card tender again to record it."));
    }
    co_return recorded;
  }
  const qint64 b = std::min(_tenderedCents, _cardPageCents(_order.balanceAmount));
  const qint64 t = std::min(_tenderedCents, _cardPageCents(_order.getTipsRemaining()));
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  PaymentResult result;
  // With no terminal set up, a successful result is made up here, so an offline payment takes the
  // same recording path as a terminal one, including the retry.
  if (!setting || setting->paymentSetting.terminalType == QLatin1String("none")) {
    auto response = std::make_shared<PaymentResponse>();
    response->transactionTime = Clock::instance().now().toIso();
    response->cardType = QStringLiteral("Offline Payment");
    response->saleAmount = _cardPageDollars(b);
    response->tipAmount = _cardPageDollars(t);
    response->totalAmount = _cardPageDollars(b);
    result.isSuccess = true;
    result.response = response;
  } else {
    // The terminal gets sale and tip as separate parts that add up to b. For 60.00 with 10.00 of
    // tips open, it is sent 50.00 and 10.00. Tendering only 5.00 sends 0.00 and 5.00, so tips are
    // paid first, and the min keeps the sale part from going below zero.
    const qint64 tip = std::min(b, t);
    result = co_await PaymentTerminalService::payCC(_reference, _cardPageDollars(b - tip), _cardPageDollars(tip));
    if (!self) co_return CardOrder::Ptr();
  }
  CardOrder::Ptr recorded;
  if (result.isSuccess && result.response) {
    try {
      recorded = co_await CardOrderService::payCardOrderCreditCard(*result.response);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card order payment: the card approval was not recorded:" << e.what();
    }
    if (!self) co_return CardOrder::Ptr();
    if (recorded) {
      _reference = generateNewTimestamp(Clock::instance().nowMicrosUtc());
    } else {
      // The guest's card is charged: the approval is kept for the next press.
      _unrecordedCharge = *result.response;
      _cardPageClearOverlay();
      co_await FailedAlert::show(this, QStringLiteral("The card payment was approved but not recorded. Press the card tender again to record it."));
      co_return CardOrder::Ptr();
    }
  } else if (result.isSuccess) {
    // The terminal reported success but gave no response, so there is nothing to record and
    // recorded stays empty.
    _cardPageClearOverlay();
    co_await FailedAlert::show(this, QStringLiteral("Unknown Error"));
  } else {
    _cardPageClearOverlay();
    co_await FailedAlert::show(this, result.message.isEmpty() ? QStringLiteral("Unknown Error") : result.message);
  }
  // Needed for the recorded case; the error branches have already cleared the overlay before their
  // alerts. The page is tested again because those alerts wait for the user.
  if (self) _cardPageClearOverlay();
  co_return recorded;
}

// ---- tender dialogs ----

QCoro::Task<std::optional<QString>> CardPaymentPage::_showGiftCardDialog() {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  NumberInputPopup::Options asked;
  asked.title = QStringLiteral("Enter/Swipe Gift Card");
  asked.inputType = QStringLiteral("text");
  asked.listenKeyboard = true;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("enterGiftCard"));
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  co_return answer.toString().trimmed();
}

QCoro::Task<std::optional<QString>> CardPaymentPage::_showHouseCompDialog(double amount) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  TextInputDialog::Options asked;
  asked.title = QStringLiteral("House Comp");
  asked.message = MathUtils::currencyFormat(amount);
  asked.hintText = QStringLiteral("Note");
  const QVariant answer =
      co_await nav->showDialog(new TextInputDialog(std::move(asked)), DialogOptions().dismissible(false).named("houseComp"));
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  co_return answer.toString();
}

QCoro::Task<std::optional<QString>> CardPaymentPage::_show3rdPartyDialog(double amount) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  // The names are copied before the dialog opens, and the answer is an index into this same list,
  // so a change of store data meanwhile can't shift the choice. A type without a name is listed as
  // "N/A", and that text is also what is returned.
  QStringList names;
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    for (const CustomPaymentType& type : data->paymentTypesCustom)
      names.append(type.name.value_or(QString()).isEmpty() ? QStringLiteral("N/A") : *type.name);
  const QVariant chosen = co_await nav->showDialog(new SelectionDialog(MathUtils::currencyFormat(amount), names),
                                                   DialogOptions().dismissible(false).named("thirdPartyAccount"));
  if (!chosen.isValid() || chosen.isNull()) co_return std::nullopt;
  const qsizetype index = chosen.toLongLong();
  if (index < 0 || index >= names.size()) co_return std::nullopt;
  co_return names[index];
}

// Finds the member and decides how much prepaid money to take. The returned pair is the customer
// id and an amount that may be lower than the one asked for; nullopt means no payment.
QCoro::Task<std::optional<std::pair<QString, double>>> CardPaymentPage::_showMembershipDialog(double amount) {
  QPointer<CardPaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  TextInputDialog::Options asked;
  asked.title = QStringLiteral("Membership");
  asked.message = QStringLiteral("Scan, swipe or enter account/phone #");
  const QVariant answer =
      co_await nav->showDialog(new TextInputDialog(std::move(asked)), DialogOptions().dismissible(false).named("membership"));
  if (!self || !answer.isValid() || answer.isNull()) co_return std::nullopt;
  Customer::Ptr customer;
  try {
    const CloudService cloud;
    customer = co_await cloud.getLoyaltyMember(answer.toString());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the member was not looked up:" << e.what();
  }
  if (!self) co_return std::nullopt;
  // A lookup that threw also ends here with no customer, so a failed connection shows the same
  // notice as an unknown number.
  if (!customer || !customer->customerMembership) {
    co_await InfoAlert::show(this, QStringLiteral("Not a member, please verify the information is correct."));
    co_return std::nullopt;
  }
  const qint64 prepaid = _cardPageCents(customer->customerMembership->prepaidAmt);
  if (prepaid <= 0) {
    co_await InfoAlert::show(this, QStringLiteral("Insufficient funds, please reload additional credit or try a different payment method."));
    co_return std::nullopt;
  }
  const QString id = customer->id.value_or(QString());
  // With 40.00 asked and 25.50 prepaid, 4000 > 2550 holds, so the notice appears and 25.50 is
  // returned. The remaining 14.50 is left for another tender.
  if (_cardPageCents(amount) > prepaid) {
    co_await InfoAlert::show(this, QStringLiteral("Insufficient funds, Remaining balance of ") +
                                       MathUtils::currencyFormat(_cardPageDollars(prepaid)) + QStringLiteral(" is Paid."));
    // Only the remaining balance is taken, as the notice says.
    co_return std::pair{id, _cardPageDollars(prepaid)};
  }
  co_return std::pair{id, amount};
}

// ---- tips ----

QCoro::Task<> CardPaymentPage::promptTip() {
  QPointer<CardPaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  TipAdjustOptions options;
  options.title = i18n("updateTips");
  options.baseAmount = _order.subtotalAmount;
  const QVariant answer = co_await nav->showDialog(new TipAdjustDialog(options), DialogOptions().dismissible(true).named("TipAdjustDialog"));
  // A dismissed dialog does not answer with a TipAdjustDialogResult, so checking the type tells a
  // real choice from a cancel, even when the chosen tip is zero.
  if (!self || answer.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  const TipAdjustDialogResult tip = answer.value<TipAdjustDialogResult>();
  try {
    // The page is tested after the wait, as || runs left to right. The order is then fetched
    // again, because the tip changes its totals and the amount to pay has to follow the new
    // balance.
    if (!co_await CardOrderService::setCardOrderTips(tip.tip) || !self) co_return;
    const CardOrder::Ptr fetched = co_await CardOrderService::getOrder();
    if (!self || !fetched) co_return;
    _order = *fetched;
    setTenderedValue(_order.balanceAmount);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the tips were not changed:" << e.what();
  }
}

// ---- completion ----

QCoro::Task<bool> CardPaymentPage::_processCardCharges() {
  QPointer<CardPaymentPage> self(this);
  if (!_completion) {
    const std::optional<Staff> staff = StaffService::read()->state();
    if (!staff) {
      co_await FailedAlert::show(this, QStringLiteral("No staff member is signed in"));
      co_return false;
    }
    _completion = std::make_unique<CardOrderCompletion>(_order, staff->id.value_or(0));
  }
  const bool written = co_await _completion->writeRemaining();
  if (!self) co_return false;
  if (!written) {
    const QString what = _completion->stepText();
    // Redraws before the alert, so the Retry button the message speaks of is already there.
    _build();
    co_await FailedAlert::show(this, "The card order is paid, but " + what +
                                         " were not saved to the customer cloud. Press Retry to save them.");
  }
  co_return written;
}

QCoro::Task<> CardPaymentPage::retryCompletion() {
  // Shares _busy with handlePayment, so a retry and a tender can't overlap, and a double press on
  // Retry runs once.
  if (_busy || !completionPending()) co_return;
  QPointer<CardPaymentPage> self(this);
  _busy = true;
  _cardPageOverlay(BrelmIconWidget::printingReceipt());
  co_await _complete();
  if (!self) co_return;
  _cardPageClearOverlay();
  _busy = false;
  _build();
}

// The steps after payment, in a fixed order. If the cloud write fails, nothing is printed and no
// dialog opens; both wait for a successful retry, which comes through here again.
QCoro::Task<> CardPaymentPage::_complete() {
  QPointer<CardPaymentPage> self(this);
  if (!co_await _processCardCharges() || !self) co_return;
  co_await _printReceipts();
  if (!self) co_return;
  // Started without waiting, so the caller can clear the overlay and reset _busy while the dialog
  // is still open.
  spawn(_showPaymentCompleteDialog(), this);
}

// Prints what the printer settings ask for. Without store data the defaults of PrinterSetting
// apply. One try covers it all, so the first failure skips the remaining prints, but the payment
// stands and the closing dialog still follows.
QCoro::Task<> CardPaymentPage::_printReceipts() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const PrinterSetting setting = data && data->printerSetting ? *data->printerSetting : PrinterSetting{};
  try {
    if (setting.autoSalesReceipt) {
      if (const CardOrder::Ptr fetched = co_await CardOrderService::getOrder())
        co_await PrintService::printCardOrder(*fetched, fetched->hasCashPayment(), true, true);
    }
    // Separate card slips are printed unless the automatic sales receipt already carries the card
    // details. With both settings on, none are printed here. With either off, ccReceiptPrintAction
    // decides: 2 prints, 3 does not.
    if ((!setting.autoSalesReceipt || !setting.ccInSalesReceipt) && setting.ccReceiptPrintAction < 3) {
      const QList<CcTransactionResponse> transactions =
          co_await CreditCardService::getCardOrderCreditCardTransactions(_order.id.value_or(QString()));
      for (const CcTransactionResponse& transaction : transactions)
        co_await PrintService::printCreditCardTransaction(transaction, false, false, _order.subtotalAmount);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the receipts did not all print:" << e.what();
  }
}

QCoro::Task<> CardPaymentPage::_showPaymentCompleteDialog() {
  QPointer<CardPaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  auto* dialog = new PaymentCompleteDialog({.total = _order.totalAmount,
                                            .paid = _order.paidAmount,
                                            .paymentType = _order.getPaymentString(),
                                            .change = _order.changeAmount,
                                            .showClearTable = false});
  const QVariant answer = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("PaymentCompleteDialog"));
  // Any other answer, including one of another type, counts as not printing. Both paths go on to
  // leave the page.
  const bool print = answer.metaType() == QMetaType::fromType<PaymentCompleteDialogSelection>() &&
                     answer.value<PaymentCompleteDialogSelection>() == PaymentCompleteDialogSelection::PRINT;
  if (print) {
    try {
      if (const CardOrder::Ptr fetched = co_await CardOrderService::getOrder())
        co_await PrintService::printCardOrder(*fetched, false, false, true);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card order payment: the card order was not printed:" << e.what();
    }
  }
  // Started with nullptr where other calls pass the page, since the next line replaces the pages
  // and this call should not hang on them.
  spawn(CardOrderService::unlockOrder(), nullptr);
  if (nav) LandscapePosRouter::replaceAllWithMain(nav);
}

}  // namespace landscape
