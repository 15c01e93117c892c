/*
 * Carries out what a user picks in an order's preview, from the overview page. A run shows the
 * preview, locks the order at the store server, performs the picked action and then gives the
 * order back. The actions report through Ends whether the order should be released or stays held
 * for the page that takes over. A shared flag lets either the run or its guard release the order,
 * but not both. As the steps suspend, the code checks that its object still exists before going on
 * with it.
 */
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_preview_actions.h"
#include "ui/front_ends/landscape/landscape_kitchen_send.h"

#include <QVariant>

#include "models/customer/house_account.h"
#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/shared_widgets/dialogs/combine_order_dialog.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Runs a print without waiting for it; its failure is logged.
void _previewActionsPrint(Order order) {
  // The lambda captures nothing and takes the order as a parameter, which places it in the
  // coroutine's own frame. A capture would die with the temporary lambda while the print is still
  // suspended.
  spawn(
      [](Order o) -> QCoro::Task<> {
        // Nobody awaits this task, so an exception has to be caught inside it.
        try {
          co_await PrintService::printOrder(std::move(o));
        } catch (const std::exception& e) {
          qCWarning(lcUi) << "orders overview: the order did not print:" << e.what();
        }
      }(std::move(order)),
      nullptr);
}

}  // namespace

// Gives the order on screen back to the store server; a failure is logged.
QCoro::Task<> _releaseOrder() {
  // A free function without any page object, so it can still run after the overview has gone.
  // Errors end here, which lets callers await or spawn it without handling them.
  try {
    co_await TakingOrder::read()->unsubscribeFromOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "orders overview: the order was not released:" << e.what();
  }
}

OrdersOverviewPreviewActions::OrdersOverviewPreviewActions(QWidget* context) : QObject(context), _context(context) {
  // The work takes its order id from _runOrderId, so showPreviewDialog must set that before
  // starting a run.
  _run = new GuardedAction(context, {.name = QStringLiteral("OrdersOverviewPreviewAction"),
                                     .work = [this](GuardedRun& run) { return _previewAndAct(run, _runOrderId); },
                                     .mask = false});
}

// Asks for a staff member with the given rights, trying the one signed in first. Callers treat an
// empty result as a refusal.
QCoro::Task<std::optional<Staff>> OrdersOverviewPreviewActions::checkPermission(QList<StaffPermission> permissions,
                                                                               bool skipPopup) {
  Navigator* nav = _context ? Navigator::of(_context) : nullptr;
  PosStaffPasscode::Options options;
  options.permissions = std::move(permissions);
  options.checkCurrentStaff = true;
  options.skipPopup = skipPopup;
  co_return co_await PosStaffPasscode::open(nav, std::move(options));
}

QCoro::Task<> OrdersOverviewPreviewActions::showPreviewDialog(QString orderId) {
  // A second request during a run is ignored; accepting it would overwrite the id and open a
  // second preview.
  if (!_run || _run->isRunning()) co_return;
  _runOrderId = orderId;
  co_await _run->run();
}

