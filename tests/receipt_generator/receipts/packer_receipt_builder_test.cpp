/*
 * Prints packer tickets and checks them row by row: which lines appear after a send, how names,
 * prices, modifiers and totals read, and what is logged or reported when nothing is printed. Most
 * tests go through printOnce(), which takes an order, the lines carried by the send and the
 * earlier history, and returns the decoded rows or the refusal text. Others call the builder's
 * inner steps with a receipt builder of their own, or read the raw bytes for codes and cuts.
 * Layout changes take effect on this path after installLayouts().
 */
#include "receipt_generator/receipts/packer_receipt_builder.h"

#include "kitchen_ticket_fixture.h"

#include "extensions/double_extension.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "support/card_price_cases.h"
#include "utils/json.h"
#include "utils/math_utils.h"

using namespace kitchen_fixture;

namespace {

// Store data complete enough for a ticket to be built; a missing tip setting makes the print fail.
// Each call returns a new object, so a test can change its copy without touching the others.
PackerStoreData storeData() {
  PackerStoreData data;
  data.branch = Branch{};
  data.branch->name = QStringLiteral("Main St");
  data.tipsSetting = TipsSetting{};
  data.tipsSetting->paymentAdjustmentType = 2;  // no dual prices unless a test sets them
  data.posDisplaySetting = PosDisplaySetting{};
  return data;
}

// Adds the path from an order to readable rows on printer pk1, and the choice of the lines a send
// carries. A test that needs another printer, the raw bytes or the pool calls the builder itself.
class PackerTicketTest : public KitchenStoreTest {
 protected:
  // Prints on pk1 through the network entry and gives what the packer reads.
  QStringList printOnce(const Order& order, const QList<OrderDetail::Ptr>& sending,
                        const QList<OrderDetailHistory>& history, TicketPrint* outcome = nullptr,
                        const PackerStoreData& store = storeData()) {
    // The device must exist before the option is made from its address. Device and pool live for
    // this one print, so the received bytes hold one ticket.
    FakePrinter device;
    PrinterPool pool(quickPool());
    // The first flag stays false here, which keeps the check for changes on; the test that ignores
    // the check passes true in this place.
    const TicketPrint printed = PackerReceiptBuilder::printPackerReceipt(
        option(QStringLiteral("pk1"), device.address()), order, sending, history, false, true, pool, store);
    if (outcome) *outcome = printed;
    // A refusal comes back as a list with its result text, so a case can expect "Nothing to print"
    // like a row. Going on would wait for a connection that no job makes.
    if (!printed.printed()) return {printed.result};
    EXPECT_TRUE(printAll(pool, device, 1));
    return readable(device.received());
  }

  // The lines of the order carried by this send, by id.
  static QList<OrderDetail::Ptr> carried(const Order& order, const QStringList& ids) {
    // Returns the order's own pointers, not copies, which matters because an increase is shown for
    // the order's own line. The result follows the order's sequence, whatever the sequence of the
    // ids.
    QList<OrderDetail::Ptr> lines;
    for (const OrderDetail::Ptr& line : order.detailList()) {
      // The id is optional: a line without one is skipped before the value is read.
      if (line->id && ids.contains(*line->id)) lines.append(line);
    }
    return lines;
  }
};

// Each pair states how many units of a line earlier tickets have shown, such as {"L1", 2}. Lines
// left out count as not printed before.
QList<OrderDetailHistory> printed(std::initializer_list<std::pair<const char*, qint64>> records) {
  QList<OrderDetailHistory> history;
  for (const auto& [id, quantity] : records) history.append(OrderDetailHistory{.id = QLatin1String(id), .quantity = quantity});
  return history;
}

}  // namespace

