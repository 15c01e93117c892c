#include "services/print_service/print_service.h"

#include "models/vesk/data/data.h"
#include "platform/device_print_channel.h"
#include "platform/fake_device_channel.h"
#include "services/vesk/data/data_service.h"
#include "platform/system_printer.h"
#include "services/vesk/printer/print_store_fixture.h"
#include "support/wait_for.h"
#include "utils/json.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print_fixture;

namespace {

// The built-in printer of a Sunmi device: keeps every picture it is handed.
class RecordingSunmi : public SunmiPlatform {
 public:
  QCoro::Task<DevicePrintReply> print(QString data) override {
    printed.append(data);
    co_return DevicePrintReply{};
  }
  QStringList printed;
};

class PrintServiceTest : public PrintStoreTest {
 protected:
  void SetUp() override {
    PrintStoreTest::SetUp();
    server->reply("POST", "/v2/order/print", FakeReply::empty(200), FakeStoreServer::kApiPort);
    SunmiPlatform::setInstance(sunmi);
  }
  void TearDown() override {
    SunmiPlatform::setInstance(nullptr);
    SystemPrinter::install(nullptr);
    PrintStoreTest::TearDown();
  }

  static Json dineInSeats() { return Json::array({seat(1, Json::array({line("l1", 1, 1), line("l3", 3, 1)}))}); }
  static Order paidOrder() { return orderOf(dineInSeats(), "stay", "paid"); }

  std::shared_ptr<RecordingSunmi> sunmi = std::make_shared<RecordingSunmi>();
};

TEST_F(PrintServiceTest, HandHeldWithoutItsOwnPrinterPrintsThroughTheRelay) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  EXPECT_TRUE(LocalStorage::setPrinterType(QStringLiteral("remotePrinter")));
  EXPECT_TRUE(LocalStorage::setPrinterId(QStringLiteral("rc")));
  server->reply("POST", "/api/printv2/order-cc", FakeReply::empty(200), FakeStoreServer::kRelayPort);

  const struct {
    const char* name;
    std::optional<QList<CcTransactionResponse>> cards;
    bool drawer;
    size_t relayed;
  } rows[] = {{"no transactions", std::nullopt, false, 0},
              {"one card and the drawer", QList<CcTransactionResponse>{cardSale("R1", "A1")}, true, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    run(PrintService::printOrder(paidOrder(), row.drawer, row.cards));
    const FakeRequest relay = only("POST", "/api/printv2/order-cc");
    EXPECT_EQ(relay.port, FakeStoreServer::kRelayPort);
    EXPECT_EQ(relay.query("printer_id"), "rc");
    const Json body = relay.json();
    EXPECT_EQ(body["order"]["id"], "o1");
    ASSERT_TRUE(body["creditCardTransactions"].is_array());
    EXPECT_EQ(body["creditCardTransactions"].size(), row.relayed);
    EXPECT_EQ(body["cashDrawer"], row.drawer);
    EXPECT_EQ(only("POST", "/v2/order/print").json(), (Json{{"orderID", "o1"}}));
  }
  EXPECT_TRUE(sunmi->printed.isEmpty());
  EXPECT_EQ(front.connectionCount(), 0);
}

TEST_F(PrintServiceTest, LandscapeSystemPrinterGetsOneReceiptPageBesideTheNetworkPrinter) {
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Front USB")});
  SystemPrinter::install(files);
  setPrinters({}, {}, {option(QStringLiteral("us"), QStringLiteral("USB")), option(QStringLiteral("rc"), front.address())});

  const PrintReport report = run(PrintService::printOrder(paidOrder()));
  EXPECT_TRUE(report.ok());
  ASSERT_TRUE(waitFor([&] { return !files->writtenFiles().isEmpty(); }, 5000));
  EXPECT_EQ(files->writtenFiles().size(), 1);
  EXPECT_EQ(pool.pendingJobIds(front.address()).size(), 1) << "the network copy goes through the queue";
  EXPECT_TRUE(pool.pendingJobIds(PrinterPool::usbKey).isEmpty()) << "the receipt image is not queued twice";

  QFile pdf(files->writtenFiles().first());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(pdf.readAll());
  EXPECT_TRUE(text.startsWith("%PDF"));
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]")).match(text);
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 204.0, 0.5);
  EXPECT_GT(box.captured(2).toDouble(), 100.0) << "as tall as the receipt";
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1) << "one page";
  only("POST", "/v2/order/print");
}

