#include "services/http/api_service/promotion_api/promotion_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"

using namespace ApiResult;

namespace {
QCoro::Task<CustomResponse> _promotion(QCoro::Task<HttpResponse> reply) {
  std::optional<HttpError> failure;
  try {
    const HttpResponse response = co_await std::move(reply);
    if (response.status == 200) co_return CustomResponse{.code = 200, .data = response.jsonObject()};
    co_return CustomResponse{.code = 500, .message = readText(response)};
  } catch (const HttpError& e) {
    failure = e;
  }
  const HttpResponse* answer = failure->response();
  const std::optional<QString> body = answer ? answer->bodyText() : std::nullopt;
  co_return CustomResponse{.code = failure->status() ? failure->status() : 500,
                           .message = body && !body->isEmpty() ? *body : PromotionApi::kCannotApply};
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
