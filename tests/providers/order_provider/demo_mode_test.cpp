#include "providers/order_provider/demo_mode_test_support.h"

TEST_F(DemoModeTest, LinesTaxAndTotalsFollowEachEdit) {
  run(holder->createDemoOrder());
  EXPECT_EQ(now().orderNumber, "100");
  EXPECT_EQ(now().orderType, "to go");
  EXPECT_EQ(now().serverName, "Ann") << "the staff member signed in";
  run(holder->addDemoItem(demoItem(11, 10.00)));
  const OrderDetail::Ptr line = now().detailList().first();
  EXPECT_EQ(line->menuItemName, "Item 11");
  EXPECT_EQ(line->menuName, "Lunch");
  EXPECT_EQ(line->menuCategory, "Mains");
  EXPECT_EQ(line->sendStatus, "new");
  auto entry = SelectedOrderItem::fromOrderDetail(0, *line);

  struct Row {
    const char* name;
    std::function<void()> step;
    double lineTax, lineTotal, subtotal, tax, total;
    qsizetype lines;
  };
  const QList<Row> rows{
      {"one line at 10.00", [] {}, 0.89, 10.89, 10.00, 0.89, 10.89, 1},
      // Tax is one rounding on a line's whole amount and on the order's subtotal, never a unit's tax
      // times the quantity (3 × $0.89) nor the sum of the lines' taxes ($2.66 + $0.22).
      {"quantity 3", [&] { run(holder->setDemoItemQuantity({{entry, 3}})); }, 2.66, 32.66, 30.00, 2.66, 32.66, 1},
      {"a second item at 2.50", [&] { run(holder->addDemoItem(demoItem(12, 2.50))); }, 2.66, 32.66, 32.50, 2.88, 35.38, 2},
      {"quantity 0 removes the line", [&] { run(holder->setDemoItemQuantity({{entry, 0}})); }, 0.22, 2.72, 2.50, 0.22, 2.72, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    ASSERT_EQ(now().detailList().size(), r.lines);
    const OrderDetail::Ptr first = now().detailList().first();
    EXPECT_NEAR(*first->taxAmount, r.lineTax, 1e-9);
    EXPECT_NEAR(*first->totalAmount, r.lineTotal, 1e-9);
    EXPECT_NEAR(now().subtotalAmount, r.subtotal, 1e-9);
    EXPECT_NEAR(now().preDiscountSubtotalAmount, r.subtotal, 1e-9);
    EXPECT_NEAR(now().totalTaxAmount, r.tax, 1e-9);
    EXPECT_NEAR(now().totalAmount, r.total, 1e-9);
    EXPECT_NEAR(now().balanceAmount, r.total, 1e-9);
    ASSERT_EQ(now().taxList.size(), 1);
    EXPECT_EQ(now().taxList[0].name, "Tax");
    EXPECT_EQ(now().taxList[0].taxRate, 8.875);
    EXPECT_NEAR(now().taxList[0].amount, r.tax, 1e-9);
  }
  EXPECT_TRUE(server->requests().isEmpty()) << "demo mode calls no store server";
}

TEST_F(DemoModeTest, PaymentsCloseTheOrderOnceTheyCoverTheTotal) {
  struct Row {
    const char* name;
    QList<double> payments;
    QString status;
    double paid, balance, change;
  };
  // Cash beyond the balance is the change due: the payment pays the balance, as the store
  // server records it.
  const QList<Row> rows{
      {"part", {5.00}, "open", 5.00, 5.89, 0},
      {"part then the rest", {5.00, 5.89}, "paid", 10.89, 0, 0},
      {"more than the total", {20.00}, "paid", 10.89, 0, 9.11},
      {"part, then more than the rest", {5.00, 10.00}, "paid", 10.89, 0, 4.11},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    run(holder->createDemoOrder());
    run(holder->addDemoItem(demoItem(11, 10.00)));
    for (double amount : r.payments) EXPECT_TRUE(holder->demoPay(QStringLiteral("cash"), amount));
    EXPECT_EQ(now().orderStatus, r.status);
    EXPECT_NEAR(now().paidAmount, r.paid, 1e-9);
    EXPECT_NEAR(now().balanceAmount, r.balance, 1e-9);
    EXPECT_NEAR(now().changeAmount, r.change, 1e-9);
    EXPECT_EQ(now().paymentList.size(), r.payments.size());
    EXPECT_EQ(now().paymentList.last().paymentType, "cash");
  }
}

TEST_F(DemoModeTest, CounterSendDeleteReleaseAndValidationStayOnTheTerminal) {
  run(holder->createDemoOrder());
  const QString first = now().orderNumber;
  run(holder->createDemoOrder());
  EXPECT_EQ(now().orderNumber.toLongLong(), first.toLongLong() + 1) << "consecutive numbers";

  run(holder->addDemoItem(demoItem(11, 10.00)));
  holder->demoSendAll();
  run(holder->addDemoItem(demoItem(12, 1.00)));
  QList<OrderDetail::Ptr> lines = now().detailList();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0]->sendStatus, "sent");
  EXPECT_TRUE(lines[0]->sendTime);
  EXPECT_EQ(lines[1]->sendStatus, "new");

  // The sent line goes only with a reason, as the store server voids it: without one nothing
  // is deleted; with one it goes, the kitchen gets its void with the reason (the terminal stands
  // in for the store's printers) and the packer ticket prints again without it.
  SelectedOrderItems& s = selection();
  s.setSelectionMode(SelectionMode::MULTI);
  s.addToSelection(SelectedOrderItem::fromOrderDetail(0, *lines[0]));
  s.upsertReference(*lines[0]->id, lines[0]);
  EXPECT_THROW(run(holder->deleteDemoItem()), TakingOrderError);
  EXPECT_EQ(now().detailList().size(), 2) << "nothing deleted";
  EXPECT_THROW(run(holder->deleteItems({SelectedOrderItem::fromOrderDetail(0, *lines[0])}, QString(" "))), TakingOrderError);
  printer->calls.clear();
  run(holder->deleteItems({SelectedOrderItem::fromOrderDetail(0, *lines[0])}, QStringLiteral("Entered by mistake")));
  ASSERT_EQ(now().detailList().size(), 1);
  EXPECT_EQ(now().detailList()[0]->id, lines[1]->id);
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].what, "void Entered by mistake");
  EXPECT_EQ(printer->calls[0].lineIds, QList<QString>{*lines[0]->id}) << "the sent line only";
  EXPECT_EQ(printer->calls[1].what, "packer");
  EXPECT_TRUE(printer->calls[1].ignoreChangeCheck);

  // a selected line whose row is still shown goes; one whose row was released stays
  run(holder->addDemoItem(demoItem(14, 1.00)));
  const OrderDetail::Ptr released = now().detailList().last();
  s.clearSelection();
  s.addToSelection(SelectedOrderItem::fromOrderDetail(0, *lines[1]));
  s.addToSelection(SelectedOrderItem::fromOrderDetail(0, *released));
  s.upsertReference(*lines[1]->id, lines[1]);
  s.upsertReference(*released->id, std::make_shared<int>(0));  // a row already gone
  printer->calls.clear();
  run(holder->deleteDemoItem());
  ASSERT_EQ(now().detailList().size(), 1);
  EXPECT_EQ(now().detailList()[0]->id, released->id);
  EXPECT_TRUE(printer->calls.isEmpty()) << "a line the kitchen never had has no void";

  EXPECT_TRUE(run(holder->unsubscribeFromOrder()));
  EXPECT_TRUE(holder->state()) << "release in demo mode leaves the order";
  const std::optional<OrderInvalidResponse> valid = run(holder->validateOrder());
  ASSERT_TRUE(valid);
  EXPECT_FALSE(valid->hasInvalidReason());
  EXPECT_TRUE(server->requests().isEmpty());

  auto noMenu = demoItem(13, 1.00, 99);
  const Order::Ptr before = holder->state();
  EXPECT_THROW(run(holder->addDemoItem(noMenu)), TakingOrderError);
  EXPECT_EQ(holder->state(), before);
}

