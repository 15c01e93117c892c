#include "services/store/external_order/external_order_service.h"

#include "services/http/api_service/external_order_api/external_order_api.h"

QCoro::Task<OnlineOrders> ExternalOrderService::getOnlineOrders() {
  co_return co_await ExternalOrderApi().getOrders();
}

QCoro::Task<bool> ExternalOrderService::markCompleted() { co_return co_await ExternalOrderApi().markCompleted(); }

QCoro::Task<bool> ExternalOrderService::markReady() { co_return co_await ExternalOrderApi().markReady(); }

QCoro::Task<bool> ExternalOrderService::markRejected(QString staff, std::optional<QString> reason,
                                                     std::optional<QString> explanation) {
  co_return co_await ExternalOrderApi().markRejected(staff, reason, explanation);
}

QCoro::Task<bool> ExternalOrderService::markScheduled(QString staff, qint64 duration) {
  co_return co_await ExternalOrderApi().markScheduled(staff, duration);
}

QCoro::Task<bool> ExternalOrderService::markInprogress(QString staff, qint64 duration) {
  co_return co_await ExternalOrderApi().markInprogress(staff, duration);
}

QCoro::Task<bool> ExternalOrderService::markCatering(QString staff) {
  co_return co_await ExternalOrderApi().markCatering(staff);
}
