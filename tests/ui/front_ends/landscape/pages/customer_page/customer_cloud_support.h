#pragma once

#include <QSslCertificate>

#include <memory>

#include "services/http/http_client.h"
#include "support/fake_cloud_server.h"

// The customer cloud, the Ostrel service and the maps geocoding service of a test, all on one
// HTTPS fake on the loopback that the client trusts, for as long as the object lives. With no
// script of its own, a customer search finds nobody, a lookup finds nobody, the customer has no
// loyalty record and no house account.
class FakeCustomerCloud {
 public:
  FakeCustomerCloud() : server(std::make_unique<FakeCloudServer>()) {
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(server->caPem(), QSsl::Pem));
    for (const char* name : kCustomerCloudEnv) _old.append(qgetenv(name));
    qputenv("POS_CLOUD_HOST", server->authority().toUtf8());
    qputenv("POS_OSTREL_BASE_URL", server->baseUrl().toUtf8());
    qputenv("POS_MAPS_BASE_URL", server->baseUrl().toUtf8());
    server->reply("GET", "/api/v1/customers/pos", envelope(0, Json::array()));
    server->reply("GET", "/api/v1/customers/find", envelope(0));
    server->reply("GET", "/api/v1/reward-customer/*", envelope(0));
    server->reply("GET", "/api/v1/house-account/pos", envelope(0));
  }
  ~FakeCustomerCloud() {
    for (int i = 0; i < int(std::size(kCustomerCloudEnv)); ++i) {
      if (_old[i].isEmpty()) qunsetenv(kCustomerCloudEnv[i]);
      else qputenv(kCustomerCloudEnv[i], _old[i]);
    }
    HttpClient::setExtraCaCertificates({});
  }
  FakeCustomerCloud(const FakeCustomerCloud&) = delete;
  FakeCustomerCloud& operator=(const FakeCustomerCloud&) = delete;

  static FakeReply envelope(const Json& code, const Json& data = nullptr, const char* message = nullptr) {
    Json body{{"code", code}, {"data", data}};
    if (message) body["message"] = message;
    return FakeReply::json(body);
  }

  std::unique_ptr<FakeCloudServer> server;

 private:
  static constexpr const char* kCustomerCloudEnv[] = {"POS_CLOUD_HOST", "POS_OSTREL_BASE_URL", "POS_MAPS_BASE_URL"};
  QList<QByteArray> _old;
};