QCoro::Task<ActionAnswer> OrdersOverviewPreviewActions::_previewAndAct(GuardedRun& run, QString orderId) {
  // The object may be destroyed while the coroutine waits, so this pointer is checked after a wait
  // before members are used again.
  QPointer<OrdersOverviewPreviewActions> self(this);
  // The name is read before the first wait, so the later ownership check uses whoever was signed
  // in when the preview opened.
  const std::optional<Staff> signedIn = StaffService::read()->state();
  const QString nickName = signedIn ? signedIn->nickName : QString();
  OrderPreview::Options options;
  options.orderId = orderId;
  options.source = QStringLiteral("all_order");
  options.showActions = true;
  const QVariant picked = co_await OrderPreview::show(_context, std::move(options));
  if (!self) co_return ActionAnswer::dropped();
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  Order::Ptr locked;
  try {
    // Locking comes after the preview closes, so merely looking at an order does not hold it. A
    // failed lock leaves the pointer null and ends the run below.
    locked = co_await holder->subscribeToOrder(orderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "orders overview: the order was not locked:" << e.what();
  }
  if (!self || !locked) co_return ActionAnswer::dropped();
  // The actions work on this copy, not on the holder's order.
  const Order order = *locked;
  // Released once: by this run at its end, or, should the run fail or the page leave first,
  // by the guard.
  const auto released = std::make_shared<bool>(false);
  run.holdUntilDone([released] {
    // The exchange returns the old value, so whoever comes first sees false and releases, and the
    // other sees true and stops. The flag is shared because the guard may outlive this coroutine's
    // frame.
    if (std::exchange(*released, true)) return;
    spawn(_releaseOrder(), nullptr);
  });

  // The starting value covers a preview closed without an action and an action that throws: in
  // both cases the order is released.
  Ends ends = Ends::unlock;
  try {
    // The exact type is checked too, since QVariant can also convert a plain number to an enum,
    // and such a value must not start an action.
    if (picked.canConvert<OrderPreviewAction>() && picked.metaType() == QMetaType::fromType<OrderPreviewAction>()) {
      switch (picked.value<OrderPreviewAction>()) {
        case OrderPreviewAction::load: ends = co_await _load(order, nickName); break;
        case OrderPreviewAction::void_order: ends = co_await _voidOrder(order, nickName); break;
        case OrderPreviewAction::reopen: ends = co_await _reopen(order, nickName); break;
        case OrderPreviewAction::print: ends = co_await _print(order); break;
        case OrderPreviewAction::pay: ends = co_await _pay(); break;
        case OrderPreviewAction::tip: ends = co_await _tip(order, orderId); break;
        case OrderPreviewAction::customer: ends = co_await _customer(order); break;
        case OrderPreviewAction::combine: ends = co_await _combine(order); break;
      }
    }
  } catch (const std::exception& e) {
    // The store-server client has shown its failure; the order is released below.
    qCWarning(lcUi) << "orders overview: the action failed:" << e.what();
    // An action cut short by an exception may have left its loading display up.
    LoadingWidget::dismiss();
  }
  // The order is released on every road out but the ones that hand it to another page, also
  // when the overview has gone meanwhile.
  if (std::exchange(*released, true)) co_return ActionAnswer::dropped();
  // The flag is already set at this point, so the guard will not release the order either, and it
  // stays locked for the next page.
  if (ends == Ends::early) co_return ActionAnswer::accepted();
  co_await _releaseOrder();
  co_return ActionAnswer::accepted();
}

// Opens the order for editing. An order whose server is not the signed-in user adds
// fullAccessOrder to the requested rights, and a paid order opens no page and is released.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_load(Order order, QString nickName) {
  QList<StaffPermission> rights{StaffPermission::takeOrder};
  if (order.serverName != nickName) rights = {StaffPermission::fullAccessOrder, StaffPermission::takeOrder};
  // A refused right ends the action with the order released.
  if (!co_await checkPermission(rights)) co_return Ends::unlock;
  if (order.orderStatus != u"paid") {
    if (Navigator* nav = _context ? Navigator::of(_context) : nullptr)
      nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
    // The order page goes on with the lock taken here, so the order must not be released.
    co_return Ends::early;
  }
  co_return Ends::unlock;
}

// Prints at once unless the order is open with unsent items; then the user is first asked about
// sending them to the kitchen.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_print(Order order) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  if (order.orderStatus != u"open" || order.areItemsSent()) {
    // The print gets its own copy and is not awaited, so the order can be released while it is
    // still printing.
    _previewActionsPrint(order);
    co_return Ends::unlock;
  }
  Navigator* nav = _context ? Navigator::of(_context) : nullptr;
  // Stays invalid when there is no navigator to ask on, which is handled like a "no" below.
  QVariant answer;
  if (nav)
    answer = co_await nav->showDialog(new ConfirmAlert(i18n("promptCheckParty")),
                                      DialogOptions().dismissible(false).named("ConfirmAlert"));
  if (!self) co_return Ends::unlock;
  // After a "yes" the receipt depends on the kitchen send: a null result prints nothing. After a
  // "no" it takes the right to print unsent receipts, checked with skipPopup set.
  if (answer.metaType() == QMetaType::fromType<bool>() && answer.toBool()) {
    const Order::Ptr sent = co_await sendToKitchen(KitchenSend::Lines::unsent);
    if (sent) _previewActionsPrint(order);
  } else if (co_await checkPermission(QList<StaffPermission>() << StaffPermission::printUnsentReceipt, true)) {
    _previewActionsPrint(order);
  }
  co_return Ends::unlock;
}

}  // namespace landscape
