#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "providers/order_provider/taking_order.h"

namespace landscape {

// A new order of the floor plan on the order on screen: at the store server, or in demo mode
// the terminal's own order of that type, table, guests and name. The order on screen after it;
// none when it failed (logged; the client has shown its alert).
QCoro::Task<Order::Ptr> createFloorOrder(QString orderType, TakingOrder::CreateOptions options);

}  // namespace landscape
