#include "providers/online_order_provider/online_order.h"

#include <QPointer>

#include "services/http/api_service/external_order_api/external_order_api.h"
#include "utils/async/providers.h"

namespace providers {

void OnlineOrder::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<OnlineOrder>(); });
}

std::shared_ptr<OnlineOrder> OnlineOrder::read() { return Providers::read<OnlineOrder>(providerName); }

OnlineOrder::OnlineOrder() : OnlineOrder(std::make_shared<ExternalOrderApi>()) {}

OnlineOrder::OnlineOrder(std::shared_ptr<ExternalOrderApi> api) : _api(std::move(api)) {}

QList<::OnlineOrder> OnlineOrder::filterCombinedOrder(const QList<::OnlineOrder>& orders) {
  QList<::OnlineOrder> kept;
  kept.reserve(orders.size());
  for (const ::OnlineOrder& order : orders)
    if (order.orderStatus != u"combined") kept.append(order);
  return kept;
}

QCoro::Task<OnlineOrders> OnlineOrder::fetchOrders() {
  QPointer<OnlineOrder> self(this);
  const std::shared_ptr<ExternalOrderApi> api = _api;
  const quint64 load = ++_loads;
  OnlineOrders board = co_await api->getOrders();
  board.newOrders = filterCombinedOrder(board.newOrders);
  board.readyOrders = filterCombinedOrder(board.readyOrders);
  board.inprogressOrders = filterCombinedOrder(board.inprogressOrders);
  board.scheduledOrders = filterCombinedOrder(board.scheduledOrders);
  board.cateringOrders = filterCombinedOrder(board.cateringOrders);
  // A load that a newer one overtook does not replace the newer board.
  if (self && load == self->_loads) self->setState(board);
  co_return board;
}

}  // namespace providers
