// The hand-held split-check page: the tabs an order offers, the dots, the by-dish checks and the
// custom amounts as tables, and the three splits driven by taps on orders made at the local
// store server, which splits them, with a slow answer and an empty one made by its faults, the
// print loop and the way back.
#include "ui/front_ends/handheld/pages/split_check_page/split_check_page.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "support/money_entry_cases.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_custom_content.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_dish_content.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_evenly_content.h"

#include <QScrollArea>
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
  Json o = Json{{"id", "s1"}, {"paymentList", Json::array()}};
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

  // The order's total drops under the checks typed: nothing is added, the excess is said, and a
  // check removed makes room again.
  SplitCustomModel dropped(3000);
  for (const char* k : {"1", "0", "00"}) dropped.key(k);
  EXPECT_FALSE(dropped.add());
  dropped.addRemainder();
  ASSERT_TRUE(dropped.addsUp());
  dropped.setTotal(2500);
  EXPECT_TRUE(dropped.over());
  EXPECT_EQ(dropped.addRemainder(), SplitCustomModel::overText(500));
  EXPECT_EQ(SplitCustomModel::overText(500), "The checks come to $5.00 more than the order's total: remove or change a check");
  dropped.key("1");
  EXPECT_EQ(dropped.add(), SplitCustomModel::overText(500));
  EXPECT_EQ(dropped.amounts(), (QList<qint64>{1000, 2000})) << "no negative check";
  EXPECT_FALSE(dropped.addsUp());
  dropped.remove(1);
  EXPECT_FALSE(dropped.over());
  EXPECT_FALSE(dropped.addRemainder());
  EXPECT_EQ(dropped.amounts(), (QList<qint64>{1000, 1500}));

  SplitCustomModel big(0);
  for (int i = 0; i < 14; ++i) big.key("9");
  // Nine digits, the amount's limit: the tenth is refused.
  EXPECT_EQ(SplitCustomModel::entryText(big.entry()), "$ 9,999,999.99");
  EXPECT_TRUE(big.addsUp()) << "no amounts on a total of 0";
}

// The shared rows of an amount, by taps on the custom split's keypad.
TEST(HandheldSplitRulesTest, TheCustomKeypadRunsTheMoneyEntryRows) {
  Order order;
  order.totalAmount = 50;
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::amount, false)) {
    if (row.start != 0) continue;
    SCOPED_TRACE(row.name);
    SplitCustomContent custom(order);
    custom.show();
    for (const QString& key : row.keys) tap(&custom, "SplitCustomKey-" + key);
    EXPECT_EQ(custom.model().entry(), row.cents);
  }
}

class HandheldSplitCheckTest : public HandheldPaymentTest {
 protected:
  // A stay order made at the store as this hand-held makes one, of these lines ({item,
  // quantity}), sent unless told; locked here.
  Json storeOrder(const QList<std::pair<qint64, qint64>>& lines, bool send = true) {
    Json order = makeOrder({}, QStringLiteral("stay"), false);
    for (const auto& [item, quantity] : lines)
      order = ask("POST", "/v3/details", Json{{"itemId", item}, {"quantity", quantity}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}});
    if (send) order = ask("POST", "/v2/details/send/new");
    local->faults().clearRequests();
    return order;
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
  QList<store_server::HttpCall> splits(const char* how = "*") const {
    return local->requests("POST", QStringLiteral("/v2/order/split/") + QString::fromLatin1(how));
  }
  // The checks of the order's group as the store keeps them, by their number in the group.
  QList<Json> checks() const {
    const QString group = QString::fromStdString(local->order(id).value_or(Json::object()).value("orderGroupID", std::string()));
    QList<Json> out;
    if (group.isEmpty()) return out;
    for (const Json& o : local->server->orders().orders())
      if (o.value("orderGroupID", std::string()) == group.toStdString()) out.append(o);
    std::sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
      return a.value("orderGroupSequenceNumber", qint64(0)) < b.value("orderGroupSequenceNumber", qint64(0));
    });
    return out;
  }
  static std::string lineId(const Json& order, int n) {
    int i = 0;
    for (const Json& seat : order["seatList"])
      for (const Json& line : seat["detailsList"])
        if (i++ == n) return line["id"].get<std::string>();
    return {};
  }
};

