#include "services/store/printer/printer_service_test_support.h"

namespace {

TEST_F(PrinterServiceTest, KitchenSendGivesEachPrinterItsOwnLinesInPrinterOrder) {
  const Order order = dineIn();
  const PrintReport packed = run(PrinterService::printPacker(order, order.detailList()));
  const PrintReport ran = run(PrinterService::printRunner(order, order.detailList(), {}));
  EXPECT_TRUE(packed.ok());
  EXPECT_TRUE(ran.ok());

  // The queue holds the tickets in the order the dispatch handed them over.
  EXPECT_EQ(pool.keys(), QStringList({packer.address(), grill.address(), bar.address()}));

  const QList<QStringList> grillTickets = tickets(grill, 1);
  ASSERT_EQ(grillTickets.size(), 1);
  EXPECT_TRUE(anyLineHas(grillTickets[0], "Steak"));
  EXPECT_TRUE(anyLineHas(grillTickets[0], "Wings"));
  EXPECT_FALSE(anyLineHas(grillTickets[0], "Beer"));

  // The bar serves to go only; the dine-in send reaches it because one of its lines is to go.
  const QList<QStringList> barTickets = tickets(bar, 1);
  ASSERT_EQ(barTickets.size(), 1);
  EXPECT_TRUE(anyLineHas(barTickets[0], "Beer"));
  EXPECT_TRUE(anyLineHas(barTickets[0], "Wings"));
  EXPECT_FALSE(anyLineHas(barTickets[0], "Steak"));

  // The packer serves to go: the dine-in order has a to-go line, so it bags that line.
  const QList<QStringList> packerTickets = tickets(packer, 1);
  ASSERT_EQ(packerTickets.size(), 1);
  EXPECT_TRUE(anyLineHas(packerTickets[0], "Beer")) << packerTickets[0].join(" / ").toStdString();
  EXPECT_TRUE(anyLineHas(packerTickets[0], "To Go"));
  EXPECT_EQ(front.connectionCount(), 0);
}

TEST_F(PrinterServiceTest, RunnerTicketsFollowTheOrderTypesAndThePrintHistory) {
  const auto history = [](const char* id, qint64 quantity) {
    OrderDetailHistory h;
    h.id = QString::fromLatin1(id);
    h.quantity = quantity;
    return h;
  };
  const struct {
    const char* name;
    const char* orderType;
    Json lines;
    QList<OrderDetailHistory> histories;
    int grill;
    int bar;
  } rows[] = {
      {"dine-in without to-go lines skips the bar", "stay", Json::array({line("l1", 1, 1), line("l3", 3, 1)}), {}, 1, 0},
      {"to go skips the dine-in grill", "to go", Json::array({line("l1", 1, 1), line("l3", 3, 1)}), {}, 0, 1},
      {"a quantity printed already is not printed again", "stay", Json::array({line("l1", 1, 2)}),
       {history("l1", 2)}, 0, 0},
      {"a raised quantity prints again", "stay", Json::array({line("l1", 1, 3)}), {history("l1", 1)}, 1, 0},
      {"two histories of one line count as none", "stay", Json::array({line("l1", 1, 1)}),
       {history("l1", 1), history("l1", 1)}, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PrinterPool rowPool(PrinterPoolOptions{.printDelayMs = [] { return 0; }});
    PrinterService::setPool(&rowPool);
    const Order order = orderOf(Json::array({seat(1, row.lines)}), row.orderType);
    const PrintReport report = run(PrinterService::printRunner(order, order.detailList(), row.histories));
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(rowPool.pendingJobIds(grill.address()).size(), row.grill);
    EXPECT_EQ(rowPool.pendingJobIds(bar.address()).size(), row.bar);
  }
}

TEST_F(PrinterServiceTest, AnOrderTypeOutsideTheTableStopsNeitherTheSendNorTheOtherPrinters) {
  // The order's own type is unknown, and so is one line's: the grill (dine-in) cannot
  // tell and is skipped; the bar and the packer still print for the to-go line.
  const Order order = orderOf(
      Json::array({seat(1, Json::array({line("l1", 1, 1, "brunch"), line("l2", 2, 1, "to go"), line("l3", 3, 1)}))}),
      "brunch");
  PrintReport report;
  ASSERT_NO_THROW(report = run(PrinterService::printRunner(order, order.detailList(), {})));
  EXPECT_TRUE(report.ok());
  ASSERT_NO_THROW(report = run(PrinterService::printPacker(order, order.detailList())));
  EXPECT_TRUE(report.ok());
  EXPECT_TRUE(pool.pendingJobIds(grill.address()).isEmpty());
  EXPECT_EQ(pool.pendingJobIds(bar.address()).size(), 1);
  EXPECT_EQ(pool.pendingJobIds(packer.address()).size(), 1);
  const QStringList log = infoLog();
  Q_UNUSED(log);
  bool reported = false;
  for (const FakeRequest& r : server->requests("POST", "/api/log/error")) {
    if (QString::fromUtf8(r.body + r.rawQuery).contains("brunch")) reported = true;
  }
  EXPECT_TRUE(reported) << "the unknown order type is logged";
}

TEST_F(PrinterServiceTest, APrinterThatRefusesConnectionsDoesNotHoldUpTheOthers) {
  FakePrinter dead(FakePrinter::Mode::refuse);
  setPrinters({option(QStringLiteral("k1"), dead.address()), option(QStringLiteral("k2"), bar.address())},
              {option(QStringLiteral("pk"), packer.address())},
              {option(QStringLiteral("rc"), dead.address()), option(QStringLiteral("rc"), front.address())});
  const Order order = dineIn();
  const PrintReport ran = run(PrinterService::printRunner(order, order.detailList(), {}));
  EXPECT_TRUE(ran.ok()) << "both tickets were queued";
  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(bar.waitForClosed(1));
  EXPECT_TRUE(anyLineHas(readable(bar.received()), "Beer"));
  EXPECT_EQ(dead.connectionCount(), 0);
  EXPECT_EQ(pool.pendingJobIds(dead.address()).size(), 1) << "the refused ticket stays queued for the next tick";

  // The drawer kick goes out directly: the caller learns which drawer did not open.
  const PrintReport drawers = run(PrinterService::openCashDrawer());
  ASSERT_EQ(drawers.failures.size(), 1);
  EXPECT_EQ(drawers.failures[0].ip, dead.address());
  EXPECT_EQ(drawers.failedPrinterIds(), QStringList{"rc"});
  ASSERT_TRUE(front.waitForClosed(1));
  EXPECT_EQ(front.received(), QByteArray("\x1b@\x1bp030", 7));
}

TEST_F(PrinterServiceTest, ABuilderFailureOnOnePrinterIsReportedAndTheNextPrinterStillPrints) {
  // The attendance report cannot be laid out without a branch; the second report printer
  // is a system printer whose failure is caught the same way.
  FakePrinter reports;
  setPrinters({}, {}, {}, {option(QStringLiteral("rc"), reports.address()), option(QStringLiteral("k1"), grill.address())});
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  ShiftResponse shift;
  shift.attendance = std::make_shared<Attendance>();
  const PrintReport report = run(PrinterService::printAttendance(shift));
  EXPECT_EQ(report.failedPrinterIds(), QStringList({"rc", "k1"}));

  // A pay-out on the same printers: each is tried.
  Payout payout;
  const PrintReport second = run(PrinterService::printPayout(payout));
  EXPECT_EQ(second.failures.size(), 2);
}

}  // namespace
