#include "models/dto/orders_overview/orders_overview_dto.h"

#include <algorithm>

bool OrdersOverviewDTO::hasOnlineOrder() const {
  return std::any_of(newOrders.begin(), newOrders.end(),
                     [](const SimpleOrder& order) { return order.origin == QLatin1String("Online Order"); });
}

bool OrdersOverviewDTO::hasOrderOfType(const QString& type) const {
  return std::any_of(newOrders.begin(), newOrders.end(),
                     [&](const SimpleOrder& order) { return order.orderType == type; });
}
