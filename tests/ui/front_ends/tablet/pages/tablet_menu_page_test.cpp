// The tablet's menu and its add-item buttons, by taps against the fake store server with the demo
// store's catalogue.
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QLabel>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/store/data/data.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"

namespace {

using tablet::AddItemRules::Minus;
using tablet::MenuPageAddItemButton;
using tablet::TabletOrderMenuPage;

Json line(const char* id, qint64 item, qint64 quantity, const char* status, qint64 menu = 1) {
  return {{"id", id}, {"menuID", menu}, {"menuItemID", item}, {"quantity", quantity}, {"sendStatus", status},
          {"menuItemName", "x"}, {"price", 1.0}};
}

class TabletMenuTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
  }
  // The demo store, changed by `edit`, as the store server sends it.
  void serve(const std::function<void(Json&)>& edit = {}) {
    Json payload = demoPayload();
    for (Json& item : payload["menuItems"])
      if (item["id"] == 1001) item["modifierGroups"] = Json::array();  // a plain item
    if (edit) edit(payload);
    server->reply("GET", "/api/data", FakeReply::json(payload));
    loadStoreData();
  }
  TabletOrderMenuPage* openMenu() {
    nav()->pushRoute(RouteSettings::named("/menu"));
    EXPECT_TRUE(waitForPage("TabletOrderMenuRoute"));
    return page<TabletOrderMenuPage>();
  }
  static QList<qint64> ids(const QList<std::shared_ptr<MenuMenuItem>>& items) {
    QList<qint64> out;
    for (const auto& item : items) out << item->menuItemId.value_or(0);
    return out;
  }
  // The locked order "o-1" on the store server with these lines in its first seat; the store
  // server keeps the lines' quantities as the tablet changes them.
  void orderWith(Json lines) {
    Json order = FakeStoreServer::newOrder("o-1");
    order["seatList"] = Json::array({{{"seatNumber", 0}, {"detailsList", lines}}});
    server->putOrder(order);
    runTask(OrderService::read()->getOrderById("o-1"));
    server->onLockedOrder("POST", "/api/details/quantity", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (Json& l : o["seatList"][0]["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) == r.query("detail_id"))
          l["quantity"] = r.query("quantity")->toLongLong();
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/api/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const std::string gone = r.json()["detailIDs"][0].get<std::string>();
      Json kept = Json::array();
      for (const Json& l : o["seatList"][0]["detailsList"])
        if (l["id"].get<std::string>() != gone) kept.push_back(l);
      o["seatList"][0]["detailsList"] = kept;
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      o["seatList"][0]["detailsList"].push_back(line("d-new", body["itemId"].get<qint64>(), 1, "new"));
      return std::nullopt;
    });
  }
  MenuPageAddItemButton* button(QWidget* page, qint64 item) {
    return page->findChild<MenuPageAddItemButton*>(QStringLiteral("MenuPageAddItemButton_%1").arg(item));
  }
};

