// What the local store server prints: the kitchen and bar tickets of the sends of terminals
// that print none themselves, each line once, the void of a sent line taken off, and the count
// of an order's printed receipts; on fake printers the store's printer mapping points to.
#include "store_server_test_support.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace store_server_test;

namespace {

class StoreServerPrintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<LocalServer>(data.path());
    // The store's printers on this test's fake printers, printed as text so the tickets read.
    const Json mapping = Json::array({entry("demo-receipt", receipt), entry("demo-kitchen", kitchen),
                                      entry("demo-bar", bar), entry("demo-packer", packer)});
    ASSERT_EQ(server->call("PUT", "/v2/printer/mapping", mapping).status, 200);
    ASSERT_EQ(server->call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
  }
  static Json entry(const char* id, const FakePrinter& printer) {
    return Json{{"printerId", id}, {"printerIp", printer.address().toStdString()}, {"beeps", 0}};
  }
  Json create(const QString& device) {
    const Answer a = server->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  Json add(qint64 item, const QString& device) {
    const Answer a = server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"menuId", 1},
                                                              {"staff", "Manager"}}, device);
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.json();
  }
  static QString lineOf(const Json& order, qint64 item) {
    for (const Json& seat : order["seatList"])
      for (const Json& line : seat["detailsList"])
        if (line["menuItemID"] == item) return QString::fromStdString(line["id"].get<std::string>());
    return {};
  }
  // Every ticket's text lines, joined, as the printer got them.
  static QString text(const FakePrinter& printer) {
    QStringList all;
    for (const FakePrinter::Connection& c : printer.connections()) all << decodeEscPos(c.bytes).lines();
    return all.join(u'\n');
  }

  QTemporaryDir data;
  FakePrinter receipt, kitchen, bar, packer;
  std::unique_ptr<LocalServer> server;
};

TEST_F(StoreServerPrintsTest, ASendWithoutLocalPrintingPrintsEachLineOnceAtItsPrinter) {
  create("hh-1");
  add(1006, "hh-1");  // Edamame: the kitchen
  add(1091, "hh-1");  // Jasmine Tea: the bar
  ASSERT_EQ(server->call("POST", "/v2/details/send/new?has_local=false", QByteArray(), "hh-1").status, 200);
  ASSERT_TRUE(kitchen.waitForClosed(1)) << server->log.join('\n').toStdString();
  ASSERT_TRUE(bar.waitForClosed(1));
  EXPECT_TRUE(text(kitchen).contains("Edamame")) << text(kitchen).toStdString();
  EXPECT_FALSE(text(kitchen).contains("Jasmine Tea"));
  EXPECT_TRUE(text(bar).contains("Jasmine Tea")) << text(bar).toStdString();
  EXPECT_FALSE(text(bar).contains("Edamame"));

  // A second send prints only what it took: the new line, not the ones sent before.
  add(1001, "hh-1");  // Spring Rolls: the kitchen
  ASSERT_EQ(server->call("POST", "/v2/details/send/unsent?has_local=false", QByteArray(), "hh-1").status, 200);
  ASSERT_TRUE(kitchen.waitForClosed(2));
  const QString second = QStringList(decodeEscPos(kitchen.connections()[1].bytes).lines()).join(u'\n');
  EXPECT_TRUE(second.contains("Spring Rolls")) << second.toStdString();
  EXPECT_FALSE(second.contains("Edamame")) << second.toStdString();
  // Nothing new: nothing printed.
  ASSERT_EQ(server->call("POST", "/v2/details/send/new?has_local=false", QByteArray(), "hh-1").status, 200);
  QTest::qWait(600);
  EXPECT_EQ(kitchen.ticketCount(), 2);
  EXPECT_EQ(bar.ticketCount(), 1);
  EXPECT_EQ(receipt.ticketCount(), 0) << "the receipt printer has no kitchen layout";
}

