// The orders overview's orders: reloads on a store save, the preview's lock, voids, open and pay.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_test_support.h"

TEST_F(OrdersOverviewPageTest, AnOrderSavedInTheStoreReloadsTheListWhileThePageIsOpen) {
  openOverview(_overviewRows(2));
  EXPECT_TRUE(StoreEventCipher::storeKey(store_event_fixtures::kKey));
  EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
  server->reply("GET", "/api/order/date", FakeReply::json(_overviewRows(4)));
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderSaved));
  ASSERT_TRUE(waitFor([&] { return tiles() == 4; }));
  // The reload button loads again too.
  server->reply("GET", "/api/order/date", FakeReply::json(_overviewRows(5)));
  press(page(), "OrdersOverviewReload");
  ASSERT_TRUE(waitFor([&] { return tiles() == 5; }));
  // Once the page is closed, a saved order no longer reaches it.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  settle(50);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderSaved));
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty());
}

TEST_F(OrdersOverviewPageTest, ADismissedPreviewStillLocksAndReleasesTheOrder) {
  openOverview(Json::array({_overviewRow("o-1", "101")}));
  Json order = FakeStoreServer::newOrder("o-1");
  order["orderNumber"] = "101";
  server->putOrder(order);
  OrderPreview* preview = openPreview("o-1");
  ASSERT_NE(preview, nullptr);
  server->clearRequests();
  nav()->maybePop();
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/o-1"));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
}

// A void of an order paid by two cards whose first reversal fails: one failure message, no try
// on the second card, no void, the order released.
TEST_F(OrdersOverviewPageTest, AVoidStopsAtTheFirstCardThatIsNotReversed) {
  openOverview(Json::array({_overviewRow("o-1", "101", "paid")}));
  Json order = FakeStoreServer::newOrder("o-1");
  order["orderStatus"] = "paid";
  order["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 5.0}, {"posReferenceNumber", "R1"}},
                                      Json{{"paymentType", "credit"}, {"paidAmount", 7.5}, {"posReferenceNumber", "R2"}}});
  server->putOrder(order);
  const auto card = [](const char* ref, const char* type, const char* number) {
    return Json{{"POSReferenceNumber", ref}, {"cardNum", number}, {"totalAmount", 5.0},  {"terminalIP", "127.0.0.1"},
                {"terminalPort", "10009"},   {"creditTerminalType", type}, {"RefNum", "T9"}};
  };
  const auto terminal = std::make_shared<VoidingTerminal>();
  PaymentTerminalApi::setDriverOverrideForTesting(
      [terminal](const QString& type) -> std::shared_ptr<CardTerminalClient> {
        return type == u"dejavoo" ? terminal : nullptr;
      });
  const struct {
    const char* name;
    Json cards;
    QStringList reversed;
    QString stoppedMessage;
  } cases[] = {
      // Said also when nothing was given back: staff know that no money moved.
      {"the first card fails", Json::array({card("R1", "clover", "1111"), card("R2", "dejavoo", "2222")}), {},
       "The void stopped at card 1111. Given back: nothing. Not given back: card 1111, card 2222. The order was not "
       "changed."},
      {"the second card fails after the first was reversed",
       Json::array({card("R1", "dejavoo", "1111"), card("R2", "clover", "2222")}), {"R1"},
       "The void stopped at card 2222. Given back: card 1111. Not given back: card 2222. The order was not changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    terminal->voids.clear();
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(c.cards));
    server->reply("POST", "/v2/creditcard/void", FakeReply::json(card("R1", "dejavoo", "1111")));
    server->clearRequests();
    OrderPreview* preview = openPreview("o-1");
    ASSERT_NE(preview, nullptr);
    press(preview, "OrderPreviewActionButton_void_order");
    ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitFor([&] { return (confirm = dialogOf<ConfirmDialog>()) != nullptr; }));
    press(confirm, "ConfirmDialogYes");
    QWidget* reason = nullptr;
    ASSERT_TRUE(waitFor([&] { return (reason = topDialog() ? topDialog()->widget() : nullptr) && topDialog()->name() == "DeleteReasonView"; }));
    press(reason, "DeleteReasonViewOk");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    pump();
    EXPECT_EQ(terminal->voids, c.reversed);
    const QStringList failed = alerts();
    EXPECT_TRUE(failed.contains(i18n("voidOrder.fail", {{"cardNum", c.reversed.isEmpty() ? "1111" : "2222"}})))
        << failed.join('|').toStdString();
    EXPECT_TRUE(failed.contains(c.stoppedMessage)) << failed.join(QChar(124)).toStdString();
    EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty()) << "the order is not voided";
    EXPECT_EQ(server->requests("POST", "/v2/creditcard/void").size(), c.reversed.size());
    EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
    for (auto* alert : nav()->findChildren<StatusAlertView*>()) alert->hide();
    while (topDialog()) nav()->pop();
    pump();
  }
}

