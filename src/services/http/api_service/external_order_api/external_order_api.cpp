#include "services/http/api_service/external_order_api/external_order_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "utils/json.h"

using namespace ApiResult;

std::shared_ptr<HttpClient> ExternalOrderApi::classClient() {
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

ExternalOrderApi::ExternalOrderApi() : _client(classClient()) {}

QCoro::Task<OnlineOrders> ExternalOrderApi::getOrders() const {
  return record<OnlineOrders>(RefusedAnswer::unlessRefused(_client->send(HttpRequest::make("GET", kV2))));
}

QCoro::Task<bool> ExternalOrderApi::_status(const char* status, std::optional<Json> body) const {
  const QString path = kV2 + QStringLiteral("/status/") + QString::fromLatin1(status);
  return flag(_client->send(body ? HttpRequest::makeJson("PATCH", path, *body) : HttpRequest::make("PATCH", path)));
}

QCoro::Task<bool> ExternalOrderApi::markReady() const { return _status("ready"); }

QCoro::Task<bool> ExternalOrderApi::markCompleted() const { return _status("completed"); }

QCoro::Task<bool> ExternalOrderApi::markRejected(const QString& staff, const std::optional<QString>& reason,
                                                 const std::optional<QString>& explanation) const {
  return _status("rejected", Json{{"staff", ApiJson::text(staff)},
                                  {"reason", ApiJson::text(reason)},
                                  {"explaination", ApiJson::text(explanation)}});
}

QCoro::Task<bool> ExternalOrderApi::markScheduled(const QString& staff, qint64 duration) const {
  return _status("scheduled", Json{{"staff", ApiJson::text(staff)}, {"duration", duration}});
}

QCoro::Task<bool> ExternalOrderApi::markInprogress(const QString& staff, qint64 duration) const {
  return _status("inprogress", Json{{"staff", ApiJson::text(staff)}, {"duration", duration}});
}

QCoro::Task<bool> ExternalOrderApi::markCatering(const QString& staff) const {
  return _status("catering", Json{{"staff", ApiJson::text(staff)}});
}
