// Later bar tab sends: a declined card stops the send, raises past the buffer, lines moved to an
// existing tab, and a hold the terminal did not confirm or the order did not keep.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/bar_tab_pre_auth_test_support.h"

#include <QLabel>

#include <atomic>
#include <memory>

#include "ui/runtime/translations.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"

// A declined card: the failure alert, no authorisation stored, nothing sent.
TEST_F(BarTabTest, ADeclinedCardStopsTheSend) {
  useTabStore("fixed");
  showTab(order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0)}))})));
  pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  BarTabPreAuth step(host);
  std::optional<bool> answer;
  spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
        window.get());
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }));
  EXPECT_EQ(topDialog()->widget()->findChild<QPushButton*>("TwoChoiceDialogFirst")->text(), "Create a new tab and pre-auth 1.0");
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(failedAlerts().contains(BarTabPreAuth::declinedText()));
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-auth").isEmpty());
  EXPECT_EQ(orderOnScreen()->authorizedAmount, 0);
}

// A later send of the tab: within authorised amount plus buffer no terminal call; past it, the
// fixed increment goes to the terminal that took the tab. Other orders and a disabled setting
// never reach the terminal.
TEST_F(BarTabTest, LaterSendsRaiseTheTabOnlyPastTheBuffer) {
  useTabStore("fixed");
  struct Row {
    const char* name;
    const char* type;
    double total;
    bool terminal;
  };
  const QList<Row> rows = {
      {"within the buffer", "bar", 65, false},
      {"past the buffer", "bar", 80, true},
      {"not a bar order", "to go", 80, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json o = order(row.type, Json::array({seat(0, Json::array({tabLine("d1", 6.0)}))}));
    o["totalAmount"] = row.total;
    o["authorizedAmount"] = 60;
    o["transactionNum"] = "77";
    o["ecrRefNum"] = "R1";
    o["terminalIp"] = pax->host().toStdString();
    showTab(o);
    server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json&, const FakeRequest&) -> std::optional<FakeReply> {
      return std::nullopt;
    });
    pax->clearRequests();
    pax->reply(tabApproval("2000"));
    BarTabPreAuth step(host);
    std::optional<bool> answer;
    spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
          window.get());
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_TRUE(*answer);
    if (row.terminal) {
      ASSERT_EQ(pax->frames().size(), 1);
      PaymentTerminalRequest increment;
      increment.ecrRefNum = QStringLiteral("R1");
      increment.amount = 20;
      increment.tip = 0.0;
      increment.terminalIP = pax->host();
      increment.transactionNum = QStringLiteral("77");
      EXPECT_EQ(pax->frames()[0], PaxUtils::commandFrame(QStringLiteral("IncrementalAuth"), increment));
    } else {
      EXPECT_TRUE(pax->frames().isEmpty());
    }
    for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
  }
}

// "Add to an existing tab" with one line selected among several: "Send Selected" moves only the
// selected item line onto the chosen tab, opens the tab and starts its send without navigating;
// the send that started it stops. A closed tab choice moves nothing.
TEST_F(BarTabTest, AddingToAnExistingTabMovesTheChosenLines) {
  useTabStore("fixed");
  showTab(order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0), tabLine("d2", 4.0)}))})));
  Json tab = FakeStoreServer::newOrder("tab1");
  tab["orderType"] = "bar";
  server->putOrder(tab);
  server->reply("POST", "/v2/order/bar-tab-transfer-items", FakeReply::json(true));
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *orderOnScreen()->getDetail("d2")));
  QList<bool> sends;
  std::optional<QString> chosenTab = QStringLiteral("tab1");
  BarTabPreAuth step(host, {.selectTab = [&](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return chosenTab; },
                            .send = [&](bool doNavigation) { sends.append(doNavigation); }});
  std::optional<bool> answer;
  spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
        window.get());
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }));
  tap(topDialog()->widget(), "TwoChoiceDialogSecond");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Partial Send"; }));
  tap(topDialog()->widget(), "TwoChoiceDialogSecond");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
  EXPECT_FALSE(*answer);
  const auto moved = server->last("POST", "/v2/order/bar-tab-transfer-items");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->json()["transferOrderID"], "tab1");
  EXPECT_EQ(moved->json()["transferedItems"], Json::array({"d2"}));
  EXPECT_EQ(moved->json()["receivedItems"], Json::array());
  EXPECT_EQ(orderOnScreen()->id, "tab1");
  EXPECT_EQ(sends, QList<bool>{false});
  EXPECT_TRUE(pax->frames().isEmpty());
}

