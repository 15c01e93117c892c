/*
 * Prints runner and void tickets to a fake network printer and compares the decoded rows with what
 * a cook should read. A test switches on layout fields, calls installLayouts(), builds an order
 * from JSON and names the lines to print together with the quantities already recorded for them.
 * printTickets() then queues the jobs, drains the queue into the device and decodes one ticket per
 * connection. The refusal tests call the builder directly with a pool that is not drained, and
 * check the result text, the log lines and the queue instead.
 */
#include "receipt_generator/receipts/kitchen_receipt_builder.h"

#include "kitchen_ticket_fixture.h"

#include "print_util/builder/esc_receipt_builder.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

using namespace kitchen_fixture;

namespace {

// Adds the two steps shared by the runner tests to the store fixture: linesOf() pairs order lines
// with their earlier record, and printTickets() takes them through the queue to decoded rows. The
// layouts are the fixture's, so a test that changes `kitchen` has to call installLayouts() before
// printing.
class RunnerTicketTest : public KitchenStoreTest {
 protected:
  // The lines of `order` with these ids, each with its record when given.
  static PrintHistory linesOf(const Order& order, std::initializer_list<std::pair<const char*, qint64>> lines) {
    PrintHistory history;
    for (const auto& [id, sent] : lines) {
      std::optional<OrderDetailHistory> record;
      // A quantity of 0 means that the line has no record at all, which is how a first send looks.
      // {"L1", 2} on a line of 5 units leaves an increase of 3, while {"L2", 0} leaves the whole
      // line to print.
      if (sent > 0) record = OrderDetailHistory{.id = QLatin1String(id), .quantity = sent};
      history.addRecord(order.getDetail(QLatin1String(id)), record);
    }
    return history;
  }

  // Prints on the runner printer and gives each job as the cook reads it.
  QList<QStringList> printTickets(const QString& printerId, const Order& order, const PrintHistory& lines,
                                  TicketPrint* outcome = nullptr) {
    // The device comes first because its address goes into the printer option. The pool is new on
    // each call, so jobs of an earlier ticket cannot be mixed into this one.
    FakePrinter device;
    PrinterPool pool(quickPool());
    const TicketPrint printed =
        KitchenReceiptBuilder::printRunnerReceipt(option(printerId, device.address()), order, lines, true, pool);
    if (outcome) *outcome = printed;
    // A fatal ASSERT would not compile in a helper that returns a value, so a failed print is
    // recorded here and the caller still gets the list of tickets.
    EXPECT_TRUE(printed.printed()) << printed.result.toStdString();
    // Waits for as many closed connections as there are jobs. Reading the device earlier could
    // decode half a ticket or miss the last one.
    EXPECT_TRUE(printAll(pool, device, int(printed.jobs.size())));
    QList<QStringList> tickets;
    for (const FakePrinter::Connection& job : device.connections()) {
      EXPECT_EQ(decodeEscPos(job.bytes).count(EscPosEvent::Kind::cut), 1);
      tickets.append(readable(job.bytes));
    }
    return tickets;
  }
};

}  // namespace

