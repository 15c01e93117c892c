// Leaving the taking-order page by any road, the header, the seat column and the bottom bar.
#include "ui/front_ends/landscape/widgets/payment_info_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"
#include "ui/shared_widgets/dialogs/type_choosers.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
// Leaving the page by any road releases the order it showed, also when the release fails: the
// order is off the screen afterwards.
TEST_F(TakingOrderPageStoreTest, LeavingThePageByAnyRoadReleasesTheOrderEvenWhenTheReleaseFails) {
  // A store that signs the staff out after a minute.
  local.reset();
  local = std::make_unique<store_server_test::LocalServer>(
      data.path() + "/server", store_server_test::testKey(), QString(),
      store_server_test::writeStore(data.path(), [](Json& d) { d["posOtherSetting"]["autoLogout"] = 60; }));
  ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  const Json shown = orderAtTheStore({1001});
  const struct {
    const char* name;
    bool releaseFails;
    std::function<void()> leave;
  } rows[] = {
      {"home, refused release", true, [this] { press(page(), "AppBarHomeButton"); }},
      {"back, refused release", true,
       [this] {
         press(page(), "AppBarBackButton");
         advance(200);
       }},
      {"the stack replaced from outside", false, [this] { nav()->replaceAll({LandscapePosRouter::mainRoute()}); }},
      {"the stack replaced from outside, refused release", true,
       [this] { nav()->replaceAll({LandscapePosRouter::mainRoute()}); }},
      {"reload of the store", true,
       [this] {
         nav()->pushDialog(new ReloadPosRequestPopup, DialogOptions{}.dismissible(false).named("ReloadPosRequestPopup"));
         pump();
         // The 15-s countdown, then the reload with its store load.
         advance(17000, 100);
         waitFor([&] {
           advance(100);
           return page() == nullptr;
         }, 8000);
       }},
      {"auto-logout, refused release", true,
       [this] {
         root->resetAutoLogoutTimer();
         advance(61000, 1000);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(100);
    local->faults().clear();
    if (row.releaseFails) local->faults().refuseNext("GET", "/api/order/unlock", store_server::HttpAnswer::empty(500));
    if (!signedIn()) signIn(staffWithPin("1234"));
    // This terminal holds the order again (a refused release left it held).
    ASSERT_EQ(local->call("GET", "/api/order/lock/" + idOf(shown), QByteArray(), kDevice).status, 200);
    openStoreOrder(shown);
    local->faults().clearRequests();
    row.leave();
    // The page goes with the next turn of the program's event loop, which a test stands in for.
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return page() == nullptr;
    }, 8000));
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !local->requests("GET", "/api/order/unlock").isEmpty();
    }));
    settle(200);
    EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), 1) << "released once";
    EXPECT_EQ(onScreen(), nullptr) << "the order is off the screen";
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(local->faults().pending(), 0);
    EXPECT_EQ(local->lockedOrderId(kDevice).isEmpty(), !row.releaseFails) << "the store released it unless it refused";
  }
}

