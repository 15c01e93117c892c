#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

#include "models/online_order/online_order.h"
#include "utils/async/state_holder.h"

class ExternalOrderApi;

namespace providers {

// The board of online orders from the ordering platforms, grouped by status, as the store
// server reports it (provider "onlineOrderProvider"). It starts with nine empty lists and
// changes only through fetchOrders. The record of one board row is ::OnlineOrder.
class OnlineOrder : public ValueHolder<OnlineOrders> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("onlineOrderProvider");
  static void defineProvider();
  static std::shared_ptr<OnlineOrder> read();

  OnlineOrder();
  explicit OnlineOrder(std::shared_ptr<ExternalOrderApi> api);

  // Loads the board ("/v2/external-order"), drops the "combined" orders from the new,
  // in-progress, ready, scheduled and catering lists and makes it the state. A failed request
  // or an answer that does not read reaches the caller and the state stays as it was. When
  // loads overlap, only the one started last becomes the state (each caller still gets its own).
  QCoro::Task<OnlineOrders> fetchOrders();

  // The rows whose orderStatus is not "combined", in their order.
  static QList<::OnlineOrder> filterCombinedOrder(const QList<::OnlineOrder>& orders);

 private:
  std::shared_ptr<ExternalOrderApi> _api;
  quint64 _loads = 0;
};

}  // namespace providers