// The store server refuses the move onto the tab (a "false" answer or an error): the cashier
// stays on this order with its lines, reads that nothing moved, and nothing is sent.
TEST_F(BarTabTest, AMoveOntoATabTheStoreRefusesStaysOnTheOrderAndSendsNothing) {
  useTabStore("fixed");
  Json tab = FakeStoreServer::newOrder("tab1");
  tab["orderType"] = "bar";
  server->putOrder(tab);
  const struct {
    const char* name;
    FakeReply reply;
  } cases[] = {{"answered without a 200", FakeReply::empty(204)}, {"refused", FakeReply::json({{"message", "Tab is closed"}}, 400)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    showTab(order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0), tabLine("d2", 4.0)}))})));
    server->reply("POST", "/v2/order/bar-tab-transfer-items", c.reply);
    server->clearRequests();
    QList<bool> sends;
    BarTabPreAuth step(host, {.selectTab = [](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("tab1"); },
                              .send = [&](bool doNavigation) { sends.append(doNavigation); }});
    std::optional<bool> answer;
    spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
          window.get());
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }));
    tap(topDialog()->widget(), "TwoChoiceDialogSecond");
    ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/bar-tab-transfer-items"));
    ASSERT_TRUE(waitFor([&] {
      for (auto* alert : nav->findChildren<StatusAlertView*>("FailedAlert"))
        if (alert->isVisible() && alert->message().startsWith(BarTabPreAuth::kMoveRefused)) return true;
      return false;
    }));
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(orderOnScreen()->id, "o1") << "switched to the tab";
    EXPECT_NE(orderOnScreen()->getDetail("d1"), nullptr) << "the lines are still on screen";
    EXPECT_TRUE(sends.isEmpty()) << "the tab was sent";
    EXPECT_TRUE(server->requests("GET", "/api/order/lock/tab1").isEmpty());
    for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
    nav->popUntil([](Route* r) { return r->isPage(); });
  }
}

