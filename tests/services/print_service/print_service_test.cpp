/*
 * Runs printOrder and printKitchenReceipt against fake printers and a fake store server, one kind
 * of device after another. The tests first store settings such as the mode, the printer and the
 * brand, because the service chooses its route from them when it is called. They then check where
 * the output went: to the relay, the queue of the network pool, a system printer that writes
 * files, or a built-in printer. Network jobs wait in the pool until a test prints them, so most
 * checks look at pending jobs rather than connections. A receipt that came out is also posted to
 * /v2/order/print, which serves as the sign of success.
 */
#include "services/print_service/print_service_test_support.h"

namespace {

TEST_F(PrintServiceTest, HandHeldWithoutItsOwnPrinterPrintsThroughTheRelay) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  EXPECT_TRUE(LocalStorage::setPrinterType(QStringLiteral("remotePrinter")));
  EXPECT_TRUE(LocalStorage::setPrinterId(QStringLiteral("rc")));
  server->reply("POST", "/api/printv2/order-cc", FakeReply::empty(200), FakeStoreServer::kRelayPort);

  const struct {
    const char* name;
    // nullopt is a call that passes no transactions at all, unlike an order with an empty list.
    std::optional<QList<CcTransactionResponse>> cards;
    bool drawer;
    size_t relayed;
  } rows[] = {{"no transactions", std::nullopt, false, 0},
              {"one card and the drawer", QList<CcTransactionResponse>{cardSale("R1", "A1")}, true, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this the second row could read the relay request of the first.
    server->clearRequests();
    run(PrintService::printOrder(paidOrder(), row.drawer, row.cards));
    const FakeRequest relay = only("POST", "/api/printv2/order-cc");
    EXPECT_EQ(relay.port, FakeStoreServer::kRelayPort);
    EXPECT_EQ(relay.query("printer_id"), "rc");
    const Json body = relay.json();
    EXPECT_EQ(body["order"]["id"], "o1");
    // size() is 0 for a JSON null too, so without this check the first row would also accept a
    // body that lacks the array.
    ASSERT_TRUE(body["creditCardTransactions"].is_array());
    EXPECT_EQ(body["creditCardTransactions"].size(), row.relayed);
    EXPECT_EQ(body["cashDrawer"], row.drawer);
    EXPECT_EQ(only("POST", "/v2/order/print").json(), (Json{{"orderID", "o1"}}));
  }
  // The relay prints the receipt and opens the drawer for the hand-held, so neither the built-in
  // printer nor the network printer may be touched in either row.
  EXPECT_TRUE(sunmi->printed.isEmpty());
  EXPECT_EQ(front.connectionCount(), 0);
}

TEST_F(PrintServiceTest, LandscapeSystemPrinterGetsOneReceiptPageBesideTheNetworkPrinter) {
  QTemporaryDir folder;
  // This system printer writes its jobs as files into the folder, which lets the test open the
  // printed page.
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Front USB")});
  SystemPrinter::install(files);
  // Two printers that take different paths: the USB one is served by the system printer, the other
  // by the pool's queue for its address.
  setPrinters({}, {}, {option(QStringLiteral("us"), QStringLiteral("USB")), option(QStringLiteral("rc"), front.address())});

  const PrintReport report = run(PrintService::printOrder(paidOrder()));
  EXPECT_TRUE(report.ok());
  // The report can be back before the file is written, so the test waits for the file.
  ASSERT_TRUE(waitFor([&] { return !files->writtenFiles().isEmpty(); }, 5000));
  EXPECT_EQ(files->writtenFiles().size(), 1);
  EXPECT_EQ(pool.pendingJobIds(front.address()).size(), 1) << "the network copy goes through the queue";
  EXPECT_TRUE(pool.pendingJobIds(PrinterPool::usbKey).isEmpty()) << "the receipt image is not queued twice";

  QFile pdf(files->writtenFiles().first());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Latin-1 turns each byte into one character, so the binary parts of the PDF do not disturb the
  // search for its plain-text entries.
  const QString text = QString::fromLatin1(pdf.readAll());
  EXPECT_TRUE(text.startsWith("%PDF"));
  // Captures width and height of the page in points of 1/72 inch. The expected width of 204 is 204
  // / 72 = 2.83 inches, about 72 mm, and the height has to exceed 100 points.
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]")).match(text);
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 204.0, 0.5);
  EXPECT_GT(box.captured(2).toDouble(), 100.0) << "as tall as the receipt";
  // The character after Page must not be an s, otherwise the /Pages node of the PDF's page tree
  // would be counted as a second page.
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
  // As with the USB printer, the file may appear only after the call has returned.
  ASSERT_TRUE(waitFor([&] { return !files->writtenFiles().isEmpty(); }, 5000));
  // The file's path carries the printer's name and so tells which system printer got the receipt.
  EXPECT_TRUE(files->writtenFiles().first().contains("Kiosk")) << files->writtenFiles().first().toStdString();
  EXPECT_EQ(front.connectionCount(), 0);
}

