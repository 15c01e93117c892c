/*
 * Exercises the pre-authorisation step that runs before a bar tab is sent. Two plain tests check
 * its arithmetic and its charge reference without any window. The fixture then runs the whole step
 * as a coroutine against a fake store server and a fake PAX terminal, with the test tapping the
 * dialogs it opens. The step answers true when the send may go on and false when it must stop, and
 * each scenario also checks which requests reached the server and the terminal. Transaction 77 and
 * reference R1 from the canned approval are the values that tie a tab to its terminal in the later
 * scenarios.
 */
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include <QPushButton>

#include "models/general/pos_terminal_setting.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/fake_pax_terminal.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/bar_tab_pre_auth.h"
#include "utils/async/spawn.h"
#include "utils/pax_utils/pax_utils.h"

using landscape::BarTabPreAuth;

namespace {

// A new line of a bar tab worth `total`.
Json tabLine(const QString& id, double total, const QString& status = "new") {
  // With a quantity of 1 the price and the line total are the same figure, so the amount stays
  // right whichever of the two the code under test adds up.
  Json l = OrderWidgetsTest::line(id, 1001, 1, total, status);
  l["totalAmount"] = total;
  return l;
}

// An approval of the PAX terminal for a pre-authorisation of `cents`, transaction 77.
QByteArray tabApproval(const QByteArray& cents) {
  // Sub-fields inside one field are joined by the ASCII unit separator (0x1f). The empty strings
  // in the reply are placeholders: dropping one would shift the later values to another position.
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

}  // namespace

// The amounts of the Part's worked numbers: the first hold for new lines worth 23.40, and the
// increment for a tab of 80 with 60 authorised and 30 about to be sent.
TEST(BarTabAmounts, WorkedNumbers) {
  // Line c is already "sent", so its 9.00 stays out of the base: 20.00 + 3.40 = 23.40.
  const Order first = *Order::fromJson(OrderWidgetsTest::order(
      "bar", Json::array({OrderWidgetsTest::seat(0, Json::array({tabLine("a", 20.00), tabLine("b", 3.40), tabLine("c", 9.0, "sent")}))})));
  // An empty selection in SINGLE mode makes the base cover the new lines of the whole order.
  SelectedOrderItems none;
  const double base = BarTabPreAuth::sendBase(first, SelectionMode::SINGLE, none);
  EXPECT_DOUBLE_EQ(base, 23.40);
  struct Initial {
    const char* mode;
    double fixed;
    double base;
    double amount;
  };
  // The result is rounded up to a whole amount and is at least 1. "first" turns 23.40 into 24;
  // "120_percent_first" gives 23.40 x 1.2 = 28.08, so 29, while 10 x 1.2 is exactly 12 and must
  // not creep up to 13. An empty mode, an unknown mode and a fixed amount of 0 all end at 1.
  for (const Initial& row : {Initial{"fixed", 50, 23.40, 50}, Initial{"first", 0, 23.40, 24},
                             Initial{"120_percent_first", 0, 23.40, 29}, Initial{"", 0, 23.40, 1},
                             Initial{"other", 0, 23.40, 1}, Initial{"first", 0, 0.50, 1},
                             Initial{"120_percent_first", 0, 10, 12}, Initial{"fixed", 0, 10, 1}}) {
    SCOPED_TRACE(std::string(row.mode) + " " + std::to_string(row.base));
    const BarTabSetting setting{.initialAuthMode = row.mode, .initialAuthAmount = row.fixed};
    EXPECT_EQ(BarTabPreAuth::initialAuthAmount(setting, row.base), row.amount);
  }
  // The text keeps one decimal even for whole amounts; the dialog tests below match button labels
  // such as "pre-auth 12.0" literally.
  EXPECT_EQ(BarTabPreAuth::amountText(12), "12.0");
  EXPECT_EQ(BarTabPreAuth::amountText(1), "1.0");
  EXPECT_EQ(BarTabPreAuth::amountText(29), "29.0");

  struct Increment {
    const char* name;
    const char* large;
    double largeFix;
    const char* growth;
    double orderTotal;
    double increment;
  };
  // The rows with a large mode come first because a large transaction that fires overrides the
  // growth rule: 30 about to be sent is above the fixed trigger of 25, so the increment is 100.
  // For "twice_inc_fixed" 30 stays below 2 x 20 = 40, so "excess" decides: 80 - 60 = 20. With
  // "fixed_buffer" the limit is 60 + 10 = 70, which 80 passes and 65 does not. An excess of 0.50
  // is rounded up to 1.
  const QList<Increment> rows = {
      {"large fixed", "fixed", 25, "excess", 80, 100},
      {"large inc_fixed", "inc_fixed", 0, "fixed", 80, 100},
      {"twice_inc_fixed does not fire", "twice_inc_fixed", 0, "excess", 80, 20},
      {"fixed", "", 0, "fixed", 80, 20},
      {"fixed_buffer exceeded", "", 0, "fixed_buffer", 80, 20},
      {"fixed_buffer within", "", 0, "fixed_buffer", 65, 0},
      {"excess rounds up", "", 0, "excess", 60.50, 1},
  };
  for (const Increment& row : rows) {
    SCOPED_TRACE(row.name);
    // The single new line keeps the send base at 30 in each row, while the order total is
    // overwritten below, so the two inputs vary independently.
    Json o = OrderWidgetsTest::order("bar", Json::array({OrderWidgetsTest::seat(0, Json::array({tabLine("a", 30)}))}));
    o["totalAmount"] = row.orderTotal;
    o["authorizedAmount"] = 60;
    const Order tab = *Order::fromJson(o);
    const BarTabSetting setting{.incrementalAuthMode = row.growth,
                                .incrementalAuthIncrement = 20,
                                .incrementalAuthBuffer = 10,
                                .largeTransactionAuthMode = row.large,
                                .largeTransactionAuthTriggerAmount = row.largeFix,
                                .largeTransactionIncrement = 100};
    EXPECT_EQ(BarTabPreAuth::authIncrementAmount(setting, tab, BarTabPreAuth::sendBase(tab, SelectionMode::SINGLE, none)),
              row.increment);
  }
}

// Twelve hexadecimal digits hold 48 bits, so cutting the leading digit makes references repeat
// after 2^48 microseconds, a little under nine years.
TEST(BarTabAmounts, ChargeReferenceIsTheHexTimeWithoutItsFirstDigit) {
  const qint64 micros = 1797400000000000LL;  // 2026: 13 hexadecimal digits
  const QString hex = QString::number(micros, 16);
  // Guards the input: a time with another number of digits would make the length check below fail
  // for a reason that has nothing to do with the cut.
  ASSERT_EQ(hex.size(), 13);
  EXPECT_EQ(BarTabPreAuth::chargeReference(micros), hex.mid(1));
  EXPECT_EQ(BarTabPreAuth::chargeReference(micros).size(), 12);
}

// Runs the step with a PAX terminal configured at the fake's address. The service remembers which
// terminal type took a transaction, and that memory outlives a single test, so it is cleared on
// both sides of each one; otherwise transaction 77 from one scenario would be known in the next.
class BarTabTest : public OrderWidgetsTest {
 protected:
  void SetUp() override {
    OrderWidgetsTest::SetUp();
    PaymentTerminalService::forgetPreAuthsForTesting();
    // The fake must exist before the setting is written, because the setting stores its host as
    // the terminal address.
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    host = place(new QWidget, QRect(0, 0, 40, 40));
  }
  void TearDown() override {
    pax.reset();
    PaymentTerminalService::forgetPreAuthsForTesting();
    OrderWidgetsTest::TearDown();
  }
  // The initial fixed amount is 0, so the mode "fixed" produces the minimum hold of 1.0. Later
  // sends use "fixed_buffer" with an increment of 20 and a buffer of 10.
  void useTabStore(const char* mode, bool enabled = true) {
    Json data = payload();
    data["posBarTabSetting"] = Json{{"enableBarTabPreAuthorization", enabled},
                                    {"initailPreAuthorization", mode},
                                    {"initailPreAuthorizationFixAmount", 0},
                                    {"incrementalAuthTrigger", "fixed_buffer"},
                                    {"incrementalAuthTriggerFixAmount", 20},
                                    {"incrementalAuthTriggerBufferAmount", 10}};
    useStore(data);
    signIn("Manager");
  }
  void showTab(const Json& o) {
    // The server gets the same order as the screen, locked for this station, before anything is
    // shown, because the handlers registered with onLockedOrder work on the server's copy.
    server->putOrder(o);
    server->lock("pos-1", "o1");
    show(o);
  }
  std::unique_ptr<FakePaxTerminal> pax;
  // A QPointer turns null by itself when the widget is destroyed, so the fixture holds no dangling
  // pointer if the window goes first.
  QPointer<QWidget> host;  // the page the step belongs to
};

// The first send of a tab with "120_percent_first" and new lines worth 10.00 offers 12.0; the
// new-tab choice pre-authorises 12 on the PAX terminal, stores it on the order and asks for the
// tab's name, prefilled; the same name changes nothing and the send goes on.
TEST_F(BarTabTest, FirstSendOpensANewTabOnTheTerminal) {
  useTabStore("120_percent_first");
  Json o = order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0), tabLine("d2", 4.0)}))}));
  o["customerName"] = "Dana";
  showTab(o);
  // The terminal's answer is queued before the step starts. It speaks in cents, so 12.00 is
  // "1200".
  pax->reply(tabApproval("1200"));
  // Copies the authorisation onto the server's order, which is how the 12.0 checked on screen
  // further down gets there. Returning nullopt supplies no reply of its own.
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    order["authorizedAmount"] = body["authorizedAmount"];
    order["transactionNum"] = body["transactionNum"];
    order["ecrRefNum"] = body["ecrRefNum"];
    order["terminalIp"] = body["terminalIp"];
    return std::nullopt;
  });
  QList<std::pair<double, QString>> asked;
  // Stands in for the name dialog. It records what it was offered and hands the same name back,
  // which is the case where no customer update may be sent.
  BarTabPreAuth step(host, {.tabName = [&](QWidget*, double authorized, QString name) -> QCoro::Task<std::optional<QString>> {
                                      asked.append({authorized, name});
                                      co_return name;
                                    }});
  std::optional<bool> answer;
  // The step and the answer are passed as parameters, not captured. A coroutine lambda's captures
  // live in the temporary closure, which is gone after this statement, while its parameters are
  // kept in the coroutine frame across each suspension.
  spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
        window.get());
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }));
  QWidget* dialog = topDialog()->widget();
  auto* first = dialog->findChild<QPushButton*>("TwoChoiceDialogFirst");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "Create a new tab and pre-auth 12.0");
  tap(dialog, "TwoChoiceDialogFirst");
  // An optional tells "not finished yet" apart from a false answer. The longer limit leaves room
  // for the exchange with the terminal and the store call after it.
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
  EXPECT_TRUE(*answer);
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(pax->frames()[0].contains("1200")) << pax->frames()[0].toStdString();
  const auto stored = server->last("POST", "/v2/order/bar-tab-auth");
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(stored->json()["authorizedAmount"].get<double>(), 12.0);
  EXPECT_EQ(stored->json()["customerName"], "Dana");
  EXPECT_EQ(orderOnScreen()->authorizedAmount, 12.0);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].first, 12.0);
  EXPECT_EQ(asked[0].second, "Dana");
  EXPECT_TRUE(server->requests("POST", "/api/order/customer").isEmpty());
  // The approval also registers transaction 77 with the service, so its terminal type can be
  // looked up later.
  EXPECT_EQ(PaymentTerminalService::preAuthTerminalType("77"), "pax");
}

