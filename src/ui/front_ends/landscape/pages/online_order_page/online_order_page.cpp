/*
 * Runs the online-order board: it draws the status list and order sections from the OnlineOrder
 * provider's state, opens a tapped order in a preview over the board, and carries out accept,
 * reject, ready, complete and reschedule. Taps arrive as callbacks and start coroutines. An action
 * goes through handleAction, which lets one run at a time, into _act, which locks the order, picks
 * the step by its status, releases the lock and reloads the lists. Coroutines hold a QPointer to
 * the board, because it may be destroyed while they are suspended. OnlineOrderPage only places the
 * board inside the common page frame.
 */
#include "ui/front_ends/landscape/pages/online_order_page/online_order_page.h"
#include "providers/order_provider/kitchen_send.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "constants/order_constants.h"
#include "models/store/data/data.h"
#include "providers/online_order_provider/online_order.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/external_order/external_order_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_dialogs.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_preview.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_widgets/dialogs/two_choice_dialog.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

OnlineOrderBoard::OnlineOrderBoard(std::optional<QString> orderId, QWidget* parent) : PageBase(parent) {
  setObjectName("OnlineOrderBoard");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _left = new QWidget(this);
  auto* leftFill = new QVBoxLayout(_left);
  leftFill->setContentsMargins(0, 0, 0, 0);
  row->addWidget(_left);
  _right = new OnlineOrderRight(
      {.onSelect = [this](QString id) { spawn(_orderSelected(id), this); },
       .onQuickAction = [this](QString id) { spawn(handleAction(false, id), this); },
       .onFilter = [this](OnlineOrderFilter::Values v) { setFilters(std::move(v)); }},
      this);
  row->addWidget(_right, 1);
  QPointer<OnlineOrderBoard> self(this);
  // The handler outlives no check of its own: it captures a QPointer, not this, so a call that
  // comes after the board is destroyed finds null and does nothing.
  _onlineToken = UdpEventManager::AddUpdateOnlineOrderEventHandler([self] {
    // Only while the board is on its navigator's stack (a closed one may wait for deletion).
    Route* route = self ? Navigator::routeOf(self) : nullptr;
    if (route && route->isActive()) spawn(self->_loadOrders(), self);
  });
  // _loadOrders only fetches into the provider and draws nothing itself, so the board names here
  // the provider whose state build() reads.
  shows({providers::OnlineOrder::providerName});
  spawn(_loadOrders(), this);
  // The order is fetched by its id, independently of the list load started above, so neither has
  // to finish first. A missing or empty id opens no preview.
  if (orderId && !orderId->isEmpty()) spawn(_orderSelected(*orderId), this);
}

OnlineOrderBoard::~OnlineOrderBoard() {
  if (_onlineToken.isValid()) UdpEventManager::RemoveUpdateOnlineOrderEventHandler(_onlineToken);
}

QString OnlineOrderBoard::acceptedNotSentText() { return i18n("pos.onlineOrder.acceptedNotSent"); }

// Draws from the provider's present state plus the two filters kept in the board, so it can be
// called again at any time without a fetch.
void OnlineOrderBoard::build() {
  const OnlineOrders& orders = providers::OnlineOrder::read()->state();
  // A status tap reaches this line through the callback of the very list being replaced, so the
  // old widget must not be deleted on the spot.
  LayoutUtils::emptyLater(_left->layout());
  _left->layout()->addWidget(new OnlineOrderLeft(orders, _statusFilter, [this](QString s) { setStatusFilter(std::move(s)); }, _left));
  _right->showOrders(orders, _statusFilter, _filters);
  if (_preview) _preview->raise();
}

void OnlineOrderBoard::setStatusFilter(QString status) {
  _statusFilter = std::move(status);
  build();
}

// The counts at the left do not depend on these filters, so only the right side is drawn again.
void OnlineOrderBoard::setFilters(OnlineOrderFilter::Values values) {
  _filters = std::move(values);
  _right->showOrders(providers::OnlineOrder::read()->state(), _statusFilter, _filters);
}

void OnlineOrderBoard::resizeEvent(QResizeEvent* event) {
  PageBase::resizeEvent(event);
  _placePreview();
}

// The preview is in no layout. Its geometry has to be set by hand when it is created and again on
// each resize, or it would stop covering the board.
void OnlineOrderBoard::_placePreview() {
  if (_preview) _preview->setGeometry(rect());
}

