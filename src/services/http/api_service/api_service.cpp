#include "services/http/api_service/api_service.h"

#include "services/http/interceptor/http_interceptor.h"

std::shared_ptr<HttpClient> ApiService::interceptedClient(HttpOptions options) {
  auto client = HttpClient::create(options);
  client->addInterceptor(std::make_shared<HttpInterceptor>());
  return client;
}

ApiService::ApiService(int port) : _client(interceptedClient(HttpOptions{.port = port})) {}