TEST_F(StoreServerPrintsTest, ATerminalThatPrintsItsOwnTicketsGetsNoneFromTheStore) {
  create("pos-A");
  const Json order = add(1006, "pos-A");
  ASSERT_EQ(server->call("POST", "/v2/details/send/new?has_local=true", QByteArray(), "pos-A").status, 200);
  ASSERT_EQ(server->call("POST", "/api/details/send?synchronous=true&has_local=true",
                         Json::array({lineOf(order, 1006).toStdString()}), "pos-A").status, 200);
  QTest::qWait(800);
  EXPECT_EQ(kitchen.connectionCount(), 0);
  EXPECT_EQ(bar.connectionCount(), 0);
}

TEST_F(StoreServerPrintsTest, TheChosenLinesOfASendArePrintedAndTheOthersWait) {
  create("tab-1");
  add(1006, "tab-1");
  const Json order = add(1001, "tab-1");
  ASSERT_EQ(server->call("POST", "/api/details/send?synchronous=true&has_local=false",
                         Json::array({lineOf(order, 1001).toStdString()}), "tab-1").status, 200);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  EXPECT_TRUE(text(kitchen).contains("Spring Rolls"));
  EXPECT_FALSE(text(kitchen).contains("Edamame")) << "not chosen, not sent";
}

// Both roads that take lines off (the batch deletion, and the deletion by ids the kiosk's cart
// uses) tell the kitchen of a sent line's void, with the reason, and of nothing it never had.
TEST_F(StoreServerPrintsTest, ASentLineTakenOffPrintsItsVoidAndANewOneNothing) {
  const struct {
    const char* road;
    std::function<int(const QString& sent, const QString& unsent)> remove;
  } roads[] = {
      {"batch deletion",
       [&](const QString& sent, const QString& unsent) {
         const Json gone = Json::array({Json{{"itemID", sent.toStdString()}, {"deleteReason", "Customer request"},
                                             {"deletedBy", "Manager"}},
                                        Json{{"itemID", unsent.toStdString()}, {"deleteReason", "Customer request"}}});
         return server->call("DELETE", "/v2/order/delete/items", gone, "hh-1").status;
       }},
      {"deletion by ids",
       [&](const QString& sent, const QString& unsent) {
         const Json gone = {{"detailIDs", Json::array({sent.toStdString(), unsent.toStdString()})},
                            {"deletedBy", "Manager"},
                            {"deleteReason", "Customer request"}};
         return server->call("DELETE", "/api/details", gone, "hh-1").status;
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    const int barBefore = bar.ticketCount(), kitchenBefore = kitchen.ticketCount();
    create("hh-1");
    add(1006, "hh-1");
    Json order = add(1092, "hh-1");  // Milk Tea
    ASSERT_EQ(server->call("POST", "/v2/details/send/new?has_local=false", QByteArray(), "hh-1").status, 200);
    ASSERT_TRUE(bar.waitForClosed(barBefore + 1));
    order = add(1091, "hh-1");  // not sent
    ASSERT_EQ(road.remove(lineOf(order, 1092), lineOf(order, 1091)), 200);
    ASSERT_TRUE(bar.waitForClosed(barBefore + 2));
    const QString voided = QStringList(decodeEscPos(bar.connections()[barBefore + 1].bytes).lines()).join(u'\n');
    EXPECT_TRUE(voided.contains("VOID")) << voided.toStdString();
    EXPECT_TRUE(voided.contains("Milk Tea"));
    EXPECT_TRUE(voided.contains("Customer request"));
    EXPECT_FALSE(voided.contains("Jasmine Tea")) << "the kitchen never had it";
    QTest::qWait(600);
    EXPECT_EQ(bar.ticketCount(), barBefore + 2);
    EXPECT_EQ(kitchen.ticketCount(), kitchenBefore + 1) << "the Edamame stays";
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), "hh-1").status, 200);
  }
}

