#include "services/http/api_service/payout_api/payout_api.h"

#include <algorithm>

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "utils/json.h"

using namespace ApiResult;

namespace {

QCoro::Task<CustomResponse> _done(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  co_return CustomResponse{.code = response.status == 200 ? 200 : 500};
}

QCoro::Task<QList<Payout>> _newestFirst(QCoro::Task<QList<Payout>> read) {
  QList<Payout> payouts = co_await std::move(read);
  std::stable_sort(payouts.begin(), payouts.end(), [](const Payout& a, const Payout& b) {
    if (!a.payoutTime || !b.payoutTime) return a.payoutTime.has_value() && !b.payoutTime.has_value();
    return a.payoutTime->isAfter(*b.payoutTime);
  });
  co_return payouts;
}

// The device id as stored now, for the requests that name the terminal themselves.
HttpRequest& _posId(HttpRequest& request) { return request.header("pos_id", LocalStorage::deviceId().toUtf8()); }

}  // namespace

std::shared_ptr<HttpClient> PayoutApi::classClient() {
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

PayoutApi::PayoutApi() : _client(classClient()) {}

QCoro::Task<QList<Payout>> PayoutApi::payouts(const QString& date) const {
  return _newestFirst(list<Payout>(RefusedAnswer::unlessRefused(_send(HttpRequest::make("GET", kApi, {{"date", date}})))));
}

QCoro::Task<std::optional<Payout>> PayoutApi::getPayoutById(const QString& id) const {
  return recordIf200<Payout>(_send(HttpRequest::make("GET", kApi + "/" + pathSegment(id))));
}

QCoro::Task<CustomResponse> PayoutApi::createPayout(const Payout& payout) const {
  return _done(_send(HttpRequest::makeJson("POST", kApi, payout.toJson())));
}

QCoro::Task<CustomResponse> PayoutApi::updatePayout(const Payout& payout, const QString& staff) const {
  HttpRequest request = HttpRequest::makeJson("PUT", kApi, payout.toJson(), {{"staff", staff}});
  return _done(_send(std::move(_posId(request))));
}

QCoro::Task<CustomResponse> PayoutApi::voidPayout(const QString& payoutId, const QString& staff) const {
  HttpRequest request = HttpRequest::make("DELETE", kApi, {{"payout_id", payoutId}, {"staff", staff}});
  return _done(_send(std::move(_posId(request))));
}