TEST_F(PrintServiceTest, KioskPrintsItsReceiptImageOnTheStoredPrinterName) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  EXPECT_TRUE(LocalStorage::setPrinterName(QStringLiteral("Kiosk Printer")));
  auto self = StoreDataCache::instance().printers().find(QStringLiteral("us"));
  ASSERT_TRUE(self);
  (*self)->selfOrderPrinter = true;
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Kiosk Printer")});
  SystemPrinter::install(files);

  run(PrintService::printOrder(paidOrder()));
  only("POST", "/v2/order/print");
  ASSERT_TRUE(waitFor([&] { return !files->writtenFiles().isEmpty(); }, 5000));
  EXPECT_TRUE(files->writtenFiles().first().contains("Kiosk")) << files->writtenFiles().first().toStdString();
  EXPECT_EQ(front.connectionCount(), 0);
}

TEST_F(PrintServiceTest, HandHeldKitchenTicketOnlyWhenEverySeatHasNewLines) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  // The kitchen printers are linked to their items, as the menu cache links them.
  for (const auto& entry : StoreDataCache::instance().menuItems()) {
    for (const auto& link : entry->printers) link->printerMulti = LocalStorage::getPrinter(*link->printerID);
  }
  Json sent = line("l9", 2, 1);
  sent["sendStatus"] = "sent";
  const Json oneSeatNew = Json::array({seat(1, Json::array({line("l1", 1, 1)})), seat(2, Json::array({sent}))});
  Order order = orderOf(oneSeatNew);
  run(PrintService::printKitchenReceipt(order));
  EXPECT_TRUE(sunmi->printed.isEmpty());

  order = orderOf(Json::array({seat(1, Json::array({line("l1", 1, 1)})), seat(2, Json::array({line("l2", 2, 1)}))}));
  order.lastModified = DateTime::parse(QStringLiteral("2024-05-14T19:40:00.000Z"));
  run(PrintService::printKitchenReceipt(order));
  ASSERT_EQ(sunmi->printed.size(), 1);
  EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(sunmi->printed.first().toLatin1()), "PNG").isNull());
  EXPECT_EQ(front.connectionCount() + grill.connectionCount() + bar.connectionCount(), 0);
}

TEST_F(PrintServiceTest, BatchSummaryPrintsOnReportPrintersOnlyAndNeverOnKioskOrHandHeld) {
  FakePrinter reports;
  setPrinters({}, {}, {option(QStringLiteral("rc"), front.address())}, {option(QStringLiteral("k1"), reports.address())});
  CcTransactionResponse late = cardSale("R2", "B2");
  late.transactionTime = DateTime::parse(QStringLiteral("2024-05-14T21:00:00.000Z"));
  CcTransactionResponse early = cardSale("R1", "A1");
  early.transactionTime = DateTime::parse(QStringLiteral("2024-05-14T18:00:00.000Z"));
  const QList<BatchSummaryDetail> details = {BatchSummaryDetail{.name = "VISA", .transactions = {late}},
                                             BatchSummaryDetail{.name = "MC", .transactions = {early}}};
  const QList<CcTransactionResponse> joined = PrintService::joinedTransactions(details);
  ASSERT_EQ(joined.size(), 2);
  EXPECT_EQ(joined[0].posReferenceNumber, "R1");

  const DateTime from = DateTime::parse(QStringLiteral("2024-05-14T06:00:00.000Z"));
  const DateTime to = DateTime::parse(QStringLiteral("2024-05-15T06:00:00.000Z"));
  for (const char* mode : {"kiosk", "handpos"}) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(mode)));
    PrintService::printCreditCardTransactionSummary(details, from, true, QStringLiteral("Ann"), to);
    settle(100);
    EXPECT_EQ(pool.pendingJobCount(), 0);
  }
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  PrintService::printCreditCardTransactionSummary(details, from, true, QStringLiteral("Ann"), to);
  ASSERT_TRUE(waitFor([&] { return pool.pendingJobCount() == 1; }, 3000));
  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(reports.waitForClosed(1));
  EXPECT_TRUE(anyLineHas(readable(reports.received()), "Batch Summary"));
  EXPECT_EQ(front.connectionCount(), 0) << "never on the sales printers";
}

TEST_F(PrintServiceTest, TabletPrintsOnItsOwnSalesPrinter) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  FakePrinter tabletPrinter;
  DeviceSetting tablet;
  tablet.salesPrinter = DeviceSettingPrinter{.printerId = QStringLiteral("rc"), .printerIp = tabletPrinter.address()};
  tablet.isBOPrinterFormat = false;
  EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(tablet));

  run(PrintService::printOrder(paidOrder()));
  only("POST", "/v2/order/print");
  ASSERT_TRUE(waitFor([&] { return pool.pendingJobIds(tabletPrinter.address()).size() == 1; }, 3000));
  EXPECT_TRUE(pool.pendingJobIds(front.address()).isEmpty()) << "not the terminal settings' printer";
  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(tabletPrinter.waitForClosed(1));
  EXPECT_TRUE(anyLineHas(readable(tabletPrinter.received()), "#58"));
}

