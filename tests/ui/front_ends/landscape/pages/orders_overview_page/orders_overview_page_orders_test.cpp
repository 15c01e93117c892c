// The orders overview's orders: reloads on a store save, the preview's lock, voids, open and pay.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_test_support.h"

#include "support/recorded_alerts.h"

TEST_F(OrdersOverviewStoreTest, AnOrderSavedInTheStoreReloadsTheListWhileThePageIsOpen) {
  for (int i = 0; i < 2; ++i) orderMadeElsewhere();
  openStoreOverview(2);
  // The reload button loads again (the terminal does not hear the store's events yet).
  for (int i = 0; i < 2; ++i) orderMadeElsewhere();
  settle(200);
  EXPECT_EQ(tiles(), 2);
  press(page(), "OrdersOverviewReload");
  ASSERT_TRUE(waitFor([&] { return tiles() == 4; }));
  // The store's event of an order saved at the other terminal reloads the list.
  ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
  run(UdpEventManager::startWebSocket());
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isConnected(); }));
  local->faults().clearRequests();
  orderMadeElsewhere();
  ASSERT_TRUE(waitFor([&] { return tiles() == 5; }));
  EXPECT_FALSE(local->requests("GET", "/api/order/date").isEmpty());
  // Once the page is closed, a saved order no longer reaches it.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  settle(50);
  local->faults().clearRequests();
  orderMadeElsewhere();
  settle(300);
  EXPECT_TRUE(local->requests("GET", "/api/order/date").isEmpty());
}

TEST_F(OrdersOverviewStoreTest, ADismissedPreviewStillLocksAndReleasesTheOrder) {
  const QString id = orderMadeElsewhere();
  openStoreOverview(1);
  OrderPreview* preview = openPreview(id);
  ASSERT_NE(preview, nullptr);
  local->faults().clearRequests();
  nav()->maybePop();
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/lock/" + id));
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_TRUE(local->lockedOrderId(kDevice).isEmpty());
  EXPECT_EQ(local->call("GET", "/api/order/lock/" + id, QByteArray(), kOther).status, 200) << "the other terminal may take it";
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
  const auto voided = [](Json transaction) {
    transaction["status"] = "Void";
    return transaction;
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
      // A void run again after it stopped: the card it gave back already is not asked of the
      // terminal again (which would refuse it and be named as not given back), the rest are.
      {"a card voided by the earlier run is not reversed again",
       Json::array({voided(card("R1", "dejavoo", "1111")), card("R2", "clover", "2222")}), {},
       "The void stopped at card 2222. Given back: nothing. Not given back: card 2222. The order was not changed."},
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
    const bool firstFails = c.reversed.isEmpty() && c.cards[0].value("status", std::string()) != "Void";
    EXPECT_TRUE(failed.contains(i18n("voidOrder.fail", {{"cardNum", firstFails ? "1111" : "2222"}})))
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
TEST_F(OrdersOverviewStoreTest, OpenAndPayHandTheLockedOrderOnToTheirPages) {
  const QString id = orderMadeElsewhere();
  openStoreOverview(1);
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
    EXPECT_EQ(QString::fromStdString(local->order(id)->value("orderStatus", std::string())), c.status);
    local->faults().clearRequests();
    OrderPreview* preview = openPreview(id);
    ASSERT_NE(preview, nullptr);
    press(preview, c.button);
    ASSERT_TRUE(waitFor([&] { return pageNames().last() == c.page; }, 8000)) << pageNames().join(",").toStdString();
    EXPECT_EQ(local->lockedOrderId(kDevice), id) << "the lock stays for the next page";
    EXPECT_TRUE(local->requests("GET", "/api/order/unlock").isEmpty());
    EXPECT_EQ(TakingOrder::read()->state()->id, id);
    // Back to the overview without the order, released as the next page would release it.
    nav()->popUntil(Navigator::withName("OrdersOverviewRoute"));
    ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200);
    TakingOrder::read()->updateState(nullptr, true);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
}

// An action of the preview that ends early (a declined question, a passcode closed) releases the
// order it locked, so the other terminals can open it.
TEST_F(OrdersOverviewStoreTest, AnActionThatEndsEarlyReleasesTheOrder) {
  const QString id = orderMadeElsewhere(true);
  ASSERT_EQ(local->order(id)->value("orderStatus", std::string()), "paid");
  openStoreOverview(1);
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
    ASSERT_TRUE(local->lockedOrderId(kDevice).isEmpty());
    local->faults().clearRequests();
    OrderPreview* preview = openPreview(id);
    ASSERT_NE(preview, nullptr);
    press(preview, c.button);
    ASSERT_TRUE(local->waitForRequests("GET", "/api/order/lock/" + id));
    QWidget* asked = nullptr;
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      asked = topDialog() ? topDialog()->widget()->findChild<QWidget*>(c.answer) : nullptr;
      return asked != nullptr;
    })) << "the question or the passcode";
    press(topDialog()->widget(), c.answer);
    ASSERT_TRUE(local->waitForRequests("GET", "/api/order/unlock")) << "the order is released";
    EXPECT_TRUE(local->lockedOrderId(kDevice).isEmpty());
    EXPECT_TRUE(local->requests("POST", "/api/order/void").isEmpty());
    EXPECT_TRUE(local->requests("POST", "/api/order/reopen").isEmpty());
    EXPECT_EQ(local->order(id)->value("orderStatus", std::string()), "paid") << "the order is as it was";
    while (topDialog()) nav()->pop();
    pump();
  }
}

