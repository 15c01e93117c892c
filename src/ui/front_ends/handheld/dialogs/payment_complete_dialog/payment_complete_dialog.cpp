/*
 * Shows the totals of a completed payment and carries out what the server picks next: print,
 * release the order with or without clearing its table, or move on to the next invoice. The
 * constructor copies the order on screen, builds the rows and buttons, then starts the kitchen
 * send. A press stores its key in _pending and starts the guarded action, which waits for that
 * send, does the work for the key and closes the dialog once the work is accepted. Because _shown
 * is a copy, the rows keep their figures when the holder no longer has an order.
 */
#include "ui/front_ends/handheld/dialogs/payment_complete_dialog/payment_complete_dialog.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// The result the dialog closes with after print, dontClearTable, clearTable or done; nextPayment
// closes without it.
const QString kCompleteDineIn = QStringLiteral("/dine-in");

// A failed provider lookup becomes null here, so the two helpers below need only a null check and
// the dialog still opens.
std::shared_ptr<IsNoReceipt> _noReceiptHolder() {
  try {
    return AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Without a holder the answer is false, which leaves the print button on offer.
bool _noReceipt() {
  const std::shared_ptr<IsNoReceipt> holder = _noReceiptHolder();
  return holder && holder->state();
}

void _resetNoReceipt() {
  if (const std::shared_ptr<IsNoReceipt> holder = _noReceiptHolder()) holder->setIsNoReceipt(false);
}

// Has three outcomes: on, off, or no value while the store data or its settings are absent.
// buttonsFor treats the missing value as a case of its own.
std::optional<bool> _autoCleanTable() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->posOtherSetting) return std::nullopt;
  return data->posOtherSetting->autoCleanTable;
}

// Null when there is no holder or no order in it; callers then keep the copy they already have.
Order::Ptr _completeOnScreen() {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  return holder ? holder->state() : nullptr;
}

// Releases the order on screen; a release the store server did not take is a refusal.
QCoro::Task<ActionAnswer> _completeRelease() {
  const bool released = co_await TakingOrder::read()->unsubscribeFromOrder();
  co_return ActionAnswer::of(released, i18n("handPos.payment.notReleased"));
}

}  // namespace

QStringList PaymentPagePaymentCompleteDialog::buttonsFor(const QList<SimpleOrder>& invoices, bool noReceipt,
                                                         std::optional<bool> autoCleanTable) {
  // std::all_of is true for an empty list, so the isEmpty test is what keeps an order without
  // invoices from counting as fully paid.
  const bool allPaid = !invoices.isEmpty() && std::all_of(invoices.begin(), invoices.end(), [](const SimpleOrder& s) {
    return s.orderStatus == QLatin1String("paid");
  });
  const bool anyOpen = std::any_of(invoices.begin(), invoices.end(),
                                   [](const SimpleOrder& s) { return s.orderStatus == QLatin1String("open"); });
  QStringList keys;
  if (!noReceipt) keys << "print";
  // An optional without a value also compares unequal to true, so these two keys appear for both
  // "off" and "unknown". With all invoices paid and receipts on: true gives print, done; false
  // gives print, dontClearTable, clearTable; no value gives print and all three.
  if (allPaid && autoCleanTable != true) keys << "dontClearTable" << "clearTable";
  if (allPaid && (autoCleanTable == true || !autoCleanTable.has_value())) keys << "done";
  // One open invoice makes allPaid false, so nextPayment never appears beside the clearing
  // buttons. For example, paid plus open gives print, nextPayment.
  if (anyOpen) keys << "nextPayment";
  return keys;
}

// Only the last payment in the list names the type, with its first letter raised: "cash" becomes
// "Cash". An empty list or an empty type reads "Free".
QString PaymentPagePaymentCompleteDialog::paymentTypeText(const Order& order) {
  if (order.paymentList.isEmpty()) return QStringLiteral("Free");
  const QString type = order.paymentList.last().paymentType;
  if (type.isEmpty()) return QStringLiteral("Free");
  return type.left(1).toUpper() + type.mid(1);
}

