/*
 * Drives the bar tab pre-authorisation at two levels. The amount tests call static functions on
 * orders parsed from JSON and compare exact results, with no terminal or dialog. The last test
 * runs the whole step as a coroutine against a fake store server and a fake card terminal: a tap
 * in the dialog leads to a card hold, the hold is stored on the order, and the tab name is then
 * asked for. Replies have to be prepared before the step is spawned, because it runs on its own
 * while the test only waits for its visible results.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/bar_tab_pre_auth_test_support.h"

// Worked amounts: the first hold for new lines worth 23.40, and the
// increment for a tab of 80 with 60 authorised and 30 about to be sent.
TEST(BarTabAmounts, WorkedNumbers) {
  // Lines a and b are new and c is already sent, so the base is 20.00 + 3.40 = 23.40 and the 9.00
  // of c stays out.
  const Order first = *Order::fromJson(OrderWidgetsTest::order(
      "bar", Json::array({OrderWidgetsTest::seat(0, Json::array({tabLine("a", 20.00), tabLine("b", 3.40), tabLine("c", 9.0, "sent")}))})));
  SelectedOrderItems none;
  const double base = BarTabPreAuth::sendBase(first, SelectionMode::SINGLE, none);
  EXPECT_DOUBLE_EQ(base, 23.40);
  struct Initial {
    const char* mode;
    double fixed;
    double base;
    double amount;
  };
  // Holds are whole amounts, rounded up, and at least 1: "first" turns 23.40 into 24, and 120
  // percent of it, 28.08, into 29, while 120 percent of 10 stays 12. A fixed amount of 0 and an
  // empty or unknown mode all end at 1.
  for (const Initial& row : {Initial{"fixed", 50, 23.40, 50}, Initial{"first", 0, 23.40, 24},
                             Initial{"120_percent_first", 0, 23.40, 29}, Initial{"", 0, 23.40, 1},
                             Initial{"other", 0, 23.40, 1}, Initial{"first", 0, 0.50, 1},
                             Initial{"120_percent_first", 0, 10, 12}, Initial{"fixed", 0, 10, 1}}) {
    SCOPED_TRACE(std::string(row.mode) + " " + std::to_string(row.base));
    const BarTabSetting setting{.initialAuthMode = row.mode, .initialAuthAmount = row.fixed};
    EXPECT_EQ(BarTabPreAuth::initialAuthAmount(setting, row.base), row.amount);
  }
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
  // With 30 about to be sent, "fixed" fires at its own trigger of 25 and "inc_fixed" at the
  // increment of 20, both giving 100; "twice_inc_fixed" would need 40, so the growth mode decides.
  // There "excess" gives 80 - 60 = 20, and 60.50 - 60 = 0.50 becomes 1. With the buffer of 10, a
  // total of 80 is past 60 + 10 and adds 20, while 65 is not and adds 0.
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
    Json o = OrderWidgetsTest::order("bar", Json::array({OrderWidgetsTest::seat(0, Json::array({tabLine("a", 30)}))}));
    // The total is set apart from the line, so a row can vary it while the amount about to be sent
    // stays 30.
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

TEST(BarTabAmounts, HoldReferenceIsTheHexTimeWithoutItsFirstDigit) {
  const qint64 micros = 1797400000000000LL;  // 2026: 13 hexadecimal digits
  const QString hex = QString::number(micros, 16);
  // Dropping one digit leaves 12 only if there were 13. What remains is the time modulo 16^12
  // microseconds, so a reference can recur only after about 8.9 years.
  ASSERT_EQ(hex.size(), 13);
  EXPECT_EQ(CardSale::holdReference(micros), hex.mid(1));
  EXPECT_EQ(CardSale::holdReference(micros).size(), 12);
}

// The first send of a tab with "120_percent_first" and new lines worth 10.00 offers 12.0; the
// new-tab choice pre-authorises 12 on the PAX terminal, stores it on the order and asks for the
// tab's name, prefilled; the same name changes nothing and the send goes on.
TEST_F(BarTabTest, FirstSendOpensANewTabOnTheTerminal) {
  useTabStore("120_percent_first");
  Json o = order("bar", Json::array({seat(0, Json::array({tabLine("d1", 6.0), tabLine("d2", 4.0)}))}));
  o["customerName"] = "Dana";
  showTab(o);
  pax->reply(tabApproval("1200"));
  // Copies the hold from the request into the server's own order, so that the order itself carries
  // the authorised amount afterwards.
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    order["authorizedAmount"] = body["authorizedAmount"];
    order["transactionNum"] = body["transactionNum"];
    order["ecrRefNum"] = body["ecrRefNum"];
    order["terminalIp"] = body["terminalIp"];
    return std::nullopt;
  });
  QList<std::pair<double, QString>> asked;
  // Stands in for the name dialog: it records what it was offered and returns the name unchanged.
  // It captures the list by reference, so the list is declared before the step and outlives it.
  BarTabPreAuth step(host, {.tabName = [&](QWidget*, double authorized, QString name) -> QCoro::Task<std::optional<QString>> {
                                      asked.append({authorized, name});
                                      co_return name;
                                    }});
  std::optional<bool> answer;
  // The lambda captures nothing and takes references as parameters: the closure is gone once this
  // statement ends, but the suspended coroutine keeps its parameters.
  spawn([](BarTabPreAuth& s, std::optional<bool>& out) -> QCoro::Task<> { out = co_await s._doBarTab(); }(step, answer),
        window.get());
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }));
  QWidget* dialog = topDialog()->widget();
  auto* first = dialog->findChild<QPushButton*>("TwoChoiceDialogFirst");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "Create a new tab and pre-auth 12.0");
  tap(dialog, "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
  EXPECT_TRUE(*answer);
  // One frame means the card was charged with a single hold; the terminal gets it in cents, so
  // 12.0 travels as 1200.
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
  // 77 is the transaction number from the approval, now remembered together with the kind of
  // terminal that made the hold.
  EXPECT_EQ(PaymentTerminalService::preAuthTerminalType("77"), "pax");
}
