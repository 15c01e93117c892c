// The branded menu's rules without widgets: the menus, categories and items offered and their
// order, the quantities counted, the member price, the signature dish, the tag table, the
// points rules of the member profile (the worked examples as cases) and the pulse's timing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "models/customer/customer.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/store/data/data.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/widgets/pulse_zoom/pulse_zoom.h"
#include "ui/front_ends/tablet/widgets/tags/tablet_order_tags.h"
#include "utils/json.h"

namespace {

namespace TabletOrderTags = tablet::TabletOrderTags;
using tablet::VqMenuRules::chunk;
using tablet::VqPoints;
namespace VqRules = tablet::VqMenuRules;

// Builds a level with just the fields the points rules are tested on. A null minimum stands for a
// level the store sent without one.
RewardLevel level(const char* id, const char* name, std::optional<qint64> minPoints) {
  RewardLevel l;
  l.id = QString::fromLatin1(id);
  l.name = QString::fromLatin1(name);
  l.minPoints = minPoints;
  return l;
}

// The minimums rise from level to level, and a level's position here is the page index that
// startPage returns.
const QList<RewardLevel> kThreeLevels{level("s", "Silver", 0), level("g", "Gold", 500), level("p", "Platinum", 1500)};

// The marks depend on which two minimums the lifetime points lie between. They start at the lower
// one, go on in round hundreds and end at the upper one, without the hundred just before the end:
// 250 to 1000 gives 250, 300 and so on to 800, then 1000. At or above the highest minimum that
// minimum is the single mark, and below the lowest one the range starts at 0.
TEST(VqPoints, MilestonesFollowTheWorkedExamples) {
  const struct {
    const char* name;
    QList<RewardLevel> levels;
    qint64 lifetime;
    QList<qint64> marks;
  } rows[] = {
      {"between Gold and Platinum", kThreeLevels, 620, {500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1500}},
      {"from 0 to 500 leaves 400 out", kThreeLevels, 120, {0, 100, 200, 300, 500}},
      {"from 250 to 1000", {level("a", "A", 250), level("b", "B", 1000)}, 300, {250, 300, 400, 500, 600, 700, 800, 1000}},
      {"beyond the highest level", kThreeLevels, 2000, {1500}},
      {"exactly at the highest level", kThreeLevels, 1500, {1500}},
      {"below the lowest level's minimum", {level("a", "Bronze", 100), level("b", "Silver", 900)}, 50, {0, 100}},
      {"a level without a minimum counts as 0", {level("a", "A", std::nullopt), level("b", "B", 300)}, 10, {0, 100, 300}},
      {"no levels", {}, 10, {}},
  };
  for (const auto& row : rows) {
    // Names the row in a failure message, since the rows share one expectation.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(VqPoints(row.levels).milestones(row.lifetime), row.marks);
  }
}

// The marks are worked out once for 620 points and then used with other point values, so values
// outside the range are covered as well. The share is measured from the first mark to the last, so
// 600 gives 100 / 1000 = 0.1, and it stops at 1.0 for 3000 points.
TEST(VqPoints, ProgressLabelsAndPointsToTheNextLevel) {
  const VqPoints points(kThreeLevels);
  const QList<qint64> marks = points.milestones(620);
  const struct {
    qint64 p;
    double percent;
  } places[] = {{620, 0.12}, {500, 0.0}, {600, 0.1}, {1500, 1.0}, {3000, 1.0}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.p);
    EXPECT_NEAR(points.progressPercent(place.p, marks), place.percent, 1e-9);
  }
  // With no marks, or with 0 as the last one, there is no range to divide by, and the share must
  // come back as a plain 0.
  EXPECT_EQ(points.progressPercent(620, {}), 0) << "no marks";
  EXPECT_EQ(points.progressPercent(620, {0}), 0) << "the last mark 0";
  // The last of several marks reads the level's name; every other mark its number.
  EXPECT_EQ(points.milestoneString(1500, marks), "Platinum");
  EXPECT_EQ(points.milestoneString(600, marks), "600");
  EXPECT_EQ(points.milestoneString(1500, {1500}), "1500") << "a single mark is a number";

