#include "services/discover_ip_service/store_server_discovery.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/network_info.h"
#include "support/wait_for.h"

namespace {

// The machine, as the scan sees it, is 127.0.0.1 (a link-local interface listed first is
// passed over): the scan stays on 127.0.0.0/24.
struct DiscoveryLoopbackNetwork {
  DiscoveryLoopbackNetwork() {
    NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(
        QList<NetworkInterfaceInfo>{{"link-local", {"169.254.10.20"}}, {"lo-test", {"127.0.0.1"}}}));
  }
  ~DiscoveryLoopbackNetwork() {
    NetworkInfoSource::install(nullptr);
    StoreServerDiscovery::setPort(0);
  }
};

// Listeners on 127.0.0.50 and 127.0.0.7 on one free port, which the discovery probes. The
// listener on .7 holds back: its accept queue is full and it accepts nobody until released,
// so the probe's first connection attempt gets no answer and its retry (about a second
// later) is the one answered. .50 therefore answers first although it is probed later.
struct TwoServers {
  QTcpServer first;   // 127.0.0.50
  QTcpServer second;  // 127.0.0.7
  std::vector<std::unique_ptr<QTcpSocket>> fillers;
  quint16 port = 0;

  bool start() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      first.close();
      second.close();
      if (!first.listen(QHostAddress("127.0.0.50"), 0)) continue;
      second.setListenBacklogSize(0);
      if (!second.listen(QHostAddress("127.0.0.7"), first.serverPort())) continue;
      port = first.serverPort();
      second.pauseAccepting();
      // Fill the queue of .7 until a connection is no longer answered.
      for (int i = 0; i < 4; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress("127.0.0.7"), port);
        const bool answered = socket->waitForConnected(300);
        fillers.push_back(std::move(socket));
        if (!answered) return true;
      }
      return false;
    }
    return false;
  }
  void release() {
    fillers.clear();
    second.resumeAccepting();
  }
};

TEST(StoreServerDiscovery, ListsTheServersInAnswerOrderEachOnce) {
  DiscoveryLoopbackNetwork network;
  TwoServers servers;
  ASSERT_TRUE(servers.start());
  StoreServerDiscovery::setPort(servers.port);
  StoreServerDiscovery discovery;
  QStringList told;
  QObject::connect(&discovery, &StoreServerDiscovery::serverFound, [&](const QString& a) { told << a; });
  ASSERT_TRUE(discovery.refresh());
  ASSERT_TRUE(waitFor([&] { return discovery.servers().contains("127.0.0.50"); }, 4000));
  EXPECT_FALSE(discovery.servers().contains("127.0.0.7")) << "the held-back server has not answered yet";
  servers.release();
  ASSERT_TRUE(waitFor([&] { return discovery.runningScans() == 0; }, 8000));
  EXPECT_EQ(discovery.servers(), (QStringList{"127.0.0.50", "127.0.0.7"}));
  EXPECT_EQ(told, discovery.servers()) << "each found server told once, after it was listed";
}

TEST(StoreServerDiscovery, TwoQuickRefreshesListEachServerOnce) {
  DiscoveryLoopbackNetwork network;
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress("127.0.0.50"), 0));
  StoreServerDiscovery::setPort(server.serverPort());
  StoreServerDiscovery discovery;
  ASSERT_TRUE(discovery.refresh());
  ASSERT_TRUE(discovery.refresh());
  EXPECT_EQ(discovery.runningScans(), 2);
  ASSERT_TRUE(waitFor([&] { return discovery.runningScans() == 0; }, 8000));
  EXPECT_EQ(discovery.servers(), QStringList{"127.0.0.50"});
}

TEST(StoreServerDiscovery, NoServerNoNetworkAndAClosedPortListNothing) {
  // A closed port: nobody listens on it anywhere in 127.0.0.0/24.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress("127.0.0.50"), 0));
  const quint16 closed = probe.serverPort();
  probe.close();
  {
    DiscoveryLoopbackNetwork network;
    StoreServerDiscovery::setPort(closed);
    StoreServerDiscovery discovery;
    ASSERT_TRUE(discovery.refresh());
    ASSERT_TRUE(waitFor([&] { return discovery.runningScans() == 0; }, 8000));
    EXPECT_TRUE(discovery.servers().isEmpty());
  }
  const struct {
    const char* name;
    QList<NetworkInterfaceInfo> interfaces;
  } rows[] = {{"no interface", {}},
              {"only a link-local address", {{"eth0", {"169.254.3.4"}}}},
              {"an interface without an address", {{"eth0", {}}}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(row.interfaces));
    StoreServerDiscovery discovery;
    EXPECT_FALSE(discovery.refresh());
    EXPECT_EQ(discovery.runningScans(), 0);
    EXPECT_TRUE(discovery.servers().isEmpty());
  }
  NetworkInfoSource::install(nullptr);
  StoreServerDiscovery::setPort(0);
  EXPECT_EQ(StoreServerDiscovery::port(), 5000);
}

}  // namespace