// Each send of an order, as the packer reads the ticket.
TEST_F(PackerTicketTest, SendSequencesAsThePackerReadsThem) {
  struct Case {
    const char* name;
    Json lines;
    QStringList sending;
    QList<OrderDetailHistory> history;
    QStringList expected;
  };
  // The rows follow from three inputs: the line now, its printed quantity and whether this send
  // carries it. With 5 units at $50 and 2 printed, 2 stay above at $20 and 3 go under the caption
  // at $30. With 1 unit left of 3 printed, one row at $10 remains and no caption. A new line that
  // is not carried is held and stays off; if nothing else is left, the call ends without a ticket.
  const Case cases[] = {
      {"first send: the lines appear directly, without the caption",
       Json::array({line("L1", 1, 2, "new", 20), line("L2", 2, 1, "new", 4)}),
       {"L1", "L2"},
       {},
       {"2 Burger $20.00", "Fries $4.00", "=="}},
      {"quantity up: the printed units above, the increase under the caption",
       Json::array({line("L1", 1, 5, "modified", 50), line("L2", 2, 1, "sent", 4)}),
       {"L1"},
       printed({{"L1", 2}, {"L2", 1}}),
       {"2 Burger $20.00", "Fries $4.00", "*** NEWLY ADDED ***", "3 Burger $30.00", "=="}},
      {"quantity down: the new quantity, nothing under the caption",
       Json::array({line("L1", 1, 1, "modified", 10), line("L2", 2, 1, "sent", 4)}),
       {"L1"},
       printed({{"L1", 3}, {"L2", 1}}),
       {"Burger $10.00", "Fries $4.00", "=="}},
      {"a printed line deleted: the remaining lines are printed again",
       Json::array({line("L2", 2, 1, "sent", 4), Json{{"id", "L3"}, {"menuItemID", 3}, {"quantity", 1},
                                                       {"sendStatus", "sent"}, {"deletedBy", "Ann"}}}),
       {},
       printed({{"L1", 1}, {"L2", 1}, {"L3", 1}}),
       {"Fries $4.00", "=="}},
      {"held lines stay off the ticket until they are sent",
       Json::array({line("L1", 1, 1, "sent", 10), line("L2", 2, 1, "new", 4), line("L3", 3, 1, "new", 2)}),
       {"L3"},
       printed({{"L1", 1}}),
       {"Burger $10.00", "*** NEWLY ADDED ***", "Cola $2.00", "=="}},
      {"held lines released",
       Json::array({line("L1", 1, 1, "sent", 10), line("L2", 2, 1, "new", 4), line("L3", 3, 1, "sent", 2)}),
       {"L2"},
       printed({{"L1", 1}, {"L3", 1}}),
       {"Burger $10.00", "Cola $2.00", "*** NEWLY ADDED ***", "Fries $4.00", "=="}},
      {"only held lines and no history: nothing to print",
       Json::array({line("L1", 1, 1, "new", 10)}),
       {},
       {},
       {"Nothing to print"}},
      {"break lines divide the new lines; one divider for two breaks, none first",
       Json::array({breakLine("B0"), line("L1", 1, 1, "new", 10), breakLine("B1"), breakLine("B2"),
                    line("L2", 2, 1, "new", 4)}),
       {"L1", "L2"},
       {},
       {"Burger $10.00", "==", "Fries $4.00", "=="}},
      {"an order holding only a break line always prints",
       Json::array({breakLine("B0")}),
       {},
       {},
       {"=="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintLogCapture log;
    const Order::Ptr order = orderOf(c.lines);
    // The carried lines are picked from the same order object that is printed; lines of a second
    // order parsed from the same JSON would not show their increase.
    EXPECT_EQ(printOnce(*order, carried(*order, c.sending), c.history), c.expected);
  }
}

TEST_F(PackerTicketTest, DividedLinesAndTheItemCount) {
  // The divider stands between items within each part, but not between the last printed item and
  // the caption, which already separates them.
  packer.dividedLine = true;
  packer.showPaymentInfo = true;
  packer.subtotalSize = 10;
  packer.totalAmtSize = 10;
  installLayouts();
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 5, "modified", 50), line("L2", 2, 1, "sent", 4),
                                                line("L3", 3, 2, "new", 4)}),
                                   "stay", Json{{"subtotalAmount", 58}, {"totalAmount", 58}});
  const QStringList lines = printOnce(*order, carried(*order, {"L1", "L3"}), printed({{"L1", 2}, {"L2", 1}}));
  // The item count adds units, not rows: 5 burgers, 1 fries and 2 colas give 8. The burger's units
  // are counted across both parts, 2 above and 3 below the caption.
  const QStringList expected = {"2 Burger $20.00", "==", "Fries $4.00", "*** NEWLY ADDED ***",
                                "3 Burger $30.00", "==", "2 Cola $4.00", "==",
                                "Items: 8 Subtotal $58.00", "Total $58.00", "=="};
  EXPECT_EQ(lines, expected);
}

// A line of the order carried from another copy of the order counts as carried when
// it is new, but its increase is only shown for the order's own line.
TEST_F(PackerTicketTest, TheIncreaseFollowsTheOrdersOwnLine) {
  // The two orders are equal in content and differ as objects. With 1 of 3 units printed, the
  // copy's line leads to the $10 row alone, while the order's own line adds the other 2 units at
  // $20.
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 3, "modified", 30)}));
  const Order::Ptr copy = orderOf(Json::array({line("L1", 1, 3, "modified", 30)}));
  EXPECT_EQ(printOnce(*order, copy->detailList(), printed({{"L1", 1}})), QStringList({"Burger $10.00", "=="}));
  EXPECT_EQ(printOnce(*order, order->detailList(), printed({{"L1", 1}})),
            QStringList({"Burger $10.00", "*** NEWLY ADDED ***", "2 Burger $20.00", "=="}));
}