  // Half way to the lowest level's minimum: the bar is half full and its end is the level.
  const VqPoints low({level("a", "Bronze", 100), level("b", "Silver", 900)});
  const QList<qint64> lowMarks = low.milestones(50);
  EXPECT_NEAR(low.progressPercent(50, lowMarks), 0.5, 1e-9);
  EXPECT_EQ(low.milestoneString(100, lowMarks), "Bronze");
  EXPECT_EQ(low.milestoneString(0, lowMarks), "0");

  // The distance goes to the next higher minimum: 1500 - 620 = 880, and 499 is 1 short of 500.
  // Standing exactly on a minimum counts as having that level, so 0 points look ahead to 500, and
  // from 1500 on nothing is left to reach.
  const struct {
    qint64 p;
    qint64 forward;
  } ahead[] = {{620, 880}, {0, 500}, {499, 1}, {1500, 0}, {2000, 0}};
  for (const auto& row : ahead) {
    SCOPED_TRACE(row.p);
    EXPECT_EQ(points.pointsForwardToNextLevel(row.p), row.forward);
  }
}

// The result is the level's index in the list. An unknown id and a missing id both give 1. With an
// empty list the result is 1 as well, so it must be checked against the number of levels before it
// is used as an index.
TEST(VqPoints, TheLevelCardOpensAtTheMembersLevelElseTheSecond) {
  const VqPoints points(kThreeLevels);
  EXPECT_EQ(points.startPage(QStringLiteral("p")), 2);
  EXPECT_EQ(points.startPage(QStringLiteral("s")), 0);
  EXPECT_EQ(points.startPage(QStringLiteral("x")), 1);
  EXPECT_EQ(points.startPage(std::nullopt), 1);
  EXPECT_EQ(VqPoints({}).startPage(QStringLiteral("s")), 1) << "no levels: still the second page";
}

// The level's name is matched exactly, case included, so a store that writes its level in another
// case gets no picture.
TEST(VqMenuRules, CardPicturesOnlyForTheThreeNamedLevels) {
  EXPECT_EQ(VqRules::cardImage("Gold"), "assets/images/vq_tablet_order/card_gold.png");
  EXPECT_EQ(VqRules::cardImage("Silver"), "assets/images/vq_tablet_order/card_silver.png");
  EXPECT_EQ(VqRules::cardImage("Platinum"), "assets/images/vq_tablet_order/card_platinum.png");
  for (const char* other : {"gold", "GOLD", "Bronze", ""}) EXPECT_EQ(VqRules::cardImage(other), "") << other;
}

// --- the tag table ---

MenuItemTag tag(const char* id) {
  MenuItemTag t;
  t.tagId = QString::fromLatin1(id);
  return t;
}

