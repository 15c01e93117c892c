#include "services/store/lock/lock_service.h"

#include "services/http/api_service/order_api/order_api.h"
#include "utils/async/providers.h"

void LockService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<LockService>(); }, ProviderLifetime::autoDispose);
}

std::shared_ptr<LockService> LockService::read() { return Providers::read<LockService>(providerName); }

QCoro::Task<Order::Ptr> LockService::lockOrder(QString orderId) const {
  co_return co_await OrderApi().lockOrderById(orderId);
}

QCoro::Task<bool> LockService::unlockOrder() const { co_return co_await OrderApi().unlockOrder(); }