// The header: the texts of each kind of order and the block's height.
TEST_F(TakingOrderPageTest, TheHeaderShowsWhatTheOrderIsFor) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  Json togo = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.95), pageLine("d2", 1003, 2, 7.25), pageLine("d3", 1006, 2, 4.0)}))}));
  Json dinein = togo;
  dinein["orderType"] = "stay";
  dinein["tableName"] = "12";
  dinein["combinedFromTables"] = "13 14";
  dinein["numOfGuest"] = 3;
  Json bar = dinein;
  bar["orderType"] = "bar";
  Json pickup = togo;
  pickup["orderType"] = "pickup";
  pickup["customerName"] = "Mina Park";
  Json empty = pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array())}));
  openOrderEntry(togo);
  const struct {
    const char* name;
    Json order;
    int height;
    bool table, guest, customer;
    QString itemCaption;
  } rows[] = {
      {"to go", togo, OrderDetailHeader::kShortHeight, false, false, false, i18n("orderHeader.item") + " ( 5 )"},
      {"dine in", dinein, OrderDetailHeader::kTallHeight, true, true, false, i18n("orderHeader.item") + " ( 5 )"},
      {"bar", bar, OrderDetailHeader::kTallHeight, true, false, false, i18n("orderHeader.item") + " ( 5 )"},
      {"pickup with a customer", pickup, OrderDetailHeader::kTallHeight, false, false, true, i18n("orderHeader.item") + " ( 5 )"},
      {"no lines", empty, OrderDetailHeader::kShortHeight, false, false, false, i18n("orderHeader.item")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    putOrderOnScreen(row.order);
    pump(8);
    OrderDetailHeader* header = page()->findChild<OrderDetailHeader*>("OrderDetailHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), row.height);
    auto shown = [&](const char* key) {
      QWidget* w = header->findChild<QWidget*>(key);
      return w && !w->isHidden() && w->parent() != nullptr;
    };
    EXPECT_EQ(shown("OrderDetailHeaderTable"), row.table);
    EXPECT_EQ(shown("OrderDetailHeaderGuest"), row.guest);
    EXPECT_EQ(shown("OrderDetailHeaderCustomer"), row.customer);
    EXPECT_EQ(byName<QLabel>(header, "OrderDetailHeaderItemCaption")->text(), row.itemCaption);
    EXPECT_EQ(byName<QLabel>(header, "OrderDetailHeaderNumber")->text(), "# 17");
    if (row.table) {
      EXPECT_EQ(header->findChild<QPushButton*>("OrderDetailHeaderTable")->text(), i18n("table") + "1213+14");
    }
  }
}

// The seat column: one button per seat after the shared one, the add button asks for one more
// guest and chooses the new seat once the store server has it (a refusal leaves the seat);
// a preview that lowers the guests chooses a seat that still exists.
TEST_F(TakingOrderPageTest, TheSeatColumnChoosesAndAddsSeats) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  Json four = pageOrder("o1", "stay", Json::array({pageSeat(0, Json::array()), pageSeat(1, Json::array()), pageSeat(2, Json::array()), pageSeat(3, Json::array())}));
  four["numOfGuest"] = 3;
  // The store server keeps one seat entry per guest after the shared one.
  server->onLockedOrder("POST", "/api/order/guests", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const int guests = r.query("guests").value_or(QString()).toInt();
    Json seats = Json::array();
    for (int i = 0; i <= guests; ++i) seats.push_back({{"seat", i}, {"detailsList", Json::array()}});
    o["seatList"] = seats;
    o["numOfGuest"] = guests;
    return FakeReply::json(o).after(200);  // a slow answer: a second tap comes while it is on its way
  });
  openOrderEntry(four);
  OrderSeatPanel* seats = page()->findChild<OrderSeatPanel*>("OrderSeatPanel");
  ASSERT_NE(seats, nullptr);
  for (const char* key : {"OrderSeatPanelSeat_1", "OrderSeatPanelSeat_2", "OrderSeatPanelSeat_3"})
    EXPECT_NE(seats->findChild<QWidget*>(key), nullptr) << key;
  EXPECT_EQ(seats->findChild<QWidget*>("OrderSeatPanelSeat_4"), nullptr);
  press(page(), "OrderSeatPanelSeat_2");
  EXPECT_EQ(SeatNumber::read()->state(), 2);
  press(page(), "OrderSeatPanelShared");
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  // Refused: no seat 4 to choose, the seat stays and the refusal is shown.
  server->replyOnce("POST", "/api/order/guests", FakeReply::json(Json{{"message", "Order is closed"}}, 400));
  server->clearRequests();
  press(page(), "OrderSeatPanelAdd");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/guests"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<StatusAlertView>() != nullptr; }));
  EXPECT_EQ(SeatNumber::read()->state(), 0) << "no seat the order does not have";
  nav()->pop();
  pump();

  server->clearRequests();
  press(page(), "OrderSeatPanelAdd");
  press(page(), "OrderSeatPanelAdd");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/guests"));
  const FakeRequest asked = *server->last("POST", "/api/order/guests");
  EXPECT_EQ(asked.query("guests"), "4");
  ASSERT_TRUE(waitFor([&] { return SeatNumber::read()->state() == 4; })) << "the new seat once it is there";
  settle(200);
  EXPECT_EQ(server->requests("POST", "/api/order/guests").size(), 1) << "a double tap adds one seat";
  ASSERT_TRUE(waitFor([&] { return seats->findChild<QWidget*>("OrderSeatPanelSeat_4") != nullptr; }));

  // The preview lowers the guests to 2: seat 2 is chosen, the last one left.
  press(page(), "OrderSeatPanelPreview");
  SeatPreview* preview = nullptr;
  ASSERT_TRUE(waitFor([&] { return (preview = dialogOf<SeatPreview>()) != nullptr; }));
  press(preview, "SeatPreviewMinus");
  press(preview, "SeatPreviewMinus");
  press(preview, "SeatPreviewConfirm");
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->numOfGuest == 2; }));
  pump();
  EXPECT_EQ(SeatNumber::read()->state(), 2);

  // One seat: no seat column.
  putOrderOnScreen(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array())})));
  pump(8);
  EXPECT_FALSE(seats->isVisible());
  // The preview circle: three guests right, below and left of the table.
  EXPECT_NEAR(SeatCircularLayout::offsetOf(1, 3).x(), 150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(2, 3).y(), 150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(3, 3).x(), -150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(4, 4).y(), -150, 0.01);
}