TEST_F(PackerTicketTest, LinesWithModifiersRequestsAndCombos) {
  packer.separateModification = true;
  packer.showModGroupName = true;
  packer.showComboModifier = true;
  packer.showComboSpecialRequest = true;
  // Splitting reaches into combos: the salad part of 2 units prints as two rows, and its modifier
  // row is repeated below each of them.
  packer.splitSameItems = true;
  installLayouts();
  Json burger = line("L1", 1, 1, "new", 12.5);
  // The variant is added to the item's name in brackets, here as "(Large)".
  burger["variantID"] = 401;
  burger["specialRequestList"] = Json::array({Json{{"prefix", "NO"}, {"requestID", 301}, {"quantity", 2}}});
  burger["modifierList"] = Json::array({Json{{"modifierItemID", 101}, {"modifierGroupID", 201}, {"quantity", 1},
                                             {"totalAmount", 1.5}, {"note", "melted"}}});
  // The discount gets a row of its own with a minus sign; the burger's row keeps the line's
  // $12.50.
  burger["discountList"] = Json::array({Json{{"name", "Staff"}, {"amount", 2}}});
  burger["note"] = "well done";
  Json set = line("L2", 10, 1, "new", 15);
  set["orderType"] = "to go";
  // Three kinds of combo parts: price 0 prints the bare name, price 1 adds "(+$1.00)", and
  // quantity 0 leaves no row at all.
  set["comboDetailsList"] = Json::array(
      {Json{{"menuItemID", 11}, {"quantity", 1}, {"price", 0}},
       Json{{"menuItemID", 12}, {"quantity", 2}, {"price", 1},
            {"modifierList", Json::array({Json{{"modifierItemID", 102}, {"modifierGroupID", 201}, {"quantity", 2}}})}},
       Json{{"menuItemID", 3}, {"quantity", 0}}});
  const Order::Ptr order = orderOf(Json::array({burger, set}));
  const QStringList expected = {"Burger (Large) $12.50",
                                "- No Onion x2",
                                "Toppings : Cheese ($1.50)",
                                "* melted",
                                "Staff -$2.00",
                                "* well done",
                                "Lunch Set $15.00",
                                "Soup",
                                "",  // combined rows only; replaced below
                                "Salad (+$1.00)",
                                "Toppings : Bacon x2",
                                "Salad (+$1.00)",
                                "Toppings : Bacon x2",
                                "※ To Go",
                                "=="};
  QStringList want = expected;
  want.removeAll(QString());
  EXPECT_EQ(printOnce(*order, order->detailList(), {}), want);
}

TEST_F(PackerTicketTest, CombinedModifiersVoidAndTwoLanguages) {
  const auto twoLanguages = printer(QStringLiteral("pk1"), QStringLiteral("Bagging"), {5}, {1, 2});
  OrderedMap<QString, std::shared_ptr<Printer>> printers;
  printers.insert(QStringLiteral("pk1"), twoLanguages);
  // Replaces the whole printer table with pk1 alone, now with two languages. The order is printed
  // through the store, so changing a local printer object would not be enough.
  StoreDataCache::instance().setPrinters(std::move(printers));
  Json fries = line("L1", 2, 2, "new", 8);
  // Modifiers are not separated in this layout and share one row. The quantity 3 is written after
  // its modifier, a quantity of 1 is left out, and the second language follows the first inside
  // the row.
  fries["modifierList"] = Json::array({Json{{"modifierItemID", 102}, {"modifierGroupID", 201}, {"quantity", 1}},
                                       Json{{"modifierItemID", 101}, {"modifierGroupID", 201}, {"quantity", 3}}});
  const Order::Ptr order = orderOf(Json::array({fries}), "stay", Json{{"orderStatus", "void"}});
  // "Fries" is the same in both languages and printed once; "Bacon" likewise.
  EXPECT_EQ(printOnce(*order, order->detailList(), {}),
            QStringList({"2 Fries $8.00", "Bacon Cheese 芝士 x3", "=="}));

  // The name cells of a voided order are struck through on the image renderer only;
  // the text renderer prints them plainly. The layout still marks them.
  struct Recorder : EscReceiptBuilder {
    // Collects the cells as the builder hands them over, because the decoration cannot be seen in
    // the text. They are copied, as the row holds just pointers to them.
    QList<ReceiptLine> cells;
    int writeRow(std::initializer_list<const ReceiptLine*> row, bool advance) override {
      if (row.size() == 3)
        for (const ReceiptLine* cell : row) cells << *cell;
      // Passes the row on unchanged, so the recorder still behaves as a text builder for the code
      // that calls it.
      return EscReceiptBuilder::writeRow(row, advance);
    }
  } recorder;
  // createOrderDetail() takes the resolved order types of the lines from its caller, so a test
  // that calls it directly has to make this object first.
  KitchenTicketText::LineOrderTypes types(*order, QStringLiteral("test"));
  PackerReceiptBuilder::createOrderDetail(recorder, *twoLanguages, packer, *order, *order->detailList()[0], 2, types);
  // Three cells mean exactly one row of three: quantity, name and price. The modifier row has
  // another number of cells and is not recorded. Fatal, because the checks below read the cells by
  // index.
  ASSERT_EQ(recorder.cells.size(), 3);
  // An unset decoration counts as none, so the check does not depend on whether the builder leaves
  // it out or sets it.
  EXPECT_EQ(recorder.cells[0].decoration.value_or(TextDecoration::none), TextDecoration::none);
  EXPECT_EQ(recorder.cells[1].decoration, TextDecoration::lineThrough);
  EXPECT_EQ(recorder.cells[2].decoration.value_or(TextDecoration::none), TextDecoration::none);
}

