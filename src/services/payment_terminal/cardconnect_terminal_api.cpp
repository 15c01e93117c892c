#include "services/payment_terminal/cardconnect_terminal_api.h"

#include "services/http/api_service/api_service.h"
#include "utils/json.h"

CardconnectTerminalApi::CardconnectTerminalApi()
    : _client(ApiService::interceptedClient(HttpOptions{.port = kRelayPort})) {}

QCoro::Task<bool> CardconnectTerminalApi::capture(CardconnectRequest request) const {
  co_return co_await _post(kRoot + QStringLiteral("/capture"), request);
}

QCoro::Task<bool> CardconnectTerminalApi::deleteTransaction(CardconnectRequest request) const {
  co_return co_await _post(kRoot + QStringLiteral("/void"), request);
}

QCoro::Task<bool> CardconnectTerminalApi::_post(QString path, CardconnectRequest request) const {
  const std::shared_ptr<HttpClient> client = _client;
  HttpRequest httpRequest = HttpRequest::makeJson("POST", path, request.toJson());
  const HttpResponse response = co_await client->send(std::move(httpRequest));
  co_return response.status == 200;
}