TEST_F(PrintServiceTest, CardOrderPrintsTheCurrentCardOrdersTransactionsWhenAsked) {
  setCopies(0);
  server->reply("GET", "/api/creditcard/transactions/card-order",
                FakeReply::json(Json::array({cardSale("R1", "A1").toJson()})), FakeStoreServer::kApiPort);
  CardOrder cardOrder;
  cardOrder.id = QStringLiteral("co1");
  cardOrder.cardOrderType = QStringLiteral("gift card");

  const struct {
    const char* name;
    bool include;
    int receipts;
    int requests;
  } rows[] = {{"without the transactions: one plain receipt", false, 1, 0},
              {"with them: customer and merchant copy", true, 2, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    PrinterPool rowPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    PrinterService::setPool(&rowPool);
    const int drawersBefore = front.connectionCount();
    const PrintReport report = run(PrintService::printCardOrder(cardOrder, true, row.include));
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(server->requests("GET", "/api/creditcard/transactions/card-order").size(), row.requests);
    EXPECT_EQ(rowPool.pendingJobIds(front.address()).size(), row.receipts);
    ASSERT_TRUE(front.waitForClosed(drawersBefore + 1));
    EXPECT_EQ(front.connections().last().bytes, QByteArray("\x1b@\x1bp030", 7)) << "the drawer opens first";
  }
  PrinterService::setPool(&pool);
}

TEST_F(PrintServiceTest, BuiltInPrintersOfHandHeldsAndTheSunmiCounterDevice) {
  // The store data the device drawings read: the receipt printer with its sales layout.
  auto data = std::make_shared<Data>();
  data->virtualReceipts = {VirtualReceipt{.id = QStringLiteral("vr-rc"), .salesReceiptID = QStringLiteral("S")}};
  data->salesReceipt = ReceiptTemplates::current()->salesReceipt;
  data->printers = {LocalStorage::getPrinter(QStringLiteral("rc"))};
  data->tipsSetting = TipsSetting{};
  DataService::setStoreData(data);
  auto pax = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
  pax->answer = [](const FakeDeviceChannel::Call&) -> Json {
    throw DeviceChannelError(Paxpay::channelName, QStringLiteral("paper out"));
  };
  DeviceChannel::install(pax);

  const struct {
    const char* name;
    const char* mode;
    const char* brand;
    const char* model;
    const char* firstSalesIp;  // nullptr: the fixture's network printer
    int sunmiPrints;
    int paxPrints;
    const char* paperSize;
  } rows[] = {
      {"Sunmi hand-held", "handpos", "sunmi", "v2", nullptr, 1, 0, "sunmiHandPos"},
      {"PAX hand-held", "handpos", "pax", "a920", nullptr, 0, 1, "80mm"},
      {"another hand-held", "handpos", "wiseasy", "p5", nullptr, 0, 0, "80mm"},
      {"Sunmi counter device", "pos", "sunmi", "p3_mix_std", "Local Printer", 1, 0, "80mm"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    sunmi->printed.clear();
    pax->calls.clear();
    alerts.toasts.clear();
    server->clearRequests();
    EXPECT_TRUE(LocalStorage::setReceiptPaperSize(QStringLiteral("80mm")));
    EXPECT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(row.mode)));
    EXPECT_TRUE(LocalStorage::setDeviceBrand(QString::fromLatin1(row.brand)));
    EXPECT_TRUE(SpUtil::putString(LocalStorage::Keys::deviceModel, QString::fromLatin1(row.model)));
    const QString ip = row.firstSalesIp ? QString::fromLatin1(row.firstSalesIp) : front.address();
    setPrinters({}, {}, {option(QStringLiteral("rc"), ip), option(QStringLiteral("rc"), front.address())});

    run(PrintService::printOrder(paidOrder(), true, QList<CcTransactionResponse>{cardSale("R1", "A1")}));
    settle(100);
    EXPECT_EQ(sunmi->printed.size(), row.sunmiPrints);
    EXPECT_EQ(pax->calls.size(), row.paxPrints);
    EXPECT_EQ(LocalStorage::receiptPaperSize(), row.paperSize);
    if (row.paxPrints) {
      EXPECT_EQ(pax->calls[0].method, "print");
      EXPECT_EQ(alerts.toasts, QList<QString>{"paxpay: paper out"});
    }
    EXPECT_EQ(front.connectionCount(), 0) << "no drawer and no network receipt";
    EXPECT_EQ(server->requests("POST", "/v2/order/print").size(), 1);
  }
  DeviceChannel::uninstall(Paxpay::channelName);
  DataService::setStoreData(nullptr);
}

}  // namespace