PaymentPagePaymentCompleteDialog::PaymentPagePaymentCompleteDialog(Options options, QWidget* parent)
    : DialogCard({.key = "PaymentPagePaymentCompleteDialog",
                  .titleLook = TitleLook::none,
                  .radius = pr(8),
                  .width = pw(kPhoneWidth - 40),
                  .padding = QMargins(pw(16), ph(16), pw(16), ph(16)),
                  .spacing = ph(8)},
                 parent),
      _o(std::move(options)) {
  if (const Order::Ptr order = _completeOnScreen()) _shown = *order;
  // The rows get a container of their own so that _build can replace their layout without touching
  // the button row.
  _rows = new QWidget(this);
  _rows->setObjectName("PaymentCompleteDialogRows");
  body()->addWidget(_rows);
  _buttonRow = new QHBoxLayout();
  _buttonRow->setSpacing(pw(6));
  body()->addLayout(_buttonRow);

  QPointer<PaymentPagePaymentCompleteDialog> self(this);
  // Must exist before the first _build, which attaches each button to it. The work and onAccepted
  // hold a QPointer and test it, since the dialog can be destroyed while a run is suspended.
  _action = new GuardedAction(this, {.name = "PaymentCompleteDialogAction",
                                     .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       if (!self) co_return ActionAnswer::dropped();
                                       // The order is let go only once the kitchen send has ended.
                                       co_await self->_kitchenSent();
                                       if (!self) co_return ActionAnswer::dropped();
                                       // The key and the order are copied into the coroutine
                                       // before the next wait, so the steps below don't read the
                                       // dialog's members after it.
                                       const QString key = self->_pending;
                                       const Order order = self->_shown;
                                       if (key == QLatin1String("print")) {
                                         const PrintReport report = co_await PrintService::printOrder(order);
                                         // A failed print ends the run before the release, so the
                                         // order stays held and the dialog stays open for another
                                         // try.
                                         if (!report.ok()) co_return ActionAnswer::refused(i18n("handPos.payment.notPrinted"));
                                         co_return co_await _completeRelease();
                                       }
                                       if (key == QLatin1String("dontClearTable")) co_return co_await _completeRelease();
                                       // Both keys clear the table, and they do so before the
                                       // order is let go.
                                       if (key == QLatin1String("clearTable") || key == QLatin1String("done")) {
                                         co_await clearTable(order);
                                         co_return co_await _completeRelease();
                                       }
                                       if (key == QLatin1String("nextPayment") && self->_o.onNextPayment) {
                                         // The local copy keeps the callable alive while its
                                         // coroutine runs, even if the dialog and its options go
                                         // away meanwhile.
                                         const std::function<QCoro::Task<bool>()> next = self->_o.onNextPayment;
                                         const bool moved = co_await next();
                                         co_return ActionAnswer::of(moved, i18n("handPos.payment.noOpenInvoice"));
                                       }
                                       // Reached by an unknown or empty key, or by nextPayment
                                       // without a callback; nothing is released.
                                       co_return ActionAnswer::dropped();
                                     },
                                     .onAccepted = [self]() -> QCoro::Task<> {
                                       if (!self) co_return;
                                       const QString key = self->_pending;
                                       if (key == QLatin1String("nextPayment")) {
                                         if (self->_o.clearAmount) self->_o.clearAmount();
                                         // The order was not released on this path, so the dialog
                                         // closes without a destination.
                                         closeDialog(self);
                                       } else {
                                         closeDialog(self, kCompleteDineIn);
                                       }
                                       // The no-receipt choice lasts one payment; print is only
                                       // offered while it is off.
                                       if (key != QLatin1String("print")) _resetNoReceipt();
                                     },
                                     .mask = true});

  // Created hidden and before the kitchen send starts, because the end of the send may show it.
  _kitchenNotice = new QLabel(i18n(OrderSession::paidKitchenRefused), this);
  _kitchenNotice->setObjectName("PaymentCompleteDialogKitchen");
  _kitchenNotice->setWordWrap(true);
  _kitchenNotice->setFont(KitStyle::boldFont(ThemeScope::current(), pt(13)));
  KitStyle::inkText(_kitchenNotice, KitStyle::Ink::danger);
  _kitchenNotice->hide();
  // Inserted by index because the button row is already in the layout and an appended label would
  // land below it.
  body()->insertWidget(1, _kitchenNotice);

  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName}}, [this] { _build(); });
  _build();
  // The lines not yet sent go to the kitchen with the payment.
  spawn(_sendToKitchen(), this);
}