TEST_F(HandheldSplitCheckTest, TheTabsFollowTheOrder) {
  // An order split by amounts before: only amounts split it again.
  storeOrder({{1004, 1}, {1006, 1}});  // 6.50 + 5.50 and 1.07 tax: 13.07
  const Json custom = ask("POST", "/v2/order/split/custom", Json::array({10.0, 3.07}));
  ASSERT_TRUE(custom.is_array()) << custom.dump();
  openSplit(custom[0]);
  EXPECT_EQ(splitPage()->mode(), "custom");
  EXPECT_NE(visibleNamed("SplitTab-custom"), nullptr);
  EXPECT_EQ(visibleNamed("SplitTab-evenly"), nullptr);
  EXPECT_EQ(visibleNamed("SplitTab-byDish"), nullptr);
}

// Even: the count stays within 2 and 10, one card per check; the split asks for that count and
// the payment page takes the page's place, with the store's checks.
TEST_F(HandheldSplitCheckTest, AnEvenSplitAsksForTheCountAndOpensThePayment) {
  // Two Cucumber Salads (13.00) and an Edamame (5.50): 18.50 and 1.64 tax, 20.14.
  openSplit(storeOrder({{1004, 2}, {1006, 1}}));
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
  // 13.00 four ways is 3.25 a card; the subtotal of 18.50 four ways 4.625, shown as 4.63.
  QStringList amounts;
  for (auto* l : even->findChildren<QLabel*>("SplitLineAmount")) amounts << l->text();
  EXPECT_TRUE(amounts.contains("$3.25")) << amounts.join(',').toStdString();
  EXPECT_EQ(even->findChildren<QLabel*>("SplitEvenlyCheckAmount").first()->text(), "$4.63");
  even->showPage(3);
  EXPECT_EQ(even->currentPage(), 3);
  // Each check's preview fills the pager (no small boxes), and its lines scroll without bars.
  settleFor(100);
  auto* pager = even->findChild<QScrollArea*>("SplitEvenlyPager");
  ASSERT_NE(pager, nullptr);
  for (QWidget* card : even->findChildren<QWidget*>("SplitEvenlyCheck")) {
    EXPECT_EQ(card->size(), pager->viewport()->size());
    EXPECT_GT(card->height(), window->height() / 4) << "a squashed preview";
    for (QScrollArea* lines : card->findChildren<QScrollArea*>()) {
      EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      EXPECT_EQ(lines->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
  }
  screenshot("split_evenly");

  confirm();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));
  ASSERT_EQ(splits("evenly").size(), 1);
  EXPECT_EQ(bodyOf(splits("evenly").first()), (Json{{"splitCount", 4}}));
  const QList<Json> made = checks();
  ASSERT_EQ(made.size(), 4);
  qint64 cents = 0;
  for (const Json& check : made) cents += std::llround(check["totalAmount"].get<double>() * 100);
  EXPECT_EQ(cents, 2014) << "the checks add up to the order";
}

// Lines not sent yet: told, nothing is asked, the page stays.
TEST_F(HandheldSplitCheckTest, UnsentLinesAreNotSplit) {
  openSplit(storeOrder({{1004, 1}}, false));
  confirm();
  ASSERT_TRUE(settleUntil([&] { return toast() == SplitEvenlyContent::kNotSent; }));
  settleFor(1200);
  EXPECT_TRUE(splits().isEmpty());
  EXPECT_NE(splitPage(), nullptr);
  EXPECT_FALSE(splitPage()->splitAction()->isRunning());
  EXPECT_TRUE(checks().isEmpty());
}

