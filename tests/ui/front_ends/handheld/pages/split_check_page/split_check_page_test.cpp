// The hand-held split-check page: the tabs an order offers, the dots, the by-dish checks and the
// custom amounts as tables, and the three splits driven by taps with the requests checked at
// the fake store server, a refusal, a slow answer, the print loop and the way back.
#include "ui/front_ends/handheld/pages/split_check_page/split_check_page.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_custom_content.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_dish_content.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_evenly_content.h"
#include "ui/runtime/guarded_action.h"

using handpos::SplitCheckPage;
using handpos::SplitCustomContent;
using handpos::SplitCustomModel;
using handpos::SplitDishContent;
using handpos::SplitDishModel;
using handpos::SplitDot;
using handpos::SplitEvenlyContent;

namespace {

Json hhSplitLine(const char* id, qint64 quantity, double subtotal, qint64 splitCount = 0, const char* status = "sent") {
  return Json{{"id", id},          {"menuID", 1},           {"menuItemID", 1001},
              {"quantity", quantity}, {"price", subtotal / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", subtotal}, {"splitCount", splitCount}, {"sendStatus", status},
              {"orderType", "stay"}, {"breakLine", false}};
}

Json hhSplitOrder(Json lines, double total) {
  Json o = FakeStoreServer::newOrder("s1");
  o["orderType"] = "stay";
  o["tableName"] = "A1";
  o["sequenceNumber"] = 41;
  o["seatList"] = Json::array({Json{{"seat", 0}, {"detailsList", std::move(lines)}}});
  o["subtotalAmount"] = total;
  o["preDiscountSubtotalAmount"] = total;
  o["totalAmount"] = total;
  o["balanceAmount"] = total;
  o["orderStatus"] = "open";
  return o;
}

QStringList hhNames(const SplitDishModel& model) {
  QStringList out;
  for (const auto& c : model.checks()) out << c.name;
  return out;
}

}  // namespace

TEST(HandheldSplitRulesTest, TabsByWhatTheOrderWasSplitInto) {
  Json fresh = hhSplitOrder(Json::array(), 10);
  Json custom = fresh;
  custom["isCustom"] = true;
  custom["orderGroupID"] = "g1";
  Json grouped = fresh;
  grouped["orderGroupID"] = "g1";
  EXPECT_EQ(handpos::splitModesOf(*Order::fromJson(fresh)), (QStringList{"evenly", "byDish", "custom"}));
  EXPECT_EQ(handpos::splitModesOf(*Order::fromJson(custom)), (QStringList{"custom"}));
  EXPECT_EQ(handpos::splitModesOf(*Order::fromJson(grouped)), (QStringList{"evenly", "byDish"}));
}

TEST(HandheldSplitRulesTest, PageDots) {
  using D = SplitDot;
  const struct {
    const char* what;
    int pages, current;
    std::optional<int> previous;
    bool changing;
    QList<SplitDot> dots;
  } rows[] = {
      {"two checks, the first shown", 2, 0, std::nullopt, false, {D{true}, D{}}},
      {"five checks, the fifth shown", 5, 4, 3, false, {D{}, D{}, D{}, D{true}}},
      {"card 3 to 4: dot 3 lit, dot 2 drawn wide", 5, 4, 3, true, {D{}, D{}, D{true, true, 1}, D{true}}},
      {"card 4 back to 3: dot 3 lit and drawn wide", 5, 3, 4, true, {D{}, D{}, D{}, D{true, true, -1}}},
      {"card 0 to 1", 3, 1, 0, true, {D{true, true, 1}, D{true}, D{}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(handpos::splitDots(row.pages, row.current, row.previous, row.changing), row.dots);
  }
}

TEST(HandheldSplitRulesTest, ByDishUnitsChecksAndTheRequest) {
  const Order order = *Order::fromJson(
      hhSplitOrder(Json::array({hhSplitLine("a", 3, 9), hhSplitLine("b", 1, 10), hhSplitLine("c", 1, 8, 2)}), 27));
  SplitDishModel m(order);
  // Three units of a, one of b, one of c that keeps its share count of 2.
  ASSERT_EQ(m.units().size(), 5);
  EXPECT_EQ(m.units()[0]->splits, 0);
  EXPECT_EQ(m.units()[4]->splits, 2);
  EXPECT_DOUBLE_EQ(SplitDishModel::worthInPanel(*m.units()[4]), 4.0);
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2"}));

  // b on check 1 and on check 2: shared, half in each.
  const auto b = m.units()[3];
  m.tapUnit(b);
  m.addSelectedToCurrent();
  EXPECT_EQ(b->splits, 1);
  m.setCurrent(1);
  m.tapUnit(b);
  m.tapUnit(m.units()[0]);
  m.tapUnit(m.units()[1]);
  m.addSelectedToCurrent();
  EXPECT_EQ(b->splits, 2);
  EXPECT_DOUBLE_EQ(m.checkTotal(0), 5.0);
  EXPECT_DOUBLE_EQ(m.checkTotal(1), 5.0 + 3.0 + 3.0);
  // Dropped again on a check that holds it: nothing changes.
  m.tapUnit(b);
  m.addSelectedToCurrent();
  EXPECT_EQ(b->splits, 2);
  EXPECT_EQ(m.checks()[1].items.size(), 3);
  // A tap on a unit of the check while something is picked does nothing; then it takes it back.
  m.tapUnit(m.units()[2]);
  m.removeFromCurrent(m.units()[0]);
  EXPECT_EQ(m.checks()[1].items.size(), 3);
  m.tapUnit(m.units()[2]);
  m.removeFromCurrent(m.units()[0]);
  EXPECT_EQ(m.checks()[1].items.size(), 2);
  EXPECT_EQ(m.units()[0]->splits, 0);
  m.tapUnit(m.units()[0]);
  m.addSelectedToCurrent();

  // Two units of one line in one check go as two entries with the same id.
  const QList<QList<SplitItemRequest>> requests = m.requests();
  ASSERT_EQ(requests.size(), 2);
  ASSERT_EQ(requests[0].size(), 1);
  EXPECT_EQ(requests[0][0].id, "b");
  EXPECT_EQ(requests[0][0].splits, 2);
  ASSERT_EQ(requests[1].size(), 3);
  EXPECT_EQ(requests[1][0].id, "b");
  EXPECT_EQ(requests[1][1].id, "a");
  EXPECT_EQ(requests[1][2].id, "a");
  EXPECT_EQ(requests[1][2].splits, 1);

  // Deleting the last shown check lowers its units' shares and shows the new last one.
  m.deleteCheck();
  EXPECT_EQ(b->splits, 1);
  EXPECT_EQ(m.current(), 0);
  EXPECT_EQ(hhNames(m), (QStringList{"1"}));
  m.deleteCheck();
  EXPECT_TRUE(m.checks().isEmpty());
  EXPECT_TRUE(m.requests().isEmpty());
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1"}));
}

TEST(HandheldSplitRulesTest, NewChecksFillTheGapsInTheirNumbers) {
  const Order order = *Order::fromJson(hhSplitOrder(Json::array({hhSplitLine("a", 1, 5)}), 5));
  SplitDishModel m(order);
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2", "3"}));
  m.addNewCheck();
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2", "3", "4", "5"}));
  m.setCurrent(2);  // check 3
  m.deleteCheck();
  EXPECT_EQ(m.current(), 2) << "the check that followed is shown";
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2", "4", "5"}));
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2", "3", "4", "5"}));
  m.setCurrent(1);
  m.deleteCheck();
  m.setCurrent(2);
  m.deleteCheck();
  m.setCurrent(1);
  m.deleteCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1", "5"}));
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2", "5"}));
  m.setCurrent(0);
  m.deleteCheck();
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"2", "3", "5"}));
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"2", "3", "4", "5"}));
  m.addNewCheck();
  EXPECT_EQ(hhNames(m), (QStringList{"1", "2", "3", "4", "5"})) << "without check 1 and without a gap, 1 comes back";
}