TEST_F(PackerTicketTest, UnitPricesWeightsAndOpenItems) {
  // With this off, a single unit prints without its number. The split line in the cases is the
  // exception and still shows the 1.
  packer.showOneQty = false;
  installLayouts();
  struct Case {
    const char* name;
    Json line;
    qint64 quantity;
    QString expected;
  };
  // The line costs $30 for 3 units. Asked to print 1 of them, the ticket must show $10.00, the
  // price of the units on the row and not of the line.
  Json three = line("L1", 1, 3, "new", 30);
  Json split = line("L2", 1, 1, "new", 10);
  split["splitCount"] = 2;
  Json weighed = line("L3", 1, 1, "new", 7.5);
  weighed["weight"] = 1.5;
  // Three lines for item 20 differ in the name they carry. A typed name is printed as it is, a
  // missing one gives "Misc Item - 20", and one equal to the catalogue name prints that name.
  Json openNamed = line("L4", 20, 1, "new", 3);
  openNamed["menuItemName"] = "Birthday Cake";
  Json openBare = line("L5", 20, 1, "new", 3);
  Json openSame = line("L6", 20, 1, "new", 3);
  openSame["menuItemName"] = "Open Food";
  const Case cases[] = {
      {"the increase of one unit of three is priced as one unit", three, 1, "Burger $10.00"},
      {"a split line shows its quantity 1", split, 1, "1 Burger $10.00"},
      {"a weight without a unit type", weighed, 1, "Burger (1.5unit) $7.50"},
      {"an open item typed at the terminal", openNamed, 1, "Birthday Cake $3.00"},
      {"an open item without a name of its own", openBare, 1, "Misc Item - 20 $3.00"},
      {"an open item that kept the catalogue name", openSame, 1, "Open Food $3.00"},
  };
  const auto pk1 = StoreDataCache::instance().printers().find(QStringLiteral("pk1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Order::Ptr order = orderOf(Json::array({c.line}));
    EscReceiptBuilder builder;
    KitchenTicketText::LineOrderTypes types(*order, QStringLiteral("test"));
    // Called directly because the quantity is an argument here: the cases state how many units the
    // row stands for, apart from the line's own quantity. `**pk1` goes through the found entry to
    // the shared printer.
    PackerReceiptBuilder::createOrderDetail(builder, **pk1, packer, *order, *order->detailList()[0], c.quantity, types);
    // Compares the first row alone. value(0) gives an empty text when there are no rows, so an
    // empty ticket fails the check instead of reading past the end.
    EXPECT_EQ(readable(builder.build().bytes).value(0), c.expected);
  }
}

// Lines whose order type is missing or unknown follow the order: they never end the
// call, are logged once each, and are routed with the order's type.
TEST_F(PackerTicketTest, TwoPrintersWithDifferentOrderTypeFilters) {
  // Two lines have a known type that differs from the order's, one has an unknown type and one has
  // none. Together they cover the ways a line can be routed and marked.
  Json toGo = line("L1", 1, 1, "new", 10);
  toGo["orderType"] = "to go";
  Json delivery = line("L2", 2, 1, "new", 4);
  delivery["orderType"] = "delivery";
  Json unknown = line("L3", 3, 1, "new", 2);
  unknown["orderType"] = "drive-through";
  Json bare = line("L4", 3, 2, "new", 4);
  const Order::Ptr order = orderOf(Json::array({toGo, delivery, unknown, bare}), "stay");

  FakePrinter bagging;
  FakePrinter deliveryBag;
  // Both tickets wait in one pool and go out in a single run below. The separate devices show
  // which printer got what.
  PrinterPool pool(quickPool());
  PrintLogCapture log;
  const TicketPrint first = PackerReceiptBuilder::printPackerReceipt(
      option(QStringLiteral("pk1"), bagging.address()), *order, order->detailList(), {}, false, true, pool, storeData());
  const TicketPrint second = PackerReceiptBuilder::printPackerReceipt(option(QStringLiteral("pk2"), deliveryBag.address()),
                                                                      *order, order->detailList(), {}, false, true,
                                                                      pool, storeData());
  // Fatal, because the waits below need both jobs in the queue. The error text is added to the
  // message, as the result alone may not tell the cause.
  ASSERT_TRUE(first.printed()) << first.error.toStdString();
  ASSERT_TRUE(second.printed()) << second.error.toStdString();
  EXPECT_EQ(first.result, PackerReceiptBuilder::created);
  pool.doPrintJobs();
  ASSERT_TRUE(bagging.waitForClosed(1));
  ASSERT_TRUE(deliveryBag.waitForClosed(1));
  // The stay order fits pk1 whole; the odd lines print as stay lines, without a marker.
  EXPECT_EQ(readable(bagging.received()),
            QStringList({"Burger $10.00", "※ To Go", "Fries $4.00", "※ Delivery", "Cola $2.00", "2 Cola $4.00", "=="}));
  // pk2 serves delivery only: the odd lines count as stay lines and stay off.
  EXPECT_EQ(readable(deliveryBag.received()), QStringList({"Fries $4.00", "※ Delivery", "=="}));
  const QStringList odd = log.lines.filter(QStringLiteral("printed as the order's"));
  // The two odd lines are logged again by the second call, even though its ticket leaves them off:
  // 2 lines times 2 calls give 4.
  EXPECT_EQ(odd.size(), 4);  // L3 and L4, once per printer
  EXPECT_EQ(odd.filter(QStringLiteral("L3")).size(), 2);
}

TEST_F(PackerTicketTest, RefusalsAndTheirLogLines) {
  // One pool for every block and no run of its jobs, so the zero at the end shows that none of the
  // refusals left a job behind.
  PrinterPool pool(quickPool());
  const Order::Ptr empty = orderOf(Json::array());
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", 10)}));
  {
    PrintLogCapture log;
    const TicketPrint outcome = PackerReceiptBuilder::printPackerReceipt(
        option(QStringLiteral("pk1"), QStringLiteral("127.0.0.1")), *empty, {}, {}, true, true, pool, storeData());
    // Even with the change check ignored, an order without lines gives no ticket. This refusal is
    // silent, unlike the same result for an order with a held line further down.
    EXPECT_EQ(outcome.result, PackerReceiptBuilder::nothingToPrint);
    EXPECT_TRUE(log.lines.isEmpty());
  }
  {
    PrintLogCapture log;
    const TicketPrint outcome = PackerReceiptBuilder::printPackerReceipt(
        option(QStringLiteral("pk3"), QStringLiteral("127.0.0.1")), *order, order->detailList(), {}, false, true, pool,
        storeData());
    EXPECT_EQ(outcome.result, PackerReceiptBuilder::noFormat);
    EXPECT_EQ(log.lines, QStringList({"[PackerReceipt - Spare] No Packer Printer Format"}));
  }
  {
    PrintLogCapture log;
    const TicketPrint outcome = PackerReceiptBuilder::printPackerReceipt(
        option(QStringLiteral("pk1"), QStringLiteral("127.0.0.1")), *order, {}, {}, false, true, pool, storeData());
    EXPECT_EQ(outcome.result, PackerReceiptBuilder::nothingToPrint);
    // The one line is new, not carried and without history, so it is held back. Here the refusal
    // is logged with the printer's name.
    EXPECT_EQ(log.lines, QStringList({"[PackerReceipt - Bagging] Nothing to print"}));
  }
  {
    // Missing store data is a clear failure, not a ticket.
    PrintLogCapture log;
    PackerStoreData noTips = storeData();
    // The setting is removed from a copy made for this block; the later block asks storeData() for
    // complete data again.
    noTips.tipsSetting.reset();
    const TicketPrint outcome = PackerReceiptBuilder::printPackerReceipt(
        option(QStringLiteral("pk1"), QStringLiteral("127.0.0.1")), *order, order->detailList(), {}, false, true, pool,
        noTips);
    EXPECT_FALSE(outcome.printed());
    // The result alone does not tell this failure from a refused job, as both give notQueued. The
    // error text names the cause.
    EXPECT_EQ(outcome.result, PackerReceiptBuilder::notQueued);
    EXPECT_EQ(outcome.error, QStringLiteral("No tip setting in the store data"));
  }
  {
    // A queue that refuses the job is reported as not printed.
    PrintLogCapture log;
    const TicketPrint outcome = PackerReceiptBuilder::printPackerReceipt(
        option(QStringLiteral("pk1"), QStringLiteral("Kitchen")), *order, order->detailList(), {}, false, true, pool,
        storeData());
    EXPECT_FALSE(outcome.printed());
    EXPECT_EQ(outcome.result, PackerReceiptBuilder::notQueued);
    ASSERT_EQ(outcome.jobs.size(), 1);
    // The refused job is still listed, so its own queued() has to be asked; a filled list does not
    // mean a printed ticket.
    EXPECT_FALSE(outcome.jobs[0].queued());
    EXPECT_EQ(log.lines.filter(QStringLiteral("[Bagging(Kitchen)] Packer Print job refused")).size(), 1);
  }
  EXPECT_EQ(pool.pendingJobCount(), 0);
}

TEST_F(PackerTicketTest, IgnoringTheChangeCheckPrintsTheWholeTicket) {
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "sent", 10)}));
  FakePrinter device;
  PrinterPool pool(quickPool());
  PrintLogCapture log;
  // No lines are carried and no history is given, yet the sent line must print. The first of the
  // two flags asks for the whole ticket without looking for changes.
  const TicketPrint outcome = PackerReceiptBuilder::printPackerReceipt(
      option(QStringLiteral("pk1"), device.address()), *order, {}, {}, true, true, pool, storeData());
  ASSERT_TRUE(outcome.printed());
  // Filtering keeps other log lines out of the comparison, and comparing the whole list requires
  // exactly one created line, with the id of the returned job.
  EXPECT_EQ(log.lines.filter(QStringLiteral("Print job")), QStringList({"[Bagging(" + device.address() + ")] Packer Print job created: " +
                                    outcome.jobs[0].jobId}));
  ASSERT_TRUE(printAll(pool, device, 1));
  EXPECT_EQ(readable(device.received()), QStringList({"Burger $10.00", "=="}));
  // Counted on the raw bytes, because the readable rows show no cut.
  EXPECT_EQ(decodeEscPos(device.received()).count(EscPosEvent::Kind::cut), 1);
}