// One ticket, one per line, one per unit of the increase, or one with a row per unit;
// the jobs reach the printer in ticket order, each ending in one cut.
TEST_F(RunnerTicketTest, TicketsAreCutPerLineOrPerUnit) {
  struct Case {
    const char* name;
    bool cutOneByOne;
    bool splitSameItems;
    QList<QStringList> expected;
  };
  // L1 has 5 units of which 2 are recorded, so 3 remain; L2 has one unit and no record. Cutting
  // alone gives 2 jobs, "3 Burger" and "Fries". With splitting as well, the 3 units become 3 jobs
  // and the fries a fourth. Splitting without cutting puts the same 4 rows on one ticket. A row
  // for a single unit carries no quantity.
  const Case cases[] = {
      {"one ticket", false, false, {{"3 Burger", "Fries"}}},
      {"one ticket per line", true, false, {{"3 Burger"}, {"Fries"}}},
      {"one ticket per unit", true, true, {{"Burger"}, {"Burger"}, {"Burger"}, {"Fries"}}},
      {"one ticket, a row per unit", false, true, {{"Burger", "Burger", "Burger", "Fries"}}},
  };
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 5, "modified", 50), line("L2", 2, 1, "new", 4)}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kitchen.cutOneByOne = c.cutOneByOne;
    kitchen.splitSameItems = c.splitSameItems;
    // The two switches were just changed in the fixture's copy of the layout; installing again
    // hands this case's values to the store the builder reads.
    installLayouts();
    PrintLogCapture log;
    TicketPrint outcome;
    EXPECT_EQ(printTickets(QStringLiteral("r1"), *order, linesOf(*order, {{"L1", 2}, {"L2", 0}}), &outcome),
              c.expected);
    EXPECT_EQ(outcome.result, KitchenReceiptBuilder::allQueued);
    log.lines = log.lines.filter(QStringLiteral("Print job created"));
    // Fatal, because the loop below uses the same index for the log lines and for the jobs. One
    // created line per expected ticket is what makes the pairs match.
    ASSERT_EQ(log.lines.size(), c.expected.size());
    for (qsizetype i = 0; i < log.lines.size(); ++i) {
      // The prefix stops inside the address, whose end belongs to the fake printer of this run.
      // The job id at the end of the line ties log line i to job i, so the log order is checked
      // too.
      EXPECT_TRUE(log.lines[i].startsWith(QStringLiteral("[Grill(127.0.0."))) << log.lines[i].toStdString();
      EXPECT_TRUE(log.lines[i].endsWith(QStringLiteral(")] Kitchen Receipt Print job created: ") + outcome.jobs[i].jobId));
    }
  }
}

// The order, the line and the address stay the same through the cases, so the printer id alone
// decides which refusal comes back. The pool is shared and not drained: the zero count at the end
// therefore covers the three attempts together.
TEST_F(RunnerTicketTest, RefusalsQueueNothing) {
  struct Case {
    const char* printer;
    QString result;
  };
  const Case cases[] = {
      {"r3", QStringLiteral("This is not a local kitchen printer")},
      {"r4", QStringLiteral("No receipt format found")},
      {"r5", QStringLiteral("Not a kitchen printer")},
  };
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", 10)}));
  PrinterPool pool(quickPool());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    PrintLogCapture log;
    const TicketPrint outcome = KitchenReceiptBuilder::printRunnerReceipt(
        option(QLatin1String(c.printer), QStringLiteral("127.0.0.1")), *order, linesOf(*order, {{"L1", 0}}), true, pool);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_FALSE(outcome.printed());
    // Fatal, since the next checks read the first log line. It also pins that a refusal is logged
    // once.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].endsWith(c.result));
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("[KitchenReceipt - ")));
  }
  EXPECT_EQ(pool.pendingJobCount(), 0);
}

// A ticket the queue refuses is not reported as printed.
TEST_F(RunnerTicketTest, RefusedJobsAreNotPrinted) {
  // Cutting per line turns the two order lines into two tickets, so the test sees more than one
  // job being refused in a single call.
  kitchen.cutOneByOne = true;
  installLayouts();
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", 10), line("L2", 2, 1, "new", 4)}));
  PrinterPool pool(quickPool());
  PrintLogCapture log;
  const TicketPrint outcome = KitchenReceiptBuilder::printRunnerReceipt(
      option(QStringLiteral("r1"), QStringLiteral("Kitchen")), *order, linesOf(*order, {{"L1", 0}, {"L2", 0}}), true,
      pool);
  EXPECT_FALSE(outcome.printed());
  EXPECT_EQ(outcome.result, KitchenReceiptBuilder::notQueued);
  // Refused jobs stay in the outcome, one per ticket. The length of this list therefore says
  // nothing about success; printed() and the result text do.
  ASSERT_EQ(outcome.jobs.size(), 2);
  EXPECT_EQ(log.lines.filter(QStringLiteral("Kitchen Receipt Print job refused")).size(), 2);
}