TEST_F(TabletMenuTest, TheMenuShowsTheSelfOrderMenusInOrderAndACategoryTapOnlyFilters) {
  serve([](Json& p) {
    p["menus"][0]["orderIndex"] = 5;  // the dinner menu now comes first
    p["menus"][2]["isForSelfOrder"] = true;  // a third self-order menu, on a schedule not active now
    p["menus"][2]["isUsingSchedule"] = true;
    p["menus"][2]["schedules"] = Json::array();
    for (Json& item : p["menuItems"]) {
      if (item["id"] == 1042) item["isSoldOut"] = true;
      if (item["id"] == 1043) item.erase("isForSelfOrder");
    }
  });
  setMode("staffOrder");
  TabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->catalogue().menus.size(), 2) << "the scheduled menu is not active now";
  EXPECT_EQ(menu->catalogue().menus[0].menu->id, 2);
  EXPECT_EQ(menu->catalogue().menus[1].menu->id, 1);
  EXPECT_EQ(menu->selectedCategoryId(), 110) << "the first category of the first menu";
  EXPECT_EQ(ids(menu->categoryItems()), (QList<qint64>{1111, 1112}));
  EXPECT_EQ(menu->findChildren<QLabel*>("MenuPageMenuTitle").size(), 2) << "two menus: each has its title";

  EXPECT_TRUE(menu->findChild<QWidget*>("MenuPageCategory_2_110")->property("chosen").toBool());
  tap(menu, "MenuPageCategory_2_104");
  EXPECT_EQ(menu->selectedCategoryId(), 104);
  ASSERT_TRUE(waitFor([&] { return menu->findChild<QWidget*>("MenuPageCategory_2_104") &&
                                   menu->findChild<QWidget*>("MenuPageCategory_2_104")->property("chosen").toBool(); }));
  const QImage chosen = menu->findChild<QWidget*>("MenuPageCategory_2_104")->grab().toImage();
  EXPECT_GT(pixelsNear(chosen, KitStyle::ink(KitStyle::Ink::primary), 4), chosen.width() * chosen.height() / 2)
      << "the chosen category on the primary colour";
  const QList<qint64> shown = ids(menu->categoryItems());
  EXPECT_FALSE(shown.contains(1042)) << "sold out: not shown";
  EXPECT_FALSE(shown.contains(1043)) << "not marked for self order: not shown";
  EXPECT_TRUE(shown.contains(1041));
  EXPECT_TRUE(ids(menu->catalogue().allItems).contains(1042)) << "a sold-out item still counts among all items";
  EXPECT_FALSE(ids(menu->catalogue().allItems).contains(1043));
  EXPECT_EQ(menu->linkCount(), 1) << "a tap filters what was linked";
  EXPECT_NE(menu->findChild<QWidget*>("MenuPageMenuItemCard_1041"), nullptr);
  EXPECT_EQ(menu->findChild<QWidget*>("MenuPageMenuItemCard_1111"), nullptr) << "the old category's cards are gone";
  // The header of a staff tablet: cart and the sent lines, no call for service.
  EXPECT_NE(menu->findChild<QWidget*>("HeaderShoppingCartButton"), nullptr);
  EXPECT_NE(menu->findChild<QWidget*>("HeaderOrderButton"), nullptr);
  EXPECT_EQ(menu->findChild<QWidget*>("HeaderCallServiceButton"), nullptr);
  // The store's own records are not changed by the page's sorting and linking.
  EXPECT_EQ(LocalStorage::menus().first()->id, 1);
  EXPECT_FALSE(nav()->maybePop()) << "back leaves the menu in place";
}

TEST_F(TabletMenuTest, WhatTheHeaderAndCardsOfferFollowsTheMode) {
  serve();
  const struct {
    const char* mode;
    bool cart, order, call, add;
  } rows[] = {{"selfOrder", true, false, false, true},
              {"useTableSide", true, true, true, true},
              {"digitalMenu", false, false, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    setMode(row.mode);
    TabletOrderMenuPage* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QWidget*>("HeaderShoppingCartButton") != nullptr, row.cart);
    EXPECT_EQ(menu->findChild<QWidget*>("HeaderOrderButton") != nullptr, row.order);
    EXPECT_EQ(menu->findChild<QWidget*>("HeaderCallServiceButton") != nullptr, row.call);
    EXPECT_EQ(button(menu, 1001) != nullptr, row.add);
    if (QString::fromLatin1(row.mode) == "useTableSide") screenshot(window.get(), "tablet_menu_page");
    nav()->replaceAll({RouteSettings::named("/home")});
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  }
  // Prices: one to three active prices each shown, else the default price.
  MenuMenuItem item;
  item.defaultPrice = 6.5;
  EXPECT_EQ(tablet::MenuPageMenuItemCard::priceTexts(item).size(), 1);
  for (int n = 1; n <= 4; ++n) {
    auto price = std::make_shared<MenuMenuItemPrice>();
    price->isActived = true;
    price->price = n;
    item.prices << price;
  }
  EXPECT_EQ(tablet::MenuPageMenuItemCard::priceTexts(item).size(), 1) << "four prices: the default one";
  item.prices.removeLast();
  EXPECT_EQ(tablet::MenuPageMenuItemCard::priceTexts(item).size(), 3);
}