TEST_F(PackerTicketTest, HeaderCustomerAndNotes) {
  packer.showHeader = true;
  packer.showOrderNumber = true;
  packer.orderNumberSize = 10;
  packer.showStoreInfo = true;
  packer.storeInfoSize = 10;
  packer.showCashierInfo = true;
  packer.cashierInfoSize = 10;
  packer.showCustomerInfo = true;
  packer.customerInfoSize = 10;
  packer.orderRemark = true;
  packer.orderRemarkSize = 10;
  // Switches the item rows off, so the order's burger must not appear and the header, customer and
  // note blocks follow each other directly.
  packer.showOrder = false;
  installLayouts();
  PackerStoreData store = storeData();
  // Goes through the branch that storeData() has filled in. City, state and zip share one row on
  // the ticket, street and phone have their own.
  store.branch->street = QStringLiteral("1 Main St");
  store.branch->city = QStringLiteral("Springfield");
  store.branch->state = QStringLiteral("IL");
  store.branch->zip = QStringLiteral("62701");
  store.branch->phone = QStringLiteral("555-0100");
  // The fields meet the expected rows one to one where they print: a print count of 2 gives
  // "Duplicate (2)", and the origin's number gets a row of its own. The customer's address is
  // given too, but this to-go ticket is expected to show name and phone alone.
  const Order::Ptr order = orderOf(
      Json::array({line("L1", 1, 1, "new", 10)}), "to go",
      Json{{"printCount", 2}, {"serverName", "Ann"}, {"customerName", "Bo"}, {"customerPhone", "555-0199"},
           {"customerAddress", "2 Elm St"}, {"note", "ring twice"}, {"taxExemptID", "TX-9"},
           {"origin", "Online Order"}, {"originPlatform", "brelmpos"}, {"originOrderNumber", "W-17"}});
  const QStringList expected = {"Duplicate (2)", "#58", "To Go", "***Online Order***", "———#W-17———",
                                "Main St", "1 Main St", "Springfield IL 62701", "555-0100", "Server: Ann", "==",
                                "Bo", "555-0199", "==", "* ring twice", "TAX EXEMPT: TX-9", "=="};
  EXPECT_EQ(printOnce(*order, order->detailList(), {}, nullptr, store), expected);
}

