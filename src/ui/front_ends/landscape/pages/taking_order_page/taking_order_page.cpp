/*
 * Puts the order entry screen together and takes an order from there to the kitchen, on hold or to
 * payment. Send, hold and pay share one guarded action, and each validates the order before going
 * on. A send has two steps: _send fills a shared outcome, and _afterSend reads it to show the
 * number and move on. Store events reload the order or take the page away, and the destructor
 * releases an order that is still held. Because a wait can outlast the page, the coroutines test
 * weak pointers before they go on using the page or the navigator.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page.h"
#include "ui/shared_widgets/kitchen_send_words.h"


#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/landscape_order_check.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/bar_tab_pre_auth.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_edit_dialogs.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/special_request_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_bottom_left.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_left.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_right.h"
#include "ui/front_ends/landscape/widgets/guarded_steps.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/async/throttle.h"
#include "utils/log_categories.h"

Q_DECLARE_LOGGING_CATEGORY(lcTakingOrder)

namespace landscape {

namespace {

// Gives null both when there is no order and when the order state cannot be read, so callers need
// one null check and no try block of their own.
Order::Ptr _pageOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A failure is logged and goes no further, so the step to payment or to the next page that follows
// still runs.
void _resetSelectionAndSeat() {
  try {
    SelectedOrderItems::read()->resetSelection();
    SeatNumber::read()->resetSeatNumber();
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder) << "the selection was not reset:" << e.what();
  }
}

// Null seats count as empty, and so does an order without any seats. One line on one seat is
// enough to give false.
bool _everySeatEmpty(const Order& order) {
  for (const OrderSeat::Ptr& seat : order.seatList)
    if (seat && !seat->detailsList.isEmpty()) return false;
  return true;
}

// True for "to go" and "stay" orders that are not at a table. A "stay" order at a table gives
// false, as does a "delivery" order.
bool _showsNumberAfterOrder(const Order& order) {
  return (order.orderType == QLatin1String("stay") || order.orderType == QLatin1String("to go")) && !order.isTableOrder();
}

}  // namespace

TakingOrderPage::TakingOrderPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TakingOrderPage");
  // The left, middle and right parts share this one marker, so a line marked by _validate is known
  // to all three.
  _invalidLine = std::make_shared<InvalidLineMarker>();

  auto* body = new QWidget;
  body->setObjectName("TakingOrderPageBody");
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* orderColumn = new QWidget(body);
  orderColumn->setObjectName("TakingOrderPageOrderColumn");
  _orderColumn = orderColumn;
  auto* column = new QVBoxLayout(orderColumn);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _left = new TakingOrderPageLeft(_invalidLine, orderColumn);
  column->addWidget(_left, 1);
  // The callbacks below hold this weak pointer instead of the page itself, because some of them
  // can be called after the page has been deleted.
  QPointer<TakingOrderPage> self(this);
  // Send, hold and pay run one at a time through the page's action; the dialogs inside a run
  // (the order check's reason, the passcode, the number) stay answerable, and the store's own
  // steps run under the loading mask.
  _actions = new GuardedSteps(this, {.name = QStringLiteral("TakingOrderPageActions"),
                                     .mask = false,
                                     .failureText = i18n("pos.takingOrder.notSent")});
  _bottom = new TakingOrderPageBottomLeft({.send = [self] { if (self) self->sendPressed(); },
                                           .hold = [self] { if (self) self->hold(); },
                                           .pay = [self] { if (self) self->pay(); },
                                           .selectToggle = [self] { if (self) self->selectToggle(); }},
                                          orderColumn);
  column->addWidget(_bottom);
  row->addWidget(orderColumn);
  _middle = new TakingOrderPageMiddle([self] { if (self) self->_toggleSpecialRequest(); }, _invalidLine, body);
  _middle->setFixedWidth(TakingOrderPageMiddle::kWidth);
  row->addWidget(_middle);
  LineEditDialogs::install(_middle);
  row->addSpacing(kMiddleGap);
  // The right side, with the special-request panel laid over all of it while it is open.
  _rightArea = new QWidget(body);
  _rightArea->setObjectName("TakingOrderPageRightArea");
  auto* rightFill = new QVBoxLayout(_rightArea);
  rightFill->setContentsMargins(0, 0, 0, 0);
  _right = new TakingOrderPageRight(_invalidLine, _rightArea);
  rightFill->addWidget(_right);
  // The special-request panel is not part of the layout, so the page watches this area's resizes
  // to keep the panel covering it.
  _rightArea->installEventFilter(this);
  row->addWidget(_rightArea, 1);
  // Once the lines moved onto an open tab, the tab is sent. That send starts when the send
  // that moved them has ended (it is the one still under way), and no press throttle drops it:
  // the lines are already on the tab and must reach the kitchen.
  _barTab = std::make_shared<BarTabPreAuth>(this, BarTabPreAuth::Dialogs{.send = [self](bool doNavigation) {
    if (!self) return;
    // On the next turn of the event loop, once the send that moved the lines has ended.
    QMetaObject::invokeMethod(self.data(), [self, doNavigation] {
      if (self) self->_startSend(doNavigation);
    }, Qt::QueuedConnection);
  }});

  _frame = new PosMainContent({.body = body, .resizeForKeyboard = false, .showCustomerButton = true}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);

  // The returned handles are kept because the destructor needs them to unregister these handlers.
  _updateOrderHandler = UdpEventManager::AddUpdateOrderEventHandler([self](const QString& data) {
    if (self) self->reloadOrder(data);
  });
  _orderSavedHandler = UdpEventManager::AddAnOrderSomewhereUpdatedEventHandler([self](const QString& id) {
    if (self) self->reloadOrderByOrderId(id);
  });
  _returnHomeHandler = UdpEventManager::AddReturnHomeEventHandler([self] {
    if (self) self->returnHome();
  });
  // If the order state cannot be reached the page still opens, but _shownOrderId is not set here
  // and later changes of the order are not followed.
  try {
    TakingOrder::read()->takeSnapshotOfOrderDetails();
    if (const Order::Ptr order = _pageOrder()) _shownOrderId = order->id;
    // The order the page shows changes with a new order after a send; it is the one to release.
    // Noted at once, not on the next redraw: the page may be closed within the same turn.
    connect(TakingOrder::read().get(), &StateHolder::changed, this, [this] {
      if (const Order::Ptr order = _pageOrder()) _shownOrderId = order->id;
    });
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder) << "order entry opened without the order state:" << e.what();
  }
  shows({});
}

void TakingOrderPage::build() {
  // The order column gets a fixed width and the middle has one too, so the right area, with its
  // stretch of 1, takes what is left.
  _orderColumn->setFixedWidth(int(ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(this)));
}

TakingOrderPage::~TakingOrderPage() {
  UdpEventManager::RemoveUpdateOrderEventHandler(_updateOrderHandler);
  UdpEventManager::RemoveAnOrderSomewhereUpdatedEventHandler(_orderSavedHandler);
  UdpEventManager::RemoveReturnHomeEventHandler(_returnHomeHandler);
  // Whatever road left the page, the order it showed is not left locked by this terminal,
  // unless the store took the terminal off it.
  if (_removedFromOrder) return;
  try {
    const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
    const Order::Ptr order = holder->state();
    // Releases the order if it is still the one this page showed and no leave is already under
    // way. If the holder has moved on to another order, that one is left alone. The task gets
    // nullptr instead of this page, which is being destroyed.
    if (order && order->id == _shownOrderId && !holder->isLeavingOrder()) spawn(holder->leaveOrder(true), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder) << "leaving order entry: the order was not released:" << e.what();
  }
}

void TakingOrderPage::_toggleSpecialRequest() { _setSpecialRequest(!_specialRequest); }

// Opens or closes the panel over the right area. Opening while a panel exists changes nothing.
// Closing defers the deletion but clears the pointer at once, so opening again in the same turn
// builds a new panel instead of reviving the old one.
void TakingOrderPage::_setSpecialRequest(bool open) {
  _specialRequest = open;
  if (!open) {
    // The next panel starts afresh; the one closing may still be running its own "done".
    // It leaves the screen at once, before it is deleted.
    if (_specialRequestView) {
      _specialRequestView->hide();
      _specialRequestView->deleteLater();
    }
    _specialRequestView = nullptr;
    return;
  }
  if (_specialRequestView) return;
  QPointer<TakingOrderPage> self(this);
  _specialRequestView = new SpecialRequestView([self] {
    if (self) self->_setSpecialRequest(false);
  }, _rightArea);
  // The size is set by hand here, and eventFilter repeats it whenever the area is resized.
  _specialRequestView->setGeometry(_rightArea->rect());
  _specialRequestView->raise();
  _specialRequestView->show();
}

bool TakingOrderPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _rightArea && event->type() == QEvent::Resize && _specialRequestView)
    _specialRequestView->setGeometry(_rightArea->rect());
  // The event is passed on, so the area's own layout still handles the resize.
  return QWidget::eventFilter(watched, event);
}

void TakingOrderPage::selectToggle() {
  try {
    SelectedOrderItems::read()->toggleSelectionMode();
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder) << "the selection mode was not switched:" << e.what();
  }
}

// Joins taps that follow each other quickly into one send. The press then goes through send(),
// which turns it away while an action runs and throttles it, and on to _startSend.
void TakingOrderPage::sendPressed() {
  QPointer<TakingOrderPage> self(this);
  Debouncer::debounce(kSendDebounceKey, kSendDebounceMs, this, [self] {
    if (self) self->send(true);
  });
}

// True while any of the page's actions runs, so a hold or a payment in progress also holds back a
// send.
bool TakingOrderPage::isSending() const { return _actions && _actions->isRunning(); }

void TakingOrderPage::send(bool doNavigation) {
  // A send still on its way holds back every later press, also once the throttle's window has
  // closed (a slow check or kitchen send outlasts it).
  if (isSending()) return;
  QPointer<TakingOrderPage> self(this);
  Throttle::run(kSendThrottleKey, kSendThrottleMs, [self, doNavigation] {
    if (self) self->_startSend(doNavigation);
  });
}

// What a send found out for its way on: whether it sent the whole order and what was sent.
struct TakingOrderPage::SendOutcome {
  bool doNavigation = true;
  bool demo = false;
  bool sendAll = true;
  Order::Ptr sent;
};

// Runs the send and its follow-up as one action. The running check is repeated here because the
// bar tab's own send enters at this point, without passing through send(). The outcome is shared
// between the two steps: _send writes it and _afterSend reads it.
void TakingOrderPage::_startSend(bool doNavigation) {
  if (isSending()) return;
  QPointer<TakingOrderPage> self(this);
  auto outcome = std::make_shared<SendOutcome>();
  outcome->doNavigation = doNavigation;
  _actions->run(
      [self, outcome]() -> QCoro::Task<ActionAnswer> {
        // The outer lambda is no coroutine itself; it hands back the page's task, or this short
        // one when the page is gone. The short one captures nothing, because its closure is
        // destroyed as soon as the call returns while the coroutine may still have to run.
        if (!self) return [] () -> QCoro::Task<ActionAnswer> { co_return ActionAnswer::dropped(); }();
        return self->_send(outcome);
      },
      [self, outcome]() -> QCoro::Task<> {
        if (!self) return [] () -> QCoro::Task<> { co_return; }();
        return self->_afterSend(outcome);
      });
}

// Unlike a send, a hold has no follow-up step: the number dialog and the navigation take place
// inside the run itself.
void TakingOrderPage::hold() {
  QPointer<TakingOrderPage> self(this);
  _actions->run([self]() -> QCoro::Task<ActionAnswer> {
    if (!self) return [] () -> QCoro::Task<ActionAnswer> { co_return ActionAnswer::dropped(); }();
    return self->_hold();
  });
}

// The passcode dialog and the move to the payment page are part of the run, so no send can start
// in between.
void TakingOrderPage::pay() {
  QPointer<TakingOrderPage> self(this);
  _actions->run([self]() -> QCoro::Task<ActionAnswer> {
    if (!self) return [] () -> QCoro::Task<ActionAnswer> { co_return ActionAnswer::dropped(); }();
    return self->_pay();
  });
}

// Runs the order check and keeps the line marker in step with its result: a pass clears it, a
// failure marks the line named in the answer, or passes on no line when there is no answer. It
// also returns false when the page was closed during the check.
QCoro::Task<bool> TakingOrderPage::_validate() {
  QPointer<TakingOrderPage> self(this);
  const OrderCheck check = co_await checkOrder(this);
  if (!self) co_return false;
  if (check.ok) {
    _invalidLine->clear();
    co_return true;
  }
  _invalidLine->mark(check.answer ? check.answer->detailID : std::nullopt);
  co_return false;
}

// Decides whether the order may go to the kitchen and sends it. For a real order the steps run
// from cheap to binding: not empty, valid, tab secured, then the send. outcome->sent is set after
// a successful send and otherwise stays null, which makes _afterSend do nothing.
QCoro::Task<ActionAnswer> TakingOrderPage::_send(std::shared_ptr<SendOutcome> outcome) {
  QPointer<TakingOrderPage> self(this);
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();

  // Demo mode skips the empty-order test, the order check and the bar tab, and sends the new lines
  // whatever the selection mode is.
  if (LocalStorage::isDemoMode()) {
    if (!holder->state()) co_return ActionAnswer::dropped();
    outcome->demo = true;
    LoadingWidget::showLoading(i18n("sending"), LoadingWidget::MaskType::black);
    QString failure;
    try {
      const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
      failure = kitchenSendRefusalText(sent, i18n("orderNotSent"));
    } catch (const std::exception& e) {
      qCWarning(lcTakingOrder) << "the demo send failed:" << e.what();
      failure = QString::fromUtf8(e.what());
    }
    LoadingWidget::dismiss();
    // A send that did not go through is never shown as sent; the number is the demo order's own.
    if (!failure.isEmpty()) co_return ActionAnswer::refused(failure);
    outcome->sent = holder->state();
    co_return outcome->sent ? ActionAnswer::accepted() : ActionAnswer::dropped();
  }

  const Order::Ptr order = holder->state();
  if (!order) co_return ActionAnswer::dropped();
  // The mode is read once, before the waits below. SINGLE sends the new lines; any other mode
  // sends the selected lines, after which _afterSend neither shows a number nor navigates.
  outcome->sendAll = SelectedOrderItems::read()->mode() == SelectionMode::SINGLE;
  if (_everySeatEmpty(*order)) co_return ActionAnswer::refused(i18n(QStringLiteral("orderIsEmpty")));
  // The wait comes first and self is tested after it, because the page can be closed while the
  // check is open.
  if (!co_await _validate() || !self) co_return ActionAnswer::dropped();
  // A bar order's tab is secured on the card before its lines go to the kitchen.
  const std::shared_ptr<BarTabPreAuth> barTab = _barTab;
  // The local barTab keeps the object alive through this wait, even if the page and its own
  // reference go in the meantime.
  if (!co_await barTab->_doBarTab() || !self) co_return ActionAnswer::dropped();

  LoadingWidget::showLoading(i18n("sending"), LoadingWidget::MaskType::black);
  KitchenSend::Result sent;
  try {
    // The store's answer decides: a refusal prints nothing and is shown as a refusal.
    if (outcome->sendAll) {
      sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::newLines);
    } else {
      QList<QString> ids;
      for (const SelectedOrderItem::Ptr& item : SelectedOrderItems::read()->state())
        if (item) ids.append(item->rowId);
      sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::selected, ids);
    }
  } catch (...) {
    // The mask must come down before the exception travels on; otherwise it would stay over the
    // screen.
    LoadingWidget::dismiss();
    throw;
  }
  LoadingWidget::dismiss();
  // A send the store took only in part keeps the page: the lines left go with the next press.
  if (!sent.whole()) {
    qCWarning(lcTakingOrder) << "the kitchen send was not taken whole:" << int(sent.kind) << sent.reason
                             << sent.leftLineIds.size() << "lines left";
    // With two lines left, for instance, outcome->sent is still null at this point, so no number
    // is shown and the page does not move on.
    co_return ActionAnswer::refused(kitchenSendRefusalText(sent, i18n("orderNotSent")));
  }
  outcome->sent = sent.order;
  co_return outcome->sent ? ActionAnswer::accepted() : ActionAnswer::dropped();
}

// Shows the number and moves on after a send. The navigator is fetched before the first wait and
// handed on by itself, so the rest does not depend on the page still existing.
QCoro::Task<> TakingOrderPage::_afterSend(std::shared_ptr<SendOutcome> outcome) {
  QPointer<Navigator> navigator(Navigator::of(this));
  const Order::Ptr sent = outcome->sent;
  if (!sent) co_return;
  // A demo send ends with its number dialog and stays on the page.
  if (outcome->demo) {
    const QString number = i18n("pos.takingOrder.demoNumber", {{"number", sent->orderNumber}});
    co_await showOrderNumberDialog(navigator, QStringLiteral("orderSent"), number);
    co_return;
  }
  if (!outcome->sendAll) co_return;
  if (_showsNumberAfterOrder(*sent))
    co_await showOrderNumberDialog(navigator, QStringLiteral("orderSent"), sent->orderNumber);
  const bool stay = PosTerminalSettings::getPosTerminalSetting().generalSetting.other.stayOnOrderAfterSend;
  // Both must agree: the caller asked for navigation and the terminal is not set to stay on the
  // order. A send started with doNavigation false stays here whatever the setting.
  if (outcome->doNavigation && !stay) co_await TakingOrderPage::doNavigation(navigator, sent->orderType, sent->isTableOrder());
}

// Gets the order a number, shows it where the order type calls for it, and moves on. Nothing is
// sent to the kitchen from here, and demo mode drops the press.
QCoro::Task<ActionAnswer> TakingOrderPage::_hold() {
  if (LocalStorage::isDemoMode()) co_return ActionAnswer::dropped();
  QPointer<TakingOrderPage> self(this);
  QPointer<Navigator> navigator(Navigator::of(this));
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder->state();
  if (!order) co_return ActionAnswer::dropped();
  if (!order->hasDetails()) co_return ActionAnswer::refused(i18n(QStringLiteral("orderIsEmpty")));
  if (!co_await _validate() || !self) co_return ActionAnswer::dropped();
  Order::Ptr held;
  LoadingWidget::showLoading(QString(), LoadingWidget::MaskType::black);
  try {
    held = co_await holder->getSeqNumber();
  } catch (const std::exception& e) {
    // The store-server client has shown why.
    qCWarning(lcTakingOrder) << "the order was not numbered for holding:" << e.what();
  }
  LoadingWidget::dismiss();
  // Without a numbered order there is nothing to hold under, so the page stays as it is.
  if (!held) co_return ActionAnswer::dropped();
  if (!held->orderNumber.isEmpty() && _showsNumberAfterOrder(*held))
    co_await showOrderNumberDialog(navigator, QStringLiteral("orderHold"), held->orderNumber);
  // The stay-on-order setting, which _afterSend honours, is not consulted here.
  co_await doNavigation(navigator, held->orderType, held->isTableOrder());
  co_return ActionAnswer::accepted();
}

// Opens payment after the order check and a staff permission check. The navigator is tested after
// each wait because the dialog and the route both need it. An unanswered passcode leaves the
// selection and the seat as they were, since the reset comes after it.
QCoro::Task<ActionAnswer> TakingOrderPage::_pay() {
  QPointer<TakingOrderPage> self(this);
  QPointer<Navigator> navigator(Navigator::of(this));
  const Order::Ptr order = _pageOrder();
  if (!order) co_return ActionAnswer::dropped();
  if (!order->hasDetails()) co_return ActionAnswer::refused(i18n(QStringLiteral("orderIsEmpty")));
  if (!co_await _validate() || !self || !navigator) co_return ActionAnswer::dropped();
  PosStaffPasscode::Options options{.permissions = {StaffPermission::accessPaymentPage}, .checkCurrentStaff = true};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(navigator, std::move(options));
  if (!staff || !navigator) co_return ActionAnswer::dropped();
  _resetSelectionAndSeat();
  navigator->pushRoute(LandscapePosRouter::byPath("/payment"));
  co_return ActionAnswer::accepted();
}

void TakingOrderPage::reloadOrder(const QString& data) {
  // Any other text in the event is ignored.
  if (data != QLatin1String("open")) return;
  spawn(TakingOrder::read()->getOrderFromVesk(), this);
}

void TakingOrderPage::reloadOrderByOrderId(const QString& orderId) {
  const Order::Ptr order = _pageOrder();
  // The event can concern an order on another terminal, so it is ignored unless its id matches the
  // order held here.
  if (!order || order->id != orderId) return;
  spawn(TakingOrder::read()->refreshHeldOrder(), this);
}

void TakingOrderPage::returnHome() {
  // The store took this terminal off the order: it is not this terminal's to release.
  _removedFromOrder = true;
  // The flag has to be set before this call, because leaving the page leads to the destructor,
  // which reads it.
  LandscapePosRouter::replaceAllWithMain(Navigator::of(this));
}

// Takes its arguments by value and uses no member of the page, so the texts stay valid through the
// wait even if the page is closed. Returns once the dialog has closed, which lets callers navigate
// afterwards.
QCoro::Task<> TakingOrderPage::showOrderNumberDialog(QPointer<Navigator> navigator, QString titleKey, QString number) {
  if (!navigator) co_return;
  auto* dialog = new OrderNumberDialog(std::move(titleKey), std::move(number));
  QPointer<OrderNumberDialog> shown(dialog);
  // Closes itself after 1.5 s when it is still open then; a dialog closed before is gone, and
  // its timer with it.
  Clock::instance().singleShot(kNumberDialogMs, dialog, [shown] {
    if (shown) closeDialog(shown);
  });
  co_await navigator->showDialog(dialog, DialogOptions().dismissible(true).named("OrderNumberDialog"));
}

// Moves on to the destination set for the terminal. In the branches that leave the order, leaving
// is awaited before the route changes, so an exception there skips the navigation and is logged
// below. A destination or order type that is not listed resets the selection and the seat and does
// nothing more.
QCoro::Task<> TakingOrderPage::doNavigation(QPointer<Navigator> navigator, QString orderType, bool tableOrder) {
  const QString destination = PosTerminalSettings::getPosTerminalSetting().generalSetting.other.destinationAfterOrder;
  _resetSelectionAndSeat();
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  try {
    if (destination == QLatin1String("New Order")) {
      // Table orders of type "stay" are caught here, so "stay" in the next branch means one
      // without a table. The first goes to the dine-in page; the second gets a new "stay" order
      // and no route change.
      if ((orderType == QLatin1String("stay") && tableOrder) || orderType == QLatin1String("bar")) {
        co_await holder->leaveOrder(false);
        if (navigator)
          navigator->pushAndRemoveUntil(LandscapePosRouter::dineInRoute(orderType == QLatin1String("bar") ? "bar" : "dinein"),
                                        Navigator::withName(QStringLiteral("MainRoute")));
      } else if (orderType == QLatin1String("to go") || orderType == QLatin1String("sale") ||
                 orderType == QLatin1String("stay")) {
        co_await holder->createOrder(orderType);
      } else if (orderType == QLatin1String("delivery") || orderType == QLatin1String("pickup")) {
        co_await holder->leaveOrder(false);
        if (navigator) {
          // With a route beneath, the customer page takes the place of the current one; otherwise
          // it is pushed on top.
          if (navigator->canPop()) navigator->replace(LandscapePosRouter::customerInfoRoute(std::nullopt));
          else navigator->pushRoute(LandscapePosRouter::customerInfoRoute(std::nullopt));
        }
      }
    } else if (destination == QLatin1String("Home")) {
      co_await holder->leaveOrder(false);
      if (navigator) LandscapePosRouter::replaceAllWithMain(navigator);
    } else if (destination == QLatin1String("Previous Page")) {
      co_await holder->leaveOrder(false);
      if (navigator) {
        static const QStringList orderPages{"TakingOrderRoute", "PaymentRoute", "SplitCheckRoute2"};
        // Dialogs are passed over because they are not pages. With MainRoute, TakingOrderRoute and
        // PaymentRoute on the stack, the last two are popped and MainRoute stays.
        navigator->popUntil([](Route* route) { return route->isPage() && !orderPages.contains(route->name()); });
      }
    }
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder) << "after the order: the way on failed:" << e.what();
  }
}

}  // namespace landscape