TEST_F(TabletMenuTest, QuickAddsAddOnceAndMinusOnTheLastLineOfOneDeletesItNeverSendingZero) {
  serve();
  setMode("selfOrder");
  orderWith(Json::array());
  TabletOrderMenuPage* menu = openMenu();
  MenuPageAddItemButton* add = button(menu, 1001);
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->showsStepper());
  server->clearRequests();
  for (int i = 0; i < 3; ++i) tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return add->showsStepper(); }, 8000));
  EXPECT_EQ(server->requests("POST", "/v3/details").size(), 1) << "three quick presses add once";
  EXPECT_EQ(add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text(), "1");

  // Two unsent lines of 2 and 1, one already sent: the count is 3 (the sent one is not counted).
  orderWith(Json::array({line("a", 1001, 2, "new"), line("s", 1001, 5, "sent"), line("b", 1001, 1, "new")}));
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount") &&
                                   add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "3"; }));
  server->clearRequests();
  tap(add, "MenuPageAddItemButtonMinus");
  ASSERT_TRUE(server->waitForRequests("DELETE", "/api/details"));
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "2"; }));
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty()) << "no quantity of 0 is ever sent";
  tap(add, "MenuPageAddItemButtonMinus");  // the line of 2: one less
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/quantity"));
  EXPECT_EQ(server->last("POST", "/api/details/quantity")->query("quantity"), "1");
  EXPECT_EQ(server->last("POST", "/api/details/quantity")->query("detail_id"), "a");
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "1"; }));
  tap(add, "MenuPageAddItemButtonPlus");
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "2"; }));
  tap(add, "MenuPageAddItemButtonMinus");
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "1"; }));
  tap(add, "MenuPageAddItemButtonMinus");  // the only unsent line, of 1: deleted
  ASSERT_TRUE(waitFor([&] { return !add->showsStepper(); }));
  for (const FakeRequest& r : server->requests("POST", "/api/details/quantity")) EXPECT_NE(r.query("quantity"), "0");
  screenshot(window.get(), "tablet_menu_add_item");
}

TEST_F(TabletMenuTest, AnItemWithVariantsOpensTheWizardWithItsFirstPricesGroupAlsoFromPlus) {
  serve();
  setMode("selfOrder");
  orderWith(Json::array());
  {
    // From the add button: the wizard, nothing sent.
    TabletOrderMenuPage* menu = openMenu();
    tap(menu, "MenuPageCategory_1_102");
    MenuPageAddItemButton* fresh = button(menu, 1011);
    ASSERT_NE(fresh, nullptr);
    ASSERT_FALSE(fresh->showsStepper());
    server->clearRequests();
    tap(fresh, "MenuPageAddItemButtonAdd");
    ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty()) << "an item with variants is never added bare";
  }
  orderWith(Json::array({line("v", 1011, 1, "new")}));
  TabletOrderMenuPage* menu = openMenu();
  tap(menu, "MenuPageCategory_1_102");
  MenuPageAddItemButton* variants = button(menu, 1011);
  ASSERT_NE(variants, nullptr);
  ASSERT_TRUE(waitFor([&] { return variants->showsStepper(); }));
  server->clearRequests();
  tap(variants, "MenuPageAddItemButtonPlus");
  ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
  const auto* args = nav()->topPage()->args<tablet::TabletOrderOptionsRouteArgs>();
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->item->id, 1011);
  EXPECT_EQ(args->menuId, 1);
  ASSERT_TRUE(args->variantGroup);
  ASSERT_TRUE(args->priceList);
  EXPECT_EQ(args->priceList->size(), 2);
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty()) << "plus never raises a configured line";
}

TEST_F(TabletMenuTest, TheStoresWordThatTheOrderIsOpenAgainReloadsItOnlyAtATableAndOnlyWhileTheMenuIsShown) {
  serve();
  const struct {
    const char* mode;
    bool reloads;
  } rows[] = {{"useTableSide", true}, {"staffOrder", true}, {"selfOrder", false}, {"digitalMenu", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    setMode(row.mode);
    orderWith(Json::array());
    openMenu();
    server->clearRequests();
    ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));  // "ORDER" for "pos-1", "open"
    waitFor([] { return false; }, 300);
    EXPECT_EQ(server->requests("GET", "/api/order/lock/o-1").size(), row.reloads ? 1 : 0);
    // Gone from the screen, the page hears nothing more.
    nav()->replaceAll({RouteSettings::named("/home")});
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
    waitFor([] { return false; }, 50);
    server->clearRequests();
    ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(server->requests("GET", "/api/order/lock/o-1").isEmpty());
  }
}