// By dish, by taps: a unit on each check; the request lists them by line id with their shares,
// and the store makes the checks of them.
TEST_F(HandheldSplitCheckTest, ASplitByDishSendsTheChecksItemsAndShares) {
  // A Dan Dan Noodles (13.50) and two Cucumber Salads (6.50 each).
  const Json order = storeOrder({{1022, 1}, {1004, 2}});
  openSplit(order);
  tapNamed("SplitTab-byDish");
  ASSERT_NE(qobject_cast<SplitDishContent*>(splitPage()->content()), nullptr);
  confirm();
  ASSERT_TRUE(settleUntil([&] { return toast() == SplitDishContent::kNothingAssigned; }));
  EXPECT_TRUE(splits().isEmpty());

  tapNamed("SplitDishUnit-0");
  tapNamed("SplitDishUnit-1");
  tapNamed("SplitDishCheck");
  tapNamed("SplitDishTab-2");
  tapNamed("SplitDishUnit-0");
  tapNamed("SplitDishUnit-2");
  tapNamed("SplitDishCheck");
  // The noodles are shared: half of 13.50 in each, and a salad at 6.50.
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("SplitDishCheckTotal"))->text(), "$13.25");
  screenshot("split_by_dish");
  confirm();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));
  const std::string a = lineId(order, 0), b = lineId(order, 1);
  EXPECT_EQ(bodyOf(splits("item").last()),
            (Json{{"splits", Json::array({Json::array({Json{{"id", a}, {"splits", 2}}, Json{{"id", b}, {"splits", 1}}}),
                                          Json::array({Json{{"id", a}, {"splits", 2}}, Json{{"id", b}, {"splits", 1}}})})}}));
  const QList<Json> made = checks();
  ASSERT_GE(made.size(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(made[i]["subtotalAmount"].get<double>(), 13.25) << i;
}

// By amount, by taps: amounts that do not add up are refused before any request; 10.00 and the
// remainder go as the array of amounts, and the store makes checks of them.
TEST_F(HandheldSplitCheckTest, ASplitByAmountSendsTheAmountsOnceTheyAddUp) {
  // A Beef Chow Fun and a Shrimp Pad Thai: 31.45 and 2.79 tax, 34.24.
  openSplit(storeOrder({{1023, 1}, {1026, 1}}));
  tapNamed("SplitTab-custom");
  for (const char* k : {"1", "0", "00"}) tapNamed(QStringLiteral("SplitCustomKey-") + k);
  EXPECT_EQ(qobject_cast<QLineEdit*>(visibleNamed("SplitCustomEntry"))->text(), "$ 10.00");
  tapNamed("SplitCustomAdd");
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("SplitCustomRemaining"))->text(), "$24.24");
  confirm();
  ASSERT_TRUE(settleUntil([&] { return toast() == SplitCustomContent::kInvalidAmount; }));
  EXPECT_TRUE(splits().isEmpty());
  tapNamed("SplitCustomRemainder");
  EXPECT_TRUE(visibleNamed("SplitCustomRemaining")->property("done").toBool());
  EXPECT_FALSE(visibleNamed("SplitCustomAdd")->isEnabled());
  screenshot("split_by_amount");
  confirm();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }));
  EXPECT_EQ(bodyOf(splits("custom").last()), (Json::array({10.0, 24.24})));
  const QList<Json> made = checks();
  ASSERT_EQ(made.size(), 2);
  EXPECT_DOUBLE_EQ(made[0]["totalAmount"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(made[1]["totalAmount"].get<double>(), 24.24);
}

// A split whose answer comes after more than a second still opens the payment page, and taps
// while it is under way ask nothing more; a split the store server gives no checks for leaves
// the page where it is.
TEST_F(HandheldSplitCheckTest, TheSplitsOwnAnswerDecidesHoweverLateItComes) {
  openSplit(storeOrder({{1004, 1}}));
  local->faults().delayNext("POST", "/v2/order/split/evenly", 1500);
  confirm();
  settleFor(1100);
  EXPECT_NE(splitPage(), nullptr);
  EXPECT_TRUE(splitPage()->splitAction()->isRunning());
  tapNamed("SplitCheckSplitPrint");
  settleFor(SplitCheckPage::kSplitDelayMs + 20);
  // The answer comes in real time; the program's time goes at about its pace meanwhile.
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }, 10000, 1));
  EXPECT_EQ(splits("evenly").size(), 1);
  EXPECT_EQ(checks().size(), 2);
}