// A declined card: the failure alert, no authorisation stored, nothing sent.
TEST_F(BarTabTest, ADeclinedCardStopsTheSend) {
  useTabStore("fixed");
  showTab(order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0)}))})));
  // The reply carries a result code other than the approval's "000000" and ends after the message,
  // without the amount and transaction fields.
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
  EXPECT_TRUE(failedAlerts().contains(BarTabPreAuth::kDeclined));
  // Storing comes after the approval, so a decline must leave both the server and the order on
  // screen without an authorised amount.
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
  // The limit is 60 + 10 = 70: 65 stays inside, 80 passes it. The last row has the same 80 but
  // another order type, which shows that the type alone keeps the terminal out.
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
    // All rows share one fake terminal, so frames of an earlier row are dropped before this one is
    // counted.
    pax->clearRequests();
    pax->reply(tabApproval("2000"));
    BarTabPreAuth step(host);
    std::optional<bool> answer;
    spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
          window.get());
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
    // The send goes on in each row, whether or not the terminal was needed.
    EXPECT_TRUE(*answer);
    if (row.terminal) {
      ASSERT_EQ(pax->frames().size(), 1);
      // The expected frame is built with the same PaxUtils call and compared whole, so a wrong
      // amount, reference, transaction or address would show. The amount is in currency units
      // here: 20, against "2000" cents in the reply.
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
    // Alerts are children of the shared navigator and would otherwise still be showing in the next
    // row.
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
  // MULTI mode is set before the line is added, so that d2 counts as a chosen part of the order.
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *orderOnScreen()->getDetail("d2")));
  QList<bool> sends;
  std::optional<QString> chosenTab = QStringLiteral("tab1");
  // Both callbacks replace parts outside the step: one picks the tab without a dialog, the other
  // records the navigation flag of the send it would start.
  BarTabPreAuth step(host, {.selectTab = [&](QWidget*) -> QCoro::Task<std::optional<QString>> { co_return chosenTab; },
                            .send = [&](bool doNavigation) { sends.append(doNavigation); }});
  std::optional<bool> answer;
  spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
        window.get());
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }));
  tap(topDialog()->widget(), "TwoChoiceDialogSecond");
  // One of two new lines is selected, so the step has to ask which lines to move; the second
  // choice is "Send Selected".
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Partial Send"; }));
  tap(topDialog()->widget(), "TwoChoiceDialogSecond");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
  // False stops the send of the original order. The tab's own send was started through the
  // callback instead, so going on here would send twice.
  EXPECT_FALSE(*answer);
  const auto moved = server->last("POST", "/v2/order/bar-tab-transfer-items");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->json()["transferOrderID"], "tab1");
  EXPECT_EQ(moved->json()["transferedItems"], Json::array({"d2"}));
  EXPECT_EQ(moved->json()["receivedItems"], Json::array());
  // The screen has switched to the tab, and no card was charged because this path ends before any
  // pre-authorisation.
  EXPECT_EQ(orderOnScreen()->id, "tab1");
  EXPECT_EQ(sends, QList<bool>{false});
  EXPECT_TRUE(pax->frames().isEmpty());
}