// Opening and paying hand the locked order on to the next page; a paid order's "load" opens
// nothing and releases it.
TEST_F(OrdersOverviewPageTest, OpenAndPayHandTheLockedOrderOnToTheirPages) {
  openOverview(Json::array({_overviewRow("o-1", "101")}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->reply("GET", "/v2/order/split/*", FakeReply::json(Json::array()));
  const struct {
    const char* name;
    const char* status;
    const char* button;
    QString page;  // empty: the overview stays and the order is released
  } cases[] = {
      {"open an open order", "open", "OrderPreviewActionButton_load", "TakingOrderRoute"},
      {"pay an open order", "open", "OrderPreviewActionButton_pay", "PaymentRoute"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderStatus"] = c.status;
    order["orderType"] = "to go";
    order["serverName"] = "Manager";
    server->putOrder(order);
    server->clearRequests();
    OrderPreview* preview = openPreview("o-1");
    ASSERT_NE(preview, nullptr);
    press(preview, c.button);
    ASSERT_TRUE(waitFor([&] { return pageNames().last() == c.page; }, 8000)) << pageNames().join(",").toStdString();
    EXPECT_EQ(server->lockedOrderId("pos-1"), "o-1") << "the lock stays for the next page";
    EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
    EXPECT_EQ(TakingOrder::read()->state()->id, "o-1");
    // Back to the overview without the order.
    nav()->popUntil(Navigator::withName("OrdersOverviewRoute"));
    server->lock("pos-1", "");
    TakingOrder::read()->updateState(nullptr, true);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
}

// An action of the preview that ends early (a declined question, a passcode closed) releases the
// order it locked, so the other terminals can open it.
TEST_F(OrdersOverviewPageTest, AnActionThatEndsEarlyReleasesTheOrder) {
  openOverview(Json::array({_overviewRow("o-1", "101", "paid")}));
  const struct {
    const char* name;
    const char* pin;  // who is signed in
    const char* button;
    const char* answer;  // the question's answer, or the passcode's close
  } cases[] = {
      {"a void declined at its question", "1234", "OrderPreviewActionButton_void_order", "ConfirmDialogNo"},
      {"a reopen declined at its question", "1234", "OrderPreviewActionButton_reopen", "ConfirmDialogNo"},
      {"a void whose passcode is closed", "3456", "OrderPreviewActionButton_void_order", "PosPasscodeClose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(staffWithPin(c.pin));
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderStatus"] = "paid";
    server->putOrder(order);
    server->lock("pos-1", "");
    server->clearRequests();
    OrderPreview* preview = openPreview("o-1");
    ASSERT_NE(preview, nullptr);
    press(preview, c.button);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/o-1"));
    QWidget* asked = nullptr;
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      asked = topDialog() ? topDialog()->widget()->findChild<QWidget*>(c.answer) : nullptr;
      return asked != nullptr;
    })) << "the question or the passcode";
    press(topDialog()->widget(), c.answer);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock")) << "the order is released";
    EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
    EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());
    while (topDialog()) nav()->pop();
    pump();
  }
}

// The preview and its action run as one guarded action: a second tap on the order (or on another
// order) while its preview is open or its action runs opens no second preview and locks nothing
// more, and the order is released once at the end.
TEST_F(OrdersOverviewPageTest, ASecondTapWhileAPreviewRunsOpensNoSecondPreview) {
  openOverview(Json::array({_overviewRow("o-1", "101"), _overviewRow("o-2", "102")}));
  for (const char* id : {"o-1", "o-2"}) {
    Json order = FakeStoreServer::newOrder(id);
    server->putOrder(order);
  }
  server->clearRequests();
  OrderPreview* preview = openPreview("o-1");
  ASSERT_NE(preview, nullptr);
  for (const char* again : {"PreviewOrder-o-1", "PreviewOrder-o-2"}) {
    tap(page(), again);  // taps that reached the list before the preview covered it
    pump();
  }
  settle(200);
  int previews = 0;
  for (Route* r : nav()->stack()) previews += qobject_cast<OrderPreview*>(r->widget()) != nullptr;
  EXPECT_EQ(previews, 1);
  nav()->maybePop();
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/order/lock/o-1").size(), 1);
  EXPECT_TRUE(server->requests("GET", "/api/order/lock/o-2").isEmpty());
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
  // The action is free again: the next tap opens the next preview.
  EXPECT_NE(openPreview("o-2"), nullptr);
}
