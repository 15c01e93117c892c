// The printer service's card copies and sales printers: the store's print action per printer
// setting, card data masked in the log, the sales printers of each front end and the drawer kick.
#include "services/store/printer/printer_service_test_support.h"

namespace {

// Each print gets its own pool, so a pending-job count covers that print alone. Only the sales
// receipt is really sent, because its copies must be told apart by their text; for the others the
// queue length is enough.
TEST_F(PrinterServiceTest, CardCopiesFollowTheStoresPrintActionForEveryPrinterSetting) {
  // ccReceiptPrintAction × what is printed: the sales receipt of an order paid by two
  // cards, a card order with one card, and the card slip with and without forced copies.
  const struct {
    // Going by the rows, 0 prints both copies, 1 the customer's, 2 the merchant's and 3 none.
    qint64 action;
    // Grouped by card, customer copy first: two cards under action 0 give four entries, A1's pair
    // before B2's.
    QStringList salesCopies;  // per receipt: copy and auth code
    int cardOrderReceipts;
    int slips;
    // Stays 2 in every row: forcing overrides the store's action, even action 3.
    int forcedSlips;
  } rows[] = {
      {0, {"Customer A1", "Merchant A1", "Customer B2", "Merchant B2"}, 2, 2, 2},
      {1, {"Customer A1", "Customer B2"}, 1, 1, 2},
      {2, {"Merchant A1", "Merchant B2"}, 1, 1, 2},
      {3, {}, 0, 0, 2},
  };
  const QList<CcTransactionResponse> cards = {cardSale("R1", "A1"), cardSale("R2", "B2")};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action);
    setCopies(row.action);
    // A new printer for each row, so connections from earlier rows are not counted.
    FakePrinter receipts;
    setPrinters({}, {}, {option(QStringLiteral("rc"), receipts.address())});
    PrinterPool rowPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    // The service keeps using the pool it was last given, so a local pool must be replaced before
    // it goes out of scope.
    PrinterService::setPool(&rowPool);

    const PrintReport sales = run(PrinterService::printOrder(orderOf(dineInSeats(), "stay", "paid"),
                                                             false, cards));
    EXPECT_TRUE(sales.ok());
    // Read before the queue is drained, when there is still one job for each copy.
    EXPECT_EQ(rowPool.pendingJobIds(receipts.address()).size(), row.salesCopies.size());
    if (!row.salesCopies.isEmpty()) {
      ASSERT_TRUE(printAndWait(rowPool));
      // Each copy arrives on a connection of its own. Waiting for them to close ensures the bytes
      // are complete before they are decoded.
      ASSERT_TRUE(receipts.waitForClosed(int(row.salesCopies.size())));
      QStringList seen;
      for (const FakePrinter::Connection& c : receipts.connections()) {
        const QStringList text = readable(c.bytes);
        const QString copy = anyLineHas(text, "(Customer Copy)") ? "Customer" : "Merchant";
        seen.append(copy + (anyLineHas(text, "A1") ? " A1" : " B2"));
      }
      EXPECT_EQ(seen, row.salesCopies);
    }

    PrinterPool cardPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    PrinterService::setPool(&cardPool);
    CardOrder cardOrder;
    cardOrder.id = QStringLiteral("co1");
    cardOrder.cardOrderType = QStringLiteral("gift card");
    run(PrinterService::printCardOrder(false, {cards[0]}, cardOrder, false));
    EXPECT_EQ(cardPool.pendingJobIds(receipts.address()).size(), row.cardOrderReceipts);