// Without a system printer of the chosen store printer's name, the kiosk's receipt goes to that
// printer's network address; with neither, nothing printed is counted and the caller is told.
TEST_F(PrintServiceTest, KioskWithoutTheSystemPrinterPrintsAtTheStorePrintersAddress) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  QTemporaryDir folder;
  // With no printer names the system printer offers nothing to match, which forces the service on
  // to the network address.
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{});
  SystemPrinter::install(files);
  setPrinters({}, {}, {option(QStringLiteral("rc"), front.address())});
  // The store's mapping is empty as well, so the second half cannot find an address for k1 there.
  server->reply("GET", "/v2/printer/mapping", FakeReply::json(Json::array()), FakeStoreServer::kApiPort);

  EXPECT_TRUE(LocalStorage::setPrinterId(QStringLiteral("rc")));
  const PrintReport printed = run(PrintService::printOrder(paidOrder()));
  EXPECT_TRUE(printed.ok());
  EXPECT_EQ(pool.pendingJobIds(front.address()).size(), 1) << "the receipt printer's address";
  EXPECT_EQ(server->requests("POST", "/v2/order/print").size(), 1u);
  EXPECT_TRUE(alerts.failed.isEmpty());

  // The print counted for the first order would otherwise still be listed and spoil the check that
  // the lost one is not counted. The pool is left alone, as it is not looked at again.
  server->clearRequests();
  EXPECT_TRUE(LocalStorage::setPrinterId(QStringLiteral("k1")));  // no address for it anywhere
  const PrintReport lost = run(PrintService::printOrder(paidOrder()));
  EXPECT_FALSE(lost.ok());
  EXPECT_TRUE(server->requests("POST", "/v2/order/print").empty()) << "a receipt that did not print is not counted";
  EXPECT_TRUE(files->writtenFiles().isEmpty());
  EXPECT_EQ(alerts.failed, QList<QString>{"Your receipt did not print. Please ask our staff for it."}) << "the guest is told";
}

TEST_F(PrintServiceTest, HandHeldKitchenTicketOnlyWhenEverySeatHasNewLines) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  EXPECT_TRUE(LocalStorage::setDeviceBrand(QStringLiteral("sunmi")));
  // The kitchen printers are linked to their items, as the menu cache links them.
  for (const auto& entry : StoreDataCache::instance().menuItems()) {
    for (const auto& link : entry->printers) link->printerMulti = LocalStorage::getPrinter(*link->printerID);
  }
  // Seat 2 holds just l9, which was already sent. Although l1 on seat 1 is new, one seat without
  // new lines is enough to hold the ticket back.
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
  // The built-in printer is handed base64 text. fromData gives a null image when the bytes are no
  // PNG, so this shows that a real picture was sent.
  EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(sunmi->printed.first().toLatin1()), "PNG").isNull());
  // The sum covers the three network printers at once: none of them may be contacted by the
  // hand-held.
  EXPECT_EQ(front.connectionCount() + grill.connectionCount() + bar.connectionCount(), 0);
}

// The hand-held's own kitchen copy goes to the printer it is set to: its built-in printer of
// either brand; on the relay the store prints the kitchen's tickets and the copy is not made
// again. A copy that does not print is told to the staff.
TEST_F(PrintServiceTest, HandHeldKitchenCopyPrintsOnItsSetPrinterAndSaysWhenItCannot) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  for (const auto& entry : StoreDataCache::instance().menuItems()) {
    for (const auto& link : entry->printers) link->printerMulti = LocalStorage::getPrinter(*link->printerID);
  }
  auto pax = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
  // An empty object counts as a printed ticket: the PAX row expects one call and no alert.
  pax->answer = [](const FakeDeviceChannel::Call&) -> Json { return Json::object(); };
  DeviceChannel::install(pax);
  // The printer type decides before the brand does. With localPrinter the brand picks the built-in
  // printer, and wiseasy, which has none here, ends in an alert; with ipPrinter the same brand
  // gives neither a print nor an alert.
  const struct {
    const char* name;
    const char* printerType;
    const char* brand;
    int sunmiPrints, paxPrints, alerts;
  } rows[] = {
      {"Sunmi", "localPrinter", "sunmi", 1, 0, 0},
      {"PAX", "localPrinter", "pax", 0, 1, 0},
      {"a hand-held without a printer", "localPrinter", "wiseasy", 0, 0, 1},
      {"on the relay", "ipPrinter", "wiseasy", 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The recorders run on across rows, so they are emptied for the counts to belong to this row.
    sunmi->printed.clear();
    pax->calls.clear();
    alerts.failed.clear();
    EXPECT_TRUE(LocalStorage::setPrinterType(QString::fromLatin1(row.printerType)));
    EXPECT_TRUE(LocalStorage::setDeviceBrand(QString::fromLatin1(row.brand)));
    Order order = orderOf(Json::array({seat(1, Json::array({line("l1", 1, 1)}))}));
    order.lastModified = DateTime::parse(QStringLiteral("2024-05-14T19:40:00.000Z"));
    run(PrintService::printKitchenReceipt(order));
    EXPECT_EQ(sunmi->printed.size(), row.sunmiPrints);
    EXPECT_EQ(pax->calls.size(), row.paxPrints);
    EXPECT_EQ(alerts.failed.size(), row.alerts) << alerts.failed.join('|').toStdString();
  }
  DeviceChannel::uninstall(Paxpay::channelName);
}

TEST_F(PrintServiceTest, TabletPrintsOnItsOwnSalesPrinter) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  FakePrinter tabletPrinter;
  DeviceSetting tablet;
  // The tablet's setting points at an address of its own. Pending jobs are kept by address, so the
  // queue that fills shows which setting was used.
  tablet.salesPrinter = DeviceSettingPrinter{.printerId = QStringLiteral("rc"), .printerIp = tabletPrinter.address()};
  tablet.isBOPrinterFormat = false;
  EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(tablet));

  run(PrintService::printOrder(paidOrder()));
  only("POST", "/v2/order/print");
  ASSERT_TRUE(waitFor([&] { return pool.pendingJobIds(tabletPrinter.address()).size() == 1; }, 3000));
  EXPECT_TRUE(pool.pendingJobIds(front.address()).isEmpty()) << "not the terminal settings' printer";
  // The queued job is sent only now, and the text is read after the connection has closed, when it
  // is complete.
  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(tabletPrinter.waitForClosed(1));
  EXPECT_TRUE(anyLineHas(readable(tabletPrinter.received()), "#58"));
}

}  // namespace
