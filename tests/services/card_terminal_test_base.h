#pragma once

#include <QCoreApplication>
#include <QSslCertificate>
#include <memory>

#include "services/http/http_test_base.h"
#include "support/fake_cloud_server.h"
#include "support/wait_for.h"

// The rig of the card-terminal tests: the store server (which receives the log lines), an
// HTTPS back-end fake on its own loopback address that the clients reach as the Corvane base
// address, and its throwaway certificate authority trusted through the client's extra-CA
// setting (verification stays on).
class CardTerminalTestBase : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    cloud = std::make_unique<FakeCloudServer>();
    qputenv("POS_CORVANE_BASE_URL", cloud->baseUrl().toUtf8());
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
  }
  void TearDown() override {
    HttpTestBase::TearDown();
    cloud.reset();
    qunsetenv("POS_CORVANE_BASE_URL");
    HttpClient::setExtraCaCertificates({});
  }

  // Every log line the terminal sent to the store server so far.
  QStringList logLines() const {
    QStringList lines;
    for (const FakeRequest& r : server->requests()) {
      if (!r.path.startsWith(QStringLiteral("/api/log/"))) continue;
      lines.append(QString::fromUtf8(r.body));
    }
    return lines;
  }
  // Fails the test when a log line holds any of the texts.
  void expectNoLogLineHolds(const QStringList& secrets) {
    settle(300);
    const QStringList lines = logLines();
    EXPECT_FALSE(lines.isEmpty()) << "the operations log what they do";
    for (const QString& line : lines) {
      for (const QString& secret : secrets) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
  }

  std::unique_ptr<FakeCloudServer> cloud;
};
