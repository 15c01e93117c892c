#include "services/http/api_service/detail_history_api/detail_history_api.h"

#include "services/http/api_service/api_result.h"

QCoro::Task<QList<OrderDetailHistory>> DetailHistoryApi::getHistory(const QString& orderId) const {
  return ApiResult::caught(ApiResult::listIf200<OrderDetailHistory>(
                               _client->send(HttpRequest::make("GET", kRoot + "/order/" + pathSegment(orderId)))),
                           QList<OrderDetailHistory>());
}