// A demo order takes the type of the action that started it; its kitchen send hands the new
// lines to the ticket printer before marking them sent, and lines already sent are not printed
// again. The store server hears nothing.
TEST_F(DemoModeTest, TheDemoSendPrintsTheNewLinesFirstAndATypedOrderKeepsItsType) {
  for (const QString& type : {QStringLiteral("stay"), QStringLiteral("sale"), QStringLiteral("to go")}) {
    run(holder->createDemoOrder(type));
    EXPECT_EQ(now().orderType, type);
  }
  run(holder->addDemoItem(demoItem(11, 10.00)));
  run(holder->addDemoItem(demoItem(12, 2.00)));
  run(holder->demoSend());
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].what, "runner");
  EXPECT_EQ(printer->calls[1].what, "packer");
  EXPECT_EQ(printer->calls[0].lineIds.size(), 2);
  for (const OrderDetail::Ptr& line : now().detailList()) EXPECT_EQ(line->sendStatus, "sent");
  EXPECT_TRUE(orderDetailsSnapshot().contains(now().detailList().first()->id.value_or("")));

  run(holder->addDemoItem(demoItem(13, 3.00)));
  printer->calls.clear();
  run(holder->demoSend());
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].lineIds, QList<QString>{now().detailList().last()->id.value_or("")});
  // A ticket that does not print never holds back the send.
  run(holder->addDemoItem(demoItem(14, 3.00)));
  printer->failRunner = true;
  run(holder->demoSend());
  EXPECT_EQ(now().detailList().last()->sendStatus, "sent");
  EXPECT_TRUE(server->requests().isEmpty());
}