// The position in the table decides the order in which badges appear on an item, so moving a row
// changes what guests see. The test pins position, id, badge, text key and tint together.
TEST(TabletOrderTags, OneTableInBadgeOrderWithTheItemCardsIds) {
  const struct {
    const char* id;
    const char* badge;
    const char* key;
    bool tinted;
  } expected[] = {
      {"ac91464b-19cd-4de8-b351-088398985719", "NewTag", "tags.new", false},
      {"215224d0-9203-42ba-be51-3677e244d436", "VQHotSellingTag", "tags.hotSelling", false},
      {"4d98abc4-4a94-4861-bb1d-dfee809dad41", "FeatureTag", "tags.feature", false},
      {"86bd6545-fdfa-0e79-eb57-0d5f6425ccc5", "GlutenFreeTag", "tags.glutenFree", true},
      {"ecf84568-2ffa-4a2e-9f86-1a9e591520c3", "ShellfishTag", "tags.shellfish", true},
      {"fb6f2f45-3807-4b4b-7b48-f80a448a0aab", "VeganTag", "tags.vegan", true},
      {"e53dd8b1-be63-e616-4380-e2c16a1e8ebf", "RawTag", "tags.raw", true},
      {"4c577624-7c84-4ad9-bbbe-f839437f7fa5", "SpicyTag", "tags.spicy", false},
      {"8ab4d387-22c0-457e-ac87-e3b9439db559", "PeanutTag", "tags.withPeanut", true},
  };
  const auto& table = TabletOrderTags::table();
  // The size is asserted, not just expected, because the loop below indexes nine rows and must not
  // run on a shorter table.
  ASSERT_EQ(table.size(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(expected[i].badge);
    EXPECT_STREQ(table[i].id, expected[i].id);
    EXPECT_STREQ(table[i].badge, expected[i].badge);
    EXPECT_STREQ(table[i].key, expected[i].key);
    EXPECT_EQ(table[i].tinted, expected[i].tinted);
    // FeatureTag is left out of the picture check. The other eight rows need a path in the tags
    // folder.
    if (QString::fromLatin1(table[i].badge) != "FeatureTag") {
      EXPECT_TRUE(QString::fromLatin1(table[i].picture).startsWith("assets/images/tags/"));
    }
  }
}

// An item's tags are matched to the table by exact id. An unknown id or one in other letter case
// is dropped, and a repeated tag shows once. Shellfish given before gluten-free comes out after
// it, because gluten-free stands earlier in the table.
TEST(TabletOrderTags, AnItemShowsItsKnownTagsInTableOrder) {
  const struct {
    const char* name;
    QList<MenuItemTag> tags;
    QStringList badges;
  } rows[] = {
      {"none", {}, {}},
      {"an unknown id", {tag("00000000-0000-0000-0000-000000000000")}, {}},
      {"an id in other case", {tag("AC91464B-19CD-4DE8-B351-088398985719")}, {}},
      {"shellfish given before gluten-free", {tag("ecf84568-2ffa-4a2e-9f86-1a9e591520c3"), tag("86bd6545-fdfa-0e79-eb57-0d5f6425ccc5")},
       {"GlutenFreeTag", "ShellfishTag"}},
      {"a tag twice", {tag("4c577624-7c84-4ad9-bbbe-f839437f7fa5"), tag("4c577624-7c84-4ad9-bbbe-f839437f7fa5")}, {"SpicyTag"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QStringList shown;
    for (const auto& t : TabletOrderTags::of(row.tags)) shown << QString::fromLatin1(t.badge);
    EXPECT_EQ(shown, row.badges);
  }
  QList<MenuItemTag> all;
  // The whole table is handed over backwards, so NewTag can come first in the result only if the
  // order is taken from the table and not from the item.
  for (auto it = TabletOrderTags::table().rbegin(); it != TabletOrderTags::table().rend(); ++it) all << tag(it->id);
  ASSERT_EQ(TabletOrderTags::of(all).size(), 9);
  EXPECT_STREQ(TabletOrderTags::of(all).first().badge, "NewTag");
  EXPECT_STREQ(TabletOrderTags::of(all).last().badge, "PeanutTag");
}

// --- the member price ---

MenuMenuItem priced(double defaultPrice, QList<MembershipPrice> memberPrices, QList<std::shared_ptr<MenuMenuItemPrice>> prices = {}) {
  MenuMenuItem entry;
  entry.menuId = 1;
  entry.menuItemId = 7;
  entry.defaultPrice = defaultPrice;
  entry.membershipPrices = std::move(memberPrices);
  entry.prices = std::move(prices);
  // The multi-price flag follows from the variant prices, so a row of the test cannot contradict
  // itself.
  entry.multiPrice = !entry.prices.isEmpty();
  return entry;
}

// Without a variant the member price carries no variant id. The rows with variant prices give one,
// so that the choice between variants can be tested.
MembershipPrice memberPrice(const char* level, double price, std::optional<qint64> variant = std::nullopt) {
  MembershipPrice m;
  m.rewardLvId = QString::fromLatin1(level);
  m.price = price;
  m.variantId = variant;
  return m;
}

std::shared_ptr<MenuMenuItemPrice> variantPrice(qint64 variant, double price, bool isDefault, bool active) {
  auto p = std::make_shared<MenuMenuItemPrice>();
  p->variantId = variant;
  p->price = price;
  p->isDefault = isDefault;
  p->isActived = active;
  return p;
}

// A null level gives a customer who has a membership but no level in it, which is a different case
// from having no membership at all.
Customer member(std::optional<QString> level) {
  Customer c;
  c.id = QStringLiteral("cu7");
  CustomerMembership m;
  m.rewardLvId = level;
  c.customerMembership = m;
  return c;
}

// A member price needs a customer with a membership and a level, a price for that level, a check
// that allows it, and an amount strictly below the item's default price. Where variants have
// prices, the variant that is both default and active picks the member price: 7 for variant 3 is
// taken although 9 for variant 2 comes first. If that variant's price is too high, no other
// variant's price steps in.
TEST(VqMenuRules, TheMemberPriceShowsOnlyWhenBelowTheDefaultPrice) {
  const auto on = [](qint64, qint64) { return true; };
  const auto off = [](qint64, qint64) { return false; };
  Customer noMembership;
  noMembership.id = QStringLiteral("cu8");
  // The rows below keep pointers to these customers, so they are named objects that live as long
  // as the table.
  const Customer gold = member(QStringLiteral("g"));
  const Customer noLevel = member(std::nullopt);
  const struct {
    const char* name;
    MenuMenuItem entry;
    const Customer* customer;
    MenuMenuItem::MemberPriceCheck check;
    std::optional<double> expected;
  } rows[] = {
      {"below the default", priced(10, {memberPrice("g", 8)}), &gold, on, 8.0},
      {"equal to the default", priced(10, {memberPrice("g", 10)}), &gold, on, std::nullopt},
      {"above the default", priced(10, {memberPrice("g", 12)}), &gold, on, std::nullopt},
      {"another level's price", priced(10, {memberPrice("s", 8)}), &gold, on, std::nullopt},
      {"member prices off for the item", priced(10, {memberPrice("g", 8)}), &gold, off, std::nullopt},
      {"nobody signed in", priced(10, {memberPrice("g", 8)}), nullptr, on, std::nullopt},
      {"no membership", priced(10, {memberPrice("g", 8)}), &noMembership, on, std::nullopt},
      {"a membership without a level", priced(10, {memberPrice("g", 8)}), &noLevel, on, std::nullopt},
      {"the default active price's variant", priced(10, {memberPrice("g", 9, 2), memberPrice("g", 7, 3)},
                                                     {variantPrice(2, 10, false, true), variantPrice(3, 11, true, true)}),
       &gold, on, 7.0},
      {"no active default price: the level's price of any variant", priced(10, {memberPrice("g", 7, 3)},
                                                                           {variantPrice(3, 11, true, false)}),
       &gold, on, 7.0},
      {"the default variant's member price above the default", priced(10, {memberPrice("g", 12, 3), memberPrice("g", 7, 2)},
                                                                        {variantPrice(3, 11, true, true)}),
       &gold, on, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(VqRules::memberPrice(row.entry, row.customer, row.check), row.expected);
  }
}

// --- menus, categories and items ---

Json scheduleAllWeek() {
  // Covers all seven days from 00:00 to 23:59, so the scheduled menu counts as open whichever
  // weekday the test runs on.
  Json days = Json::array();
  for (const char* day : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
    days.push_back({{"dayOfWeek", day}, {"timePeriods", Json::array({{{"startTime", "00:00"}, {"endTime", "23:59"}}})}});
  return days;
}

// Each menu differs from the first in what its extra fields override. The order index is 10 - id,
// so later ids sort first: menu 6 has 4, menu 5 has 5 and menu 1 has 9. A null self-order flag
// does not count as yes. An empty schedule closes menu 4, which uses its schedule, but not menu 6,
// which does not.
TEST(VqMenuRules, OfferedMenusAreActiveForSelfOrderAndOpenByTheirOrder) {
  Data data;
  MenuCategory category;
  category.id = 5;
  category.active = true;
  category.localVisible = true;
  category.isForSelfOrder = true;
  data.menuCategories << category;
  auto item = std::make_shared<MenuItem>();
  item->id = 70;
  item->active = true;
  data.menuItems << item;
  const auto menu = [](qint64 id, Json extra) {
    Json m = {{"id", id}, {"active", true}, {"isForSelfOrder", true}, {"orderIndex", 10 - id},
              {"menuCategories", Json::array({{{"menuID", id}, {"menuCategoryID", 5}, {"items", Json::array({{{"menuId", id}, {"menuItemId", 70}}})}}})}};
    // The extra fields are written last so that they replace the defaults above, including with
    // null.
    for (auto& [key, value] : extra.items()) m[key] = value;
    return std::const_pointer_cast<Menu>(std::shared_ptr<const Menu>(Menu::fromJson(m)));
  };
  const QList<std::shared_ptr<Menu>> menus{
      menu(1, Json::object()),
      menu(2, {{"active", false}}),
      menu(3, {{"isForSelfOrder", nullptr}}),
      menu(4, {{"isUsingSchedule", true}, {"schedules", Json::array()}}),
      menu(5, {{"isUsingSchedule", true}, {"schedules", scheduleAllWeek()}}),
      menu(6, {{"isUsingSchedule", false}, {"schedules", Json::array()}}),
  };
  // Besides filtering and sorting, the call joins each menu with the store's data: the menus name
  // category 5 and item 70 by id alone, and the result carries the category and item found in
  // data.
  const auto offered = VqRules::offeredMenus(menus, data);
  QList<qint64> ids;
  for (const auto& m : offered) ids << m->id.value_or(0);
  EXPECT_EQ(ids, (QList<qint64>{6, 5, 1})) << "by orderIndex; closed, inactive and not-for-self-order menus go";
  ASSERT_FALSE(offered.first()->menuCategories.isEmpty());
  ASSERT_TRUE(offered.first()->menuCategories.first()->menuCategory);
  EXPECT_TRUE(offered.first()->menuCategories.first()->menuCategory->localVisible.value_or(false)) << "the store's category";
  ASSERT_FALSE(offered.first()->menuCategories.first()->items.isEmpty());
  // Pointer equality: the offered entry shares the store's item object. The check after it shows
  // that the link is set on a copy of the menu, so the input still has none.
  EXPECT_EQ(offered.first()->menuCategories.first()->items.first()->menuItem, item) << "the store's item";
  EXPECT_EQ(menus.first()->menuCategories.first()->items.first()->menuItem, nullptr) << "the stored menus stay as they are";
}

MenuMenuCategory placed(qint64 id, qint64 order, std::optional<bool> active, std::optional<bool> local,
                        std::optional<bool> selfOrder) {
  MenuMenuCategory p;
  p.menuCategoryID = id;
  p.orderIndex = order;
  MenuCategory c;
  c.id = id;
  c.active = active;
  c.localVisible = local;
  c.isForSelfOrder = selfOrder;
  p.menuCategory = c;
  return p;
}

// A flag that is absent counts as no, just like false: category 3 lacks the active flag, 5 lacks
// the local one, and 4 is false for self-order. Entry 7 has an id but no category behind it and is
// skipped. The rest sort by the order index on the menu's entry, 1, 2 and 3, which gives 2, 6, 1.
TEST(VqMenuRules, CategoriesNeedAllThreeFlagsAndGoByTheirOrder) {
  Menu menu;
  for (const auto& p : {placed(1, 3, true, true, true), placed(2, 1, true, true, true), placed(3, 0, std::nullopt, true, true),
                        placed(4, 0, true, true, false), placed(5, 0, true, std::nullopt, true), placed(6, 2, true, true, true)})
    menu.menuCategories << std::make_shared<MenuMenuCategory>(p);
  auto missing = std::make_shared<MenuMenuCategory>();
  missing->menuCategoryID = 7;
  menu.menuCategories << missing;
  QList<qint64> ids;
  for (const auto& c : VqRules::visibleCategories(menu)) ids << *c.menuCategoryID;
  EXPECT_EQ(ids, (QList<qint64>{2, 6, 1}));
}

MenuMenuItem::Ptr entry(qint64 id, qint64 order, std::optional<bool> active, std::optional<bool> soldOut) {
  auto e = std::make_shared<MenuMenuItem>();
  e->menuId = 1;
  e->menuItemId = id;
  e->orderIndex = order;
  e->menuItem = std::make_shared<MenuItem>();
  e->menuItem->id = id;
  e->menuItem->active = active;
  e->menuItem->isSoldOut = soldOut;
  e->menuItem->isForSelfOrder = true;
  return e;
}

// The two flags treat absence differently: an item without an active flag is hidden, while one
// without a sold-out flag is listed. So 4 goes and 1 stays. Entry 9 has no item behind it and must
// be passed over without reading its flags.
TEST(VqMenuRules, ItemsAreActiveNotSoldOutAndGoByTheirOrder) {
  MenuMenuCategory category;
  category.items = {entry(1, 2, true, std::nullopt), entry(2, 0, true, false), entry(3, 1, true, true),
                    entry(4, 1, std::nullopt, false), entry(5, 1, false, false), entry(6, 1, true, false)};
  auto bare = std::make_shared<MenuMenuItem>();
  bare->menuItemId = 9;
  category.items << bare;
  QList<qint64> ids;
  for (const auto& e : VqRules::visibleItems(category)) ids << *e->menuItemId;
  EXPECT_EQ(ids, (QList<qint64>{2, 6, 1})) << "a sold-out flag that is absent lists the item";
}

// The recommendation needs the first menu, the first category selected and something to recommend.
// The last row matters for a rewrite: with no selection and no first category the two optionals
// compare equal, yet nothing may be shown.
TEST(VqMenuRules, TheRecommendationOnlyHeadsTheFirstMenusFirstCategory) {
  const struct {
    int menuIndex;
    std::optional<qint64> selected;
    std::optional<qint64> first;
    bool empty;
    bool shown;
  } rows[] = {
      {0, 5, 5, false, true}, {1, 5, 5, false, false}, {0, 6, 5, false, false},
      {0, 5, 5, true, false}, {0, std::nullopt, 5, false, false}, {0, std::nullopt, std::nullopt, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.menuIndex << " " << row.selected.value_or(-1) << " " << row.empty);
    EXPECT_EQ(VqRules::showRecommendation(row.menuIndex, row.selected, row.first, row.empty), row.shown);
  }
}

TEST(VqMenuRules, ChunkCutsInOrderWithAShortLastPiece) {
  const QList<int> five{1, 2, 3, 4, 5};
  EXPECT_EQ(chunk(five, 3), (QList<QList<int>>{{1, 2, 3}, {4, 5}}));
  EXPECT_EQ(chunk(five, 2), (QList<QList<int>>{{1, 2}, {3, 4}, {5}}));
  // An empty list gives no pieces rather than one empty piece, and a length that divides evenly
  // leaves no empty piece at the end.
  EXPECT_EQ(chunk(QList<int>{}, 3), QList<QList<int>>{});
  EXPECT_EQ(chunk(QList<int>{1, 2, 3}, 3), (QList<QList<int>>{{1, 2, 3}}));
}

Order::Ptr orderOf(Json seats) {
  Json order = {{"id", "o-1"}, {"orderStatus", "open"}, {"seatList", seats}};
  return Order::fromJson(order);
}
Json line(const char* id, qint64 menu, qint64 item, qint64 quantity, const char* status) {
  return {{"id", id}, {"menuID", menu}, {"menuItemID", item}, {"quantity", quantity}, {"sendStatus", status}};
}

// The two counts have different scopes. The pending quantity takes the first seat's unsent lines
// of all items: 2 + 3 + 4 = 9, without the 5 on the second seat. The unsent lines of item 7 come
// from both seats and both menus: 2 + 3 + 5 = 10.
TEST(VqMenuRules, QuantitiesCountUnsentLinesOnly) {
  const Order::Ptr order = orderOf(Json::array({
      {{"seat", 0}, {"detailsList", Json::array({line("a", 1, 7, 2, "new"), line("b", 1, 7, 1, "sent"), line("c", 2, 7, 3, "new"),
                                                 line("d", 1, 8, 4, "new")})}},
      {{"seat", 1}, {"detailsList", Json::array({line("e", 1, 7, 5, "new")})}},
  }));
  EXPECT_EQ(VqRules::pendingQuantity(order.get()), 9) << "the first seat's unsent lines only";
  EXPECT_EQ(VqRules::pendingQuantity(nullptr), 0);
  const auto lines = VqRules::unsentLines(order.get(), 7);
  QStringList ids;
  for (const auto& l : lines) ids << *l->id;
  EXPECT_EQ(ids, (QStringList{"a", "c", "e"})) << "every seat and menu, sent lines not";
  EXPECT_EQ(VqRules::quantityOf(lines), 10);

  MenuMenuItem item;
  item.menuId = 2;
  item.menuItemId = 7;
  // Raising a quantity needs an unsent line with the same item and the same menu. For menu 2 that
  // is line c, although line a has the same item and comes earlier.
  ASSERT_NE(VqRules::lineToRaise(order.get(), item), nullptr);
  EXPECT_EQ(*VqRules::lineToRaise(order.get(), item)->id, "c") << "the item's own menu";
  EXPECT_FALSE(VqRules::ignoreGrouping(order.get(), item)) << "nothing of menu 2 was sent";
  // Menu 1 has item 7 both sent, in line b, and unsent, in line a. The sent line alone is enough
  // to make ignoreGrouping true.
  item.menuId = 1;
  EXPECT_TRUE(VqRules::ignoreGrouping(order.get(), item)) << "line b of menu 1 was sent";
  item.menuItemId = 9;
  EXPECT_EQ(VqRules::lineToRaise(order.get(), item), nullptr);
}

TEST(VqMenuRules, APlainItemNeedsNoChoices) {
  const MenuMenuItem::Ptr plain = entry(1, 0, true, false);
  EXPECT_TRUE(VqRules::isPlain(*plain));
  MenuMenuItem::Ptr combo = entry(2, 0, true, false);
  combo->menuItem->comboSections << std::make_shared<ComboSection>();
  EXPECT_FALSE(VqRules::isPlain(*combo));
  MenuMenuItem::Ptr variant = entry(3, 0, true, false);
  auto link = std::make_shared<MenuItemVariantGroup>();
  variant->menuItem->variantGroups << link;
  EXPECT_TRUE(VqRules::isPlain(*variant)) << "a variant link without its group";
  // The item holds the same link object, so giving the link its group here changes the item
  // already checked above. What counts as a choice is the group, not the link to it.
  link->variantGroup = std::make_shared<VariantGroup>();
  EXPECT_FALSE(VqRules::isPlain(*variant));
  EXPECT_FALSE(VqRules::hasNoOptionsAtAll(*variant->menuItem));
  EXPECT_TRUE(VqRules::hasNoOptionsAtAll(*plain->menuItem));
}

// The words may stand anywhere in the name, but each one must be found. The English name is second
// in the list and is still the one searched, so the choice goes by language and not by position.
// An empty word list has to give false, although a plain check that all words match would give
// true. An item without a name in the primary language never matches.
TEST(VqMenuRules, TheSignatureDishHasEveryWordInItsPrimaryName) {
  MenuItem item;
  MenuItemName english;
  english.languageID = 1;
  english.localName = QStringLiteral("House Beef Noodle Soup");
  MenuItemName second;
  second.languageID = 2;
  second.localName = QStringLiteral("招牌牛肉面");
  item.nameList = {second, english};
  EXPECT_TRUE(VqRules::isSpecialItem(item, {"Beef", "Noodle"}));
  EXPECT_FALSE(VqRules::isSpecialItem(item, {"beef", "Noodle"})) << "case matters";
  EXPECT_FALSE(VqRules::isSpecialItem(item, {"Beef", "Rice"}));
  EXPECT_FALSE(VqRules::isSpecialItem(item, {"牛肉"})) << "only the primary language's name";
  EXPECT_FALSE(VqRules::isSpecialItem(item, {})) << "no words configured";
  item.nameList = {second};
  EXPECT_FALSE(VqRules::isSpecialItem(item, {"Beef"}));
}

// --- the pulse ---

TEST(PulseZoom, ScaleFollowsDelayPulseAndPause) {
  tablet::PulseZoom::Options o{.pulseMs = 1000, .delayMs = 0, .pauseMs = 2000, .minScale = 1.0, .maxScale = 1.5};
  EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(o, 0), 1.0);
  EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(o, 1000), 1.5) << "the top of the pulse";
  EXPECT_NEAR(tablet::PulseZoom::scaleAt(o, 500), 1.25, 1e-9) << "half way, on an even curve";
  EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(o, 2500), 1.0) << "the pause";
  EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(o, 5000), 1.5) << "the next cycle";
  // The two pairs of the points card take turns in a 4-s cycle.
  tablet::PulseZoom::Options late{.pulseMs = 1000, .delayMs = 2000, .pauseMs = 0, .minScale = 1.0, .maxScale = 1.8};
  for (qint64 ms : {0, 500, 1500, 1999}) EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(late, ms), 1.0) << ms;
  EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(late, 3000), 1.8);
  for (qint64 ms : {2000, 2500, 3500}) EXPECT_DOUBLE_EQ(tablet::PulseZoom::scaleAt(o, ms), 1.0) << ms;
}

TEST(PulseZoom, RunsOnlyWhileShown) {
  QImage picture(20, 20, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QWidget host;
  host.resize(100, 100);
  // The host owns the pulse and deletes it. The pulse is a child of a window not yet shown, so it
  // must not be running after construction.
  auto* pulse = new tablet::PulseZoom({.picture = picture, .width = 20, .pulseMs = 200, .maxScale = 1.5}, &host);
  EXPECT_FALSE(pulse->isRunning());
  host.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pulse->scale() > 1.05; }, 2000)) << "it grows on the program's clock";
  host.hide();
  EXPECT_FALSE(pulse->isRunning());
  // Hiding also puts the scale back to 1.0, so the next showing does not start from a half-grown
  // picture.
  EXPECT_DOUBLE_EQ(pulse->scale(), 1.0);
  // The frame count is taken after hiding and compared after 150 ms of running events. A timer
  // left on would raise it in that time.
  const int frames = pulse->frames();
  QTest::qWait(150);
  EXPECT_EQ(pulse->frames(), frames) << "no frame after it was hidden";
  // A new delay restarts the repetition; while hidden nothing runs.
  pulse->setDelayMs(100);
  EXPECT_FALSE(pulse->isRunning());
}

}  // namespace
