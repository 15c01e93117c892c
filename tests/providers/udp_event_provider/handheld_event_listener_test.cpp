#include "providers/udp_event_provider/handheld_event_listener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QUdpSocket>

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/http/http_test_base.h"
#include "services/store/payment/transaction_service.h"
#include "sunmi_card_reader/sunmi_card_reader.h"
#include "utils/async/providers.h"
#include "support/wait_for.h"
#include "utils/json.h"
#include "utils/sp_utils.h"

namespace {

const QByteArray kHandheldKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const QByteArray kHandheldIv = QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");

// A card reader that answers every void from its script and records what it was asked.
class HandheldVoidReader : public SunmiCardReaderPlatform {
 public:
  QCoro::Task<QString> voidOrder(QString uuid, QString orderNumber) override {
    voids.append({uuid, orderNumber});
    if (unreachable) throw std::runtime_error("the reader did not answer");
    co_return answer;
  }
  QCoro::Task<QString> captureOrder(QString, QString orderNumber, qint64 tipsCents) override {
    captures.append({orderNumber, tipsCents});
    co_return QStringLiteral("{\"responseCode\":\"000\"}");
  }
  QList<std::pair<QString, QString>> voids;
  QList<std::pair<QString, qint64>> captures;
  QString answer = QStringLiteral("{\"responseCode\":\"000\"}");
  bool unreachable = false;
};

QByteArray ourFrame(const QByteArray& json, const QByteArray& key = kHandheldKey) {
  return StoreEventCipher::encipher(json, key, kHandheldIv);
}

// The same content enciphered again under another vector, as a sender's retry is.
QByteArray reenciphered(const QByteArray& json, char vector) {
  return StoreEventCipher::encipher(json, kHandheldKey, QByteArray(16, vector));
}

// The same frame made by the openssl command line: raw ciphertext, then the vector, in Base64.
QByteArray opensslFrame(const QByteArray& json) {
  QProcess enc;
  enc.start(QStringLiteral("openssl"), {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                                         QString::fromLatin1(kHandheldKey.toHex()), QStringLiteral("-iv"),
                                         QString::fromLatin1(kHandheldIv.toHex())});
  if (!enc.waitForStarted(5000)) return {};
  enc.write(json);
  enc.closeWriteChannel();
  if (!enc.waitForFinished(5000) || enc.exitCode() != 0) return {};
  return (enc.readAllStandardOutput() + kHandheldIv).toBase64();
}

QByteArray voidFor(const char* device) {
  return QByteArray(R"({"Action":"void","Device":")") + device +
         R"(","TransactionIdentifier":"R-77","POSTransactionIdentifier":"pos-77"})";
}

class HandheldEventListenerTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    ASSERT_TRUE(StoreEventCipher::storeKey(QString::fromLatin1(kHandheldKey.toBase64())));
    ASSERT_TRUE(SpUtil::putString(LocalStorage::Keys::deviceId, QStringLiteral("hh-1")));
    ASSERT_TRUE(SpUtil::putString(LocalStorage::Keys::terminalName, QStringLiteral("Patio 2")));
    TransactionService::defineProvider();
    reader = std::make_shared<HandheldVoidReader>();
    SunmiCardReaderPlatform::setInstance(reader);
    server->reply("POST", "/v2/creditcard/void", FakeReply::json(true));
    server->reply("POST", "/v2/creditcard/batch/reference", FakeReply::json(true));
    server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
    listener = std::make_unique<HandheldEventListener>();
    HandheldEventListener::Options options;
    options.bindAddress = QHostAddress::LocalHost;
    options.port = 0;
    options.joinGroup = false;
    ASSERT_TRUE(listener->start(options));
  }
  void TearDown() override {
    listener.reset();
    SunmiCardReaderPlatform::setInstance(nullptr);
    HttpTestBase::TearDown();
  }

  // Sends each datagram to the listener over a real socket and waits until every one was acted on
  // or dropped.
  void send(const QList<QByteArray>& datagrams) {
    QSignalSpy acted(listener.get(), &HandheldEventListener::acted);
    QSignalSpy dropped(listener.get(), &HandheldEventListener::dropped);
    QUdpSocket sender;
    for (const QByteArray& d : datagrams) sender.writeDatagram(d, QHostAddress::LocalHost, listener->port());
    ASSERT_TRUE(waitFor([&] { return acted.count() + dropped.count() == datagrams.size(); }));
    settle(200);
    actions.clear();
    for (const auto& args : acted) actions.append(args.at(0).toString());
  }

  std::shared_ptr<HandheldVoidReader> reader;
  std::unique_ptr<HandheldEventListener> listener;
  QStringList actions;
};