TEST_F(RunnerTicketTest, HeaderRows) {
  FakeClock clock(1715715120000000);  // 2024-05-14 19:32:00 UTC
  ScopedClock scoped(clock);
  kitchen.showHeader = true;
  kitchen.showOrderNumber = true;
  kitchen.orderNumberSize = 10;
  kitchen.showOrderType = true;
  kitchen.orderTypeSize = 10;
  kitchen.showTable = true;
  kitchen.showCashierInfo = true;
  kitchen.cashierInfoSize = 10;
  kitchen.customerName = true;
  kitchen.customerPhoneNumber = true;
  kitchen.orderRemark = true;
  kitchen.orderRemarkSize = 10;
  installLayouts();
  // The values meet in the expected rows: table and guest count join the order type as "Dine-in :
  // T4(3)", and the due time 18:30 prints as 6:30 PM on the same day, with no shift to another
  // zone.
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", 10)}), "stay",
                                   Json{{"tableName", "T4"}, {"numOfGuest", 3}, {"serverName", "Ann"},
                                        {"customerName", "Bo"}, {"customerPhone", "555-0199"}, {"note", "allergy"},
                                        {"originStatus", "scheduled"}, {"timeDue", "2024-05-14T18:30:00"}});
  const QList<QStringList> tickets = printTickets(QStringLiteral("r1"), *order, linesOf(*order, {{"L1", 0}}));
  ASSERT_EQ(tickets.size(), 1);
  const QStringList expected = {"#58",      "Dine-in : T4(3)", "Scheduled", "(05/14/24 Tue 6:30 PM)", "Server: Ann",
                                "==",       "(Bo)",            "(555-0199)", "==",                    "* allergy",
                                "==",       "Burger"};
  EXPECT_EQ(tickets[0], expected);

  // Without the header the remark still leads the ticket.
  kitchen.showHeader = false;
  // The order and the other switches stay as they were, so the drop from twelve rows to three
  // comes from showHeader alone.
  installLayouts();
  EXPECT_EQ(printTickets(QStringLiteral("r1"), *order, linesOf(*order, {{"L1", 0}})),
            QList<QStringList>({{"* allergy", "==", "Burger"}}));
}

// The void of lines the kitchen had: the layout's header, the band, the lines as the runner ticket
// draws them (whatever their history) and the reason; without a reason no reason row.
TEST_F(RunnerTicketTest, AVoidTicketNamesItsLinesAndTheReasonUnderItsBand) {
  FakeClock clock(1715715120000000);  // 2024-05-14 19:32:00 UTC
  ScopedClock scoped(clock);
  kitchen.showHeader = true;
  kitchen.showOrderNumber = true;
  kitchen.orderNumberSize = 10;
  kitchen.showCashierInfo = true;
  kitchen.cashierInfoSize = 10;
  kitchen.separateModification = true;
  installLayouts();
  // Two units with status "sent" and a modifier: a line the kitchen already has, which a runner
  // ticket for new units would have nothing to add to.
  Json burger = line("L1", 1, 2, "sent", 20);
  burger["modifierList"] = Json::array({Json{{"modifierItemID", 101}, {"quantity", 1}, {"totalAmount", 1.5}}});
  const Order::Ptr order = orderOf(Json::array({burger, line("L2", 2, 1, "sent", 4)}), "to go", Json{{"serverName", "Ann"}});
  const auto voidTickets = [&](const QString& reason) {
    FakePrinter device;
    PrinterPool pool(quickPool());
    PrintHistory lines;
    // The recorded quantity equals the line's, an increase of 0, yet the void must print "2
    // Burger". L2 is left out of the lines and so must not show up on the ticket.
    lines.addRecord(order->getDetail(QStringLiteral("L1")), OrderDetailHistory{.id = QStringLiteral("L1"), .quantity = 2});
    const TicketPrint printed = KitchenReceiptBuilder::printVoidReceipt(option(QStringLiteral("r1"), device.address()),
                                                                        *order, lines, reason, true, pool);
    EXPECT_EQ(printed.result, KitchenReceiptBuilder::allQueued);
    EXPECT_TRUE(printAll(pool, device, int(printed.jobs.size())));
    QList<QStringList> tickets;
    for (const FakePrinter::Connection& job : device.connections()) tickets.append(readable(job.bytes));
    return tickets;
  };
  const QStringList head = {"#58", "Server: Ann", "==", KitchenReceiptBuilder::kVoidBand, "=="};
  // The blanks around the reason are trimmed before it is printed.
  EXPECT_EQ(voidTickets(QStringLiteral(" Entered by mistake ")),
            QList<QStringList>({head + QStringList{"2 Burger", "Cheese", "==", "Reason: Entered by mistake"}}));
  // Without a reason the divider in front of it goes as well, so the ticket ends with the modifier
  // row.
  EXPECT_EQ(voidTickets(QString()), QList<QStringList>({head + QStringList{"2 Burger", "Cheese"}}));
}