TEST(HandheldSplitRulesTest, CustomAmountsAddUpInCents) {
  SplitCustomModel m(3000);
  for (const char* k : {"1", "0", "00"}) m.key(k);
  EXPECT_EQ(SplitCustomModel::entryText(m.entry()), "$ 10.00");
  EXPECT_FALSE(m.add());
  EXPECT_EQ(m.remaining(), 2000);
  m.addRemainder();
  EXPECT_EQ(m.remaining(), 0);
  EXPECT_TRUE(m.addsUp());
  EXPECT_EQ(m.amounts(), (QList<qint64>{1000, 2000}));
  m.remove(0);
  EXPECT_EQ(m.remaining(), 1000);
  EXPECT_FALSE(m.addsUp());

  // 0.10 and 0.20 make 0.30 exactly.
  SplitCustomModel dimes(30);
  dimes.key("1");
  dimes.key("0");
  EXPECT_FALSE(dimes.add());
  dimes.key("2");
  dimes.key("0");
  EXPECT_FALSE(dimes.add());
  EXPECT_TRUE(dimes.addsUp());
  EXPECT_EQ(dimes.remaining(), 0);

  SplitCustomModel small(1000);
  for (const char* k : {"1", "2", "00"}) small.key(k);
  EXPECT_EQ(small.add(), SplitCustomModel::kExceeds);
  EXPECT_TRUE(small.amounts().isEmpty());
  for (int i = 0; i < 4; ++i) small.key("back");
  EXPECT_EQ(small.entry(), 0);
  small.key("back");
  EXPECT_EQ(SplitCustomModel::entryText(small.entry()), "$ 0.00");
  EXPECT_FALSE(small.add());
  EXPECT_TRUE(small.amounts().isEmpty()) << "0 is no check";

  SplitCustomModel big(0);
  for (int i = 0; i < 14; ++i) big.key("9");
  // 999,999,999,999.99 rounds to 13 whole digits: refused.
  EXPECT_EQ(SplitCustomModel::entryText(big.entry()), "$ 99,999,999,999.99");
  EXPECT_TRUE(big.addsUp()) << "no amounts on a total of 0";
}

class HandheldSplitCheckTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    // The store server splits the locked order into checks and answers with them.
    server->onLockedOrder("POST", "/v2/order/split/*", [this](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
      Json a = o;
      a["id"] = "s1a";
      Json b = o;
      b["id"] = "s1b";
      o["orderGroupID"] = "g1";
      return FakeReply::json(Json::array({a, b})).after(splitDelayMs);
    });
  }
  void openSplit(const Json& order) {
    showOrder(order);
    openWith(new QWidget);
    nav()->pushRoute(RouteSettings::named(SplitCheckPage::kRoute));
    ASSERT_TRUE(settleUntil([&] { return splitPage() != nullptr; }));
  }
  SplitCheckPage* splitPage() const { return page<SplitCheckPage>(); }
  void confirm(const char* button = "SplitCheckSplitOnly") {
    tapNamed(button);
    settleFor(SplitCheckPage::kSplitDelayMs + 20);
  }
  int splitDelayMs = 0;
};

TEST_F(HandheldSplitCheckTest, TheTabsFollowTheOrder) {
  Json custom = hhSplitOrder(Json::array({hhSplitLine("a", 1, 10)}), 10);
  custom["isCustom"] = true;
  custom["orderGroupID"] = "g0";
  openSplit(custom);
  EXPECT_EQ(splitPage()->mode(), "custom");
  EXPECT_NE(visibleNamed("SplitTab-custom"), nullptr);
  EXPECT_EQ(visibleNamed("SplitTab-evenly"), nullptr);
  EXPECT_EQ(visibleNamed("SplitTab-byDish"), nullptr);
}

