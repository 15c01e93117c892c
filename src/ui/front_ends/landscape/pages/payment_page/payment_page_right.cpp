/*
 * Draws the tender pane of the payment page and carries a payment from button press to updated
 * balance. The upper area shows either the cash view or the tender view named by _viewKey, above a
 * scrolling row of payment type buttons. A press is debounced, runs as a guarded action that is
 * dropped while another payment of the pane is running, asks for staff permission, enters the
 * tender gate where the tender needs it, and then takes the payment. _finalize closes the run by
 * resetting the amount and reporting a paid order. The pane can go away during a co_await, so the
 * coroutines hold QPointers and copies of what they need afterwards.
 */
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"

#include "extensions/double_extension.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <variant>

#include "constants/payment_constants.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/landscape/pages/payment_page/views/certificate_view.h"
#include "ui/front_ends/landscape/pages/payment_page/views/coupon_view.h"
#include "ui/front_ends/landscape/pages/payment_page/views/ebt_view.h"
#include "ui/front_ends/landscape/pages/payment_page/views/voucher_view.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/account_tenders.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/cash_view.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "ui/shared_widgets/stacked_button.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// A ready answer for lambdas that return a task without being coroutines themselves: they hand
// back either this one or the task of the real work.
QCoro::Task<ActionAnswer> _droppedAnswer() { co_return ActionAnswer::dropped(); }

// The same for payEbt: false when the pane has gone before the payment starts.
QCoro::Task<bool> _noPayment() { co_return false; }

}  // namespace

namespace {

// The icon of a payment type: its code point written in hexadecimal.
PaymentPageRight::TenderViewFactory& _rightTenderViews() {
  // One factory for the whole process, shared by the panes. While it is empty, _buildTop uses
  // builtInTenderView.
  static PaymentPageRight::TenderViewFactory factory;
  return factory;
}

// "f3af" or " f3af " gives 0xF3AF. Text that is no hexadecimal number, the empty one included,
// gives 0x30, so a button has a code point in either case.
char32_t _rightGlyph(const QString& unicode) {
  bool ok = false;
  const uint point = unicode.trimmed().toUInt(&ok, 16);
  return ok ? char32_t(point) : char32_t(0x30);
}

// At least a tenth of the screen's width, with the fraction cut off: a 1366 wide screen gives 136
// unless getPaymentButtonWidth is larger.
int _rightButtonWidth() {
  return int(std::max(ResponsiveUtils::getPaymentButtonWidth(), ScreenUtil::screenWidth() / 10.0));
}

}  // namespace

