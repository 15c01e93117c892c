// Bar tabs from the taking-order page: the first send opens the tab on the card terminal, and adding
// to an existing tab moves the lines and sends it.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_panels_test_support.h"

#include "services/store/payment/payment_service.h"
#include "support/run_task.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/pax_utils/pax_utils.h"

// The first send of a bar order with the card hold turned on opens a tab on the card terminal
// before the lines go to the kitchen; a declined card sends nothing to the kitchen.
TEST_F(TakingOrderPanelsTest, ABarOrdersFirstSendOpensItsTabOnTheCardTerminal) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  Json tab = pageOrder("o1", "bar", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.0)}))}));
  tab["customerName"] = "Dana";
  Json sent = tab;
  sent["seatList"][0]["detailsList"][0]["sendStatus"] = "sent";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));
  openWith(tab, data);
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    order["authorizedAmount"] = body["authorizedAmount"];
    order["transactionNum"] = body["transactionNum"];
    return std::nullopt;
  });

  // Declined: nothing goes to the kitchen.
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(BarTabPreAuth::declinedText()); }, 10000));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-auth").isEmpty());
  closeAlerts();
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // Approved: the hold is kept on the order, then the kitchen send.
  pax.reply(_panelTabApproval("2500"));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
  screenshot(window.get(), "taking_order_page_bar_tab");
  EXPECT_EQ(topDialog()->widget()->findChild<QPushButton*>("TwoChoiceDialogFirst")->text(), "Create a new tab and pre-auth 25.0");
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");

  // The tab is named: the dialog shows the hold and the order's name; an empty name is
  // ignored, a new one becomes the order's customer before the kitchen send.
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "BarTabDialog"; }, 10000));
  auto* named = qobject_cast<BarTabDialog*>(topDialog()->widget());
  ASSERT_NE(named, nullptr);
  EXPECT_FALSE(topDialog()->barrierDismissible());
  EXPECT_EQ(named->field()->text(), "Dana");
  EXPECT_EQ(named->findChild<QLabel*>("BarTabDialogAmount")->text(), "$25.00");
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "nothing is sent before the name";
  named->field()->clear();
  tap(named, "BarTabDialogSendButton");
  settle(100);
  ASSERT_TRUE(topDialog() && topDialog()->name() == "BarTabDialog") << "the tab needs a name";
  QTest::keyClicks(named->field(), "Dana and Lee");
  screenshot(window.get(), "taking_order_page_bar_tab_name");
  tap(named, "BarTabDialogSendButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 10000));
  const auto renamed = server->last("POST", "/api/order/customer");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->query("name"), QString("Dana and Lee"));
  ASSERT_EQ(pax.frames().size(), 2);
  EXPECT_TRUE(pax.frames()[1].contains("2500")) << pax.frames()[1].toStdString();
  const auto stored = server->last("POST", "/v2/order/bar-tab-auth");
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(stored->json()["authorizedAmount"].get<double>(), 25.0);
  PaymentTerminalService::forgetPreAuthsForTesting();
}

// "Add to an existing tab": the tab choice lists the open tabs from the store server; back
// moves nothing and sends nothing. A chosen tab takes every line of the order, becomes the
// order on the page (one line selected at a time) and is sent there without leaving the page,
// within its card hold (no terminal call).
TEST_F(TakingOrderPanelsTest, AddingToAnExistingTabMovesTheLinesAndSendsTheTab) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  const Json lines = Json::array({pageLine("d1", 1001, 1, 6.0), pageLine("d2", 1006, 1, 4.5)});
  Json walkIn = pageOrder("o1", "bar", Json::array({pageSeat(0, lines)}));
  // The tab as the store server holds it once the lines moved onto it.
  Json tab = pageOrder("tab1", "bar", Json::array({pageSeat(0, lines)}));
  tab["customerName"] = "Lee";
  tab["orderNumber"] = "212";
  tab["authorizedAmount"] = 40;
  tab["totalAmount"] = 10.5;
  tab["transactionNum"] = "77";
  tab["ecrRefNum"] = "R1";
  tab["terminalIp"] = pax.host().toStdString();
  server->putOrder(tab);
  auto listed = [](const char* id, const char* number, const char* name, double authorized) {
    return Json{{"id", id},          {"orderType", "bar"}, {"orderStatus", "open"}, {"orderNumber", number},
                {"customerName", name}, {"authorizedAmount", authorized}, {"totalAmount", 10.5},
                {"created", "2024-05-01T08:00:00"}, {"createdTimeForDisplay", "2024-05-01T08:00:00"}};
  };
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
  server->reply("GET", "/api/order/date",
                FakeReply::json(Json::array({listed("o9", "209", "Kim", 0), listed("tab1", "212", "Lee", 40)})));
  server->reply("POST", "/v2/order/bar-tab-transfer-items", FakeReply::json(true));
  Json sentTab = tab;
  for (Json& l : sentTab["seatList"][0]["detailsList"]) l["sendStatus"] = "sent";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sentTab));
  openWith(walkIn, data);

  auto chooseExistingTab = [&]() -> SelectTabDialog* {
    pressSend();
    EXPECT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
    if (!topDialog()) return nullptr;
    tap(topDialog()->widget(), "TwoChoiceDialogSecond");
    EXPECT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "SelectTabDialog"; }, 5000));
    auto* dialog = topDialog() ? qobject_cast<SelectTabDialog*>(topDialog()->widget()) : nullptr;
    EXPECT_TRUE(dialog && waitFor([&] { return dialog->tabs().size() == 1; }, 5000));
    return dialog;
  };

  // Back: nothing moves, nothing is sent, the order stays.
  SelectTabDialog* dialog = chooseExistingTab();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(topDialog()->barrierDismissible());
  EXPECT_EQ(dialog->tabs().first().id, "tab1") << "a bar order without a card hold is no tab";
  tap(dialog, "SelectTabDialogBackButton");
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-transfer-items").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_EQ(onScreen()->id, "o1");
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // The tab of Lee: the lines move, the tab is opened and sent.
  dialog = chooseExistingTab();
  ASSERT_NE(dialog, nullptr);
  tap(dialog, "SelectTabDialogTab0");
  pump();
  screenshot(window.get(), "taking_order_page_select_tab");
  tap(dialog, "SelectTabDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 10000));
  const auto moved = server->last("POST", "/v2/order/bar-tab-transfer-items");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->json()["transferOrderID"], "tab1");
  EXPECT_EQ(moved->json()["transferedItems"], Json::array({"d1", "d2"}));
  EXPECT_EQ(moved->json()["receivedItems"], Json::array());
  EXPECT_EQ(server->lockedOrderId("pos-1"), "tab1");
  ASSERT_TRUE(waitFor([&] { return onScreen() && onScreen()->id == "tab1"; }));
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::SINGLE);
  EXPECT_TRUE(pax.frames().isEmpty()) << "the tab is within its hold";
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(nav()->topPage()->path(), "/taking-order");
  PaymentTerminalService::forgetPreAuthsForTesting();
}

