#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_orders.h"

#include "local_storage/local_storage.h"
#include "utils/log_categories.h"

namespace landscape {

QCoro::Task<Order::Ptr> createFloorOrder(QString orderType, TakingOrder::CreateOptions options) {
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  try {
    if (LocalStorage::isDemoMode()) {
      co_await taking->createDemoOrder(orderType, options);
      co_return taking->state();
    }
    co_return co_await taking->createOrder(orderType, options);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "floor plan: no" << orderType << "order was created:" << e.what();
  }
  co_return Order::Ptr{};
}

}  // namespace landscape
