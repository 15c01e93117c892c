#include "services/discover_ip_service/discover_ip_service.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/network_info.h"
#include "support/wait_for.h"

namespace {

// The machine, as the scan sees it, is 127.0.0.1: the scan stays on 127.0.0.0/24.
struct LoopbackNetwork {
  explicit LoopbackNetwork(QList<NetworkInterfaceInfo> list = {{"lo-test", {"127.0.0.1"}}}) {
    NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(std::move(list)));
  }
  ~LoopbackNetwork() { NetworkInfoSource::install(nullptr); }
};

// Listeners on several 127.0.0.x addresses, all on one free port.
struct Listeners {
  std::vector<std::unique_ptr<QTcpServer>> servers;
  quint16 port = 0;
  explicit Listeners(const QList<int>& hosts) {
    for (int attempt = 0; attempt < 20 && servers.size() != size_t(hosts.size()); ++attempt) {
      servers.clear();
      port = 0;
      for (int host : hosts) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress(QString("127.0.0.%1").arg(host)), port)) break;
        port = server->serverPort();
        servers.push_back(std::move(server));
      }
    }
  }
};

QCoro::Task<> scan(int port, int timeoutMs, QStringList* out, QString* error, bool* done) {
  try {
    *out = co_await discoverIpService(port, timeoutMs);
  } catch (const std::exception& e) {
    *error = e.what();
  }
  *done = true;
}

TEST(DiscoverIpService, FindsEveryListenerOfTheSubnet) {
  LoopbackNetwork network;
  Listeners listeners({20, 7, 133});
  ASSERT_EQ(listeners.servers.size(), 3u);
  QStringList found;
  QString error;
  bool done = false;
  QElapsedTimer elapsed;
  elapsed.start();
  auto task = scan(listeners.port, 1500, &found, &error, &done);
  ASSERT_TRUE(waitFor([&] { return done; }, 5000));
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  found.sort();
  EXPECT_EQ(found, (QStringList{"127.0.0.133", "127.0.0.20", "127.0.0.7"}));
  EXPECT_LT(elapsed.elapsed(), 4000);
}

TEST(DiscoverIpService, ReportsEveryHostOnceAndEnds) {
  LoopbackNetwork network;
  Listeners listeners({42});
  ASSERT_EQ(listeners.servers.size(), 1u);
  DiscoverIpService service(listeners.port, 1500);
  QSignalSpy found(&service, &DiscoverIpService::found);
  QSignalSpy finished(&service, &DiscoverIpService::finished);
  ASSERT_TRUE(service.start());
  EXPECT_EQ(service.subnetPrefix(), "127.0.0");
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_EQ(found.count(), 255);
  QStringList reachable;
  QSet<QString> hosts;
  for (const auto& call : found) {
    hosts.insert(call.at(0).toString());
    if (call.at(1).toBool()) reachable << call.at(0).toString();
  }
  EXPECT_EQ(hosts.size(), 255);
  EXPECT_EQ(reachable, QStringList{"127.0.0.42"});
}

TEST(DiscoverIpService, CannotStartWithoutAnAddress) {
  for (const QList<NetworkInterfaceInfo>& list :
       {QList<NetworkInterfaceInfo>{}, QList<NetworkInterfaceInfo>{{"eth-test", {}}},
        QList<NetworkInterfaceInfo>{{"v6-test", {"::1"}}}}) {
    LoopbackNetwork network(list);
    QStringList found;
    QString error;
    bool done = false;
    auto task = scan(5000, 100, &found, &error, &done);
    EXPECT_TRUE(done);
    EXPECT_TRUE(error.startsWith("subnet scan cannot start")) << error.toStdString();
  }
  EXPECT_EQ(DiscoverIpService::prefixOf("10.1.2.3"), "10.1.2");
  EXPECT_EQ(DiscoverIpService::prefixOf("10.1.2"), "");
}

}  // namespace
