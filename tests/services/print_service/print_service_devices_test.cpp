// The print service on the batch summary, card orders and the built-in printers of hand-helds
// and the Sunmi counter device.
#include "services/print_service/print_service_test_support.h"

namespace {

TEST_F(PrintServiceTest, BatchSummaryPrintsOnReportPrintersOnlyAndNeverOnKioskOrHandHeld) {
  FakePrinter reports;
  // The third list holds the sales printers and the fourth the report printers. They get different
  // addresses, so a summary sent to the wrong list would show up as a connection on front.
  setPrinters({}, {}, {option(QStringLiteral("rc"), front.address())}, {option(QStringLiteral("k1"), reports.address())});
  // The sale of 21:00 (R2) stands first in the details and the one of 18:00 (R1) second, under
  // another card brand. joined[0] being R1 therefore shows that the joined list is ordered by time
  // and not just appended brand by brand.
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
    // A count of 0 means something only after work already under way has had time to reach the
    // queue.
    settle(100);
    EXPECT_EQ(pool.pendingJobCount(), 0);
  }
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  PrintService::printCreditCardTransactionSummary(details, from, true, QStringLiteral("Ann"), to);
  // The summary call is not awaited, so the test polls for its job first; printing the pool too
  // early would find nothing to print.
  ASSERT_TRUE(waitFor([&] { return pool.pendingJobCount() == 1; }, 3000));
  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(reports.waitForClosed(1));
  EXPECT_TRUE(anyLineHas(readable(reports.received()), "Batch Summary"));
  EXPECT_EQ(front.connectionCount(), 0) << "never on the sales printers";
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
    // A pool for this row alone, so that the pending jobs counted below are its own: 1 plain
    // receipt, then 2 copies. In a shared pool the job left over from the first row would be
    // counted again in the second.
    PrinterPool rowPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    PrinterService::setPool(&rowPool);
    // The drawer opens over a connection while the receipts stay queued. The printer's count runs
    // on from row to row, so the drawer is awaited as one more than before.
    const int drawersBefore = front.connectionCount();
    const PrintReport report = run(PrintService::printCardOrder(cardOrder, true, row.include));
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(server->requests("GET", "/api/creditcard/transactions/card-order").size(), row.requests);
    EXPECT_EQ(rowPool.pendingJobIds(front.address()).size(), row.receipts);
    ASSERT_TRUE(front.waitForClosed(drawersBefore + 1));
    // Seven bytes in ESC/POS: ESC @ resets the printer, and ESC p with its three parameter bytes
    // sends the pulse to the drawer.
    EXPECT_EQ(front.connections().last().bytes, QByteArray("\x1b@\x1bp030", 7)) << "the drawer opens first";
  }
  // The service holds a pointer to the last rowPool, which ended with its loop pass, so the
  // fixture's pool must be put back before anything prints again.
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
  // Any call on the PAX channel fails, so the PAX row covers a printer that is reached but prints
  // nothing: one call, a report that is not ok, a toast made of channel name and message, and no
  // print counted at the store.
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
    bool printed;  // the receipt came out: reported so and counted at the store
  } rows[] = {
      {"Sunmi hand-held", "handpos", "sunmi", "v2", nullptr, 1, 0, "sunmiHandPos", true},
      {"PAX hand-held out of paper", "handpos", "pax", "a920", nullptr, 0, 1, "80mm", false},
      {"another hand-held", "handpos", "wiseasy", "p5", nullptr, 0, 0, "80mm", false},
      {"Sunmi counter device", "pos", "sunmi", "p3_mix_std", "Local Printer", 1, 0, "80mm", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    sunmi->printed.clear();
    pax->calls.clear();
    alerts.toasts.clear();
    server->clearRequests();
    // Set back for each row because printing on the Sunmi hand-held leaves sunmiHandPos behind,
    // and the PAX row after it expects 80mm.
    EXPECT_TRUE(LocalStorage::setReceiptPaperSize(QStringLiteral("80mm")));
    EXPECT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(row.mode)));
    EXPECT_TRUE(LocalStorage::setDeviceBrand(QString::fromLatin1(row.brand)));
    EXPECT_TRUE(SpUtil::putString(LocalStorage::Keys::deviceModel, QString::fromLatin1(row.model)));
    const QString ip = row.firstSalesIp ? QString::fromLatin1(row.firstSalesIp) : front.address();
    // front stays in the list in each row, so the later count of 0 connections shows that the
    // network printer was passed over, not that it was missing.
    setPrinters({}, {}, {option(QStringLiteral("rc"), ip), option(QStringLiteral("rc"), front.address())});

    // The drawer is asked for here with true, yet on these devices no connection to front may
    // follow.
    const PrintReport report =
        run(PrintService::printOrder(paidOrder(), true, QList<CcTransactionResponse>{cardSale("R1", "A1")}));
    settle(100);
    EXPECT_EQ(report.ok(), row.printed);
    EXPECT_EQ(sunmi->printed.size(), row.sunmiPrints);
    EXPECT_EQ(pax->calls.size(), row.paxPrints);
    EXPECT_EQ(LocalStorage::receiptPaperSize(), row.paperSize);
    if (row.paxPrints) {
      EXPECT_EQ(pax->calls[0].method, "print");
      EXPECT_EQ(alerts.toasts, QList<QString>{"paxpay: paper out"});
    }
    EXPECT_EQ(front.connectionCount(), 0) << "no drawer and no network receipt";
    EXPECT_EQ(server->requests("POST", "/v2/order/print").size(), row.printed ? 1u : 0u);
  }
  // The channel and the store data are shared by the whole process; left in place, they would
  // reach the tests that run after this one.
  DeviceChannel::uninstall(Paxpay::channelName);
  DataService::setStoreData(nullptr);
}

}  // namespace