// The one place where the preview is created or removed, which keeps it in step with
// _selectedOrder: nullopt closes it, and another order replaces it with a new widget.
void OnlineOrderBoard::_setSelected(std::optional<Order> order) {
  _selectedOrder = std::move(order);
  if (_preview) {
    // The preview's own close callback leads here, so it is hidden at once but deleted later,
    // after its code has returned.
    _preview->hide();
    _preview->deleteLater();
    _preview = nullptr;
  }
  if (!_selectedOrder) return;
  _preview = new OnlineOrderPreview(
      *_selectedOrder, [this] { _setSelected(std::nullopt); },
      [this](bool accept) { spawn(handleAction(accept), this); }, this);
  _placePreview();
  _preview->show();
  _preview->raise();
  // An order without a number is new and not yet accepted: every terminal's bell stops.
  if (_selectedOrder->orderNumber.isEmpty()) UdpEventManager::stopOONotificationSound();
}

QCoro::Task<> OnlineOrderBoard::_loadOrders() {
  try {
    co_await providers::OnlineOrder::read()->fetchOrders();
  } catch (const std::exception& e) {
    // The store-server client has shown its alert; the lists stay as they were.
    qCWarning(lcUi) << "online orders: the board did not load:" << e.what();
  }
}

// An empty id, a failed load and a null order end the same way: the selection is cleared and a
// preview that was open closes.
QCoro::Task<> OnlineOrderBoard::_orderSelected(std::optional<QString> orderId) {
  QPointer<OnlineOrderBoard> self(this);
  if (!orderId || orderId->isEmpty()) {
    _setSelected(std::nullopt);
    co_return;
  }
  Order::Ptr order;
  try {
    order = co_await OrderService2::getOrder(*orderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "online orders: the order did not load:" << e.what();
  }
  if (!self) co_return;
  _setSelected(order ? std::optional<Order>(*order) : std::nullopt);
}

// Any order type other than "pickup" gets the delivery time. Without store data or its delivery
// settings the fixed fallback is used.
qint64 OnlineOrderBoard::defaultPrepMinutes(const Order& order, const Data* store) {
  if (!store || !store->posDeliverySetting) return kFallbackPrepMinutes;
  return order.orderType == u"pickup" ? store->posDeliverySetting->defaultPickupPrepTime
                                      : store->posDeliverySetting->defaultDeliveryPrepTime;
}

bool OnlineOrderBoard::printsSalesReceiptOnAccept(const Order& order, const Data* store) {
  if (!store) return false;
  if (order.isThirdPartyOnlineOrderPlatform()) {
    // When this setting exists it alone decides: if it says no, nothing is printed even with
    // autoPrintReceipt switched on below.
    if (store->deliverectSetting) return store->deliverectSetting->printsOnAccept();
    return store->onlineOrderSettings && store->onlineOrderSettings->autoPrintReceipt;
  }
  if (order.isBrelmPOSOnlineOrderPlatform())
    return store->brelmOnlineOrderSettings && store->brelmOnlineOrderSettings->printsOnAccept();
  return false;
}

bool OnlineOrderBoard::isActing() const { return _action && _action->isRunning(); }

// Called with an id from a card's quick action, and without one from the preview, where _act falls
// back to the selected order.
QCoro::Task<> OnlineOrderBoard::handleAction(bool accept, std::optional<QString> orderId) {
  if (!_action) {
    // The dialogs of an action must stay answerable: its store steps mask the screen themselves.
    _action = new GuardedAction(this, {.name = QStringLiteral("OnlineOrderAction"),
                                       .work = [this](GuardedRun&) { return _act(_pendingAccept, _pendingId); },
                                       .mask = false});
  }
  // A second tap during a running action is dropped here, before the pending values are written,
  // so it cannot change what the first one works on.
  if (_action->isRunning()) co_return;
  // The work callback has no parameters for the order, so the request is handed over in these
  // members and must be set before run().
  _pendingAccept = accept;
  _pendingId = std::move(orderId);
  co_await _action->run();
}

// Locks the order, runs the step for its status, then releases the lock. The accept flag counts
// only for a "new" order; the other statuses ignore it.
QCoro::Task<ActionAnswer> OnlineOrderBoard::_act(bool accept, std::optional<QString> orderId) {
  QPointer<OnlineOrderBoard> self(this);
  const QString id = orderId ? *orderId : (_selectedOrder ? _selectedOrder->id : QString());
  if (id.isEmpty()) co_return ActionAnswer::dropped();
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  Order::Ptr locked;
  try {
    // The mark calls below are given no order id, so the subscription has to come first.
    locked = co_await holder->subscribeToOrder(id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "online orders: the order was not locked:" << e.what();
  }
  if (!self || !locked) co_return ActionAnswer::dropped();
  const Order order = *locked;
  const std::optional<Staff> staff = StaffService::read()->state();
  const QString nickName = staff ? staff->nickName : QString();
  // A missing or unlisted status matches no branch: result stays false, the lock is released and
  // the lists are not reloaded.
  const QString status = order.originStatus.value_or(QString());
  bool result = false;
  bool toPayment = false;
  try {
    if (status == u"new") {
      if (accept) {
        result = co_await _acceptOrder(nickName, order);
      } else {
        const bool thirdParty = OrderConstants::isThirdPartyOnlineOrderPlatform(order.originPlatform);
        result = co_await _rejectOrder(nickName, thirdParty, order);
      }
    } else if (status == u"inprogress") {
      LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
      result = co_await ExternalOrderService::markReady();
      LoadingWidget::dismiss();
    } else if (status == u"ready") {
      LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
      // A paid order can be completed directly. An unpaid one goes to the payment page instead,
      // with result left false.
      if (order.orderStatus == u"paid") {
        result = co_await ExternalOrderService::markCompleted();
      } else if (Navigator* nav = Navigator::of(this)) {
        nav->pushRoute(LandscapePosRouter::byPath("/payment"));
        toPayment = true;
      }
      LoadingWidget::dismiss();
    } else if (status == u"scheduled" || status == u"catering") {
      result = co_await _rescheduleOrder(order);
    }
  } catch (const std::exception& e) {
    // The store-server client has shown the failure.
    qCWarning(lcUi) << "online orders: the action failed:" << e.what();
    // A throw skips the dismiss call in the branch above, and the mask would otherwise stay on the
    // screen.
    LoadingWidget::dismiss();
    result = false;
  }
  // The lock is kept when the payment page was opened, since that page goes on with the order. In
  // the other cases it is released, also after a failure or a cancelled dialog.
  if (!toPayment) {
    try {
      co_await TakingOrder::read()->unsubscribeFromOrder();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "online orders: the order was not released:" << e.what();
    }
  }
  // Checked only after the release, so a board closed during the action still gives the lock back.
  if (!self) co_return ActionAnswer::dropped();
  // The preview closes even when the step was cancelled; only a successful step loads the lists
  // again.
  _setSelected(std::nullopt);
  if (result) co_await _loadOrders();
  // A step the store refused has been told by the store-server client or the step itself.
  co_return result ? ActionAnswer::accepted() : ActionAnswer::dropped();
}

// Asks for the preparation time, then files the order as catering, scheduled or in progress. A
// cancelled dialog returns false with nothing marked.
QCoro::Task<bool> OnlineOrderBoard::_acceptOrder(QString staff, Order order) {
  QPointer<OnlineOrderBoard> self(this);
  // Holding the shared pointer keeps these settings alive across the awaits below, up to the
  // receipt check.
  const std::shared_ptr<const Data> store = DataService::storeData();
  const std::optional<qint64> minutes = co_await OnlineOrderPrepTimeDialog::ask(this, defaultPrepMinutes(order, store.get()));
  if (!self || !minutes) co_return false;
  // Tested before the due time, so a catering order due tomorrow goes to catering and not to
  // scheduled. The minutes asked for are not used here.
  if (order.originPlatform.value_or(QString()) == u"CATERING") co_return co_await ExternalOrderService::markCatering(staff);
  if (order.timeDue) {
    // Whole minutes, with the division cutting toward zero: an order 59 seconds overdue gives 0
    // and is still scheduled, while one 60 seconds overdue gives -1 and goes on to in progress.
    const qint64 untilDue = (order.timeDue->epochMicros() - Clock::instance().now().epochMicros()) / 60'000'000;
    if (untilDue >= 0) co_return co_await ExternalOrderService::markScheduled(staff, *minutes);
  }
  if (!co_await ExternalOrderService::markInprogress(staff, *minutes)) co_return false;
  // From here the order is accepted whatever the kitchen send does: the board is loaded again.
  // The unsent lines go to the kitchen with their packer and runner tickets.
  const Order::Ptr sent = co_await _sendAccepted();
  if (!self) co_return true;
  // The receipt needs the order returned by the kitchen send, so none is printed when the user put
  // the sending off.
  if (sent && printsSalesReceiptOnAccept(order, store.get())) co_await PrintService::printOrder(*sent);
  co_return true;
}

// Repeats the send until it is taken or the user stops. Returns the sent order, or null when it
// was put off or the board closed after a failure.
QCoro::Task<Order::Ptr> OnlineOrderBoard::_sendAccepted() {
  QPointer<OnlineOrderBoard> self(this);
  for (;;) {
    QString failure;
    Order::Ptr sent;
    try {
      const KitchenSend::Result answer = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::unsent);
      // An empty failure text means success further down, so a refusal without a reason must be
      // given a text or it would pass as sent.
      if (answer.taken()) sent = answer.order;
      else failure = answer.reason.isEmpty() ? i18n("orderNotSent") : answer.reason;
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "online orders: the accepted order was not sent to the kitchen:" << e.what();
      failure = i18n("orderNotSent");
    }
    if (!self || failure.isEmpty()) co_return sent;
    QPointer<Navigator> nav(Navigator::of(this));
    if (!nav) co_return Order::Ptr();
    auto* dialog = new TwoChoiceDialog({.title = i18n("pos.onlineOrder.notSentTitle"),
                                        .message = acceptedNotSentText() + u' ' + failure,
                                        .firstOption = i18n("pos.onlineOrder.sendAgain"),
                                        .secondOption = i18n("pos.onlineOrder.later"),
                                        .direction = Qt::Horizontal,
                                        .hideCloseButton = true});
    const DialogOptions shown = DialogOptions().dismissible(false).named("OnlineOrderNotSent");
    const QVariant choice = co_await nav->showDialog(dialog, shown);
    // Only the answer 1 goes round again. Anything else, including an invalid answer that toInt()
    // turns into 0, leaves the order accepted but unsent.
    if (!self || choice.toInt() != 1) co_return Order::Ptr();
  }
}

// A third-party order needs a reason and explanation from the dialog; any other gets a plain
// confirmation and is rejected with neither. Closing either dialog without confirming returns
// false.
QCoro::Task<bool> OnlineOrderBoard::_rejectOrder(QString staff, bool thirdParty, Order order) {
  QPointer<OnlineOrderBoard> self(this);
  if (thirdParty) {
    const std::optional<RejectOrderEventArgs> answer = co_await OnlineOrderRejectDialog::ask(this, order);
    if (!self || !answer || !answer->confirmed) co_return false;
    co_return co_await ExternalOrderService::markRejected(staff, answer->reason, answer->explanation);
  }
  const std::optional<bool> yes = co_await NoticeDialog::show(this, i18n("onlineOrderPage.rejectOrderConfirm"));
  if (!self || !yes.value_or(false)) co_return false;
  co_return co_await ExternalOrderService::markRejected(staff, std::nullopt, std::nullopt);
}

// Sets a new due time and preparation time for a scheduled or catering order; its status is not
// touched here. A cancelled dialog changes nothing.
QCoro::Task<bool> OnlineOrderBoard::_rescheduleOrder(Order order) {
  QPointer<OnlineOrderBoard> self(this);
  const std::shared_ptr<const Data> store = DataService::storeData();
  // An order without a due time starts from now.
  const DateTime due = order.timeDue ? order.timeDue->toLocal() : Clock::instance().now();
  const std::optional<TimeEditEventArgs> answer =
      co_await OnlineOrderEditTimeDialog::ask(this, due, defaultPrepMinutes(order, store.get()));
  if (!self || !answer) co_return false;
  co_return co_await OrderService2::updateDueTime(answer->dueTime, answer->prepMinutes);
}

// The first argument is unnamed and ignored; only the order id is passed on to the board.
OnlineOrderPage::OnlineOrderPage(std::optional<QString>, std::optional<QString> orderId, QWidget* parent)
    : PageBase(parent) {
  setObjectName("OnlineOrderPage");
  _board = new OnlineOrderBoard(std::move(orderId));
  _frame = new PosMainContent({.body = _board}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  shows({}, {.language = false, .scale = false, .theme = false});
}

// Empty because the board draws itself and the frame around it is built once in the constructor.
void OnlineOrderPage::build() {}

}  // namespace landscape