// A tab past its hold: Send raises the hold on the terminal that took it, whose answer is lost.
// The cashier reads that the card may hold it and nothing goes to the kitchen; the next Send asks
// the card nothing and shows the raise to settle. A manager who looked at the terminal settles it
// as not held with their passcode; the raise goes again, is kept on the order, and the lines go
// to the kitchen.
TEST_F(TakingOrderPanelsTest, ARaiseTheTerminalDidNotConfirmWaitsForAManager) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  Json tab = pageOrder("o1", "bar", Json::array({pageSeat(0, Json::array({pageLine("d1", 1001, 1, 6.0)}))}));
  tab["customerName"] = "Dana";
  tab["authorizedAmount"] = 25;
  tab["totalAmount"] = 40;
  tab["transactionNum"] = "77";
  tab["ecrRefNum"] = "R1";
  tab["terminalIp"] = pax.host().toStdString();
  Json sent = tab;
  sent["seatList"][0]["detailsList"][0]["sendStatus"] = "sent";
  sent["authorizedAmount"] = 45;
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));
  openWith(tab, data);
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    order["authorizedAmount"] = r.json()["authorizedAmount"];
    return std::nullopt;
  });
  const auto openEntries = [] {
    int open = 0;
    for (const Json& entry : run(PaymentService::read()->inFlightFor("o1"))) open += entry.contains("stage") ? 1 : 0;
    return open;
  };

  pax.replyOnce(FakeReply::dropped());
  pressSend();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(BarTabPreAuth::kNotConfirmed); }, 15000))
      << failedAlerts().join('|').toStdString();
  EXPECT_FALSE(failedAlerts().contains(BarTabPreAuth::declinedText()));
  ASSERT_EQ(pax.frames().size(), 1);
  PaymentTerminalRequest raise;
  raise.ecrRefNum = QStringLiteral("R1");
  raise.amount = 20;
  raise.tip = 0.0;
  raise.terminalIP = pax.host();
  raise.transactionNum = QStringLiteral("77");
  EXPECT_EQ(pax.frames()[0], PaxUtils::commandFrame(QStringLiteral("IncrementalAuth"), raise));
  EXPECT_EQ(openEntries(), 1);
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  closeAlerts();
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // The next Send: the raise to settle, and no second raise. Close leaves it.
  pax.clearRequests();
  pax.reply(_panelTabApproval("2000"));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == UnconfirmedSaleDialog::kRouteName; }, 10000));
  QWidget* dialog = topDialog()->widget();
  EXPECT_EQ(dialog->findChild<QWidget*>("UnconfirmedSaleDialogCharged-0"), nullptr) << "a hold is never a payment";
  auto* said = dialog->findChild<QLabel*>("UnconfirmedSaleDialogText");
  ASSERT_NE(said, nullptr);
  EXPECT_EQ(said->text(), i18n(QStringLiteral("cardSale.resolveHoldText")));
  screenshot(window.get(), "taking_order_page_bar_tab_raise_to_settle");
  const QSize canvas = window->size();
  window->resize(1024, 640);
  settle(200);
  screenshot(window.get(), "taking_order_page_bar_tab_raise_to_settle_small");
  window->resize(canvas);
  settle(200);
  tap(topDialog()->widget(), "UnconfirmedSaleDialogClose");
  settle(200);
  EXPECT_TRUE(pax.frames().isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // The manager's word: not held; the raise goes again and the lines follow.
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == UnconfirmedSaleDialog::kRouteName; }, 10000));
  tap(topDialog()->widget(), "UnconfirmedSaleDialogNotCharged-0");
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<QWidget*>("passcodeEnter") != nullptr; }, 10000));
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"}) {
    QWidget* pad = nullptr;
    for (QWidget* candidate : nav()->findChildren<QWidget*>(key))
      if (candidate->isVisible()) pad = candidate;
    ASSERT_NE(pad, nullptr) << key;
    clickOn(pad);
  }
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 15000)) << failedAlerts().join('|').toStdString();
  ASSERT_EQ(pax.frames().size(), 1);
  const auto stored = server->last("POST", "/v2/order/bar-tab-auth");
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(stored->json()["authorizedAmount"].get<double>(), 20.0);
  EXPECT_EQ(stored->json()["transactionNum"], "77") << "the raise keeps the hold's transaction";
  EXPECT_EQ(openEntries(), 0);
  EXPECT_FALSE(PaymentService::holdWaiting("o1"));
  PaymentTerminalService::forgetPreAuthsForTesting();
}
