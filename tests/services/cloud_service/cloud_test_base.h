#pragma once

#include <QSslCertificate>

#include <memory>

#include "models/company/branch.h"
#include "services/cloud_service/cloud_service.h"
#include "services/http/http_test_base.h"
#include "support/fake_cloud_server.h"

// HttpTestBase plus an HTTPS fake for the services outside the store: the customer cloud, the
// Ostrel service and the e-receipt services all point at it, the client trusts its throwaway
// authority, and a branch of company "c1" with id "b1" is stored.
class CloudTestBase : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    cloud = std::make_unique<FakeCloudServer>();
    trustCloud(true);
    for (const char* name : kEnv) _oldEnv.append(qgetenv(name));
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
    qputenv("POS_OSTREL_BASE_URL", cloud->baseUrl().toUtf8());
    qputenv("POS_CORVANE_BASE_URL", cloud->baseUrl().toUtf8());
    qputenv("POS_ERECEIPT_BASE_URL", cloud->baseUrl().toUtf8());
    storeBranch();
  }
  void TearDown() override {
    settle(50);
    for (int i = 0; i < int(std::size(kEnv)); ++i) {
      if (_oldEnv[i].isEmpty()) qunsetenv(kEnv[i]);
      else qputenv(kEnv[i], _oldEnv[i]);
    }
    HttpClient::setExtraCaCertificates({});
    CloudService::setSelfOrderLoginData(std::nullopt);
    CloudService::setDeviceName(QStringLiteral("Windows"));
    cloud.reset();
    HttpTestBase::TearDown();
  }

  void trustCloud(bool trusted) {
    HttpClient::setExtraCaCertificates(trusted ? QSslCertificate::fromData(cloud->caPem(), QSsl::Pem)
                                               : QList<QSslCertificate>{});
  }

  static void storeBranch(const QString& id = QStringLiteral("b1"), const QString& companyId = QStringLiteral("c1")) {
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = id, .companyID = companyId, .name = QStringLiteral("Main")}));
    EXPECT_TRUE(LocalStorage::setCompanyId(companyId));
    EXPECT_TRUE(LocalStorage::setBranchId(id));
  }

  // The one request that reached the cloud; fails the test when there is not exactly one.
  FakeRequest onlyCloud() const {
    const QList<FakeRequest> got = cloud->requests();
    EXPECT_EQ(got.size(), 1);
    return got.isEmpty() ? FakeRequest{} : got.first();
  }

  // A cloud reply envelope.
  static FakeReply envelope(const Json& code, const Json& data = nullptr, int status = 200,
                            const std::optional<QString>& message = std::nullopt) {
    Json body{{"code", code}, {"data", data}};
    if (message) body["message"] = message->toStdString();
    return FakeReply::json(body, status);
  }

  std::unique_ptr<FakeCloudServer> cloud;

 private:
  static constexpr const char* kEnv[] = {"POS_CLOUD_HOST", "POS_OSTREL_BASE_URL", "POS_CORVANE_BASE_URL",
                                         "POS_ERECEIPT_BASE_URL"};
  QList<QByteArray> _oldEnv;
};