// The bottom bar names what a press does in each selection mode.
TEST_F(TakingOrderPageStoreTest, TheBottomBarFollowsTheSelectionMode) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  openStoreOrder(orderAtTheStore({1001}));
  auto label = [&](const char* key) {
    QWidget* button = page()->findChild<QWidget*>(key);
    EXPECT_NE(button, nullptr) << key;
    // A button's own text (a painted one) and the labels it holds.
    QStringList texts;
    if (auto* own = qobject_cast<QAbstractButton*>(button)) texts.append(own->text());
    if (button)
      for (QLabel* l : button->findChildren<QLabel*>()) texts.append(l->text());
    return texts.join(' ');
  };
  EXPECT_TRUE(label("TakingOrderPageModeButton").contains(i18n("multiSelect")));
  EXPECT_TRUE(label("TakingOrderPageSendButton").contains(i18n("sendAll")));
  press(page(), "TakingOrderPageModeButton");
  pump(6);
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::MULTI);
  EXPECT_TRUE(label("TakingOrderPageModeButton").contains(i18n("singleSelect")));
  EXPECT_TRUE(label("TakingOrderPageSendButton").contains(i18n("sendSelect")));
  EXPECT_EQ(TakingOrderPageBottomLeft::barHeight(800), 144);
  EXPECT_EQ(TakingOrderPageBottomLeft::rowHeight(1536), 92);
}

// The totals under the lines are drawn at the sizes the payment page draws the same order's.
TEST_F(TakingOrderPageStoreTest, TheTotalsAreDrawnAtThePaymentPagesSizes) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  openStoreOrder(orderAtTheStore({1001}));
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("PaymentInfoView_total") != nullptr; }));
  landscape::PaymentInfoView paymentPage(false);
  paymentPage.setTextSizes(16, 24);
  paymentPage.setOrder(TakingOrder::read()->state());
  for (const char* row : {"PaymentInfoView_total", "PaymentInfoView_subTotal"}) {
    SCOPED_TRACE(row);
    QWidget* shown = page()->findChild<QWidget*>(row);
    QWidget* expected = paymentPage.findChild<QWidget*>(row);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(expected, nullptr);
    const QList<QLabel*> shownTexts = shown->findChildren<QLabel*>();
    const QList<QLabel*> expectedTexts = expected->findChildren<QLabel*>();
    ASSERT_FALSE(shownTexts.isEmpty());
    ASSERT_EQ(shownTexts.size(), expectedTexts.size());
    for (qsizetype i = 0; i < shownTexts.size(); ++i)
      EXPECT_EQ(shownTexts[i]->font().pixelSize() + shownTexts[i]->font().pointSize(),
                expectedTexts[i]->font().pixelSize() + expectedTexts[i]->font().pointSize());
  }
}

// Changing an order to dine-in asks for its table on the floor's table picker (the store's dine-in
// tables), and only a table picked there changes the order; closed without one, nothing is sent.
TEST_F(TakingOrderPageStoreTest, DineInFromTheHeaderAsksForATableOnTheFloorsPicker) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  if (!OrderTypesView::hasDineIn()) GTEST_SKIP() << "the test store has no dine-in floor";
  const Json togo = orderAtTheStore({1001});
  openStoreOrder(togo);
  for (const bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "a table picked" : "closed without a table");
    local->faults().clearRequests();
    OrderDetailHeader* header = page()->findChild<OrderDetailHeader*>("OrderDetailHeader");
    ASSERT_NE(header, nullptr);
    tap(header, "OrderDetailHeaderOrderType");
    ASSERT_TRUE(waitFor([&] { return dialogOf<OrderTypesView>() != nullptr; }));
    tap(dialogOf<OrderTypesView>(), "OrderTypeButton_stay");
    tap(dialogOf<OrderTypesView>(), "OrderTypesOkButton");
    ASSERT_TRUE(waitFor([&] { return dialogOf<SelectNewTableView>() && dialogOf<SelectNewTableView>()->isLoaded(); }));
    // The store's dine-in tables (not the bar's seats), in the picker's order by name.
    EXPECT_EQ(dialogOf<SelectNewTableView>()->tables(),
              (QList<QString>{"B1", "B2", "P1", "P2", "P3", "P4", "T1", "T2", "T3", "T4", "T5", "T6"}));
    if (!pick) {
      topDialog()->navigator()->pop();
      ASSERT_TRUE(waitFor([&] { return dialogOf<SelectNewTableView>() == nullptr; }));
      pump(4);
      EXPECT_TRUE(local->requests("POST", "/v2/order/order-type").isEmpty());
      EXPECT_EQ(stored(togo)["orderType"], "to go");
      continue;
    }
    tap(dialogOf<SelectNewTableView>(), "SelectNewTableButton_T3");
    tap(dialogOf<SelectNewTableView>(), "SelectNewTableDoneButton");
    ASSERT_TRUE(local->waitForRequests("POST", "/v2/order/order-type"));
    const Json asked = Json::parse(local->last("POST", "/v2/order/order-type")->body.toStdString());
    EXPECT_EQ(asked.value("tableName", ""), "T3");
    EXPECT_EQ(asked.value("orderType", ""), "stay");
    EXPECT_TRUE(waitFor([&] { return stored(togo)["orderType"] == "stay" && stored(togo)["tableName"] == "T3"; }))
        << "the store changed the order";
    EXPECT_TRUE(waitFor([] { return onScreen()->orderType == "stay"; }));
  }
}