TEST_F(HandheldEventListenerTest, AVoidForThisDeviceGoesToTheReaderAndItsAnswerToTheStoreServer) {
  struct Row {
    const char* name;
    QString readerAnswer;
    const char* storePath;  // nullptr: nothing reaches the store server
  };
  const QList<Row> rows = {
      {"voided on the reader", QStringLiteral(R"({"responseCode":"000","msg":"ok"})"), "/v2/creditcard/void"},
      {"already settled on the reader", QStringLiteral(R"({"responseCode":"501"})"), "/v2/creditcard/batch/reference"},
      {"refused by the reader", QStringLiteral(R"({"responseCode":"302"})"), nullptr},
      {"an answer that is not JSON", QStringLiteral("busy"), nullptr},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    reader->voids.clear();
    reader->answer = row.readerAnswer;
    // Each row's datagram differs (the repeat window would hold back a second copy of one).
    const QByteArray json = voidFor("hh-1").replace("R-77", "R-7" + QByteArray::number(n++));
    send({ourFrame(json)});
    ASSERT_EQ(reader->voids.size(), 1);
    EXPECT_EQ(reader->voids[0].second, QStringLiteral("R-7%1").arg(n - 1));
    EXPECT_EQ(reader->voids[0].first.size(), 16);
    EXPECT_FALSE(reader->voids[0].first.contains('-'));
    QList<FakeRequest> sent;
    for (const FakeRequest& r : server->requests())
      if (r.path.startsWith(QLatin1String("/v2/creditcard/"))) sent.append(r);
    if (!row.storePath) {
      EXPECT_TRUE(sent.isEmpty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, QString::fromLatin1(row.storePath));
    // The store's own id, never the reader's reference.
    EXPECT_EQ(sent[0].json()["transactionID"], "pos-77");
  }
}

TEST_F(HandheldEventListenerTest, OnlyDatagramsThatDecipherAndNameThisDeviceAreActedOn) {
  struct Row {
    const char* name;
    QByteArray datagram;
    bool acted;
  };
  const QList<Row> rows = {
      {"made by openssl", opensslFrame(voidFor("hh-1").replace("R-77", "R-80")), true},
      {"with a line end after the Base64", ourFrame(voidFor("hh-1").replace("R-77", "R-81")) + "\r\n", true},
      {"for another hand-held", ourFrame(voidFor("hh-2")), false},
      {"naming no device", ourFrame(R"({"Action":"void","TransactionIdentifier":"R-82"})"), false},
      {"a settle for another device", ourFrame(R"({"Action":"settle","Device":"hh-2"})"), false},
      {"a settle naming no device", ourFrame(R"({"Action":"settle"})"), false},
      {"under another key", ourFrame(voidFor("hh-1"), QByteArray(32, 'k')), false},
      {"keys in other letter case", ourFrame(R"({"action":"void","device":"hh-1","TransactionIdentifier":"R-83"})"), false},
      {"an unknown action", ourFrame(R"({"Action":"refund","Device":"hh-1"})"), false},
      {"a void without its transaction", ourFrame(R"({"Action":"void","Device":"hh-1"})"), false},
      {"not an object", ourFrame(R"(["void"])"), false},
      {"not Base64", QByteArray("@@@ not base64 @@@"), false},
      {"too short", QByteArray(20, 'A'), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.datagram.isEmpty());
    reader->voids.clear();
    send({row.datagram});
    EXPECT_EQ(reader->voids.size(), row.acted ? 1 : 0);
    EXPECT_EQ(actions.size(), row.acted ? 1 : 0);
  }
  // A dropped datagram leaves the listener open for the next valid one.
  reader->voids.clear();
  send({ourFrame(voidFor("hh-1").replace("R-77", "R-90"))});
  EXPECT_EQ(reader->voids.size(), 1);
}

TEST_F(HandheldEventListenerTest, TheSameDatagramTwiceIsActedOnOnce) {
  // The multicast copy and the unicast copy of one void, and a sender's retry.
  const QByteArray datagram = ourFrame(voidFor("hh-1"));
  send({datagram, datagram, datagram + "\n"});
  EXPECT_EQ(reader->voids.size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/void").size(), 1);
}

// A copy of a datagram that moved money, replayed after the repeat window and after a restart,
// is refused: the listener keeps the digests of what it acted on (owner-only) for the batch's
// life, and a settle keeps the batch it closed remembered through the next one.
TEST_F(HandheldEventListenerTest, ACopyReplayedAfterARestartIsRefusedForTheBatchsLife) {
  const auto restart = [this] {
    listener.reset();
    listener = std::make_unique<HandheldEventListener>();
    HandheldEventListener::Options options;
    options.bindAddress = QHostAddress::LocalHost;
    options.port = 0;
    options.joinGroup = false;
    return listener->start(options);
  };
  const QByteArray voidOne = ourFrame(voidFor("hh-1"));
  const QByteArray voidTwo = ourFrame(voidFor("hh-1").replace("R-77", "R-78"));
  const QByteArray settleOne = ourFrame(R"({"Action":"settle","Device":"hh-1"})");
  const QByteArray settleTwo = ourFrame(R"({"Action":"settle","Device":"hh-1","Batch":2})");
  send({voidOne});
  ASSERT_EQ(actions, QStringList{QStringLiteral("void")});

  ASSERT_TRUE(restart());
  send({voidOne});
  EXPECT_TRUE(actions.isEmpty()) << "the void is not made again after a restart";
  EXPECT_EQ(reader->voids.size(), 1);
  const QString kept = QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(HandheldEventListener::kActedOnFile);
  ASSERT_TRUE(QFileInfo::exists(kept));
  EXPECT_EQ(QFile::permissions(kept) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser),
            QFileDevice::Permissions()) << "this user's only";

  // The settle closes the batch; the batch it closed and the settle itself stay refused.
  send({settleOne});
  EXPECT_EQ(actions, QStringList{QStringLiteral("settle")});
  send({voidTwo});  // in the new batch
  EXPECT_EQ(actions, QStringList{QStringLiteral("void")});
  ASSERT_TRUE(restart());
  send({settleOne, voidOne, voidTwo});
  EXPECT_TRUE(actions.isEmpty()) << actions.join(u' ').toStdString();
  EXPECT_EQ(reader->voids.size(), 2);
  EXPECT_EQ(server->requests("GET", "/v2/creditcard/transactions/unbatched").size(), 1) << "one settle, once";

  // A new settle is acted on; the batch before it is still remembered.
  send({settleTwo});
  EXPECT_EQ(actions, QStringList{QStringLiteral("settle")});
  ASSERT_TRUE(restart());
  send({settleOne, settleTwo, voidTwo});
  EXPECT_TRUE(actions.isEmpty()) << actions.join(u' ').toStdString();

  // A void the reader did not answer did nothing: the sender's copy of it acts, once, even after
  // a restart.
  const QByteArray voidThree = ourFrame(voidFor("hh-1").replace("R-77", "R-79"));
  reader->voids.clear();
  reader->unreachable = true;
  send({voidThree});
  reader->unreachable = false;
  ASSERT_TRUE(restart());
  send({voidThree});
  send({voidThree});
  EXPECT_EQ(reader->voids.size(), 2) << "tried, then made once";
}

TEST_F(HandheldEventListenerTest, ASettleForThisDeviceBatchesItsUnbatchedTransactions) {
  server->reply("GET", "/v2/creditcard/transactions/unbatched",
                FakeReply::json(Json::array({Json{{"posReferenceNumber", "p1"}, {"status", "Void"}}})));
  send({ourFrame(R"({"Action":"settle","Device":"hh-1"})")});
  EXPECT_EQ(actions, QStringList{QStringLiteral("settle")});
  const FakeRequest unbatched = only("GET", "/v2/creditcard/transactions/unbatched");
  EXPECT_EQ(unbatched.rawQuery, "terminal_ip=hh-1");
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/batch/reference").size(), 1);
}

// Two settles of the same content under fresh vectors, the second sent while the first still
// reads the batch: the reader captures each authorisation once. A capture whose batch record the
// store refused is not captured again by the next settle, nor after a restart; only its record is
// sent again.
TEST_F(HandheldEventListenerTest, SettlesInFlightTogetherCaptureEachAuthorisationOnce) {
  Json list = Json::array();
  list.push_back({{"POSReferenceNumber", "p1"}, {"RefNum", "R-1"}, {"status", "Approved"}, {"isPendingCapture", true},
                  {"tipAmount", 2.5}});
  list.push_back({{"POSReferenceNumber", "p2"}, {"RefNum", "R-2"}, {"status", "Approved"}, {"isPendingCapture", true}});
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(list).after(400));
  const QByteArray settle = R"({"Action":"settle","Device":"hh-1"})";
  send({reenciphered(settle, 'a'), reenciphered(settle, 'b')});
  EXPECT_EQ(actions, QStringList{QStringLiteral("settle")}) << "the second settle is dropped while the first runs";
  EXPECT_EQ(reader->captures.size(), 2);
  EXPECT_EQ(server->requests("GET", "/v2/creditcard/transactions/unbatched").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/batch/reference").size(), 2);

  // The store takes p1's capture but refuses p2's record; the list still holds p2.
  reader->captures.clear();
  server->clearRequests();
  server->reply("POST", "/v2/creditcard/batch/reference", FakeReply::empty(503));
  Json rest = Json::array();
  rest.push_back(list[1]);
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(rest));
  send({reenciphered(settle, 'c')});
  EXPECT_EQ(reader->captures.size(), 1);
  EXPECT_EQ(TransactionService::read()->unrecorded(), QStringList{QStringLiteral("batch:p2")});
  // The device starts again (its services made anew, its storage kept). The store still lists p2
  // and still refuses its record: p2 is not captured again.
  Providers::invalidate(TransactionService::providerName);
  EXPECT_EQ(TransactionService::read()->unrecorded(), QStringList{QStringLiteral("batch:p2")}) << "kept on disk";
  server->clearRequests();
  send({reenciphered(settle, 'd')});
  EXPECT_EQ(reader->captures.size(), 1) << "the captured authorisation is not captured again";
  EXPECT_FALSE(server->requests("POST", "/v2/creditcard/batch/reference").isEmpty()) << "its record is sent again";
  // The store takes the record, and lists p2 no more.
  server->reply("POST", "/v2/creditcard/batch/reference", FakeReply::json(true));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  server->clearRequests();
  send({reenciphered(settle, 'e')});
  EXPECT_EQ(reader->captures.size(), 1);
  ASSERT_EQ(server->requests("POST", "/v2/creditcard/batch/reference").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/batch/reference").first().json()["transactionID"], "p2");
  EXPECT_TRUE(TransactionService::read()->unrecorded().isEmpty());
}

// A void is known by what it voids: the same void enciphered again acts once, whether the copies
// come together or one after the other. A void the store did not record is kept, across a restart
// too, and sent again before the next settle reads the batch.
TEST_F(HandheldEventListenerTest, AReencipheredVoidActsOnceAndAnUnrecordedVoidIsSentAgain) {
  const QByteArray json = voidFor("hh-1");
  server->reply("POST", "/v2/creditcard/void", FakeReply::empty(400));
  send({reenciphered(json, 'a'), reenciphered(json, 'b')});
  send({reenciphered(json, 'c')});
  EXPECT_EQ(reader->voids.size(), 1);
  EXPECT_EQ(TransactionService::read()->unrecorded(), QStringList{QStringLiteral("void:pos-77")});

  // The device starts again (its services made anew, its storage kept) before the store is back.
  Providers::invalidate(TransactionService::providerName);
  server->clearRequests();
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(true));
  send({ourFrame(R"({"Action":"settle","Device":"hh-1"})")});
  const QList<FakeRequest> voids = server->requests("POST", "/v2/creditcard/void");
  ASSERT_EQ(voids.size(), 1);
  EXPECT_EQ(voids[0].json()["transactionID"], "pos-77");
  EXPECT_TRUE(TransactionService::read()->unrecorded().isEmpty());
  EXPECT_EQ(reader->voids.size(), 1) << "the reader is not asked again";
}