TEST_F(PackerTicketTest, TotalsDualPricesAndPayment) {
  packer.showOrder = false;
  packer.showPaymentInfo = true;
  packer.subtotalSize = 10;
  packer.totalAmtSize = 10;
  packer.showSurchargePaymentInfo = true;
  packer.dualPrices = QStringLiteral("detail");
  packer.showPaymentType = true;
  packer.paymentTypeSize = 10;
  installLayouts();
  PackerStoreData store = storeData();
  // Replaces the value with which storeData() turns dual prices off; without this the surcharge
  // and the two price rows would be missing.
  store.tipsSetting->paymentAdjustmentType = 0;
  store.tipsSetting->ccSurchargeValue = 3;
  store.tipsSetting->ccSurchargeDisplayName = QStringLiteral("Card Fee");
  const Order::Ptr order = orderOf(
      Json::array({line("L1", 1, 1, "new", 20)}), "to go",
      Json{{"subtotalAmount", 20.0}, {"totalAmount", 21.65}, {"totalTaxAmount", 1.65},
           {"taxList", Json::array({Json{{"name", "City Tax"}, {"taxRate", 8.25}, {"amount", 1.65},
                                         {"inclusiveTax", true}}})}});
  // The expected prices start from the order's own base total, and the 3 percent become the factor
  // 0.03. Card price is surcharge plus base and cash price is the base, so the three rows must
  // agree with each other.
  const double base = order->getTotalWithoutPostPaymentModifiers();
  const double surcharge = DoubleExtension::truncateToPrecision(0.03 * base);
  // The item rows are off and the count reads 0, although the order has a line. The tax is
  // inclusive and therefore marked "(Included)".
  const QStringList expected = {"Items: 0 Subtotal $20.00",
                                "City Tax (Included) $1.65",
                                "Total $21.65",
                                "==",
                                "Card Fee " + MathUtils::currencyFormat(surcharge),
                                "Credit Card Price " + MathUtils::currencyFormat(surcharge + base),
                                "Cash Price " + MathUtils::currencyFormat(base),
                                "==",
                                "Unpaid"};
  EXPECT_EQ(printOnce(*order, order->detailList(), {}, nullptr, store), expected);

  // Once paid: no dual prices, the payment status instead.
  packer.showPaymentStatus = true;
  packer.paymentStatusSize = 10;
  installLayouts();
  // The guest paid $25.00 on a total of $20.00, which leaves the $5.00 of change in the last row.
  // The store data still allows dual prices, so it is the paid status that removes them.
  const Order::Ptr paid = orderOf(Json::array({line("L1", 1, 1, "new", 20)}), "to go",
                                  Json{{"orderStatus", "paid"}, {"subtotalAmount", 20.0}, {"totalAmount", 20.0},
                                       {"paidAmount", 25.0}, {"changeAmount", 5.0}});
  EXPECT_EQ(printOnce(*paid, paid->detailList(), {}, nullptr, store),
            QStringList({"Items: 0 Subtotal $20.00", "Total $20.00", "==", "Paid", "Total Paid $25.00",
                         "Change $5.00"}));
}