// Even: the count stays within 2 and 10, one card per check; the split asks for that count and
// the payment page takes the page's place.
TEST_F(HandheldSplitCheckTest, AnEvenSplitAsksForTheCountAndOpensThePayment) {
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 3, 9), hhSplitLine("b", 1, 10)}), 19));
  EXPECT_EQ(splitPage()->mode(), "evenly");
  for (const char* tab : {"SplitTab-evenly", "SplitTab-byDish", "SplitTab-custom"}) EXPECT_NE(visibleNamed(tab), nullptr) << tab;
  tapNamed("SplitEvenlyMinus");
  auto* even = qobject_cast<SplitEvenlyContent*>(splitPage()->content());
  ASSERT_NE(even, nullptr);
  EXPECT_EQ(even->count(), 2);
  for (int i = 0; i < 12; ++i) tapNamed("SplitEvenlyPlus");
  EXPECT_EQ(even->count(), 10);
  for (int i = 0; i < 6; ++i) tapNamed("SplitEvenlyMinus");
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("SplitEvenlyCount"))->text(), "4");
  EXPECT_EQ(even->findChildren<QWidget*>("SplitEvenlyCheck").size(), 4);
  // 9.00 four ways is 2.25 a card; 19.00 four ways 4.75.
  QStringList amounts;
  for (auto* l : even->findChildren<QLabel*>("SplitLineAmount")) amounts << l->text();
  EXPECT_TRUE(amounts.contains("$2.25")) << amounts.join(',').toStdString();
  EXPECT_EQ(even->findChildren<QLabel*>("SplitEvenlyCheckAmount").first()->text(), "$4.75");
  even->showPage(3);
  EXPECT_EQ(even->currentPage(), 3);
  screenshot("split_evenly");

  confirm();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));
  ASSERT_EQ(server->requests("POST", "/v2/order/split/evenly").size(), 1);
  EXPECT_EQ(server->last("POST", "/v2/order/split/evenly")->json(), (Json{{"splitCount", 4}}));
}

// Lines not sent yet: told, nothing is asked, the page stays.
TEST_F(HandheldSplitCheckTest, UnsentLinesAreNotSplit) {
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 10, 0, "new")}), 10));
  confirm();
  ASSERT_TRUE(settleUntil([&] { return toast() == SplitEvenlyContent::kNotSent; }));
  settleFor(1200);
  EXPECT_TRUE(server->requests("POST", "/v2/order/split/*").isEmpty());
  EXPECT_NE(splitPage(), nullptr);
  EXPECT_FALSE(splitPage()->splitAction()->isRunning());
}

// By dish, by taps: a unit on each check; the request lists them by line id with their shares.
TEST_F(HandheldSplitCheckTest, ASplitByDishSendsTheChecksItemsAndShares) {
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 12), hhSplitLine("b", 2, 8)}), 20));
  tapNamed("SplitTab-byDish");
  ASSERT_NE(qobject_cast<SplitDishContent*>(splitPage()->content()), nullptr);
  confirm();
  ASSERT_TRUE(settleUntil([&] { return toast() == SplitDishContent::kNothingAssigned; }));
  EXPECT_TRUE(server->requests("POST", "/v2/order/split/*").isEmpty());

  tapNamed("SplitDishUnit-0");
  tapNamed("SplitDishUnit-1");
  tapNamed("SplitDishCheck");
  tapNamed("SplitDishTab-2");
  tapNamed("SplitDishUnit-0");
  tapNamed("SplitDishUnit-2");
  tapNamed("SplitDishCheck");
  // a is shared: half of 12.00 in each, and a piece of b at 4.00.
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("SplitDishCheckTotal"))->text(), "$10.00");
  screenshot("split_by_dish");
  confirm();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));
  const Json body = server->last("POST", "/v2/order/split/item")->json();
  EXPECT_EQ(body, (Json{{"splits", Json::array({Json::array({Json{{"id", "a"}, {"splits", 2}}, Json{{"id", "b"}, {"splits", 1}}}),
                                                 Json::array({Json{{"id", "a"}, {"splits", 2}}, Json{{"id", "b"}, {"splits", 1}}})})}}));
}