TEST_F(HandheldEventListenerTest, ASettleWhileTheStoreServerIsDownBatchesNothing) {
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::empty(503));
  send({ourFrame(R"({"Action":"settle","Device":"hh-1"})")});
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/batch/reference").isEmpty());
}

}  // namespace

namespace {

// The multicast road needs a network of its own (joining a group on the machine's real network
// would reach outside loopback): the test runs itself again inside a new network namespace whose
// only interface is loopback, with the multicast range routed to it.
TEST_F(HandheldEventListenerTest, AVoidSentToTheMulticastGroupReachesTheListener) {
  if (qEnvironmentVariableIsSet("POS_IN_EVENT_NETNS")) {
    HandheldEventListener group;
    ASSERT_TRUE(group.start());  // every IPv4 address, port 5557, the group joined
    QSignalSpy acted(&group, &HandheldEventListener::acted);
    QUdpSocket sender;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
      if (i.flags() & QNetworkInterface::IsLoopBack) sender.setMulticastInterface(i);
    sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    reader->answer = QStringLiteral(R"({"responseCode":"302"})");
    ASSERT_GT(sender.writeDatagram(ourFrame(voidFor("hh-1")), QHostAddress(HandheldEventListener::kGroup),
                                   HandheldEventListener::kPort),
              0);
    ASSERT_TRUE(waitFor([&] { return acted.count() == 1; }));
    EXPECT_EQ(reader->voids.size(), 1);
    return;
  }
  QProcess probe;
  probe.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
  if (!probe.waitForFinished(5000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
    GTEST_SKIP() << "network namespaces are not allowed here (unshare -n failed), so the multicast road is not run";
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("POS_IN_EVENT_NETNS"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  const QString self = QCoreApplication::applicationFilePath();
  child.start(QStringLiteral("unshare"),
              {QStringLiteral("-n"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("ip link set lo up && ip route add 224.0.0.0/4 dev lo && exec \"$0\" "
                              "--gtest_filter=HandheldEventListenerTest.AVoidSentToTheMulticastGroupReachesTheListener"),
               self});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