TEST(TabletAddItemRules, WhenAnAddRaisesALineOrStartsANewOne) {
  MenuMenuItem item;
  item.menuId = 1;
  item.menuItemId = 7;
  auto mk = [](qint64 menu, qint64 id, const char* status, qint64 quantity = 1) {
    auto l = std::make_shared<OrderDetail>();
    l->menuID = menu;
    l->menuItemID = id;
    l->sendStatus = QString::fromLatin1(status);
    l->quantity = quantity;
    return l;
  };
  const auto own = mk(1, 7, "new");
  EXPECT_EQ(tablet::AddItemRules::lineToRaise({own}, item), own);
  EXPECT_EQ(tablet::AddItemRules::lineToRaise({own, mk(1, 7, "new")}, item), nullptr) << "two such lines count as none";
  EXPECT_EQ(tablet::AddItemRules::lineToRaise({mk(2, 7, "new")}, item), nullptr) << "another menu";
  EXPECT_FALSE(tablet::AddItemRules::ignoreGrouping({own}, item));
  EXPECT_TRUE(tablet::AddItemRules::ignoreGrouping({mk(1, 7, "sent")}, item));
  EXPECT_EQ(tablet::AddItemRules::minusFor(*mk(1, 7, "new", 2)), Minus::reduce);
  EXPECT_EQ(tablet::AddItemRules::minusFor(*mk(1, 7, "new", 1)), Minus::remove);
  // Options: variants need both prices and groups.
  auto price = std::make_shared<MenuMenuItemPrice>();
  price->isActived = true;
  EXPECT_FALSE(tablet::AddItemRules::needsOptions(item, {}, {price})) << "prices without a variant group";
  EXPECT_TRUE(tablet::AddItemRules::needsOptions(item, {std::make_shared<VariantGroup>()}, {price}));
  EXPECT_FALSE(tablet::AddItemRules::needsOptions(item, {std::make_shared<VariantGroup>()}, {}));
}

}  // namespace

namespace {

using tablet::OptionsWizardRules::countText;
using tablet::OptionsWizardRules::stepperWindow;

TEST(TabletOptionsWizardRules, CountTextsAndTheStepperWindow) {
  const struct {
    qint64 min, max;
    const char* text;
  } counts[] = {{0, 0, ""}, {0, 1, "1"}, {0, 3, "3"}, {1, 1, "1"}, {1, 3, "1 - 3"}, {2, 2, "2 - 2"}, {2, 0, "2"}};
  for (const auto& row : counts) EXPECT_EQ(countText(row.min, row.max), row.text) << row.min << " " << row.max;
  EXPECT_EQ(countText(0, 5, true), "1") << "a single-choice group";
  const struct {
    int current, pages, offset, count;
  } windows[] = {{0, 1, 0, 1}, {0, 2, 0, 2}, {2, 5, 0, 3}, {3, 5, 1, 3}, {4, 5, 2, 3}, {0, 0, 0, 0}};
  for (const auto& row : windows) {
    const auto w = stepperWindow(row.current, row.pages);
    EXPECT_EQ(w.offset, row.offset) << row.current << "/" << row.pages;
    EXPECT_EQ(w.count, row.count) << row.current << "/" << row.pages;
  }
  EXPECT_EQ(tablet::OptionsWizardRules::titlePrefix(std::nullopt), "");
  EXPECT_EQ(tablet::OptionsWizardRules::titlePrefix(2), "3. ");
}

TEST_F(TabletMenuTest, AnItemWhoseChoicesTheSelfOrderFilterLeavesEmptyIsAddedAsItStands) {
  serve([](Json& p) {
    for (Json& item : p["menuItems"])
      if (item["id"] == 1001) item["modifierGroups"] = Json::array({{{"menuItemID", 1001}, {"modifierGroupID", 207}, {"orderIndex", 0}}});
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 207) group.erase("isSelfOrder");  // offered through an option, not as a group
  });
  setMode("selfOrder");
  orderWith(Json::array());
  const auto data = DataService::storeData();
  std::shared_ptr<MenuItem> spring;
  for (const auto& item : data->menuItems)
    if (item->id == 1001) spring = item;
  ASSERT_TRUE(spring);
  ASSERT_FALSE(spring->modifierGroupForSelfOrder().isEmpty()) << "the item offers options";
  EXPECT_TRUE(tablet::OptionsWizardRules::pageList(*spring, nullptr, std::nullopt, *data).isEmpty()) << "but no page";
  TabletOrderMenuPage* menu = openMenu();
  MenuPageAddItemButton* add = button(menu, 1001);
  ASSERT_NE(add, nullptr);
  tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return add->showsStepper(); }, 8000));
  EXPECT_EQ(server->requests("POST", "/v3/details").size(), 1);
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute") << "no empty wizard";

  // A group for self order keeps only its options for self order, the store's group untouched.
  const auto item1022 = [&] {
    for (const auto& item : data->menuItems)
      if (item->id == 1022) return item;
    return std::shared_ptr<MenuItem>();
  }();
  const QList<OptionPageData> pages = tablet::OptionsWizardRules::pageList(*item1022, nullptr, std::nullopt, *data);
  ASSERT_FALSE(pages.isEmpty());
  for (const OptionPageData& page : pages) {
    EXPECT_EQ(page.type, "modifier");
    for (const ModifierItem& option : page.modifierGroup->modifierItems) EXPECT_TRUE(option.isSelfOrder);
  }
  for (int i = 1; i < pages.size(); ++i)
    EXPECT_LE(pages[i - 1].modifierGroup->orderIndex.value_or(0), pages[i].modifierGroup->orderIndex.value_or(0));
}

}  // namespace