// Runs alongside the dialog from its opening. A refused send shows the notice but doesn't block
// the buttons: the action waits for the end of the send, not for its success.
QCoro::Task<> PaymentPagePaymentCompleteDialog::_sendToKitchen() {
  QPointer<PaymentPagePaymentCompleteDialog> self(this);
  KitchenSend::Result sent;
  try {
    // An exception is caught here so that the method still reaches its signal; otherwise a press
    // waiting in _kitchenSent would never resume.
    sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: the kitchen send failed:" << e.what();
  }
  if (!self) co_return;
  // A paid order whose lines the store took only in part has not reached the kitchen.
  _kitchen = sent.whole() ? Kitchen::taken : Kitchen::refused;
  if (_kitchen == Kitchen::refused) _kitchenNotice->show();
  // Emitted after _kitchen is set, so a later press sees the finished state and doesn't wait.
  emit kitchenSendEnded();
}

QCoro::Task<> PaymentPagePaymentCompleteDialog::_kitchenSent() {
  // The signal comes once per dialog, so waiting for it after the send has ended would hang the
  // press.
  if (_kitchen != Kitchen::sending) co_return;
  co_await qCoro(this, &PaymentPagePaymentCompleteDialog::kitchenSendEnded);
}

QStringList PaymentPagePaymentCompleteDialog::shownButtons() const {
  QStringList keys;
  // isHidden reports an explicit hide, so the answer also holds before the dialog itself is on
  // screen, when isVisible would be false for every button. The prefix is cut off:
  // "PaymentCompleteDialog_print" gives "print".
  for (const QPointer<QPushButton>& b : _buttons)
    if (b && !b->isHidden()) keys << b->objectName().mid(QStringLiteral("PaymentCompleteDialog_").size());
  return keys;
}