// Makes the fixed frame once: the tender area, which takes the spare height, and the button
// scroller below it. _build fills both and runs again on changes, so _topLayout and _scroller have
// to exist before the first call.
PaymentPageRight::PaymentPageRight(const Order& order, std::function<void()> onCompleted, MoneyTextController* tendered,
                                   QWidget* parent)
    : QWidget(parent), _order(order), _onCompleted(std::move(onCompleted)), _tendered(tendered) {
  setObjectName("PaymentPageRight");
  KitStyle::cardFill(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _top = new QWidget(this);
  _top->setObjectName("PaymentPageRightTender");
  _topLayout = new QVBoxLayout(_top);
  _topLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_top, 1);
  _scroller = new QScrollArea(this);
  _scroller->setObjectName("PaymentScroller");
  _scroller->setFrameShape(QFrame::NoFrame);
  // Lets the row grow to the viewport's width, so its closing stretch takes the spare room and the
  // buttons stay at the left.
  _scroller->setWidgetResizable(true);
  _scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The card's fill behind the row and its scroll bar, in the area's one sheet (which also gives
  // the bar its thin grey look), again after every theme change.
  const auto fillScroller = [this] {
    _scroller->setStyleSheet(QStringLiteral("#PaymentScroller, #PaymentScroller > QWidget, #PaymentScrollerRow { background: %1; }")
                                 .arg(KitStyle::css(KitStyle::ink(KitStyle::Ink::cardFill))));
  };
  fillScroller();
  ScreenWatch::onTheme(_scroller, fillScroller);
  column->addWidget(_scroller);
  // The buttons come from the store data, so a change of it redraws the pane. That also makes an
  // open tender view anew; the new one is handed the same _kept hash.
  ScreenWatch::follow(this, {.holders = {DataService::providerName}}, [this] { _build(); });
  _build();
}

// Counts from the next time a tender view is made; one already shown stays. An empty function
// brings the built-in views back.
void PaymentPageRight::setTenderViewFactory(TenderViewFactory factory) { _rightTenderViews() = std::move(factory); }

// The keys are those _onPaymentButtonClick sets. Another key gives null, which _buildTop answers
// with the cash view. The parent owns the view.
QWidget* PaymentPageRight::builtInTenderView(const QString& key, const Order& order, TenderViewActions actions,
                                             QWidget* parent) {
  if (key == QLatin1String("voucher")) return new VoucherView(order, std::move(actions), parent);
  if (key == QLatin1String("coupon")) return new CouponView(std::move(actions), parent);
  if (key == QLatin1String("certificate")) return new CertificateView(order, std::move(actions), parent);
  if (key == QLatin1String("ebt")) {
    // The lines of the order being paid, as the order on screen holds them.
    const Order::Ptr onScreen = TakingOrder::read()->state();
    return new EbtView(order, onScreen ? onScreen->detailList() : order.detailList(), std::move(actions), parent);
  }
  return nullptr;
}

// Null while a tender view stands in the upper area.
CashView* PaymentPageRight::cashView() const { return _cash; }

// _viewKey and _kept stay as they are, so an open tender view is made anew for the new order and
// not closed.
void PaymentPageRight::setOrder(const Order& order) {
  _order = order;
  _build();
}

// Returns copies, so sorting leaves the store data's own list untouched. Null entries are left
// out. The stable sort keeps types of equal index in the store's order: indexes 2, 1, 1 become the
// two 1s as they stood, then the 2.
QList<PaymentTypeSort> PaymentPageRight::sortedPaymentTypes(const Data& data) {
  QList<PaymentTypeSort> types;
  for (const std::shared_ptr<PaymentTypeSort>& type : data.paymentTypesBranch)
    if (type) types.append(*type);
  std::stable_sort(types.begin(), types.end(),
                   [](const PaymentTypeSort& a, const PaymentTypeSort& b) { return a.index < b.index; });
  return types;
}

// The authorized card button, which the pane adds by itself, has a fixed text; other ids are
// looked up in PaymentConstants.
QString PaymentPageRight::buttonText(qint64 typeId) {
  return typeId == kAuthorizedCC ? QStringLiteral("Authorized CC") : PaymentConstants::getTranslate(typeId);
}

void PaymentPageRight::_build() {
  _buildTop();
  _buildPaymentSelection();
}

void PaymentPageRight::_buildTop() {
  LayoutUtils::emptyLater(_topLayout);
  // Both pointers refer to widgets just sent away, so they are cleared before anything can ask for
  // them.
  _cash = nullptr;
  _tenderView = nullptr;
  QPointer<PaymentPageRight> self(this);
  if (!_viewKey.isEmpty()) {
    const auto close = [self] {
      if (self) self->_setTenderViewKey(QString());
    };
    // The view may call these after the pane has gone, so each one tests the QPointer and does not
    // rely on this.
    TenderViewActions actions{
        .guard = [self](QAbstractButton* button, GuardedAction::Options options) -> GuardedAction* {
          return self ? self->paymentAction(button, std::move(options)) : nullptr;
        },
        .close = close,
        .afterPayment = [self] {
          if (self) spawn(self->_finalizePayment(true), self.data());
        },
        .payAndClose = [self, close] {
          if (!self) return;
          // The amount is set before close draws the cash view. The completion callback can run in
          // here, so close tests the pane again for itself.
          self->_finalize(true, self->_tendered, self->_onCompleted);
          close();
        },
        .payEbt = [self](QString type, double amount) -> QCoro::Task<bool> {
          // This lambda is no coroutine on purpose: it passes on a member's task, so no suspended
          // frame depends on the lambda's captures, which may be destroyed with the view.
          if (!self) return _noPayment();
          return self->_doEbtPayment(type, amount);
        },
        .kept = _kept};
    const TenderViewFactory& factory = _rightTenderViews();
    // A set factory replaces the built-in views entirely: null from it does not lead to
    // builtInTenderView but to the cash view below.
    _tenderView = factory ? factory(_viewKey, _order, std::move(actions), _top)
                          : builtInTenderView(_viewKey, _order, std::move(actions), _top);
    if (_tenderView) {
      _topLayout->addWidget(_tenderView, 1);
      return;
    }
  }
  _cash = new CashView(
      _order, _tendered,
      [self] {
        // The cash view's own callback takes the road of the cash button, id 1, and shares its
        // debounce tag with the button row.
        if (self) Debouncer::debounce(kDebounceTag, kDebounceMs, self.data(), [self] { if (self) self->_press(1); });
      },
      true, _top);
  _topLayout->addWidget(_cash, 1);
}

void PaymentPageRight::_buildPaymentSelection() {
  // Made in the scroll area's viewport, where it is shown: moving a row of buttons there would
  // restyle every one of them again.
  auto* row = new QWidget(_scroller->viewport());
  row->setObjectName("PaymentScrollerRow");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(wi(12), 8, wi(12), 8);
  line->setSpacing(8);
  const int height = 68;
  // The press is handled after the debounce delay, by which time the pane may have gone; hence the
  // QPointer inside the delayed call.
  const auto add = [&](qint64 id, char32_t glyph) {
    auto* button = new BrelmIconTextButton({.key = "PaymentButton" + QString::number(id),
                                            .icon = glyph,
                                            .onPressed = [this, id] {
                                              QPointer<PaymentPageRight> self(this);
                                              Debouncer::debounce(kDebounceTag, kDebounceMs, this,
                                                                  [self, id] { if (self) self->_press(id); });
                                            },
                                            .iconFontSize = 28,
                                            .text = buttonText(id),
                                            .textFontSize = 14,
                                            .isEnabled = true,
                                            .width = _rightButtonWidth(),
                                            .height = height,
                                            .borderRadius = 4,
                                            .borderWidth = 0,
                                            .iconInk = KitStyle::Ink::strongText,
                                            .textInk = KitStyle::Ink::strongText,
                                            .foregroundInk = KitStyle::Ink::strongText,
                                            .backgroundInk = KitStyle::Ink::lightBand},
                                           row);
    line->addWidget(button);
  };
  // Offered first, and only for an order that carries a non-empty ecrRefNum.
  if (!_order.ecrRefNum.value_or(QString()).isEmpty()) add(kAuthorizedCC, char32_t(0xF3AF));
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    for (const PaymentTypeSort& type : sortedPaymentTypes(*data)) add(type.typeID, _rightGlyph(type.unicode));
  line->addStretch();
  // 96 in all: the button's 68, the row's margins of 8 above and 8 below, and 12 more.
  _scroller->setFixedHeight(height + 16 + 12);
  // The old row is deleted once the press that may have led here is over.
  if (QWidget* old = _scroller->takeWidget()) old->deleteLater();
  _scroller->setWidget(row);
  // Has to follow setWidget, because QScrollArea turns this property on for the widget it is
  // given.
  row->setAutoFillBackground(false);  // the viewport's fill shows through
}

// Wraps a payment so that the pane runs one at a time, whether it starts from the button row or
// from inside a tender view. The pane owns the action and lists it in _payments, which is what
// _runningPayments counts. The button may be null; the action is then started by trigger().
GuardedAction* PaymentPageRight::paymentAction(QAbstractButton* button, GuardedAction::Options options) {
  // The actions of views drawn before are dropped once they have ended.
  for (auto it = _payments.begin(); it != _payments.end();) {
    // An entry stays while it is marked kept, its button lives or its work still runs. Entries
    // whose action is already gone are just removed.
    if (it->action && (it->kept || it->button || it->action->isRunning())) {
      ++it;
      continue;
    }
    if (it->action) it->action->deleteLater();
    it = _payments.erase(it);
  }
  QPointer<PaymentPageRight> self(this);
  // Moved out first, because options.work is replaced by the wrapper that calls it.
  GuardedAction::Work work = std::move(options.work);
  // The count is taken while this action runs: 1 means it is alone, 2 means another payment was
  // there first and this one is dropped.
  options.work = [self, work](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // Another payment of the pane is under way (its own run counts as one).
    if (!self || !work || self->_runningPayments() > 1) return _droppedAnswer();
    return work(run);
  };
  auto* action = new GuardedAction(this, std::move(options));
  if (button) action->attach(button);
  _payments.append({action, button, false});
  return action;
}

bool PaymentPageRight::paymentRunning() const { return _runningPayments() > 0; }

// Guards whose action has been deleted do not count.
int PaymentPageRight::_runningPayments() const {
  int running = 0;
  for (const PaymentGuard& guard : _payments)
    if (guard.action && guard.action->isRunning()) ++running;
  return running;
}

// Makes the action of a tender at its first press and uses it again later. The reference into
// _tenderActions is held across paymentAction, which therefore must not change that container.
// paymentAction appends its entry last, which is how the entry to mark as kept is found.
void PaymentPageRight::_press(qint64 id) {
  QPointer<GuardedAction>& action = _tenderActions[id];
  if (!action) {
    QPointer<PaymentPageRight> self(this);
    // The tender's own steps show their dialogs and the loading mask where they need them.
    action = paymentAction(nullptr, {.name = "PaymentTender" + QString::number(id),
                                     .work = [self, id](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       return self ? self->_onPaymentButtonClick(id) : _droppedAnswer();
                                     },
                                     .mask = false});
    // Kept for the life of the pane, whatever button row is drawn.
    _payments.last().kept = true;
  }
  action->trigger();
}

// Dialogs belong to the navigator around the pane; the pane itself serves only when there is none.
QWidget* PaymentPageRight::_dialogContext() {
  if (Navigator* nav = Navigator::of(this)) return nav;
  return this;
}

// An empty key means the cash view. Setting the key already shown does nothing, so the open view
// and its _kept hash survive a second press of its button.
void PaymentPageRight::_setTenderViewKey(const QString& key) {
  if (_viewKey == key) return;
  _viewKey = key;
  // A fresh hash before _buildTop passes it on, so one view's kept values do not reach the next.
  _kept = std::make_shared<QVariantHash>();
  _buildTop();
  emit tenderViewKeyChanged();
}

// The type is taken by value because the coroutine may outlive the caller's string. An exception
// counts as not recorded: the view and the entered amount then stay, and _finalize is not called.
QCoro::Task<bool> PaymentPageRight::_doEbtPayment(QString ebtType, double ebtAmount) {
  QPointer<PaymentPageRight> self(this);
  const QPointer<MoneyTextController> tendered = _tendered;
  const std::function<void()> completed = _onCompleted;
  CardTender card(_dialogContext());
  bool recorded = false;
  try {
    recorded = co_await card._doEbtPayment(ebtType, ebtAmount);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment: EBT did not complete:" << e.what();
  }
  if (!recorded) co_return false;
  // The EBT view gives way to the cash view with the new balance.
  if (self) self->_setTenderViewKey(QString());
  _finalize(true, tendered, completed);
  co_return true;
}

// True when the passcode step yields a staff member, false when it ends without one. The payment
// type goes along as part of what is asked.
QCoro::Task<bool> PaymentPageRight::_isAllowDoPayment(qint64 id) {
  PosStaffPasscode::Options asked;
  asked.checkCurrentStaff = true;
  asked.paymentTypeId = id;
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(asked));
  co_return staff.has_value();
}