// The line edits a cashier makes on a demo order change the local order as the store server
// would: guests add seats, lines move between seats, new lines go to the chosen seat, and the
// variant, a price set by hand and a priced note reach the line with the totals at the demo tax.
TEST_F(DemoModeTest, LineEditsChangeTheLocalOrderLikeTheStoreServer) {
  run(holder->createDemoOrder("stay"));
  EXPECT_TRUE(now().created.has_value()) << "the tickets print the order's time";
  run(holder->addDemoItem(demoItem(11, 10.00)));
  run(holder->addDemoItem(demoItem(12, 2.50)));
  auto lineOf = [&](qint64 item) -> OrderDetail::Ptr {
    for (const OrderDetail::Ptr& l : now().detailList())
      if (l->menuItemID == item) return l;
    return nullptr;
  };
  auto pick = [&](qint64 item) {
    const OrderDetail::Ptr l = lineOf(item);
    EXPECT_NE(l, nullptr) << item;
    return SelectedOrderItem::fromOrderDetail(0, *l);
  };
  auto seatOf = [&](qint64 item) -> qint64 {
    for (const OrderSeat::Ptr& s : now().seatList)
      for (const OrderDetail::Ptr& l : s->detailsList)
        if (l->menuItemID == item) return s->seat;
    return -1;
  };

  struct Row {
    const char* name;
    std::function<void()> step;
    qsizetype seats;
    qint64 seatOf11, seatOf12;
    double price11, total11, total12, orderTotal;
  };
  const QList<Row> rows{
      {"two lines on the shared seat", [] {}, 1, 0, 0, 10.00, 10.89, 2.72, 13.61},
      {"two guests give seats 1 and 2", [&] { run(holder->setGuests(2)); }, 3, 0, 0, 10.00, 10.89, 2.72, 13.61},
      {"the first line moves to seat 2", [&] { run(holder->reseatItems({pick(11)}, 2)); }, 3, 2, 0, 10.00, 10.89,
       2.72, 13.61},
      {"a variant changes the line, not its price",
       [&] {
         run(holder->setVariant(pick(12), 7));
         EXPECT_EQ(lineOf(12)->variantID, 7);
       },
       3, 2, 0, 10.00, 10.89, 2.72, 13.61},
      {"a price set by hand at 8.00", [&] { run(holder->priceOverrideItems({pick(11)}, 8.00)); }, 3, 2, 0, 8.00, 8.71,
       2.72, 11.43},
      {"a note with a price of 0.50",
       [&] {
         run(holder->addItemNote({pick(12)}, "no onions", 0.50));
         EXPECT_EQ(lineOf(12)->note.value_or(""), "no onions");
       },
       3, 2, 0, 8.00, 8.71, 3.27, 11.98},
      {"a negative price is refused and changes nothing",
       [&] { EXPECT_THROW(run(holder->priceOverrideItems({pick(11)}, -1.00)), TakingOrderError); }, 3, 2, 0, 8.00,
       8.71, 3.27, 11.98},
      {"quantity 2 keeps the seat and the price set by hand",
       [&] { run(holder->setDemoItemQuantity({{pick(11), 2}})); }, 3, 2, 0, 8.00, 17.42, 3.27, 20.69},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.step();
    EXPECT_EQ(now().seatList.size(), r.seats);
    EXPECT_EQ(seatOf(11), r.seatOf11);
    EXPECT_EQ(seatOf(12), r.seatOf12);
    ASSERT_NE(lineOf(11), nullptr);
    EXPECT_DOUBLE_EQ(lineOf(11)->price, r.price11);
    EXPECT_DOUBLE_EQ(lineOf(11)->totalAmount.value_or(-1), r.total11);
    EXPECT_DOUBLE_EQ(lineOf(12)->totalAmount.value_or(-1), r.total12);
    EXPECT_NEAR(now().totalAmount, r.orderTotal, 1e-9);
  }

  // A new line goes to the seat the cashier chose.
  SeatNumber::read()->setState(1);
  run(holder->addDemoItem(demoItem(13, 1.00)));
  EXPECT_EQ(seatOf(13), 1);
  EXPECT_EQ(seatOf(11), 2) << "the other lines stay where they were";
  SeatNumber::read()->resetSeatNumber();
}