namespace {

namespace rules = tablet::OptionsWizardRules;

OptionPageData modifierPage(qint64 groupId, QList<qint64> optionIds, qint64 min = 0, qint64 max = 0) {
  auto group = std::make_shared<ModifierGroup>();
  group->id = groupId;
  group->minSelections = min;
  group->maxSelections = max;
  QList<ModifierItem> options;
  for (qint64 id : optionIds) {
    ModifierItem option;
    option.id = id;
    options << option;
  }
  group->modifierItems = options;
  OptionPageData page;
  page.modifierGroup = group;
  page.type = "modifier";
  return page;
}

OrderDetailReqBodyModifier entry(qint64 id, qint64 quantity, std::optional<double> total) {
  OrderDetailReqBodyModifier e;
  e.modifierId = id;
  e.quantity = quantity;
  e.total = total;
  return e;
}

TEST(TabletOptionsWizardRules, TheSubtotalReadsFromTheLastAmountToTheBasePrice) {
  EXPECT_TRUE(rules::subtotalTexts(nullptr, {}).isEmpty()) << "nothing before the first body";
  OrderDetailReqBody body;
  body.basePrice = 8.95;
  body.modifierList = ReadOnlyList<OrderDetailReqBodyModifier>(QList<OrderDetailReqBodyModifier>{entry(11, 2, 3.00)});
  const QList<OptionPageData> pages{modifierPage(1, {11, 12})};
  EXPECT_EQ(rules::subtotalTexts(&body, pages), QStringList({"$1.50 + ", "$1.50 + ", "$8.95"}));

  // Free options, options of no page and a combo choice: only paid amounts of the pages, then the
  // combo choices after them (so left of them).
  OrderDetailReqBodyComboDetail combo;
  combo.quantity = 1;
  combo.total = 2.25;
  OrderDetailReqBodyComboDetail freeCombo;
  freeCombo.quantity = 1;
  freeCombo.total = 0.0;
  body.modifierList = ReadOnlyList<OrderDetailReqBodyModifier>(
      QList<OrderDetailReqBodyModifier>{entry(12, 1, 0.0), entry(99, 1, 4.00), entry(21, 1, 1.00), entry(11, 1, std::nullopt)});
  body.comboDetailsList = ReadOnlyList<OrderDetailReqBodyComboDetail>(QList<OrderDetailReqBodyComboDetail>{combo, freeCombo});
  OptionPageData variant;
  variant.type = "variant";
  const QList<OptionPageData> more{variant, modifierPage(1, {11, 12}), modifierPage(2, {21})};
  EXPECT_EQ(rules::subtotalTexts(&body, more), QStringList({"$2.25 + ", "$1.00 + ", "$8.95"}));
  body.basePrice.reset();
  body.modifierList = {};
  body.comboDetailsList = {};
  EXPECT_EQ(rules::subtotalTexts(&body, more), QStringList({"$0.00"}));
}

TEST(TabletOptionsWizardRules, APageLetsTheGuestOnOnlyWithinItsLimits) {
  const OptionPageData atLeastOne = modifierPage(1, {11}, 1, 3);
  EXPECT_EQ(rules::nextPageRefusal(atLeastOne, 0), "Min item is 1");
  EXPECT_EQ(rules::nextPageRefusal(atLeastOne, 1), "");
  EXPECT_EQ(rules::nextPageRefusal(atLeastOne, 3), "");
  EXPECT_EQ(rules::nextPageRefusal(atLeastOne, 4), "Max item is 3");
  EXPECT_EQ(rules::nextPageRefusal(modifierPage(1, {11}, 0, 0), 40), "") << "a maximum of 0 sets no limit";
  auto section = std::make_shared<ComboSection>();
  section->minSelections = 2;
  section->maxSelections = 2;
  OptionPageData combo;
  combo.comboSection = section;
  combo.type = "combo";
  EXPECT_EQ(rules::nextPageRefusal(combo, 1), "Min item is 2");
  EXPECT_EQ(rules::nextPageRefusal(combo, 3), "Max item is 2");
  EXPECT_EQ(rules::nextPageRefusal(combo, 2), "");
  OptionPageData variant;
  variant.type = "variant";
  EXPECT_EQ(rules::nextPageRefusal(variant, 0), "") << "a variant page has no check";

  EXPECT_EQ(rules::nextButtonText(true, true, 0), tablet::say("kiosk.sugar.addToCart", "Add to Cart")) << "one page";
  EXPECT_EQ(rules::nextButtonText(false, true, 0), tablet::say("kiosk.sugar.next", "Next"));
  EXPECT_EQ(rules::nextButtonText(false, false, 2), tablet::say("kiosk.sugar.next", "Next"));
  EXPECT_EQ(rules::nextButtonText(false, false, 0), tablet::say("kiosk.sugar.skip", "Skip"));
  EXPECT_EQ(rules::backButtonText(0), tablet::say("kiosk.sugar.cancel", "Cancel"));
  EXPECT_EQ(rules::backButtonText(1), tablet::say("kiosk.sugar.previous", "Previous"));
  EXPECT_FALSE(rules::showsBackButton(true, 0)) << "an edit cannot be cancelled";
  EXPECT_TRUE(rules::showsBackButton(true, 1));
  EXPECT_TRUE(rules::showsBackButton(false, 0));
  EXPECT_EQ(rules::selectionTitle(1, "Sides", "1 - 3"),
            "2. Sides:" + tablet::say("kiosk.sugar.select", " Select ") + "1 - 3" + tablet::say("kiosk.sugar.item", " Item"));
}

}  // namespace