// Ids 1 and 11 enter the gate as cash, 7, 9 and 10 as account. No value means the caller runs the
// tender without a pass from here.
std::optional<TenderGate::Tender> PaymentPageRight::_gateTenderOf(qint64 id) {
  switch (id) {
    case 1:
    case 11:
      return TenderGate::Tender::cash;
    case 5:
      return TenderGate::Tender::giftCard;
    case 7:
    case 9:
    case 10:
      return TenderGate::Tender::account;
    case 8:
      return TenderGate::Tender::other;
    default:
      // The card tenders check the journal themselves; the other ids open a view of their own.
      return std::nullopt;
  }
}

// Runs one tender from permission to the after-payment step. Amounts are read before the first
// co_await, so what is typed during the passcode step does not change this payment.
QCoro::Task<ActionAnswer> PaymentPageRight::_onPaymentButtonClick(qint64 id) {
  QPointer<PaymentPageRight> self(this);
  // What the tender needs once it runs; the pane may be drawn anew meanwhile.
  const QPointer<QWidget> context(_dialogContext());
  const QPointer<MoneyTextController> tendered = _tendered;
  const std::function<void()> completed = _onCompleted;
  const Order::Ptr onScreen = TakingOrder::read()->state();
  const double entered = tendered ? tendered->value() : 0.0;
  const qint64 balance = onScreen ? DoubleExtension::toCents(onScreen->balanceAmount) : DoubleExtension::toCents(_order.balanceAmount);
  // The amount capped at the balance, compared in whole cents: 50.00 entered on a balance of 32.10
  // gives min(5000, 3210) / 100 = 32.10. Tenders 1, 8 and 11 get the uncapped entry instead.
  const double limited = double(std::min(DoubleExtension::toCents(entered), balance)) / 100.0;

  // The authorized card asks for the permission of the credit tender, 3.
  if (!co_await _isAllowDoPayment(id == kAuthorizedCC ? 3 : id)) co_return ActionAnswer::dropped();
  if (!self) co_return ActionAnswer::dropped();

  // One tender of the order at a time: none while the card journal holds a card payment of it
  // (an approval the store has not recorded, a sale the terminal did not confirm), here or on
  // the customer window. The card tenders check the journal on their own road.
  std::optional<TenderGate::Pass> pass;
  if (const std::optional<TenderGate::Tender> tender = _gateTenderOf(id); tender && onScreen) {
    // A card sale of the order the terminal did not confirm is shown to settle first, as from
    // the Card tender; once a manager settled it, this tender goes on.
    auto entering = UnconfirmedSaleDialog::enterSettlingFirst(context.data(), onScreen->id, *tender);
    std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
    if (!self) co_return ActionAnswer::dropped();
    // The gate answers with a pass or with the reason for refusing. An empty reason ends the
    // tender without an alert.
    if (const QString* refusal = std::get_if<QString>(&entered)) {
      const QString said = refusal->isEmpty() ? QString() : i18n(*refusal);
      if (context && !said.isEmpty()) co_await FailedAlert::show(context, said);
      co_return ActionAnswer::dropped();
    }
    // Moved to the outer local, which lives until the tender and _finalize are done; entered ends
    // with this block.
    pass.emplace(std::move(std::get<TenderGate::Pass>(entered)));
  }

  // Shown only after permission and gate, so the mask does not cover their dialogs. _finalize
  // takes it down, after a failure too.
  const auto loading = [] { LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black); };
  AccountTenders accounts(context);
  // The card tender reads and sets the pane's _retry through these two. Setting it leads by way of
  // _setRetry to a delayed new press of tender 3.
  CardTender card(context, {.isSet = [self] { return self && self->_retry; },
                            .set = [self] {
                              if (self) self->_setRetry(true);
                            }});
  bool result = true;
  try {
    // Tenders that pay here first return to the cash view, before their co_await, while the pane
    // is known to exist. Ids 2, 4, 6 and 12 just open their view and leave result true, so
    // _finalize still runs and sets the amount to the balance.
    switch (id) {
      case 1:
        _setTenderViewKey(QString());
        loading();
        result = co_await accounts._doCashPayment(entered);
        break;
      case 2:
        _setTenderViewKey(QStringLiteral("voucher"));
        break;
      case 3:
        _setTenderViewKey(QString());
        // Demo mode records the payment directly, with neither terminal nor loading mask.
        if (LocalStorage::isDemoMode()) {
          TakingOrder::read()->demoPay(QStringLiteral("credit"), limited);
        } else {
          loading();
          result = co_await card._doCreditPayment(limited);
        }
        break;
      case 4:
        _setTenderViewKey(QStringLiteral("certificate"));
        break;
      case 5:
        _setTenderViewKey(QString());
        result = co_await accounts._doGiftCardPayment(limited);
        break;
      case 6:
        _setTenderViewKey(QStringLiteral("coupon"));
        break;
      case 7:
        _setTenderViewKey(QString());
        result = co_await accounts._doHouseCompPayment(limited);
        break;
      case 8:
        _setTenderViewKey(QString());
        result = co_await accounts._doCustomPayment(entered);
        break;
      case 9:
        _setTenderViewKey(QString());
        result = co_await accounts._doMembershipPayment(limited);
        break;
      case 10:
        _setTenderViewKey(QString());
        result = co_await accounts._doHouseAccountPayment(limited);
        break;
      case 11:
        _setTenderViewKey(QString());
        loading();
        result = co_await accounts._doCitconPayment(entered);
        break;
      case 12:
        _setTenderViewKey(QStringLiteral("ebt"));
        break;
      case kAuthorizedCC:
        _setTenderViewKey(QString());
        loading();
        result = co_await card._doAuthPayment(limited);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    // The store server's refusal has been shown by the client; the amount stays for another try.
    qCWarning(lcUi) << "payment: tender" << id << "did not complete:" << e.what();
    result = false;
  }

  // A completed credit payment starts the count of reader retries afresh; a failed one leaves it,
  // so repeated tries add up to the limit.
  if (self && result && id == 3) self->_readerRetries = 0;
  // The after-payment step, also when the pane went away meanwhile.
  _finalize(result, tendered, completed);
  // A failed step was shown where it failed (the store server's refusal by its client).
  co_return result ? ActionAnswer::accepted() : ActionAnswer::dropped();
}

