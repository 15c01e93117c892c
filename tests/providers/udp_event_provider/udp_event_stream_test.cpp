// The store event stream: the device's path, starts while connected, demo mode, reconnects and
// addresses.
#include "providers/udp_event_provider/udp_event_manager_test_support.h"

TEST_F(UdpEventStreamTest, ConnectsToTheDevicesPathAndHandsOnFramesAfterBrokenOnes) {
  listenEverywhere();
  connectNow();
  EXPECT_EQ(stream->paths(), QList<QString>{"/ws/pos-1"});
  EXPECT_EQ(UdpEventManager::reconnectDelaySeconds(), 1);

  stream->sendBinary(QByteArray::fromBase64(fx::kOrderOpen.toLatin1()));
  for (const QString& broken : {fx::kNotBase64, fx::kTooShort, fx::kWrongKey, fx::kNotJson, fx::kPayloadNotZlib,
                                fx::kMenuItemNotObject})
    stream->sendText(broken);
  stream->sendText(fx::kOrderOpen);
  ASSERT_TRUE(waitFor([&] { return !calls.isEmpty(); }));
  EXPECT_EQ(calls, QList<QString>{"update-order:open"});
  EXPECT_TRUE(UdpEventManager::isConnected());
  EXPECT_EQ(stream->acceptedCount(), 1);
}

TEST_F(UdpEventStreamTest, AStartWhileConnectedOrConnectingOpensNothingMore) {
  auto first = UdpEventManager::startWebSocket();
  auto second = UdpEventManager::startWebSocket();  // the flag is set: nothing
  QCoro::waitFor(std::move(first));
  QCoro::waitFor(std::move(second));
  QCoro::waitFor(UdpEventManager::startWebSocket());
  ASSERT_TRUE(stream->waitForAccepted(1));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(stream->acceptedCount(), 1);
}

TEST_F(UdpEventStreamTest, TheDeviceIdIsOneEncodedPathSegment) {
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos 1/a?b")));
  connectNow();
  EXPECT_EQ(stream->paths(), QList<QString>{"/ws/pos%201%2Fa%3Fb"});
}

TEST_F(UdpEventStreamTest, NoConnectionInDemoModeOrBeforeABranchIsChosen) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
  };
  const QList<Row> rows{
      {"demo mode", [] { EXPECT_TRUE(LocalStorage::setIsDemoMode(true)); }},
      {"no branch", [] { EXPECT_TRUE(LocalStorage::setBranchId(QString())); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
    EXPECT_TRUE(LocalStorage::setBranchId(QStringLiteral("b1")));
    row.arrange();
    QCoro::waitFor(UdpEventManager::startWebSocket());
    EXPECT_FALSE(UdpEventManager::isConnecting());
    EXPECT_FALSE(UdpEventManager::isReconnectPending());
  }
  waitFor([] { return false; }, 200);
  EXPECT_EQ(stream->acceptedCount(), 0);
}

TEST_F(UdpEventStreamTest, ALostConnectionIsRetriedAfter1To64SecondsOneAttemptAtATime) {
  connectNow();
  stream->setListening(false);
  stream->dropAll();
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isReconnectPending(); }));
  EXPECT_FALSE(UdpEventManager::isConnecting());

  const QList<qint64> waits{1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int i = 0; i < int(waits.size()); ++i) {
    SCOPED_TRACE(QStringLiteral("attempt %1 after %2 s").arg(i + 1).arg(waits[i]).toStdString());
    clock.advance(waits[i] * 1000 - 1);
    ASSERT_TRUE(UdpEventManager::isReconnectPending());  // not yet
    clock.advance(1);
    EXPECT_FALSE(UdpEventManager::isReconnectPending());
    // The attempt is refused; one new reconnect is scheduled.
    ASSERT_TRUE(waitFor([] { return UdpEventManager::isReconnectPending(); }));
    EXPECT_FALSE(UdpEventManager::isConnecting());
  }

  stream->setListening(true);
  clock.advance(64 * 1000);
  ASSERT_TRUE(stream->waitForAccepted(2));
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isConnected(); }));
  EXPECT_EQ(UdpEventManager::reconnectDelaySeconds(), 1);
  EXPECT_FALSE(UdpEventManager::isReconnectPending());
  waitFor([] { return false; }, 200);
  clock.advance(10 * 60 * 1000);
  waitFor([] { return false; }, 200);
  EXPECT_EQ(stream->acceptedCount(), 2);
}

// Test programs run side by side and bind fakes on port 5000 of other loopback addresses. A
// fake that let its address go while "not listening" had it taken by another program's store
// server, which then answered this program's reconnects.
TEST(FakeEventStreamServerTest, KeepsItsAddressWhileItRefusesConnections) {
  FakeEventStreamServer stream;
  stream.setListening(false);
  QTcpServer other;
  EXPECT_FALSE(other.listen(QHostAddress(stream.host()), FakeEventStreamServer::kPort));

  QTcpSocket client;
  client.connectToHost(stream.host(), FakeEventStreamServer::kPort);
  client.write("GET /ws/pos-1 HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(stream.acceptedCount(), 0);

  stream.setListening(true);
  QTcpSocket again;
  again.connectToHost(stream.host(), FakeEventStreamServer::kPort);
  ASSERT_TRUE(again.waitForConnected(2000));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(again.state(), QAbstractSocket::ConnectedState);  // held open for its handshake
}

TEST_F(UdpEventStreamTest, AnErrorFollowedByTheEndOfTheStreamReconnectsOnce) {
  connectNow();
  stream->dropAll();  // the socket reports an error and then its end
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isReconnectPending(); }));
  waitFor([] { return false; }, 200);
  clock.advance(1000);
  ASSERT_TRUE(stream->waitForAccepted(2));
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isConnected(); }));
  clock.advance(10 * 60 * 1000);
  waitFor([] { return false; }, 300);
  EXPECT_EQ(stream->acceptedCount(), 2);
  EXPECT_EQ(stream->openCount(), 1);
}

TEST_F(UdpEventStreamTest, AnAddressThatIsNotAnIpIsNeverDialledButRetried) {
  EXPECT_TRUE(SpUtil::putString("serverIp", "192.168.1.888"));
  QCoro::waitFor(UdpEventManager::startWebSocket());
  EXPECT_FALSE(UdpEventManager::isConnecting());
  EXPECT_TRUE(UdpEventManager::isReconnectPending());
  stream->storeAsServerIp();
  clock.advance(1000);
  ASSERT_TRUE(stream->waitForAccepted(1));
}