    PrinterPool slipPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    PrinterService::setPool(&slipPool);
    run(PrinterService::printCreditCardTransaction(cards[0]));
    EXPECT_EQ(slipPool.pendingJobIds(receipts.address()).size(), row.slips);
    PrinterPool forcedPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    PrinterService::setPool(&forcedPool);
    run(PrinterService::printCreditCardTransaction(cards[0], true, true));
    EXPECT_EQ(forcedPool.pendingJobIds(receipts.address()).size(), row.forcedSlips);
    // Puts the fixture's pool back before this row's pools are destroyed.
    PrinterService::setPool(&pool);
  }
  // Checks the mapping directly: two entries for action 0, and an empty list for action 3.
  EXPECT_EQ(PrinterService::cardCopies(0), QList<bool>({true, false}));
  EXPECT_EQ(PrinterService::cardCopies(3), QList<bool>());
}
TEST_F(PrinterServiceTest, CardDataReachesTheLogOnlyMasked) {
  setCopies(0);
  run(PrinterService::printOrder(orderOf(dineInSeats(), "stay", "paid"), false,
                                 QList<CcTransactionResponse>{cardSale("R1", "A1")}));
  run(PrinterService::printCreditCardTransaction(cardSale("R1", "A1")));
  const QStringList log = infoLog();
  ASSERT_FALSE(log.isEmpty());
  // Without this check the test would also pass if the transaction were never logged. R1 has to
  // appear while the card data does not.
  bool transactionLogged = false;
  for (const QString& entry : log) {
    EXPECT_FALSE(entry.contains("PAT DOE")) << entry.toStdString();
    EXPECT_FALSE(entry.contains("1229")) << entry.toStdString();
    EXPECT_FALSE(entry.contains("c2lnbmF0dXJlLWltYWdl")) << entry.toStdString();
    if (entry.contains("R1")) transactionLogged = true;
  }
  EXPECT_TRUE(transactionLogged);
  EXPECT_EQ(PrinterService::logText(Json{{"cardNumber", "4111111111111111"}, {"nameOnCard", "PAT DOE"}}).contains("PAT"),
            false);
  // A guest's name and ways to reach them stay out of the log, wherever they sit in the document.
  const QString logged = PrinterService::logText(
      Json{{"order", {{"customerName", "Zed Quinn"}, {"customerPhone", "5551234567"}, {"customerAddress", "12 Elm St"}}},
           {"receipt", {{"email", "zed@example.com"}}}});
  // The name and address are searched by a fragment, so a value that is only partly masked fails
  // too.
  for (const char* secret : {"Zed", "5551234567", "Elm", "zed@example.com"})
    EXPECT_FALSE(logged.contains(secret)) << secret << " in " << logged.toStdString();
}
TEST_F(PrinterServiceTest, SalesPrintersDependOnTheFrontEnd) {
  const struct {
    const char* mode;
    int printers;
  } rows[] = {{"pos", 1}, {"kiosk", 0}, {"handpos", 1}, {"tablet_order", 0}};
  // The mode is kept in local storage, so each row sets its own. The tablet has no sales printer
  // yet because its device setting is stored only further down.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(row.mode)));
    EXPECT_EQ(PrinterService::getSalesPrinters().size(), row.printers);
  }
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  DeviceSetting tablet;
  // In tablet mode the sales printer comes from this device setting and not from the terminal's
  // lists, so storing it raises the count from 0 to 1.
  tablet.salesPrinter = DeviceSettingPrinter{.printerId = QStringLiteral("rc"), .printerIp = front.address()};
  tablet.isBOPrinterFormat = false;
  EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(tablet));
  ASSERT_EQ(PrinterService::getSalesPrinters().size(), 1);
  EXPECT_EQ(PrinterService::getSalesPrinters()[0].ip, front.address());
  EXPECT_TRUE(PrinterService::_getUseEscPosBuilder());
  EXPECT_TRUE(PrinterService::getRunnerPrinters().isEmpty());
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  EXPECT_TRUE(PrinterService::_getUseEscPosBuilder());
  // The tablet's setting is still stored here, yet the builder choice changes to false: the
  // current mode decides.
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  EXPECT_FALSE(PrinterService::_getUseEscPosBuilder());
  EXPECT_TRUE(PrinterService::getRunnerPrinters().isEmpty());
}
TEST_F(PrinterServiceTest, SystemPrinterDrawerGetsTheRawKick) {
  QTemporaryDir folder;
  // Declared before the pool that points to it, so it is destroyed after that pool.
  FakeSystemPrinter system(folder.path(), {QStringLiteral("Front USB")});
  PrinterPool usbPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }, .systemPrinter = &system});
  PrinterService::setPool(&usbPool);
  // "nobody" matches no store printer but carries the address of a listening printer, so a wrongly
  // sent kick would show up as a connection.
  setPrinters({}, {}, {option(QStringLiteral("us"), QStringLiteral("USB")), option(QStringLiteral("nobody"), front.address())});
  const PrintReport report = run(PrinterService::openCashDrawer());
  // The unmatched option is passed over and does not count as a failure.
  EXPECT_TRUE(report.ok());
  // The system printer's kick goes through the queue, so nothing is written until the pool is
  // drained.
  ASSERT_TRUE(printAndWait(usbPool));
  ASSERT_EQ(system.files().size(), 1);
  QFile file(system.files().first());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compares the whole file: the job holds the kick bytes and nothing around them.
  EXPECT_EQ(file.readAll(), CashDrawer::usbDrawerKick());
  EXPECT_EQ(front.connectionCount(), 0) << "an option that is no store printer opens nothing";
  PrinterService::setPool(&pool);
}

}  // namespace