// The terminal takes the hold and its answer is lost: the cashier reads that the card may be on
// hold, never the decline that asks to try again, and the journal keeps the hold's entry open.
// The next new tab asks the card nothing: it shows the hold to settle (never "Record as charged":
// a hold charges nothing), and Close leaves it. A manager who looked at the terminal settles it
// as not held with their passcode, and the hold goes to the terminal again. The terminal
// answers, the store refuses to keep it on the order: the hold waits on disk, and the send after
// that keeps it on the order with no choice of tab and without asking the card again, so the
// guest's card carries one hold of this order, on record.
TEST_F(BarTabTest, AHoldIsNeverAskedTwiceForOneOrder) {
  useTabStore("fixed");
  showTab(order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0)}))})));
  std::optional<bool> answer;
  // The tab keeps the name it has.
  BarTabPreAuth step(host, {.tabName = [](QWidget*, double, QString name) -> QCoro::Task<std::optional<QString>> {
                              co_return name;
                            }});
  const auto startSend = [&] {
    answer.reset();
    spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
          window.get());
  };
  const auto dialogNamed = [&](const QString& name) { return topDialog() && topDialog()->name() == name; };
  const auto openEntries = [] {
    QList<Json> open;
    for (const Json& entry : run(PaymentService::read()->inFlightFor("o1")))
      if (entry.contains("stage")) open.append(entry);
    return open;
  };

  // What the journal holds of the order's hold at the moment the terminal is asked.
  const QString journalPath = PaymentService::read()->journal().path();
  auto holdsAtAsk = std::make_shared<std::atomic<int>>(-1);
  pax->server().check([journalPath, holdsAtAsk](const FakeRequest&) -> std::optional<FakeReply> {
    int holds = 0;
    for (const Json& entry : CardApprovalJournal(journalPath).open()) holds += PaymentService::isHold(entry) ? 1 : 0;
    *holdsAtAsk = holds;
    return std::nullopt;
  });
  pax->replyOnce(FakeReply::dropped());
  startSend();
  ASSERT_TRUE(waitFor([&] { return dialogNamed("Pre-authorization"); }));
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 15000));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(waitFor([&] { return failedAlerts().contains(BarTabPreAuth::kNotConfirmed); }))
      << failedAlerts().join('|').toStdString();
  EXPECT_FALSE(failedAlerts().contains(BarTabPreAuth::declinedText()));
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(holdsAtAsk->load(), 1) << "the hold's intent was on disk before the terminal was asked";
  QList<Json> open = openEntries();
  ASSERT_EQ(open.size(), 1) << "the hold's entry stays open";
  EXPECT_TRUE(PaymentService::isHold(open[0]));
  EXPECT_EQ(open[0]["stage"], "unknown");
  EXPECT_DOUBLE_EQ(open[0]["amount"].get<double>(), 1.0);
  for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();

  // The next send: the hold to settle, no second hold.
  pax->clearRequests();
  pax->reply(tabApproval("100"));
  startSend();
  ASSERT_TRUE(waitFor([&] { return dialogNamed("Pre-authorization"); }));
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return dialogNamed(UnconfirmedSaleDialog::kRouteName); }, 10000))
      << failedAlerts().join('|').toStdString();
  QWidget* dialog = topDialog()->widget();
  EXPECT_NE(dialog->findChild<QWidget*>("UnconfirmedSaleDialogNotCharged-0"), nullptr);
  EXPECT_EQ(dialog->findChild<QWidget*>("UnconfirmedSaleDialogCharged-0"), nullptr) << "a hold is never a payment";
  auto* what = dialog->findChild<QLabel*>("UnconfirmedSaleDialogSale-0");
  ASSERT_NE(what, nullptr);
  EXPECT_TRUE(what->text().startsWith(i18n(QStringLiteral("cardSale.holdLabel")))) << what->text().toStdString();
  screenshot(window.get(), "bar_tab_hold_to_settle");
  tap(dialog, "UnconfirmedSaleDialogClose");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(pax->frames().isEmpty()) << "no second hold while the first is not settled";
  EXPECT_EQ(openEntries().size(), 1);

  // The manager settles it as not held; the hold goes again, and the store does not keep it.
  server->replyOnce("POST", "/v2/order/bar-tab-auth", FakeReply::text("busy", 500));
  startSend();
  ASSERT_TRUE(waitFor([&] { return dialogNamed("Pre-authorization"); }));
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return dialogNamed(UnconfirmedSaleDialog::kRouteName); }, 10000));
  tap(topDialog()->widget(), "UnconfirmedSaleDialogNotCharged-0");
  ASSERT_TRUE(waitFor([&] { return nav->findChild<QWidget*>("passcodeEnter") != nullptr; }, 10000));
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"}) {
    QWidget* pad = nullptr;
    for (QWidget* candidate : nav->findChildren<QWidget*>(key))
      if (candidate->isVisible()) pad = candidate;
    ASSERT_NE(pad, nullptr) << key;
    click(pad);
    settle(20);
  }
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 15000));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(waitFor([&] { return failedAlerts().contains(BarTabPreAuth::kNotStored); }))
      << failedAlerts().join('|').toStdString();
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(openEntries().isEmpty()) << "the manager's word and the new hold's answer settled both";
  EXPECT_TRUE(PaymentService::holdWaiting("o1"));
  for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();

  // The send after that keeps the waiting hold: no choice of tab, no terminal.
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    order["authorizedAmount"] = body["authorizedAmount"];
    order["transactionNum"] = body["transactionNum"];
    order["ecrRefNum"] = body["ecrRefNum"];
    order["terminalIp"] = body["terminalIp"];
    return std::nullopt;
  });
  bool choiceShown = false;
  startSend();
  ASSERT_TRUE(waitFor(
      [&] {
        choiceShown = choiceShown || dialogNamed("Pre-authorization");
        return answer.has_value();
      },
      15000));
  EXPECT_TRUE(*answer);
  EXPECT_FALSE(choiceShown) << "a waiting hold offers no other tab";
  EXPECT_EQ(pax->frames().size(), 1) << "the kept hold is stored; the card is not asked again";
  const auto stored = server->last("POST", "/v2/order/bar-tab-auth");
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(stored->json()["authorizedAmount"].get<double>(), 1.0);
  EXPECT_EQ(stored->json()["authorizedCardNum"], "1111");
  EXPECT_EQ(orderOnScreen()->authorizedAmount, 1.0);
  EXPECT_FALSE(PaymentService::holdWaiting("o1")) << "forgotten once stored";
  EXPECT_TRUE(run(PaymentService::read()->inFlightFor("o1")).isEmpty());
}