// The preview and its action run as one guarded action: a second tap on the order (or on another
// order) while its preview is open or its action runs opens no second preview and locks nothing
// more, and the order is released once at the end.
TEST_F(OrdersOverviewStoreTest, ASecondTapWhileAPreviewRunsOpensNoSecondPreview) {
  const QString first = orderMadeElsewhere();
  const QString second = orderMadeElsewhere();
  openStoreOverview(2);
  OrderPreview* preview = openPreview(first);
  ASSERT_NE(preview, nullptr);
  for (const QString& again : {"PreviewOrder-" + first, "PreviewOrder-" + second}) {
    tap(page(), again);  // taps that reached the list before the preview covered it
    pump();
  }
  settle(200);
  int previews = 0;
  for (Route* r : nav()->stack()) previews += qobject_cast<OrderPreview*>(r->widget()) != nullptr;
  EXPECT_EQ(previews, 1);
  nav()->maybePop();
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/unlock"));
  settle(300);
  EXPECT_EQ(local->requests("GET", "/api/order/lock/" + first).size(), 1);
  EXPECT_TRUE(local->requests("GET", "/api/order/lock/" + second).isEmpty());
  EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(local->lockedOrderId(kDevice).isEmpty());
  // The action is free again: the next tap opens the next preview.
  EXPECT_NE(openPreview(second), nullptr);
}

// Pay on an order whose check the store does not pass: the cashier is told once, by the store's
// reason, or by the store client's own alert when the store fails or cannot be reached (which
// names the store server), with nothing under it (an empty "Oops" used to follow it); the
// overview stays and the order is released.
TEST_F(OrdersOverviewStoreTest, PayOnAnOrderTheStoresCheckDoesNotPassIsSaidOnceAndTheOrderReleased) {
  const QString id = orderMadeElsewhere();
  openStoreOverview(1);
  enum class Store { refused, failing, outOfReach };
  const struct {
    const char* name;
    Store store;
  } rows[] = {{"refused with its reason", Store::refused},
              {"the store fails", Store::failing},
              {"the store out of reach", Store::outOfReach}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    local->faults().clearRequests();
    switch (row.store) {
      case Store::refused:
        local->faults().refuseNext("GET", "/api/order/is-valid",
                                   store_server::HttpAnswer::json(R"({"detailID":null,"reason":"Table is closed"})"));
        break;
      case Store::failing:
        local->faults().refuseNext("GET", "/api/order/is-valid", store_server::HttpAnswer::empty(500));
        break;
      case Store::outOfReach:
        local->faults().dropNext("GET", "/api/order/is-valid");
        break;
    }
    RecordedAlerts client;
    OrderPreview* preview = openPreview(id);
    ASSERT_NE(preview, nullptr);
    press(preview, "OrderPreviewActionButton_pay");
    ASSERT_TRUE(local->waitForRequests("GET", "/api/order/unlock", 1, 8000)) << "the order is released";
    EXPECT_EQ(local->faults().pending(), 0) << "the check was asked";
    QStringList shown;
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      shown.clear();
      for (auto* alert : window->findChildren<StatusAlertView*>())
        if (alert->isVisible()) shown << alert->message();
      return !shown.isEmpty() || !client.failed.isEmpty();
    }, 8000));
    settle(300);
    pump();
    shown.clear();
    for (auto* alert : window->findChildren<StatusAlertView*>())
      if (alert->isVisible()) shown << alert->message();
    if (row.store == Store::refused) {
      EXPECT_EQ(shown, QStringList{"Table is closed"});
      EXPECT_TRUE(client.failed.isEmpty()) << client.failed.join(" | ").toStdString();
    } else {
      ASSERT_EQ(client.failed.size(), 1) << client.failed.join(" | ").toStdString();
      EXPECT_FALSE(client.failed.first().trimmed().isEmpty());
      EXPECT_TRUE(shown.isEmpty()) << "and nothing under it: " << shown.join(" | ").toStdString();
    }
    for (const QString& words : shown + client.failed) EXPECT_FALSE(words.contains("Oops")) << words.toStdString();
    EXPECT_NE(pageNames().last(), "PaymentRoute");
    EXPECT_TRUE(local->lockedOrderId(kDevice).isEmpty());
    while (topDialog()) nav()->pop();
    pump();
  }
}