TEST_F(HandheldSplitCheckTest, ASplitWithoutChecksStays) {
  openSplit(storeOrder({{1004, 1}}));
  // The store's answer is an empty list of checks.
  local->faults().refuseNext("POST", "/v2/order/split/evenly", store_server::HttpAnswer::json("[]"));
  confirm();
  ASSERT_TRUE(settleUntil([&] { return !splits("evenly").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return !splitPage()->splitAction()->isRunning(); }));
  settleFor(1200);
  EXPECT_NE(splitPage(), nullptr);
  EXPECT_FALSE(splitPage()->splitOutcome());
}

// Split & Print: every check of the group is fetched and printed (through the store's relay on
// the printer it maps for this hand-held), one each 4 s, then the payment page opens; a check
// gone meanwhile is skipped. Back instead goes to the dine-in page and gives the order's lock back.
TEST_F(HandheldSplitCheckTest, SplitAndPrintFetchesEveryCheckThenOpensThePayment) {
  FakePrinter printer;
  ask("PUT", "/v2/printer/mapping", Json::array({Json{{"printerId", "hh-printer"}, {"printerIp", printer.address().toStdString()}}}));
  ASSERT_TRUE(LocalStorage::setPrinterType(QStringLiteral("remotePrinter")));
  ASSERT_TRUE(LocalStorage::setPrinterId(QStringLiteral("hh-printer")));
  openSplit(storeOrder({{1004, 1}}));
  confirm("SplitCheckSplitPrint");
  ASSERT_TRUE(settleUntil([&] { return toast() == QLatin1String("Printing"); }));
  const QList<Json> made = checks();
  ASSERT_EQ(made.size(), 2);
  const QString first = QString::fromStdString(made[0]["id"].get<std::string>());
  const QString second = QString::fromStdString(made[1]["id"].get<std::string>());
  // The second check is gone from the store by the time it is read (another terminal combined it
  // away): its lock is answered as a check not found.
  local->faults().refuseNext("GET", "/api/order/lock/" + second, 404, QStringLiteral("Order not found"));
  settleFor(SplitCheckPage::kPrintPauseMs - 200);
  EXPECT_TRUE(local->requests("GET", "/api/order/lock/" + first).isEmpty()) << "the first check waits 4 s";
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/payment"; }, 20000));
  // Each check is read by its lock: the lock's answer is the check printed.
  EXPECT_EQ(local->requests("GET", "/v2/order/split/*").size(), 1);
  EXPECT_EQ(local->requests("GET", "/api/order/lock/" + first).size(), 1);
  EXPECT_EQ(local->requests("GET", "/api/order/lock/" + second).size(), 1) << "a check not found is skipped";
  // The first check came out at the printer, and only it.
  ASSERT_TRUE(waitFor([&] { return printer.ticketCount() >= 1; }));
  settleFor(200);
  ASSERT_EQ(printer.ticketCount(), 1);
  const QString printed = decodeEscPos(printer.received()).lines().join(u'\n');
  EXPECT_TRUE(printed.contains("Order #" + QString::fromStdString(made[0]["orderNumber"].get<std::string>()))) << printed.toStdString();
  EXPECT_FALSE(printed.contains("Order #" + QString::fromStdString(made[1]["orderNumber"].get<std::string>()))) << printed.toStdString();
}

TEST_F(HandheldSplitCheckTest, BackGoesToTheDineInPageAndUnlocks) {
  openSplit(storeOrder({{1004, 1}}));
  ASSERT_EQ(local->lockedOrderId("pos-1"), id);
  splitPage()->onBack();
  ASSERT_TRUE(settleUntil([&] { return topPath() == "/dine-in"; }));
  ASSERT_TRUE(settleUntil([&] { return local->lockedOrderId("pos-1").isEmpty(); }));
}
