// Split and print prints every check of the group; a four-seat order split by seat and paid check
// by check.
#include "ui/front_ends/landscape/pages/split_check_page/split_check_page_test_support.h"

// "Split & Print" prints the sales receipt of every check of the group, locking each and
// marking it requested, then locks the order from before the split again and opens the payment.
TEST_F(SplitCheckPageTest, SplitAndPrintPrintsEveryCheckOfTheGroup) {
  FakePrinter front;
  useFront(&front);
  ASSERT_TRUE(openSignedIn());
  usePrinting(true);
  const Json checks[] = {_groupCheck("c1", 1, 15.3), _groupCheck("c2", 2, 15.3), _groupCheck("c3", 3, 15.3)};
  for (const Json& c : checks) server->putOrder(c);
  server->reply("POST", "/v2/order/split/evenly", FakeReply::json(Json::array({checks[0], checks[1], checks[2]})));
  server->reply("GET", "/v2/order/split/o1",
                FakeReply::json(Json::array({_simple(checks[0]), _simple(checks[1]), _simple(checks[2])})));
  openSplit(_fourSeats());
  press(page(), "confirmSplitPrint");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }, 10000));
  QStringList locks;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order/lock/")) locks.append(r.path.mid(16));
  EXPECT_EQ(locks, (QStringList{"c1", "c2", "c3", "o1"}));
  EXPECT_EQ(server->requests("POST", "/v2/party/check-requested").size(), 3);
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return pool->pendingJobIds(front.address()).isEmpty();
  }, 8000));
  settle(200);
  ASSERT_TRUE(front.waitForClosed(3));
  int receipts = 0;
  for (const auto& connection : front.connections())
    if (decodeEscPos(connection.bytes).lines().join("\n").contains("#52")) ++receipts;
  EXPECT_EQ(receipts, 3);
  // Back to the split-check page, as the cashier would leave it.
  nav()->pop();
  pump();
  settle(200);
}

// A four-seat order split by seat becomes three checks; each is paid in cash on the payment
// page, which moves on to the next open check of the group, and home after the last.
TEST_F(SplitCheckPageTest, AFourSeatOrderIsSplitBySeatAndPaidCheckByCheck) {
  useFront(nullptr);
  ASSERT_TRUE(openSignedIn());
  usePrinting(false);
  FakeStoreServer* fake = server.get();
  fake->handle("POST", "/v2/order/split/seat", [fake](const FakeRequest&) {
    // The shared 9.00 goes to the guests by thirds.
    const Json checks = Json::array({_groupCheck("c1", 1, 15.3), _groupCheck("c2", 2, 16.0), _groupCheck("c3", 3, 14.6)});
    for (const Json& c : checks) fake->putOrder(c);
    fake->lock("pos-1", "c1");
    return FakeReply::json(checks);
  });
  fake->handle("GET", "/v2/order/split/*", [fake](const FakeRequest&) {
    Json list = Json::array();
    for (const char* id : {"c1", "c2", "c3"})
      if (const std::optional<Json> c = fake->order(id)) list.push_back(_simple(*c));
    return FakeReply::json(list);
  });
  fake->onLockedOrder("POST", "/v2/payment/cash", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const double paid = r.query("paid_amount").value_or("0").toDouble();
    o["paymentList"].push_back(Json{{"paymentType", "cash"}, {"paidAmount", paid}});
    const qint64 balance = std::llround(o["balanceAmount"].get<double>() * 100) - std::llround(paid * 100);
    o["balanceAmount"] = double(std::max<qint64>(balance, 0)) / 100.0;
    o["paidAmount"] = paid;
    if (balance <= 0) o["orderStatus"] = "paid";
    return std::nullopt;
  });
  fake->onLockedOrder("POST", "/v2/details/send/unsent", [](Json&, const FakeRequest&) -> std::optional<FakeReply> {
    return std::nullopt;
  });
  openSplit(_fourSeats());
  press(page(), "SplitTab-splitSeat");
  confirm("confirmSplit", "/v2/order/split/seat");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }));

  const QList<std::pair<QString, qint64>> checks{{"c1", 1530}, {"c2", 1600}, {"c3", 1460}};
  for (const auto& [id, cents] : checks) {
    SCOPED_TRACE(id.toStdString());
    ASSERT_TRUE(waitFor([&, id = id] { return onScreen() && onScreen()->id == id; }, 8000));
    auto* payment = qobject_cast<PaymentPage*>(nav()->topPage()->widget());
    ASSERT_NE(payment, nullptr);
    ASSERT_TRUE(waitFor([&, cents = cents] { return payment->tendered()->cents() == cents; }));
    if (id == "c1") {
      ASSERT_TRUE(waitFor([&] { return payment->splitOrders()->state().size() == 3; }));
      screenshot(window.get(), "split_check_paying_first_check");
    }
    press(payment, "payCash");
    advance(400, 20);
    ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/cash"));
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
    press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() == nullptr; }));
    server->clearRequests();
  }
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }, 8000));
  for (const char* id : {"c1", "c2", "c3"}) EXPECT_EQ(server->order(id).value()["orderStatus"], "paid") << id;
}