namespace {

TEST(TabletOptionsWizardRules, AVariantSetsTheBasePriceAndTheTotalAndKeepsTheChoices) {
  OrderDetailReqBody body;
  body.basePrice = 9.95;
  body.variantId = 3002;
  OrderDetailReqBodyModifier option;
  option.modifierId = 11;
  option.quantity = 1;
  option.total = 1.25;
  body.modifierList = ReadOnlyList<OrderDetailReqBodyModifier>(QList<OrderDetailReqBodyModifier>{option});
  body.total = 11.20;
  const OrderDetailReqBody small = tablet::OptionsWizardRules::withVariant(body, 3001, 5.95);
  EXPECT_EQ(small.variantId, 3001);
  EXPECT_DOUBLE_EQ(small.basePrice.value_or(0), 5.95);
  EXPECT_DOUBLE_EQ(small.total, 7.20);
  EXPECT_EQ(small.modifierList.size(), 1) << "the chosen options stay";
  const OrderDetailReqBody unpriced = tablet::OptionsWizardRules::withVariant(body, 3003, std::nullopt);
  EXPECT_EQ(unpriced.variantId, 3003);
  EXPECT_DOUBLE_EQ(unpriced.basePrice.value_or(0), 9.95) << "an entry without a price keeps the base price";
  EXPECT_DOUBLE_EQ(unpriced.total, 11.20);
}

}  // namespace
