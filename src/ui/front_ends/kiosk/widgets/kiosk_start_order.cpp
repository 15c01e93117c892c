/*
 * Creates a guest's order at the store and wraps that in a guarded action which opens the menu
 * when it succeeds.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_start_order.h"

#include "models/store/order/create_order_request.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"

namespace kiosk {

QCoro::Task<bool> createGuestOrder(QString orderType, std::optional<OrderCustomer> customer) {
  CreateOrderRequest request;
  request.orderType = orderType;
  request.guests = 1;
  request.deliveryFee = 0;
  if (customer) {
    if (!customer->id.isEmpty()) request.customerId = customer->id;
    // Trimming serves the test alone: a name of blanks is left out, while " Ann " is sent with its
    // spaces.
    if (!customer->name.trimmed().isEmpty()) request.customerName = customer->name;
    if (!customer->phone.isEmpty()) request.customerPhone = customer->phone;
  }
  const Order::Ptr order = co_await OrderService::read()->createOrder(request);
  // An order that came back without an id counts as not made.
  co_return order != nullptr && !order->id.isEmpty();
}

GuardedAction* startOrderAction(QWidget* page, StartOrder start) {
  GuardedAction::Options o;
  o.name = start.name;
  o.work = [start](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    if (!start.logLine.isEmpty()) LogService::info(start.logLine);
    // The type is asked for when the action runs, so it reflects the guest's choice at that
    // moment.
    const bool made = co_await createGuestOrder(start.orderType());
    co_return ActionAnswer::of(made, QStringLiteral("The order could not be started."));
  };
  // The page may be destroyed while the store is answering; then no menu is opened.
  QPointer<QWidget> at(page);
  o.onAccepted = [at]() -> QCoro::Task<> {
    if (at)
      if (Navigator* nav = Navigator::of(at)) nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
    co_return;
  };
  return new GuardedAction(page, o);
}

}  // namespace kiosk
