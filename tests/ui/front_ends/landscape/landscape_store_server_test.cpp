// The landscape POS by taps against the local store server: an order taken at this terminal is
// heard and read at a second terminal through the event stream, sent to the kitchen and paid in
// cash, all kept by the store server.
#include "ui/front_ends/landscape/landscape_demo_test_support.h"

#include <QWebSocket>

#include <zlib.h>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/fake_pax_terminal.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "tools/store_server/store_server_test_support.h"

namespace {

// A second terminal on the same store server, as far as the event stream goes: its own web
// socket at "/ws/<device>", each frame deciphered under the store's key and read.
class EventListener : public QObject {
 public:
  struct Event {
    QString type;
    QStringList targets;
    QString payload;
  };
  EventListener(const QString& host, const QString& device, QByteArray rawKey) : _key(std::move(rawKey)) {
    connect(&_socket, &QWebSocket::textMessageReceived, this, [this](const QString& frame) { _read(frame); });
    _socket.open(QUrl(QStringLiteral("ws://%1:5000/ws/%2").arg(host, device)));
  }
  bool connected() const { return _socket.state() == QAbstractSocket::ConnectedState; }
  bool heard(const QString& type, const QString& payload, const QString& target = {}) const {
    for (const Event& e : events)
      if (e.type == type && e.payload == payload && (target.isEmpty() || e.targets.contains(target))) return true;
    return false;
  }
  QList<Event> events;

 private:
  void _read(const QString& frame) {
    const Json message = Json::parse(StoreEventCipher::decipher(frame.toLatin1(), _key).toStdString());
    Event e{QString::fromStdString(message["UpdateType"].get<std::string>()), {}, {}};
    for (const Json& t : message["Targets"]) e.targets.append(QString::fromStdString(t.get<std::string>()));
    const QByteArray data = QByteArray::fromBase64(QByteArray::fromStdString(message["Data"].get<std::string>()));
    if (!data.isEmpty()) {
      QByteArray plain(64 * 1024, Qt::Uninitialized);
      uLongf size = uLongf(plain.size());
      if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                     uLong(data.size())) == Z_OK)
        e.payload = QString::fromUtf8(plain.left(qsizetype(size)));
    }
    events.append(e);
  }
  QByteArray _key;
  QWebSocket _socket;
};

class LandscapeStoreServerTest : public LandscapeRoadTest {
 protected:
  void SetUp() override {
    LandscapeRoadTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    // This terminal, set up for the store as the start-up leaves it: the branch, the server, the key.
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.companyID = local->server->companyId();
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-1")));
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
    HttpClient::setDefaultDeadlineMs(15000);
  }
  void TearDown() override {
    LandscapeRoadTest::TearDown();
    local.reset();
  }
  store_server_test::Answer asSecondTerminal(const QByteArray& method, const QString& path) const {
    return local->call(method, path, QByteArray(), QStringLiteral("pos-2"));
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(LandscapeStoreServerTest, AnOrderTakenHereIsSeenAtASecondTerminalAndPaidInCash) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  EventListener second(local->host(), QStringLiteral("pos-2"), store_server_test::testKey());
  ASSERT_TRUE(waitFor([&] { return second.connected(); }));

  openLandscape();
  takeToGoOrder();
  const QString id = TakingOrder::read()->state()->id;
  // Spring Rolls 6.95 and Scallion Pancake 7.25, 8.875 % tax: 15.46, as the store priced it.
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalAmount * 100), 1546);
  EXPECT_EQ(local->server->orders().lockedOrder("pos-1"), id);

  // The second terminal hears of it, reads it, and cannot take it while this one holds it.
  ASSERT_TRUE(waitFor([&] { return second.heard("ORDER", "open", "pos-2") && second.heard("ORDER_SAVED", id); }));
  const store_server_test::Answer seen = asSecondTerminal("GET", "/api/order/" + id);
  ASSERT_EQ(seen.status, 200);
  const Order::Ptr there = Order::fromJson(seen.json());
  EXPECT_EQ(there->detailList().size(), 2);
  EXPECT_DOUBLE_EQ(there->totalAmount, 15.46);
  EXPECT_EQ(asSecondTerminal("GET", "/api/order/lock/" + id).status, 400);

  sendToKitchen(kitchen);
  for (const OrderDetail::Ptr& line : Order::fromJson(*local->server->orders().order(id))->detailList())
    EXPECT_EQ(line->sendStatus.value_or(""), "sent") << "the store keeps the send";

  openPayment();
  screenshot(window.get(), "landscape_store_server_payment");
  payCash("2000");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 10000));
  screenshot(window.get(), "landscape_store_server_paid");
  const Json paid = *local->server->orders().order(id);
  EXPECT_EQ(paid["orderStatus"], "paid");
  EXPECT_DOUBLE_EQ(paid["changeAmount"].get<double>(), 4.54);
  EXPECT_TRUE(waitFor([&] { return second.heard("ORDER", "paid", "pos-2"); }));

  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
  EXPECT_TRUE(waitFor([&] { return local->server->orders().lockedOrder("pos-1").isEmpty(); }))
      << "home releases the paid order";
  EXPECT_EQ(asSecondTerminal("GET", "/api/order/" + id).json()["orderStatus"], "paid");
}

// The same order paid by card: the sale at a PAX terminal on loopback, the approval recorded at
// the store server, which marks the order paid with the card's payment on it.
TEST_F(LandscapeStoreServerTest, AnOrderTakenHereIsPaidByCardAtTheTerminal) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  FakePaxTerminal pax;
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("pax");
  setting.paymentSetting.ipAddress = pax.host();
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  const auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  pax.replyOnce(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                        "01", part({"1546", "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                        part({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"}));
  openLandscape();
  takeToGoOrder();
  const QString id = TakingOrder::read()->state()->id;
  openPayment();
  press("PaymentButton3");
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 15000));
  screenshot(window.get(), "landscape_store_server_card_paid");
  EXPECT_TRUE(pax.frames().value(0).contains("1546")) << "the terminal was asked for the balance";
  const Order::Ptr paid = Order::fromJson(*local->server->orders().order(id));
  EXPECT_EQ(paid->orderStatus, "paid");
  ASSERT_EQ(paid->paymentList.size(), 1);
  EXPECT_EQ(paid->paymentList[0].paymentType, "credit");
  EXPECT_DOUBLE_EQ(paid->paymentList[0].paidAmount, 15.46);
  EXPECT_DOUBLE_EQ(paid->balanceAmount, 0.0);
}

}  // namespace
