#include "ui/front_ends/kiosk/widgets/kiosk_start_order.h"

#include "models/store/order/create_order_request.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"

namespace kiosk {

GuardedAction* startOrderAction(QWidget* page, StartOrder start) {
  GuardedAction::Options o;
  o.name = start.name;
  o.work = [start](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    if (!start.logLine.isEmpty()) LogService::info(start.logLine);
    CreateOrderRequest request;
    request.orderType = start.orderType();
    request.guests = 1;
    request.deliveryFee = 0;
    if (start.customerId) {
      const QString customer = start.customerId();
      if (!customer.isEmpty()) request.customerId = customer;
    }
    const Order::Ptr order = co_await OrderService::read()->createOrder(request);
    co_return ActionAnswer::of(order != nullptr && !order->id.isEmpty(), QStringLiteral("The order could not be started."));
  };
  QPointer<QWidget> at(page);
  o.onAccepted = [at]() -> QCoro::Task<> {
    if (at)
      if (Navigator* nav = Navigator::of(at)) nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
    co_return;
  };
  return new GuardedAction(page, o);
}

}  // namespace kiosk
