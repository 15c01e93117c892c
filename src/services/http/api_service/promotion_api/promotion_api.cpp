#include "services/http/api_service/promotion_api/promotion_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/failure_words.h"
#include "utils/log_categories.h"

using namespace ApiResult;

namespace {
// The refusal's words for the guest: the store's when it wrote them for people, else the plain
// "cannot be applied" (an unknown route, a server error, no answer); the detail is logged.
QString _refusalWords(const FailureWords& words) {
  qCInfo(lcHttp).noquote() << "promotion code refused:" << words.detail;
  return words.storeWords.isEmpty() ? PromotionApi::kCannotApply : words.storeWords;
}

QCoro::Task<CustomResponse> _promotion(QCoro::Task<HttpResponse> reply) {
  std::optional<HttpError> failure;
  try {
    const HttpResponse response = co_await std::move(reply);
    if (response.status == 200) co_return CustomResponse{.code = 200, .data = response.jsonObject()};
    readText(response);  // an answer that is not text fails the caller
    co_return CustomResponse{.code = 500, .message = _refusalWords(FailureWords::ofAnswer(response))};
  } catch (const HttpError& e) {
    failure = e;
  }
  co_return CustomResponse{.code = failure->status() ? failure->status() : 500,
                           .message = _refusalWords(FailureWords::of(*failure))};
}
}  // namespace

std::shared_ptr<HttpClient> PromotionApi::classClient() {
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

PromotionApi::PromotionApi() : _client(classClient()) {}

QCoro::Task<CustomResponse> PromotionApi::setPromotionCode(const QString& code, bool handleExceptionManually) const {
  const std::shared_ptr<HttpClient> client = handleExceptionManually ? _client->withoutInterceptors() : _client;
  return _promotion(client->send(HttpRequest::make("POST", kRoot, {{"code", code}})));
}

QCoro::Task<Order::Ptr> PromotionApi::removePromoCode() const {
  return order(_client->send(HttpRequest::make("DELETE", kRoot)));
}