// Runs on construction and again through the screen watch. The rows are rebuilt each time, while
// the buttons are created on the first run and afterwards only shown or hidden.
void PaymentPagePaymentCompleteDialog::_build() {
  if (const Order::Ptr order = _completeOnScreen()) _shown = *order;
  const AppTheme theme = ThemeScope::current();
  // A widget holds one layout at a time, so the old one must be gone before the new column is
  // installed. Deleting a layout leaves its widgets alive, hence the emptying first.
  if (QLayout* old = _rows->layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* column = new QVBoxLayout(_rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(ph(6));
  // Each key serves both as the translation key of the label and as the suffix of the value's
  // object name.
  const struct {
    const char* key;
    QString value;
    bool large;
  } rows[] = {
      {"total", MathUtils::currencyFormat(_shown.totalAmount), false},
      {"paid", MathUtils::currencyFormat(_shown.paidAmount), false},
      {"paymentType", paymentTypeText(_shown), false},
      {"change", MathUtils::currencyFormat(_shown.changeAmount), true},
  };
  bool first = true;
  for (const auto& row : rows) {
    // Dividers go between rows only, so four rows get three.
    if (!first) column->addWidget(KitStyle::divider(Qt::Horizontal, _rows));
    first = false;
    auto* line = new QHBoxLayout();
    auto* label = new QLabel(i18n(row.key), _rows);
    label->setFont(row.large ? KitStyle::boldFont(theme, pt(18)) : KitStyle::font(theme, pt(13)));
    KitStyle::inkText(label, KitStyle::Ink::text);
    auto* value = new QLabel(row.value, _rows);
    value->setObjectName(QStringLiteral("PaymentCompleteDialog_") + row.key);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setFont(row.large ? KitStyle::boldFont(theme, pt(18)) : KitStyle::boldFont(theme, pt(13)));
    KitStyle::inkText(value, row.large ? KitStyle::Ink::primaryDark : KitStyle::Ink::text);
    line->addWidget(label);
    line->addStretch();
    line->addWidget(value);
    column->addLayout(line);
  }

  // The buttons are made once: a press that changes the order must not lose its button.
  if (!_buttons.isEmpty()) {
    // The invoices are those the dialog was opened with; what can differ from the first run is the
    // no-receipt choice and the table setting.
    const QStringList shown = buttonsFor(_o.invoices, _noReceipt(), _autoCleanTable());
    for (const QPointer<QPushButton>& b : _buttons) {
      if (!b) continue;
      const QString key = b->objectName().mid(QStringLiteral("PaymentCompleteDialog_").size());
      if (key == QLatin1String("print")) {
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
      }
      b->setVisible(shown.contains(key));
    }
    return;
  }
  const QStringList shown = buttonsFor(_o.invoices, _noReceipt(), _autoCleanTable());
  // All five buttons are created, including those not offered now, so that a later run can reveal
  // one without making it. This list also fixes their order from left to right.
  for (const char* key : {"print", "dontClearTable", "clearTable", "done", "nextPayment"}) {
    const QString k = QString::fromLatin1(key);
    QPointer<PaymentPagePaymentCompleteDialog> self(this);
    auto* button = new Button({.key = QStringLiteral("PaymentCompleteDialog_") + k,
                               .height = ph(40),
                               // Names the button's way on; the press itself starts the
                                   // guarded run (attached below, so it comes after this).
                               .onPressed =
                                   [self, k] {
                                     // A press during a run is ignored, because the work and
                                     // onAccepted both read _pending and must see the same key.
                                     if (self && !self->_action->isRunning()) self->_pending = k;
                                   },
                               .radius = pr(6),
                               .noBorder = true,
                               .text = i18n(k),
                               .fontSize = pt(11),
                               .fontWeight = QFont::Bold,
                               .backgroundInk = k == QLatin1String("nextPayment") || k == QLatin1String("done")
                                                    ? KitStyle::Ink::primary
                                                    : KitStyle::Ink::primaryDark,
                               .textInk = KitStyle::Ink::onPrimary},
                              this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A hidden print button keeps its place.
    policy.setRetainSizeWhenHidden(k == QLatin1String("print"));
    button->setSizePolicy(policy);
    _action->attach(button);
    button->setVisible(shown.contains(k));
    _buttonRow->addWidget(button);
    _buttons.append(button);
  }
}

// Clears the table only when the whole party has paid. It does nothing for an order without a
// table or when no party with an id is found. The order is taken by value so that it outlives the
// caller's copy across the waits.
QCoro::Task<> PaymentPagePaymentCompleteDialog::clearTable(Order order) {
  if (!order.isTableOrder()) co_return;
  const std::shared_ptr<PartyService> parties = PartyService::read();
  const std::optional<Party> party = co_await parties->getPartyByOrderId(order.id);
  if (!party || !party->id) co_return;
  for (const PartyOrder& entry : party->orders)
    if (entry.orderStatus.value_or(QString()) != QLatin1String("paid")) co_return;  // another check is still open
  co_await parties->clearPartyTable(*party->id, order.orderType);
}

// The dialog can't be dismissed from outside, so the server leaves it through one of its buttons.
// The caller gets the destination string after a release and no value after nextPayment.
QCoro::Task<std::optional<QString>> PaymentPagePaymentCompleteDialog::show(QWidget* context, Options options) {
  co_return co_await askDialog<QString>(context, new PaymentPagePaymentCompleteDialog(std::move(options)),
                                        DialogOptions().named("PaymentPagePaymentCompleteDialog").dismissible(false));
}

}  // namespace handpos