// Seats, break lines, combo parts routed to this printer, names in two languages and
// the order-type marker of a line that leaves with another type.
TEST_F(RunnerTicketTest, SeatsCombosAndMarkers) {
  kitchen.showPrice = true;
  kitchen.separateModification = true;
  // With the divider between items off, a "==" row in this test can come from the order's break
  // lines alone.
  kitchen.dividedLine = false;
  installLayouts();
  Json set = line("L1", 10, 1, "new", 15);
  // Item 11 is not routed to r2 and leaves no row, while the set's own name still prints above the
  // part that is routed. That part has 2 units and its own modifier, which prints below it.
  set["comboDetailsList"] = Json::array(
      {Json{{"menuItemID", 11}, {"quantity", 1}, {"subtotalAmount", 0}, {"note", ""}},
       Json{{"menuItemID", 12}, {"quantity", 2}, {"subtotalAmount", 2},
            {"modifierList", Json::array({Json{{"modifierItemID", 102}, {"quantity", 2}, {"totalAmount", 1}}})}}});
  Json cola = line("L2", 3, 2, "new", 6);
  cola["orderType"] = "to go";
  cola["specialRequestList"] = Json::array({Json{{"prefix", "NO"}, {"requestID", 301}}});
  Json burger = line("L3", 1, 1, "new", 10);
  burger["modifierList"] = Json::array({Json{{"modifierItemID", 101}, {"quantity", 1}, {"totalAmount", 1.5},
                                             {"note", "extra"}, {"notePrice", 0.5}}});
  burger["orderType"] = "nowhere";  // not an order type: printed as the order's
  // Built by hand because the lines sit inside seats. B0 opens its seat and gives no divider, B1
  // and B2 together give one. Seat 3 holds a line that is not handed to the printer, so its
  // heading must not appear either.
  Json order = Json{{"id", "o1"}, {"orderNumber", "58"}, {"orderType", "stay"}, {"tableName", "T4"},
                    {"seatList", Json::array({Json{{"seat", 1}, {"detailsList", Json::array({breakLine("B0"), set})}},
                                              Json{{"seat", 2}, {"name", "Window"},
                                                   {"detailsList", Json::array({cola, breakLine("B1"), breakLine("B2"),
                                                                                burger})}},
                                              Json{{"seat", 3}, {"detailsList", Json::array({line("L9", 2, 1, "sent")})}}})}};
  const Order::Ptr o = Order::fromJson(order);
  PrintLogCapture log;
  // r2 prints in English and traditional Chinese; Salad is routed to it, Soup is not.
  const QList<QStringList> onCold = printTickets(QStringLiteral("r2"), *o, linesOf(*o, {{"L1", 0}, {"L2", 0}, {"L3", 0}}));
  const QStringList expected = {"Seat 1",
                                "Lunch Set $15.00",
                                "午餐",
                                // A combo part's quantity, name and price on one row.
                                "2 2x Salad (2x 沙拉) $2.00",
                                "2* Bacon ($1.00)",
                                "Seat 2 - Window",
                                "2 Cola $6.00",
                                "可樂",
                                "- No Onion 走 洋蔥",
                                "※ To Go 外帶",
                                "==",
                                "Burger $10.00",
                                "漢堡",
                                "Cheese 芝士 ($1.50)",
                                "* extra (0.5)"};
  // Fatal, because the comparison reads the first ticket.
  ASSERT_EQ(onCold.size(), 1);
  EXPECT_EQ(onCold[0], expected);
  // The set without an order type and the burger with an unknown one, once each.
  const QStringList odd = log.lines.filter(QStringLiteral("printed as the order's"));
  // The cola's type is a known one and differs from the order's: it gets the marker row and no log
  // line.
  EXPECT_EQ(odd.size(), 2);
  EXPECT_EQ(odd.filter(QStringLiteral("L3 has the order type \"nowhere\"")).size(), 1);
}