// The packer ticket prints the card prices the sales and canvas receipts print.
TEST_F(PackerTicketTest, CardPriceOfCommonTotalsIsNeverACentShort) {
  packer.showOrder = false;
  packer.showPaymentInfo = true;
  packer.subtotalSize = 10;
  packer.totalAmtSize = 10;
  packer.showSurchargePaymentInfo = true;
  packer.dualPrices = QStringLiteral("detail");
  installLayouts();
  PackerStoreData store = storeData();
  // Dual prices have to be on for this test, and they must be set before the loop because each
  // case changes just the percentage and the total.
  store.tipsSetting->paymentAdjustmentType = 0;
  store.tipsSetting->ccSurchargeFlag = 0;
  store.tipsSetting->ccSurchargeDisplayName = QStringLiteral("Card Fee");
  for (const CardPriceCase& c : kCardPriceCases) {
    SCOPED_TRACE(c.cardPrice);
    // Set anew for each case before its order is printed. The layout does not change between
    // cases, so installing it once before the loop is enough.
    store.tipsSetting->ccSurchargeValue = c.percent;
    // Subtotal and total are the same amount and no tax is given, so the surcharge is worked out
    // from the case's total itself.
    const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", c.total)}), "to go",
                                     Json{{"subtotalAmount", c.total}, {"totalAmount", c.total}});
    const QStringList printed = printOnce(*order, order->detailList(), {}, nullptr, store);
    // Looks for the two rows of interest and leaves the rest of the ticket to other tests. On
    // failure the whole ticket is printed in the message.
    EXPECT_TRUE(printed.contains(QStringLiteral("Card Fee ") + QLatin1String(c.surcharge))) << printed.join("\n").toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Credit Card Price ") + QLatin1String(c.cardPrice)));
  }
}