// By amount, by taps: amounts that do not add up are refused before any request; 10.00 and the
// remainder go as the array of amounts.
TEST_F(HandheldSplitCheckTest, ASplitByAmountSendsTheAmountsOnceTheyAddUp) {
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 30)}), 30));
  tapNamed("SplitTab-custom");
  for (const char* k : {"1", "0", "00"}) tapNamed(QStringLiteral("SplitCustomKey-") + k);
  EXPECT_EQ(qobject_cast<QLineEdit*>(visibleNamed("SplitCustomEntry"))->text(), "$ 10.00");
  tapNamed("SplitCustomAdd");
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("SplitCustomRemaining"))->text(), "$20.00");
  confirm();
  ASSERT_TRUE(settleUntil([&] { return toast() == SplitCustomContent::kInvalidAmount; }));
  EXPECT_TRUE(server->requests("POST", "/v2/order/split/*").isEmpty());
  tapNamed("SplitCustomRemainder");
  EXPECT_TRUE(visibleNamed("SplitCustomRemaining")->property("done").toBool());
  EXPECT_FALSE(visibleNamed("SplitCustomAdd")->isEnabled());
  screenshot("split_by_amount");
  confirm();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));
  EXPECT_EQ(server->last("POST", "/v2/order/split/custom")->json(), (Json::array({10.0, 20.0})));
}

// A split whose answer comes after more than a second still opens the payment page, and taps
// while it is under way ask nothing more; a split the store server gives no checks for leaves
// the page where it is.
TEST_F(HandheldSplitCheckTest, TheSplitsOwnAnswerDecidesHoweverLateItComes) {
  splitDelayMs = 1500;
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 10)}), 10));
  confirm();
  settleFor(1100);
  EXPECT_NE(splitPage(), nullptr);
  EXPECT_TRUE(splitPage()->splitAction()->isRunning());
  tapNamed("SplitCheckSplitPrint");
  settleFor(SplitCheckPage::kSplitDelayMs + 20);
  // The answer comes in real time; the program's time goes at about its pace meanwhile.
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }, 10000, 1));
  EXPECT_EQ(server->requests("POST", "/v2/order/split/evenly").size(), 1);
}

TEST_F(HandheldSplitCheckTest, ASplitWithoutChecksStays) {
  server->reply("POST", "/v2/order/split/evenly", FakeReply::json(Json::array()));
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 10)}), 10));
  confirm();
  ASSERT_TRUE(settleUntil([&] { return !server->requests("POST", "/v2/order/split/evenly").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return !splitPage()->splitAction()->isRunning(); }));
  settleFor(1200);
  EXPECT_NE(splitPage(), nullptr);
  EXPECT_FALSE(splitPage()->splitOutcome());
}

// Split & Print: every check of the group is fetched and printed, one each 4 s, then the
// payment page opens; back instead goes to the dine-in page and gives the order's lock back.
TEST_F(HandheldSplitCheckTest, SplitAndPrintFetchesEveryCheckThenOpensThePayment) {
  const auto entry = [](const char* id) {
    return Json{{"id", id}, {"orderStatus", "open"}, {"orderType", "stay"}, {"created", "2026-12-17T12:00:00"},
                {"createdTimeForDisplay", "2026-12-17T12:00:00"}};
  };
  server->reply("GET", "/v2/order/split/*", FakeReply::json(Json::array({entry("s1a"), entry("s1b"), entry("gone")})));
  Json a = hhSplitOrder(Json::array({hhSplitLine("a", 1, 5)}), 5);
  a["id"] = "s1a";
  Json b = a;
  b["id"] = "s1b";
  server->putOrder(a);
  server->putOrder(b);
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 10)}), 10));
  confirm("SplitCheckSplitPrint");
  ASSERT_TRUE(settleUntil([&] { return toast() == QLatin1String("Printing"); }));
  settleFor(SplitCheckPage::kPrintPauseMs - 200);
  EXPECT_TRUE(server->requests("GET", "/api/order/s1a").isEmpty()) << "the first check waits 4 s";
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }, 20000));
  EXPECT_EQ(server->requests("GET", "/api/order/s1a").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/s1b").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/gone").size(), 1) << "a check not found is skipped";
}

TEST_F(HandheldSplitCheckTest, BackGoesToTheDineInPageAndUnlocks) {
  openSplit(hhSplitOrder(Json::array({hhSplitLine("a", 1, 10)}), 10));
  splitPage()->onBack();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/dine-in"; }));
  ASSERT_TRUE(settleUntil([&] { return server->lockedOrderId("pos-1").isEmpty(); }));
}