// A dead kitchen printer never fails the send: the kitchen state is the store's; the ticket
// stays queued, is tried again and comes out once the printer is back, and the log tells of it.
TEST_F(StoreServerPrintsTest, ADeadKitchenPrinterKeepsTheTicketAndPrintsItWhenBack) {
  kitchen.setMode(FakePrinter::Mode::refuse);
  create("hh-1");
  const Json order = add(1006, "hh-1");
  const Answer sent = server->call("POST", "/v2/details/send/new?has_local=false", QByteArray(), "hh-1");
  ASSERT_EQ(sent.status, 200);
  const Json sentOrder = sent.json();
  for (const Json& seat : sentOrder["seatList"])
    for (const Json& line : seat["detailsList"]) EXPECT_EQ(line["sendStatus"], "sent");
  ASSERT_TRUE(waitFor([&] { return server->log.join('\n').contains("did not take a ticket"); }, 8000))
      << server->log.join('\n').toStdString();
  kitchen.setMode(FakePrinter::Mode::accept);
  ASSERT_TRUE(kitchen.waitForClosed(1, 8000));
  EXPECT_TRUE(text(kitchen).contains("Edamame"));
  QTest::qWait(1500);
  EXPECT_EQ(kitchen.ticketCount(), 1) << "printed once";
}

}  // namespace

namespace {

// The server as scripts/store-server starts it, in a process of its own with no display: it
// prints its kitchen tickets as pictures, the store's print method unless a terminal sets
// another.
TEST(StoreServerProgramPrintsTest, TheServerProgramPrintsAKitchenTicketAsAPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FakePrinter kitchen;
  QFile demo(sourcePath(QStringLiteral("/assets/demo_data/demo_data.json")));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  Json store = Json::parse(demo.readAll().toStdString());
  for (Json& address : store["printerAddresses"])
    if (address["id"] == "demo-kitchen") address["ip"] = kitchen.address().toStdString();
  QFile storeFile(dir.filePath("store.json"));
  ASSERT_TRUE(storeFile.open(QIODevice::WriteOnly));
  storeFile.write(QByteArray::fromStdString(store.dump()));
  storeFile.close();

  // The first free address of 127.0.0.200 … 249, from a place of this program's own.
  QProcess server;
  QString host, said;
  const int start = int(QCoreApplication::applicationPid() % 50);
  for (int i = 0; i < 50 && host.isEmpty(); ++i) {
    const QString candidate = QStringLiteral("127.0.0.%1").arg(200 + (start + i) % 50);
    server.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/store_server"));
    server.setArguments({"--data", dir.filePath("data"), "--store", storeFile.fileName(), "--host", candidate});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // as a person starts it
    server.setProcessEnvironment(env);
    server.start();
    ASSERT_TRUE(server.waitForStarted(5000));
    said.clear();
    waitFor([&] {
      said += QString::fromUtf8(server.readAllStandardOutput());
      return said.contains("store server on") || server.state() == QProcess::NotRunning;
    }, 10000);
    if (said.contains("store server on")) host = candidate;
    else server.waitForFinished(2000);
  }
  ASSERT_FALSE(host.isEmpty()) << said.toStdString();

  QNetworkAccessManager manager;
  const auto call = [&](const QString& path, const QByteArray& body) {
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:5000%2").arg(host, path)));
    request.setRawHeader("pos_id", "hh-1");
    request.setRawHeader("content-type", "application/json");
    QNetworkReply* reply = manager.post(request, body);
    waitFor([&] { return reply->isFinished(); }, 10000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
  };
  EXPECT_EQ(call("/api/order?order_type=to%20go&staff=Manager&guests=1", {}), 200);
  EXPECT_EQ(call("/v3/details", R"({"itemId":1006,"quantity":1,"menuId":1,"staff":"Manager"})"), 200);
  EXPECT_EQ(call("/v2/details/send/new?has_local=false", {}), 200);
  EXPECT_TRUE(kitchen.waitForClosed(1, 10000)) << QString::fromUtf8(server.readAll()).toStdString();
  EXPECT_EQ(server.state(), QProcess::Running) << "the server goes on";
  if (kitchen.ticketCount() == 1) {
    EXPECT_GE(decodeEscPos(kitchen.connections()[0].bytes).count(EscPosEvent::Kind::raster), 1) << "a picture";
  }
  server.kill();
  server.waitForFinished(5000);
}

}  // namespace