TEST_F(PackerTicketTest, TrackingQrTipsAndFooter) {
  packer.showOrder = false;
  packer.showBarcode = true;
  packer.barcodeOrderTypeList = ReadOnlyList<qint64>{3};
  packer.showTips = true;
  packer.footerText = QStringLiteral("Thank you");
  packer.footerTextSize = 10;
  installLayouts();
  PackerStoreData store = storeData();
  // The total of $20.00 lies below this threshold, and the suggestions come from the two amounts:
  // 20 + 2 gives $22.00 and 20 + 3 gives $23.00.
  store.tipsSetting->tipsThreshold = 25;
  store.tipsSetting->tip1Amt = 2;
  store.tipsSetting->tip2Amt = 3;
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", 20)}), "to go",
                                   Json{{"orderStatus", "paid"}, {"subtotalAmount", 20.0}, {"totalAmount", 20.0},
                                        {"trackingNumber", "1Z999"}});
  // Prints by hand instead of through printOnce(), because the code must be read from the raw
  // bytes; the readable rows do not contain it.
  FakePrinter device;
  PrinterPool pool(quickPool());
  ASSERT_TRUE(PackerReceiptBuilder::printPackerReceipt(option(QStringLiteral("pk1"), device.address()), *order,
                                                       order->detailList(), {}, false, true, pool, store)
                  .printed());
  ASSERT_TRUE(printAll(pool, device, 1));
  const DecodedReceipt receipt = decodeEscPos(device.received());
  const QList<EscPosEvent> codes = receipt.ofKind(EscPosEvent::Kind::qr);
  ASSERT_EQ(codes.size(), 1);
  // The code holds the order's id and the branch name, joined by a comma without a blank. The name
  // is the one storeData() sets.
  EXPECT_EQ(codes[0].data, QByteArray("o1,Main St"));
  EXPECT_EQ(readable(device.received()),
            QStringList({"Tracking Number: 1Z999", "Tip Suggestion", "Tip: $2.00 Total: $22.00",
                         "Tip: $3.00 Total: $23.00", "Thank you"}));

  // A customer's order never carries the code.
  const Order::Ptr customer = orderOf(Json::array({line("L1", 1, 1, "new", 20)}), "to go",
                                      Json{{"orderStatus", "paid"}, {"customerID", "c1"}});
  EscReceiptBuilder builder;
  // Calls the closing part alone with a fresh builder. No printer or queue is needed, as the
  // question is just whether a code is written.
  PackerReceiptBuilder::writeClosingBlocks(builder, packer, *customer, store);
  EXPECT_EQ(decodeEscPos(builder.build().bytes).count(EscPosEvent::Kind::qr), 0);
}

// A system printer gets the ticket as image parts, each logged.
TEST_F(PackerTicketTest, SystemPrinterParts) {
  const Order::Ptr order = orderOf(Json::array({line("L1", 1, 1, "new", 10)}));
  PrinterPool pool(quickPool());
  PrintLogCapture log;
  // The system printer has its own entry point, and the option names "USB" where a network printer
  // has its address.
  const TicketPrint outcome = PackerReceiptBuilder::printPackerReceiptUSB(
      option(QStringLiteral("u1"), QStringLiteral("USB")), *order, order->detailList(), {}, false, pool, storeData());
  ASSERT_TRUE(outcome.printed());
  ASSERT_EQ(outcome.jobs.size(), 1);
  EXPECT_EQ(log.lines.filter(QStringLiteral("Print job")), QStringList({"[Front USB(USB)] Packer Print job created: " + outcome.jobs[0].jobId}));
  // The pool is not run, so the job must still be waiting under the name "USB", with the id the
  // outcome reports.
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({outcome.jobs[0].jobId}));
  // Not a USB option: nothing.
  EXPECT_TRUE(PackerReceiptBuilder::printPackerReceiptUSB(option(QStringLiteral("u1"), QStringLiteral("10.0.0.1")),
                                                          *order, order->detailList(), {}, false, pool, storeData())
                  .jobs.isEmpty());
}