// Waits for nothing; it gives spawn a task for a view's afterPayment.
QCoro::Task<> PaymentPageRight::_finalizePayment(bool succeeded) {
  _finalize(succeeded, _tendered, _onCompleted);
  co_return;
}

// Uses its arguments and the order on screen but no member of the pane, because callers reach it
// after the pane may have gone.
void PaymentPageRight::_finalize(bool succeeded, const QPointer<MoneyTextController>& tendered,
                                 const std::function<void()>& completed) {
  const Order::Ptr order = TakingOrder::read()->state();
  // Done whatever the outcome, so a failed tender does not leave the mask up.
  LoadingWidget::dismiss();
  // A failed step leaves the amount that was entered.
  if (succeeded && tendered) tendered->setCents(order ? std::max<qint64>(DoubleExtension::toCents(order->balanceAmount), 0) : 0);
  // Depends on the order's status alone, not on succeeded.
  if (order && order->orderStatus == QLatin1String("paid") && completed) completed();
}

// Setting the value it already has does nothing, so a wait under way is not started again.
void PaymentPageRight::_setRetry(bool value) {
  if (_retry == value) return;
  _retry = value;
  _handlePaymentTrigger();
}

// Presses the credit tender again after kRetryMs, until it gets through or the retries are used
// up.
void PaymentPageRight::_handlePaymentTrigger() {
  if (!_retry) return;
  QPointer<PaymentPageRight> self(this);
  Debouncer::debounce(kRetryTag, kRetryMs, this, [self] {
    if (!self) return;
    // Counted before comparing: with a limit of 3, the first three calls press again and the
    // fourth gives up.
    if (++self->_readerRetries > kReaderRetries) {
      // The reader never became ready: the wait ends and says why.
      self->_readerRetries = 0;
      // Count and flag are both reset, so a later press of the card button begins a new series.
      self->_retry = false;
      // An exception here is swallowed so that the alert below is still shown.
      try {
        Providers::read<Overlay>(Overlay::kProviderName)->build();
      } catch (const std::exception&) {
      }
      spawn(FailedAlert::show(self->_dialogContext(), CardTender::kReaderNotReady), self.data());
      return;
    }
    self->_press(3);
    // Cleared directly once the press is made. _setRetry ignores an unchanged value, so a later
    // request for another try counts only when the flag is down again.
    self->_retry = false;
  });
}

}  // namespace landscape
