// The tablet's options wizard, by taps against the fake store server with the demo store's
// catalogue: its pages, stepper, header sums, the footer's checks and the one request it sends.
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QLabel>

#include "models/menu/menu_item.h"
#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/variant_group.h"
#include "local_storage/item_name_util.h"
#include "providers/language/language_code.h"
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"
#include "models/store/data/data.h"
#include "providers/order_provider/order_detail_request.h"
#include "services/store/option/order_detail_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "utils/math_utils.h"

namespace {

using tablet::TabletOrderOptionsPage;

class TabletOptionsPageTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    OrderDetailService::defineProvider();  // as the program's start does
    storeBranch();
    // A self-order tablet on the store server: its home page signs in the ordering staff member
    // as it opens, and the lines are sent in that member's name.
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    setMode("selfOrder");
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
    ASSERT_TRUE(StaffService::read()->state().has_value());
  }
  void serve(const std::function<void(Json&)>& edit = {}) {
    Json payload = demoPayload();
    if (edit) edit(payload);
    server->reply("GET", "/api/data", FakeReply::json(payload));
    loadStoreData();
    setMode("selfOrder");
    Json order = FakeStoreServer::newOrder("o-1");
    order["seatList"] = Json::array({{{"seatNumber", 0}, {"detailsList", Json::array()}}});
    server->putOrder(order);
    runTask(OrderService::read()->getOrderById("o-1"));
    // The store server takes a whole line and answers with the order holding it.
    server->onLockedOrder("PUT", "/v2/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json sent = r.json()[0];
      o["seatList"][0]["detailsList"].push_back({{"id", "new-line"}, {"menuID", 1}, {"menuItemID", sent["menuItemID"]},
                                                 {"quantity", 1}, {"sendStatus", "new"}, {"menuItemName", "x"},
                                                 {"price", 1.0}});
      return std::nullopt;
    });
  }
  static std::shared_ptr<const MenuItem> item(qint64 id) {
    for (const auto& entry : DataService::storeData()->menuItems)
      if (entry->id == id) return entry;
    return nullptr;
  }
  // The menu, with the wizard of this item over it.
  TabletOrderOptionsPage* openWizard(qint64 id) {
    nav()->pushRoute(RouteSettings::named("/menu"));
    EXPECT_TRUE(waitForPage("TabletOrderMenuRoute"));
    nav()->pushRoute(tablet::TabletOrderRouter::options(item(id), 1));
    EXPECT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    auto* wizard = page<TabletOrderOptionsPage>();
    EXPECT_NE(wizard, nullptr);
    return wizard;
  }
  static QString text(QWidget* in, const char* key) {
    auto* label = in->findChild<QLabel*>(key);
    if (label) return label->text();
    auto* button = in->findChild<QAbstractButton*>(key);
    return button ? button->text() : QStringLiteral("<none>");
  }
  // The options of this group the line holds, by id and quantity.
  static QMap<qint64, qint64> chosen(qint64 groupFirst, qint64 groupLast) {
    QMap<qint64, qint64> held;
    if (const auto body = OrderDetailRequest::read()->state())
      for (const auto& entry : body->modifierList.list())
        if (entry.modifierId && *entry.modifierId >= groupFirst && *entry.modifierId <= groupLast)
          held[*entry.modifierId] += entry.quantity;
    return held;
  }
  // A press waits for the shared pause before it changes the line.
  static void settle() { waitFor([] { return false; }, 250); }
  // The third page of item 1022: up to three of five options, the same one again allowed.
  TabletOrderOptionsPage* openExtrasPage() {
    TabletOrderOptionsPage* wizard = openWizard(1022);
    if (!wizard || !waitFor([&] { return wizard->isReady(); })) return nullptr;
    tap(wizard, "OptionsPageFooterNext");
    if (!waitForPageIndex(wizard, 1)) return nullptr;
    tap(wizard, "OptionsPageFooterNext");
    if (!waitForPageIndex(wizard, 2)) return nullptr;
    return wizard;
  }
  static bool waitForPageIndex(TabletOrderOptionsPage* wizard, int index) {
    return waitFor([&] { return wizard->currentPage() == index; }, 3000);
  }
  // Goes through the options that a combo tile opened for its item, keeping what they hold.
  void confirmComboOptions() {
    ASSERT_TRUE(waitForPage("OptionsPageComboOptions"));
    QPointer<tablet::TabletComboItemOptionsPage> options = page<tablet::TabletComboItemOptionsPage>();
    ASSERT_NE(options, nullptr);
    while (options && topPath() == "OptionsPageComboOptions") {
      const int at = options->currentPage();
      tap(options, "OptionsPageFooterNext");
      ASSERT_TRUE(waitFor([&] { return !options || topPath() != "OptionsPageComboOptions" || options->currentPage() != at; },
                          3000));
    }
  }
  // The wizard on the first page of this combo section.
  static bool walkToSection(TabletOrderOptionsPage* wizard, const char* sectionId) {
    for (int i = 0; i < wizard->pages().size(); ++i) {
      const OptionPageData& page = wizard->pages()[i];
      if (page.type == "combo" && page.comboSection->id == QString::fromLatin1(sectionId)) {
        while (wizard->currentPage() < i) {
          const int at = wizard->currentPage();
          tap(wizard, "OptionsPageFooterNext");
          if (!waitForPageIndex(wizard, at + 1)) return false;
        }
        return true;
      }
    }
    return false;
  }
};

TEST_F(TabletOptionsPageTest, TheWizardWalksItsPagesInOrderAndSendsTheLineOnceOnTheLast) {
  serve();
  TabletOrderOptionsPage* wizard = openWizard(1022);
  ASSERT_NE(wizard, nullptr);
  EXPECT_FALSE(wizard->isReady()) << "nothing is shown before this wizard's own body is set";
  EXPECT_EQ(wizard->findChild<QWidget*>("OptionsPageHeader"), nullptr);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  // The item's three groups for self order, by their order (201, 202, 203), whatever the item's
  // own order of them.
  ASSERT_EQ(wizard->pages().size(), 3);
  EXPECT_EQ(wizard->pages()[0].modifierGroup->id, 201);
  EXPECT_EQ(wizard->pages()[1].modifierGroup->id, 202);
  EXPECT_EQ(wizard->pages()[2].modifierGroup->id, 203);
  for (int i = 0; i < 3; ++i) EXPECT_NE(wizard->findChild<QWidget*>(QStringLiteral("OptionsPageStepper_%1").arg(i)), nullptr);
  EXPECT_TRUE(text(wizard, "OptionsPageStepperTitle_0").startsWith("1. "));
  EXPECT_TRUE(text(wizard, "OptionsPageStepperTitle_2").startsWith("3. "));
  EXPECT_TRUE(text(wizard, "OptionsPageStepperTitle_2").contains("3")) << "up to three options";
  const auto body = OrderDetailRequest::read()->state();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->menuItemId, 1022);
  EXPECT_EQ(text(wizard, "OptionsPageHeaderTotal"), MathUtils::currencyFormat(body->total));
  EXPECT_NE(text(wizard, "OptionsPageHeaderName"), "");
  EXPECT_EQ(text(wizard, "OptionsPageFooterBack"), tablet::say("kiosk.sugar.cancel", "Cancel"));
  EXPECT_EQ(text(wizard, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.next", "Next")) << "a default is chosen";

  server->clearRequests();
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPageIndex(wizard, 1));
  EXPECT_EQ(text(wizard, "OptionsPageFooterBack"), tablet::say("kiosk.sugar.previous", "Previous"));
  tap(wizard, "OptionsPageFooterBack");
  ASSERT_TRUE(waitForPageIndex(wizard, 0));
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPageIndex(wizard, 1));
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPageIndex(wizard, 2));
  EXPECT_EQ(text(wizard, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.addToCart", "Add to Cart"));
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent before the last page";
  tap(wizard, "OptionsPageFooterNext");
  tap(wizard, "OptionsPageFooterNext");  // a second quick press sends nothing more
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const QString sent = QString::fromStdString(server->last("PUT", "/v2/details")->json().dump());
  EXPECT_TRUE(sent.contains("1022"));
  EXPECT_TRUE(sent.contains("2002")) << "the defaults of the first group";
  EXPECT_TRUE(sent.contains("2011")) << "the defaults of the second group";
}

TEST_F(TabletOptionsPageTest, CancelAndTheHeadersBackCloseWithoutSendingAndAMinimumHoldsThePage) {
  serve([](Json& p) {
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 201)
        for (Json& option : group["modifierItems"]) option["isDefault"] = false;
  });
  TabletOrderOptionsPage* wizard = openWizard(1022);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  server->clearRequests();
  EXPECT_EQ(text(wizard, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.skip", "Skip")) << "nothing chosen";
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitFor([&] { return toast() == "Min item is 1"; }, 3000));
  waitFor([] { return false; }, 300);
  EXPECT_EQ(wizard->currentPage(), 0) << "the page stays";

  tap(wizard, "OptionsPageFooterBack");  // cancel
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  wizard = openWizard(1022);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  tap(wizard, "OptionsPageHeaderBack");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  EXPECT_FALSE(nav()->maybePop()) << "nothing more to leave by the system's back";
}

TEST_F(TabletOptionsPageTest, ALineTheStoreRefusesKeepsTheWizardAndItsChoices) {
  serve();
  server->onLockedOrder("PUT", "/v2/details", [](Json&, const FakeRequest&) -> std::optional<FakeReply> {
    return FakeReply::text("The kitchen is closed", 400);
  });
  TabletOrderOptionsPage* wizard = openWizard(1011);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  ASSERT_EQ(wizard->pages().size(), 1) << "no variant group was given: its one modifier group";
  EXPECT_EQ(text(wizard, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.addToCart", "Add to Cart"))
      << "even on a one-page wizard";
  EXPECT_NE(wizard->findChild<QWidget*>("OptionsPageTitle"), nullptr) << "one page: a title, no stepper";
  EXPECT_EQ(wizard->findChild<QWidget*>("OptionsPageStepper_0"), nullptr);
  EXPECT_FALSE(text(wizard, "OptionsPageTitle").startsWith("1. "));
  const auto before = OrderDetailRequest::read()->state();
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(server->waitForRequests("PUT", "/v2/details"));
  ASSERT_TRUE(waitFor([&] { return !wizard->sendAction()->isRunning(); }, 5000));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(topPath(), "TabletOrderOptionsRoute") << "the guest's choices are not thrown away";
  EXPECT_EQ(OrderDetailRequest::read()->state(), before);
}

TEST_F(TabletOptionsPageTest, AVariantTapChoosesItsSizeAndPriceAtOnceWithoutSendingAnything) {
  serve();
  nav()->pushRoute(RouteSettings::named("/menu"));
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  QWidget* menu = page<QWidget>();
  ASSERT_NE(menu, nullptr);
  tap(menu, "MenuPageCategory_1_102");
  QWidget* add = nullptr;
  ASSERT_TRUE(waitFor([&] { return (add = menu->findChild<QWidget*>("MenuPageAddItemButton_1011")) != nullptr; }));
  server->clearRequests();
  tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
  auto* wizard = page<TabletOrderOptionsPage>();
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  ASSERT_EQ(wizard->pages().size(), 2) << "the variant page, then the item's group for self order";
  EXPECT_EQ(wizard->pages()[0].type, "variant");
  // The default price's variant is chosen at the start.
  auto* large = wizard->findChild<QAbstractButton*>("OptionsPageVariant_3002");
  auto* small = wizard->findChild<QAbstractButton*>("OptionsPageVariant_3001");
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(large->property("chosen").toBool());
  EXPECT_FALSE(small->property("chosen").toBool());
  EXPECT_EQ(text(wizard, "OptionsPageVariantName_3001"), "Small");
  EXPECT_EQ(text(wizard, "OptionsPageVariantPrice_3001"), MathUtils::currencyFormat(5.95));
  EXPECT_EQ(text(wizard, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.next", "Next"));

  small->click();
  ASSERT_TRUE(waitFor([&] {
    const auto body = OrderDetailRequest::read()->state();
    return body && body->variantId == 3001;
  }));
  const auto body = OrderDetailRequest::read()->state();
  EXPECT_DOUBLE_EQ(body->basePrice.value_or(0), 5.95);
  EXPECT_DOUBLE_EQ(body->total, body->calculateTotal(std::nullopt, std::nullopt, 5.95));
  ASSERT_TRUE(waitFor([&] {
    auto* tile = wizard->findChild<QAbstractButton*>("OptionsPageVariant_3001");
    return tile && tile->property("chosen").toBool();
  }));
  EXPECT_EQ(text(wizard, "OptionsPageHeaderTotal"), MathUtils::currencyFormat(body->total));
  screenshot(window.get(), "tablet_options_variant");
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
}

// The modifier page's rules over small groups: what a tile tap and a "+" or "-" leave in the line.
TEST(TabletOptionsModifierRules, TapsAndStepsKeepToTheGroupsMaximum) {
  using namespace tablet::OptionsWizardRules;
  const auto option = [](qint64 id, double price) {
    ModifierItem o;
    o.id = id;
    o.price = price;
    o.isSelfOrder = true;
    return o;
  };
  const auto group = [&](qint64 max, std::optional<bool> same, const char* type) {
    ModifierGroup g;
    g.id = 9;
    g.maxSelections = max;
    g.allowSameOption = same;
    g.type = QString::fromLatin1(type);
    g.modifierItems = {option(1, 1.5), option(2, 2.0), option(3, 0.0)};
    return g;
  };
  const auto entry = [](qint64 id, qint64 quantity, double total) {
    OrderDetailReqBodyModifier e;
    e.modifierId = id;
    e.quantity = quantity;
    e.total = total;
    return e;
  };
  const auto ids = [](const ModifierEntries& list) {
    QList<QPair<qint64, qint64>> out;
    for (const auto& e : list) out << qMakePair(e.modifierId.value_or(-1), e.quantity);
    return out;
  };
  using Held = QList<QPair<qint64, qint64>>;
  struct Row {
    const char* what;
    ModifierGroup group;
    ModifierEntries before;
    int tapped;        // option id
    int action;        // 0 tile tap, 1 "+", -1 "-"
    std::optional<Held> after;  // none: nothing is stored
  };
  const OrderDetailReqBodyModifier other = entry(77, 1, 4.0);  // an option of another group
  const std::vector<Row> rows = {
      {"single choice: another option replaces the choice", group(1, false, "0"), {entry(1, 1, 1.5), other}, 2, 0,
       Held{{77, 1}, {2, 1}}},
      {"single choice: the chosen option is dropped", group(1, false, "0"), {entry(1, 1, 1.5)}, 1, 0, Held{}},
      {"single choice of type 1 with repeats: the chosen stays", group(1, true, "1"), {entry(1, 1, 1.5)}, 1, 0,
       Held{{1, 1}}},
      {"no maximum: taps add options", group(0, true, "1"), {entry(1, 5, 7.5)}, 2, 0, Held{{1, 5}, {2, 1}}},
      {"no maximum: + keeps raising", group(0, true, "1"), {entry(1, 5, 7.5)}, 1, 1, Held{{1, 6}}},
      {"full at 3: a new option is not added", group(3, true, "1"), {entry(1, 2, 3.0), entry(2, 1, 2.0)}, 3, 0,
       Held{{1, 2}, {2, 1}}},
      {"full at 3: + is refused", group(3, true, "1"), {entry(1, 2, 3.0), entry(2, 1, 2.0)}, 2, 1, std::nullopt},
      {"full at 3: - still works", group(3, true, "1"), {entry(1, 2, 3.0), entry(2, 1, 2.0)}, 1, -1,
       Held{{1, 1}, {2, 1}}},
      {"- on quantity 1 removes the entry", group(3, true, "1"), {entry(1, 1, 1.5)}, 1, -1, Held{}},
      {"- on an unchosen option changes nothing", group(3, true, "1"), {entry(1, 1, 1.5)}, 2, -1, std::nullopt},
      {"+ on an unchosen option adds one", group(3, true, "1"), {}, 2, 1, Held{{2, 1}}},
      {"+ without repeats does nothing", group(3, false, "2"), {entry(1, 1, 1.5)}, 1, 1, std::nullopt},
      {"above the maximum (an edited line) is not full", group(2, true, "1"),
       {entry(1, 2, 3.0), entry(2, 1, 2.0)}, 3, 0, Held{{1, 2}, {2, 1}, {3, 1}}},
      {"type 2 with repeats: a tap on the chosen drops it", group(3, true, "2"), {entry(1, 2, 3.0)}, 1, 0, Held{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ModifierItem& picked = row.group.modifierItems[row.tapped - 1];
    std::optional<ModifierEntries> result;
    if (row.action == 0)
      result = toggleModifier(row.group, picked, row.before, keepsChosenOnTap(row.group));
    else
      result = stepModifier(row.group, picked, row.before, row.action > 0);
    ASSERT_EQ(result.has_value(), row.after.has_value());
    if (result) {
      EXPECT_EQ(ids(*result), *row.after);
    }
  }
  // Counts are units, not options; other groups' entries do not count.
  const ModifierGroup three = group(3, true, "1");
  EXPECT_EQ(modifierCount(three, {entry(1, 3, 4.5), other}), 3);
  EXPECT_TRUE(modifierFull(three, {entry(1, 3, 4.5)}));
  EXPECT_FALSE(modifierFull(three, {entry(1, 4, 6.0)}));
  EXPECT_FALSE(modifierFull(group(0, true, "1"), {entry(1, 9, 1.0)}));
  // A raised quantity carries its amount; the body's total follows the options.
  const auto raised = stepModifier(three, three.modifierItems[0], {entry(1, 1, 1.5)}, true);
  ASSERT_TRUE(raised);
  EXPECT_DOUBLE_EQ(raised->first().total.value_or(0), 3.0);
  OrderDetailReqBody body;
  body.basePrice = 10.0;
  body.modifierTotal = 1.25;
  const OrderDetailReqBody next = withModifiers(body, *raised);
  EXPECT_DOUBLE_EQ(next.total, 13.0);
  EXPECT_DOUBLE_EQ(next.modifierTotal, 1.25) << "only the options and the total change";
  EXPECT_FALSE(showsQuantityRow(group(1, true, "1")));
  EXPECT_FALSE(showsQuantityRow(group(3, true, "0")));
  EXPECT_FALSE(showsQuantityRow(group(3, std::nullopt, "1")));
  EXPECT_TRUE(showsQuantityRow(group(3, true, "1")));
}

TEST_F(TabletOptionsPageTest, ModifierTilesAndQuantitiesChangeTheLineUpToItsMaximumAndTheLineIsSentOnce) {
  serve();
  TabletOrderOptionsPage* wizard = openExtrasPage();
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(wizard->findChild<QWidget*>("OptionsPageModifier_2021"), nullptr);
  EXPECT_EQ(text(wizard, "OptionsPageModifierPrice_2021"), MathUtils::currencyFormat(3.0));
  EXPECT_NE(text(wizard, "OptionsPageModifierName_2021"), "");
  EXPECT_NE(wizard->findChild<QWidget*>("OptionsPageModifierPlus_2021"), nullptr) << "repeats allowed: + and -";
  server->clearRequests();
  const double start = OrderDetailRequest::read()->state()->total;

  tap(wizard, "OptionsPageModifier_2021");
  ASSERT_TRUE(waitFor([&] { return chosen(2021, 2025) == QMap<qint64, qint64>{{2021, 1}}; }));
  ASSERT_TRUE(waitFor([&] { return text(wizard, "OptionsPageModifierQty_2021") == "1"; }));
  EXPECT_TRUE(wizard->findChild<QWidget*>("OptionsPageModifier_2021")->property("chosen").toBool());
  tap(wizard, "OptionsPageModifierPlus_2021");
  ASSERT_TRUE(waitFor([&] { return chosen(2021, 2025).value(2021) == 2; }));
  tap(wizard, "OptionsPageModifier_2021");  // a chosen option stays on a tap in this group
  settle();
  EXPECT_EQ(chosen(2021, 2025).value(2021), 2);
  tap(wizard, "OptionsPageModifier_2022");
  ASSERT_TRUE(waitFor([&] { return chosen(2021, 2025).value(2022) == 1; }));
  ASSERT_TRUE(waitFor([&] {
    auto* plus = wizard->findChild<QWidget*>("OptionsPageModifierPlus_2021");
    return plus && plus->property("full").toBool();
  }));
  // Full at three: neither a new option nor "+" adds.
  tap(wizard, "OptionsPageModifier_2023");
  settle();
  tap(wizard, "OptionsPageModifierPlus_2022");
  settle();
  const QMap<qint64, qint64> full{{2021, 2}, {2022, 1}};
  EXPECT_EQ(chosen(2021, 2025), full);
  const double withThree = OrderDetailRequest::read()->state()->total;
  EXPECT_DOUBLE_EQ(withThree, start + 2 * 3.0 + 1.5);
  EXPECT_EQ(text(wizard, "OptionsPageHeaderTotal"), MathUtils::currencyFormat(withThree));
  screenshot(window.get(), "tablet_options_modifiers");

  // "-" frees a place; a quick second tap takes the place of the first.
  tap(wizard, "OptionsPageModifierMinus_2022");
  ASSERT_TRUE(waitFor([&] { return !chosen(2021, 2025).contains(2022); }));
  tap(wizard, "OptionsPageModifier_2024");
  tap(wizard, "OptionsPageModifier_2025");
  settle();
  const QMap<qint64, qint64> last{{2021, 2}, {2025, 1}};
  EXPECT_EQ(chosen(2021, 2025), last);
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "taps send nothing";

  tap(wizard, "OptionsPageFooterNext");
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const Json sent = server->last("PUT", "/v2/details")->json()[0];
  // Every object of the sent line that names one of these options, with its quantity.
  QMap<qint64, qint64> sentOptions;
  std::function<void(const Json&)> walk = [&](const Json& node) {
    if (node.is_object() && node.contains("quantity") && node["quantity"].is_number())
      for (const auto& [key, value] : node.items())
        if (key != "quantity" && value.is_number_integer() && value.get<qint64>() >= 2021 && value.get<qint64>() <= 2025)
          sentOptions[value.get<qint64>()] += node["quantity"].get<qint64>();
    if (node.is_structured())
      for (const Json& child : node) walk(child);
  };
  walk(sent);
  EXPECT_EQ(sentOptions, last) << sent.dump();
}

TEST_F(TabletOptionsPageTest, TheFooterRefusesCountsOutsideTheGroupsMinimumAndMaximum) {
  serve([](Json& p) {
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 203) group["minSelections"] = 2;
  });
  struct Row {
    const char* what;
    QList<QPair<qint64, qint64>> held;  // option, quantity, as the line holds them
    QString refusal;                    // "": the line is sent
  };
  const std::vector<Row> rows = {
      {"nothing chosen", {}, "Min item is 2"},
      {"one of two", {{2021, 1}}, "Min item is 2"},
      {"four of three, as an edited line may hold", {{2021, 3}, {2022, 1}}, "Max item is 3"},
      {"two units of one option", {{2022, 2}}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(waitFor([&] { return toast().isEmpty(); }, 5000)) << "the last refusal has gone";
    TabletOrderOptionsPage* wizard = openExtrasPage();
    ASSERT_NE(wizard, nullptr);
    auto holder = OrderDetailRequest::read();
    QList<OrderDetailReqBodyModifier> entries = holder->state()->modifierList.list();
    for (const auto& [id, quantity] : row.held) {
      OrderDetailReqBodyModifier entry;
      entry.modifierId = id;
      entry.quantity = quantity;
      entries << entry;
    }
    holder->setState(tablet::OptionsWizardRules::withModifiers(*holder->state(), entries));
    server->clearRequests();
    tap(wizard, "OptionsPageFooterNext");
    if (row.refusal.isEmpty()) {
      ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
      EXPECT_EQ(server->requests("PUT", "/v2/details").size(), 1);
      continue;
    }
    ASSERT_TRUE(waitFor([&] { return toast() == row.refusal; }, 3000)) << toast().toStdString();
    EXPECT_EQ(wizard->currentPage(), 2);
    EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
    tap(wizard, "OptionsPageHeaderBack");
    ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
    nav()->pop();  // openWizard puts a menu on top again
    waitFor([] { return false; }, 100);
  }
}

// The combo page's rules over a small section: choices per section, the maximum, quantities.
TEST(TabletOptionsComboRules, TapsAndStepsKeepToTheSectionsMaximumAndLeaveOtherSectionsAlone) {
  using namespace tablet::OptionsWizardRules;
  const auto comboItem = [](const char* section, qint64 menuItemId, std::optional<double> price) {
    auto menuItem = std::make_shared<MenuItem>();
    menuItem->id = menuItemId;
    menuItem->isForSelfOrder = true;
    auto item = std::make_shared<ComboItem>();
    item->sectionId = QString::fromLatin1(section);
    item->menuItemId = menuItemId;
    item->price = price;
    item->menuItem = menuItem;
    return item;
  };
  const auto section = [&](qint64 max, std::optional<bool> same) {
    ComboSection s;
    s.id = QStringLiteral("s");
    s.maxSelections = max;
    s.allowSameOption = same;
    s.items = {comboItem("s", 1, 2.5), comboItem("s", 2, std::nullopt), comboItem("s", 3, 1.0)};
    return s;
  };
  const auto choice = [](const char* sectionId, qint64 menuItemId, qint64 quantity, double basePrice) {
    OrderDetailReqBodyComboDetail c;
    c.comboSectionId = QString::fromLatin1(sectionId);
    c.menuItemId = menuItemId;
    c.quantity = quantity;
    c.basePrice = basePrice;
    c.total = basePrice * double(quantity);
    return c;
  };
  using Held = QList<QPair<QString, QPair<qint64, qint64>>>;  // section, item, quantity
  const auto held = [](const ComboChoices& list) {
    Held out;
    for (const auto& c : list) out << qMakePair(c.comboSectionId.value_or(""), qMakePair(c.menuItemId, c.quantity));
    return out;
  };
  const OrderDetailReqBodyComboDetail other = choice("t", 1, 1, 4.0);  // the same item in another section
  struct Row {
    const char* what;
    ComboSection section;
    ComboChoices before;
    int tapped;                 // menu item id
    int action;                 // 0 tile tap, 1 "+", -1 "-"
    std::optional<Held> after;  // none: nothing is stored
  };
  const std::vector<Row> rows = {
      {"single choice: another item replaces the section's choice only", section(1, false), {choice("s", 1, 1, 2.5), other},
       2, 0, Held{{"t", {1, 1}}, {"s", {2, 1}}}},
      {"without repeats a tap drops the chosen", section(3, false), {choice("s", 1, 1, 2.5), other}, 1, 0,
       Held{{"t", {1, 1}}}},
      {"with repeats a tap on the chosen does nothing", section(3, true), {choice("s", 1, 1, 2.5)}, 1, 0,
       Held{{"s", {1, 1}}}},
      {"+ on an unchosen item chooses it", section(3, true), {}, 3, 1, Held{{"s", {3, 1}}}},
      {"+ on a chosen item raises it", section(3, true), {choice("s", 1, 1, 2.5)}, 1, 1, Held{{"s", {1, 2}}}},
      {"+ once the section holds 3 does nothing", section(3, true), {choice("s", 1, 2, 2.5), choice("s", 2, 1, 0.0)}, 1,
       1, std::nullopt},
      {"a new item once full is not added", section(3, true), {choice("s", 1, 3, 2.5), other}, 2, 0,
       Held{{"s", {1, 3}}, {"t", {1, 1}}}},
      {"the other section's units do not fill this one", section(1, true), {other}, 1, 1, Held{{"t", {1, 1}}, {"s", {1, 1}}}},
      {"- on quantity 1 removes the choice", section(3, true), {choice("s", 1, 1, 2.5), other}, 1, -1, Held{{"t", {1, 1}}}},
      {"- on an unchosen item changes nothing", section(3, true), {other}, 1, -1, std::nullopt},
      {"+ without repeats does nothing", section(3, false), {choice("s", 1, 1, 2.5)}, 1, 1, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::shared_ptr<ComboItem> picked;
    for (const auto& item : row.section.items)
      if (item->menuItemId == row.tapped) picked = item;
    ASSERT_TRUE(picked);
    std::optional<ComboChoices> result;
    if (row.action == 0)
      result = toggleComboItem(row.section, *picked, row.before, row.section.allowSameOption.value_or(false));
    else
      result = stepComboItem(row.section, *picked, row.before, row.action > 0);
    ASSERT_EQ(result.has_value(), row.after.has_value());
    if (result) {
      EXPECT_EQ(held(*result), *row.after);
    }
  }
  // A raised choice carries (its price plus its options) times its quantity into the line.
  const ComboSection three = section(3, true);
  const auto raised = stepComboItem(three, *three.items[0], {choice("s", 1, 1, 2.5)}, true);
  ASSERT_TRUE(raised);
  EXPECT_DOUBLE_EQ(raised->first().total.value_or(0), 5.0);
  OrderDetailReqBody body;
  body.basePrice = 10.0;
  EXPECT_DOUBLE_EQ(withComboChoices(body, *raised).total, 15.0);
  // A new choice of an item without a variant price takes the item's charge.
  const ComboChoices added = toggleComboItem(three, *three.items[0], {}, true);
  ASSERT_EQ(added.size(), 1);
  EXPECT_DOUBLE_EQ(added.first().basePrice.value_or(0), 2.5);
  EXPECT_EQ(comboCount(three, {choice("s", 1, 2, 2.5), other}), 2);
  EXPECT_FALSE(comboFull(three, {choice("s", 1, 4, 2.5)})) << "above the maximum is not full";
  // Only items for self order are listed.
  ComboSection hidden = section(3, true);
  hidden.items[1]->menuItem->isForSelfOrder = false;
  hidden.items[2]->menuItem = nullptr;
  ASSERT_EQ(listedComboItems(hidden).size(), 1);
  EXPECT_EQ(listedComboItems(hidden).first()->menuItemId, 1);
}

TEST_F(TabletOptionsPageTest, ComboSectionTilesChooseOneItemPerSectionAndTheLineCarriesTheChoices) {
  serve();
  TabletOrderOptionsPage* wizard = openWizard(1111);
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  int first = -1;
  for (int i = 0; i < wizard->pages().size(); ++i)
    if (wizard->pages()[i].type == "combo") {
      first = i;
      break;
    }
  ASSERT_GE(first, 0);
  while (wizard->currentPage() < first) {
    const int at = wizard->currentPage();
    tap(wizard, "OptionsPageFooterNext");
    ASSERT_TRUE(waitForPageIndex(wizard, at + 1));
  }
  ASSERT_EQ(wizard->pages()[first].comboSection->id, "cs-1111-main");
  const auto mains = [] {
    QList<qint64> ids;
    for (const auto& c : OrderDetailRequest::read()->state()->comboDetailsList.list())
      if (c.comboSectionId == "cs-1111-main") ids << c.menuItemId;
    return ids;
  };
  // Whatever the start held, choose 1024 alone.
  ASSERT_NE(wizard->findChild<QWidget*>("OptionsPageCombo_1024"), nullptr);
  if (!mains().contains(1024)) {
    tap(wizard, "OptionsPageCombo_1024");
    ASSERT_TRUE(waitFor([&] { return mains() == QList<qint64>{1024}; }));
  }
  EXPECT_EQ(wizard->findChild<QWidget*>("OptionsPageComboPlus_1024"), nullptr) << "one choice: no quantities";
  EXPECT_EQ(text(wizard, "OptionsPageComboPrice_1021"), MathUtils::currencyFormat(2.0));
  const double before = OrderDetailRequest::read()->state()->total;
  server->clearRequests();

  tap(wizard, "OptionsPageCombo_1021");  // another item takes the section's place
  ASSERT_TRUE(waitFor([&] { return mains() == QList<qint64>{1021}; }));
  confirmComboOptions();  // it has options of its own
  EXPECT_DOUBLE_EQ(OrderDetailRequest::read()->state()->total, before + 2.0);
  ASSERT_TRUE(waitFor([&] {
    auto* tile = wizard->findChild<QWidget*>("OptionsPageCombo_1021");
    return tile && tile->property("chosen").toBool();
  }));
  EXPECT_EQ(text(wizard, "OptionsPageHeaderTotal"), MathUtils::currencyFormat(before + 2.0));
  screenshot(window.get(), "tablet_options_combo");
  tap(wizard, "OptionsPageCombo_1021");  // no repeats: a tap on the chosen drops it
  ASSERT_TRUE(waitFor([&] { return mains().isEmpty(); }));
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitFor([&] { return toast() == "Min item is 1"; }, 3000));
  EXPECT_EQ(wizard->currentPage(), first);

  tap(wizard, "OptionsPageCombo_1024");
  ASSERT_TRUE(waitFor([&] { return mains() == QList<qint64>{1024}; }));
  confirmComboOptions();
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "taps send nothing";
  // The remaining sections: a side is needed, a drink is not.
  for (int i = first + 1; i < wizard->pages().size(); ++i) {
    tap(wizard, "OptionsPageFooterNext");
    ASSERT_TRUE(waitForPageIndex(wizard, i));
    if (wizard->pages()[i].comboSection->id == "cs-1111-side" && !wizard->findChild<QWidget*>("OptionsPageCombo_1001")->property("chosen").toBool()) {
      tap(wizard, "OptionsPageCombo_1001");
      confirmComboOptions();
      ASSERT_TRUE(waitFor([&] { return wizard->findChild<QWidget*>("OptionsPageCombo_1001") &&
                                       wizard->findChild<QWidget*>("OptionsPageCombo_1001")->property("chosen").toBool(); }));
    }
  }
  tap(wizard, "OptionsPageFooterNext");
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const QString sent = QString::fromStdString(server->last("PUT", "/v2/details")->json().dump());
  EXPECT_TRUE(sent.contains("1024")) << sent.toStdString();
  EXPECT_FALSE(sent.contains("1021")) << "the dropped choice is not sent";
}

// The combo item options' rules: their pages, the item's prices and variant group, when a tap
// opens them, and what they write into the line's last combo choice.
TEST(TabletComboItemOptionsRules, PagesPricesAndTheLastChoicesOptions) {
  using namespace tablet::OptionsWizardRules;
  const auto option = [](qint64 id, bool selfOrder) {
    ModifierItem o;
    o.id = id;
    o.isSelfOrder = selfOrder;
    return o;
  };
  const auto group = [&](qint64 id, std::optional<bool> selfOrder, qint64 orderIndex) {
    auto g = std::make_shared<ModifierGroup>();
    g->id = id;
    g->isSelfOrder = selfOrder;
    g->orderIndex = orderIndex;
    g->modifierItems = {option(id * 10 + 1, true), option(id * 10 + 2, false)};
    return g;
  };
  // Not for self order; flag unset but with a self-order option; for self order, placed first.
  const QList<ModifierGroup::Ptr> groups = {group(1, false, 0), group(2, std::nullopt, 5), group(3, true, 2),
                                            group(4, true, 1)};
  MenuItem item;
  item.id = 77;
  for (qint64 linked : {1, 2, 3}) {
    auto link = std::make_shared<MenuItemModifierGroup>();
    link->modifierGroupID = linked;
    link->modifierGroup = groups[linked - 1];
    item.modifierGroups << link;
  }
  auto variants = std::make_shared<VariantGroup>();
  const QList<OptionPageData> pages = comboOptionsPageList(item, variants, std::nullopt, groups);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].type, "variant");
  EXPECT_EQ(pages[1].modifierGroup->id, 3) << "by their order";
  EXPECT_EQ(pages[2].modifierGroup->id, 2) << "a group without its flag but with a self-order option has a page";
  EXPECT_EQ(pages[2].modifierGroup->modifierItems.size(), 2) << "with all its options";
  EXPECT_EQ(listedOptions(*pages[2].modifierGroup).modifierItems.size(), 1) << "the guest is shown the self-order ones";
  for (const OptionPageData& page : pages) EXPECT_NE(page.type, "combo");
  EXPECT_EQ(comboOptionsPageList(item, nullptr, std::nullopt, groups).size(), 2) << "no variant group: no variant page";

  // Prices and the variant group.
  const auto price = [](qint64 variantId, double amount, std::optional<bool> enabled) {
    ComboItemPrice p;
    p.menuItemId = 77;
    p.variantId = variantId;
    p.price = amount;
    p.enabled = enabled;
    return p;
  };
  const auto variantGroup = [](qint64 id, QList<qint64> variantIds, bool active) {
    auto g = std::make_shared<VariantGroup>();
    g->id = id;
    g->isActive = active;
    for (qint64 v : variantIds) {
      auto variant = std::make_shared<VariantItem>();
      variant->id = v;
      g->variantList << variant;
    }
    return g;
  };
  const QList<std::shared_ptr<VariantGroup>> stores = {variantGroup(1, {5, 6}, false), variantGroup(2, {7}, true),
                                                       variantGroup(3, {5, 6}, true)};
  ComboItem combo;
  combo.sectionId = QStringLiteral("s");
  combo.menuItemId = 77;
  combo.menuItem = std::make_shared<MenuItem>(item);
  combo.prices = {price(4, 9.0, false), price(5, 1.0, true), price(6, 2.5, true), price(8, 3.0, std::nullopt)};
  const QList<MenuMenuItemPrice> offered = comboItemPriceList(combo);
  ASSERT_EQ(offered.size(), 2) << "only the enabled prices";
  EXPECT_EQ(offered[0].variantId, 5);
  EXPECT_DOUBLE_EQ(offered[1].price.value_or(0), 2.5);
  EXPECT_TRUE(offered[1].isActived.value_or(false));
  ASSERT_TRUE(comboItemVariantGroup(combo, stores));
  EXPECT_EQ(comboItemVariantGroup(combo, stores)->id, 3) << "the active group holding the first price's variant";
  ComboItem single = combo;
  single.prices = {price(5, 1.0, true), price(6, 2.5, false)};
  EXPECT_FALSE(comboItemVariantGroup(single, stores)) << "one enabled price: nothing to choose";
  ComboItem unknown = combo;
  unknown.prices = {price(9, 1.0, true), price(5, 2.5, true)};
  EXPECT_FALSE(comboItemVariantGroup(unknown, stores)) << "no group holds it: no variant page";

  // When a tap opens the item's options.
  const auto choiceOf = [](const ComboItem& c, double basePrice, qint64 quantity) {
    OrderDetailReqBodyComboDetail d;
    d.comboSectionId = c.sectionId;
    d.menuItemId = c.menuItemId.value_or(0);
    d.quantity = quantity;
    d.basePrice = basePrice;
    d.total = basePrice * double(quantity);
    return d;
  };
  ComboItem plain = combo;
  plain.prices = {};
  plain.menuItem = std::make_shared<MenuItem>();
  plain.menuItem->id = 77;
  ComboItem pricedOnly = plain;
  pricedOnly.prices = {price(5, 1.0, false)};
  ComboItem other = plain;
  other.menuItemId = 78;
  const OrderDetailReqBodyComboDetail mine = choiceOf(combo, 1.0, 1), theirs = choiceOf(other, 2.0, 1);
  struct Opens {
    const char* what;
    const ComboItem* item;
    ComboChoices before, after;
    bool opens;
  };
  const std::vector<Opens> opens = {
      {"a new choice with groups", &combo, {theirs}, {theirs, mine}, true},
      {"a new choice with only a price entry", &pricedOnly, {}, {choiceOf(pricedOnly, 1.0, 1)}, true},
      {"a new choice with neither", &plain, {}, {choiceOf(plain, 1.0, 1)}, false},
      {"already chosen: raised", &combo, {mine}, {choiceOf(combo, 1.0, 2)}, false},
      {"not added (the section was full)", &combo, {theirs}, {theirs}, false},
      {"dropped", &combo, {mine, theirs}, {theirs}, false},
  };
  for (const Opens& row : opens) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(opensComboItemOptions(*row.item, row.before, row.after), row.opens);
  }

  // Only the last choice changes; its quantity multiplies; the line's total follows.
  OrderDetailReqBody body;
  body.basePrice = 10.0;
  OrderDetailReqBodyModifier own;
  own.modifierId = 9;
  own.quantity = 1;
  own.total = 0.25;
  body.modifierList = QList<OrderDetailReqBodyModifier>{own};
  body.comboDetailsList = ComboChoices{theirs, choiceOf(combo, 1.0, 2)};
  OrderDetailReqBodyModifier extra;
  extra.modifierId = 31;
  extra.quantity = 1;
  extra.total = 0.5;
  const OrderDetailReqBody withExtra = withComboChoiceModifiers(body, {extra});
  EXPECT_EQ(withExtra.comboDetailsList[0], theirs);
  EXPECT_DOUBLE_EQ(withExtra.comboDetailsList[1].total.value_or(0), 3.0) << "(1.00 + 0.50) x 2";
  EXPECT_EQ(withExtra.comboDetailsList[1].modifierList.size(), 1);
  EXPECT_EQ(withExtra.modifierList, body.modifierList) << "the line's own options stay";
  EXPECT_DOUBLE_EQ(withExtra.total, 10.0 + 2.0 + 3.0 + 0.25);
  const OrderDetailReqBody larger = withComboChoiceVariant(withExtra, 6, 2.5);
  EXPECT_EQ(larger.comboDetailsList[1].variantId, 6);
  EXPECT_DOUBLE_EQ(larger.comboDetailsList[1].basePrice.value_or(0), 2.5);
  EXPECT_DOUBLE_EQ(larger.comboDetailsList[1].total.value_or(0), 6.0);
  EXPECT_DOUBLE_EQ(larger.total, 10.0 + 2.0 + 6.0 + 0.25);
  EXPECT_DOUBLE_EQ(withComboChoiceVariant(larger, 5, std::nullopt).comboDetailsList[1].basePrice.value_or(0), 2.5)
      << "an entry without a price keeps the choice's price";
  const OrderDetailReqBody dropped = withoutLastComboChoice(larger);
  ASSERT_EQ(dropped.comboDetailsList.size(), 1);
  EXPECT_EQ(dropped.comboDetailsList[0], theirs);
  EXPECT_DOUBLE_EQ(dropped.total, 10.0 + 2.0 + 0.25);
  OrderDetailReqBody none;
  none.basePrice = 4.0;
  none.total = 4.0;
  EXPECT_EQ(withoutLastComboChoice(none), none);
  EXPECT_EQ(withComboChoiceModifiers(none, {extra}), none) << "no choice: nothing to edit";
}

// The lunch combo's main section, whose Chicken Lo Mein (1024) links two groups for self order
// (203: up to three extras; 204: one of four) and here has two sizes of its own.
class TabletComboItemOptionsTest : public TabletOptionsPageTest {
 protected:
  void serveWithSizes() {
    serve([](Json& p) {
      for (Json& item : p["menuItems"])
        if (item["id"] == 1111)
          for (Json& section : item["comboSections"])
            for (Json& choice : section["items"])
              if (choice["menuItemId"] == 1024)
                choice["prices"] = Json::array({
                    {{"menuItemId", 1024}, {"sectionId", "cs-1111-main"}, {"variantId", 3001}, {"price", 1.0}, {"enabled", true}},
                    {{"menuItemId", 1024}, {"sectionId", "cs-1111-main"}, {"variantId", 3002}, {"price", 2.5}, {"enabled", true}},
                    {{"menuItemId", 1024}, {"sectionId", "cs-1111-main"}, {"variantId", 3003}, {"price", 9.0}, {"enabled", false}},
                });
    });
  }
  // The wizard of the lunch combo on its main section, with 1024 not chosen.
  TabletOrderOptionsPage* openMainSection() {
    TabletOrderOptionsPage* wizard = openWizard(1111);
    if (!wizard || !waitFor([&] { return wizard->isReady(); })) return nullptr;
    if (!walkToSection(wizard, "cs-1111-main")) return nullptr;
    const auto holdsLoMein = [] {
      for (const auto& choice : OrderDetailRequest::read()->state()->comboDetailsList)
        if (choice.menuItemId == 1024) return true;
      return false;
    };
    if (holdsLoMein()) {
      tap(wizard, "OptionsPageCombo_1024");  // the default choice: a tap drops it
      if (!waitFor([&] { return !holdsLoMein(); })) return nullptr;
    }
    return wizard;
  }
  // A tap on 1024: its options open over the wizard.
  tablet::TabletComboItemOptionsPage* openLoMein(TabletOrderOptionsPage* wizard) {
    tap(wizard, "OptionsPageCombo_1024");
    if (!waitForPage("OptionsPageComboOptions")) return nullptr;
    return page<tablet::TabletComboItemOptionsPage>();
  }
  static std::optional<OrderDetailReqBodyComboDetail> lastChoice() {
    const auto body = OrderDetailRequest::read()->state();
    if (!body || body->comboDetailsList.isEmpty()) return std::nullopt;
    return body->comboDetailsList.last();
  }
  static QMap<qint64, qint64> choiceOptions() {
    QMap<qint64, qint64> held;
    if (const auto choice = lastChoice())
      for (const auto& entry : choice->modifierList) held[entry.modifierId.value_or(0)] += entry.quantity;
    return held;
  }
  static bool waitForIndex(tablet::TabletComboItemOptionsPage* options, int index) {
    return waitFor([&] { return options->currentPage() == index; }, 3000);
  }
  // Back on the menu, ready for the next row.
  void leaveWizard(TabletOrderOptionsPage* wizard) {
    tap(wizard, "OptionsPageHeaderBack");
    ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
    nav()->pop();
    waitFor([] { return false; }, 100);
  }
};

TEST_F(TabletComboItemOptionsTest, AComboItemsOwnSizeAndOptionsGoIntoItsChoiceAndTheLineIsSentOnce) {
  serveWithSizes();
  TabletOrderOptionsPage* wizard = openMainSection();
  ASSERT_NE(wizard, nullptr);
  const OrderDetailReqBody before = *OrderDetailRequest::read()->state();
  server->clearRequests();
  tablet::TabletComboItemOptionsPage* options = openLoMein(wizard);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(lastChoice());
  EXPECT_EQ(lastChoice()->menuItemId, 1024) << "the choice is in the line before its options open";
  // Its size, then its groups by their order.
  ASSERT_EQ(options->pages().size(), 3);
  EXPECT_EQ(options->pages()[0].type, "variant");
  EXPECT_EQ(options->pages()[1].modifierGroup->id, 203);
  EXPECT_EQ(options->pages()[2].modifierGroup->id, 204);
  EXPECT_EQ(text(options, "OptionsPageHeaderName"), ItemNameUtil::getItemName(1024, LanguageCode::read()->state()));
  EXPECT_NE(options->findChild<QWidget*>("OptionsPageStepper_2"), nullptr);
  EXPECT_EQ(options->findChild<QWidget*>("OptionsPageVariant_3003"), nullptr) << "a price not enabled is not offered";
  EXPECT_EQ(text(options, "OptionsPageVariantPrice_3002"), MathUtils::currencyFormat(2.5));
  EXPECT_EQ(text(options, "OptionsPageFooterBack"), tablet::say("kiosk.sugar.cancel", "Cancel"));

  tap(options, "OptionsPageVariant_3002");
  ASSERT_TRUE(waitFor([] { return lastChoice()->variantId == 3002; }));
  EXPECT_DOUBLE_EQ(lastChoice()->basePrice.value_or(0), 2.5);
  EXPECT_EQ(OrderDetailRequest::read()->state()->variantId, before.variantId) << "the line's own variant stays";
  ASSERT_TRUE(waitFor([&] { return options->findChild<QWidget*>("OptionsPageVariant_3002")->property("chosen").toBool(); }));
  tap(options, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForIndex(options, 1));
  EXPECT_EQ(text(options, "OptionsPageFooterBack"), tablet::say("kiosk.sugar.previous", "Previous"));
  tap(options, "OptionsPageModifier_2021");
  ASSERT_TRUE(waitFor([] { return choiceOptions().value(2021) == 1; }));
  EXPECT_EQ(OrderDetailRequest::read()->state()->modifierList, before.modifierList) << "the line's own options stay";
  const double withExtra = OrderDetailRequest::read()->state()->total;
  EXPECT_DOUBLE_EQ(withExtra, before.total + 2.5 + 3.0);
  ASSERT_TRUE(waitFor([&] { return text(options, "OptionsPageHeaderTotal") == MathUtils::currencyFormat(withExtra); }))
      << "the header shows the whole line's total";
  screenshot(window.get(), "tablet_combo_item_options");
  tap(options, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForIndex(options, 2));
  EXPECT_EQ(text(options, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.addToCart", "Add to Cart"));
  tap(options, "OptionsPageModifier_2032");  // one of four: replaces the default
  ASSERT_TRUE(waitFor([] { return choiceOptions() == QMap<qint64, qint64>{{2021, 1}, {2032, 1}}; }));
  const double chosenTotal = OrderDetailRequest::read()->state()->total;
  EXPECT_DOUBLE_EQ(lastChoice()->total.value_or(0), 2.5 + 3.0 + 2.0);

  // The last page's button closes, sending nothing; the wizard shows the choice and its total.
  tap(options, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  EXPECT_DOUBLE_EQ(OrderDetailRequest::read()->state()->total, chosenTotal);
  ASSERT_TRUE(waitFor([&] {
    auto* tile = wizard->findChild<QWidget*>("OptionsPageCombo_1024");
    return tile && tile->property("chosen").toBool() && text(wizard, "OptionsPageHeaderTotal") == MathUtils::currencyFormat(chosenTotal);
  }));

  // The wizard's last page sends the line once, with the choice as its options left it.
  while (wizard->currentPage() + 1 < wizard->pages().size()) {
    const int at = wizard->currentPage();
    tap(wizard, "OptionsPageFooterNext");
    ASSERT_TRUE(waitForPageIndex(wizard, at + 1));
  }
  tap(wizard, "OptionsPageFooterNext");
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  const Json sent = server->last("PUT", "/v2/details")->json()[0];
  Json loMein;
  for (const Json& choice : sent["comboDetailsList"])
    if (choice["menuItemId"] == 1024) loMein = choice;
  ASSERT_TRUE(loMein.is_object()) << sent.dump();
  EXPECT_EQ(loMein["variantId"], 3002);
  QMap<qint64, qint64> sentOptions;
  for (const Json& entry : loMein["modifierList"]) sentOptions[entry["modifierId"].get<qint64>()] += entry["quantity"].get<qint64>();
  EXPECT_EQ(sentOptions, (QMap<qint64, qint64>{{2021, 1}, {2032, 1}})) << loMein.dump();
}

TEST_F(TabletComboItemOptionsTest, CancelAndTheHeadersBackTakeTheChoiceOutAndTheSystemBackKeepsIt) {
  serve();
  struct Row {
    const char* what;
    std::function<void(tablet::TabletComboItemOptionsPage*)> leave;
    bool kept;
  };
  const auto next = [](tablet::TabletComboItemOptionsPage* options) {
    tap(options, "OptionsPageFooterNext");
    ASSERT_TRUE(waitForIndex(options, 1));
  };
  const std::vector<Row> rows = {
      {"cancel on the first page", [](auto* options) { tap(options, "OptionsPageFooterBack"); }, false},
      {"the header's back control on a later page",
       [&](auto* options) {
         next(options);
         tap(options, "OptionsPageHeaderBack");
       },
       false},
      {"previous, then cancel",
       [&](auto* options) {
         next(options);
         tap(options, "OptionsPageFooterBack");
         ASSERT_TRUE(waitForIndex(options, 0));
         tap(options, "OptionsPageFooterBack");
       },
       false},
      {"the system's back action", [this](auto*) { EXPECT_TRUE(nav()->maybePop()); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TabletOrderOptionsPage* wizard = openMainSection();
    ASSERT_NE(wizard, nullptr);
    const OrderDetailReqBody before = *OrderDetailRequest::read()->state();
    server->clearRequests();
    tablet::TabletComboItemOptionsPage* options = openLoMein(wizard);
    ASSERT_NE(options, nullptr);
    tap(options, "OptionsPageModifier_2021");
    ASSERT_TRUE(waitFor([] { return choiceOptions().value(2021) == 1; }));
    row.leave(options);
    ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    const OrderDetailReqBody after = *OrderDetailRequest::read()->state();
    if (row.kept) {
      ASSERT_EQ(after.comboDetailsList.size(), before.comboDetailsList.size() + 1);
      EXPECT_EQ(lastChoice()->menuItemId, 1024);
      EXPECT_EQ(choiceOptions().value(2021), 1);
      EXPECT_DOUBLE_EQ(after.total, before.total + 3.0);
    } else {
      EXPECT_EQ(after.comboDetailsList, before.comboDetailsList) << "nothing of the choice is left";
      EXPECT_DOUBLE_EQ(after.total, before.total);
      EXPECT_TRUE(waitFor([&] { return text(wizard, "OptionsPageHeaderTotal") == MathUtils::currencyFormat(before.total); }));
      // The grid of tiles is made again on its own turn of the loop, not with the total's: the
      // mark is waited for.
      EXPECT_TRUE(waitFor([&] {
        auto* tile = wizard->findChild<QWidget*>("OptionsPageCombo_1024");
        return tile && !tile->property("chosen").toBool();
      })) << "the choice's tile is no longer marked";
    }
    EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
    leaveWizard(wizard);
  }
}

TEST_F(TabletComboItemOptionsTest, ItsFooterRefusesCountsOutsideTheChoicesGroupLimits) {
  serve();
  struct Row {
    const char* what;
    int page;                                // 0: group 203 (up to 3), 1: group 204 (exactly 1)
    QList<QPair<qint64, qint64>> choiceHas;  // the choice's options of the page's group, replacing its own
    QList<QPair<qint64, qint64>> lineHas;    // options of the line itself
    QString refusal;                         // "": the page lets the guest on
  };
  const std::vector<Row> rows = {
      {"four of three, as the choice's options may be set", 0, {{2021, 3}, {2022, 1}}, {}, "Max item is 3"},
      {"the line's own options do not count for the choice", 0, {}, {{2021, 4}}, ""},
      {"nothing where one is needed", 1, {}, {}, "Min item is 1"},
      {"two in a group of one", 1, {{2031, 1}, {2032, 1}}, {}, "Max item is 1"},
      {"one in a group of one: the last page closes", 1, {{2033, 1}}, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(waitFor([&] { return toast().isEmpty(); }, 5000)) << "the last refusal has gone";
    TabletOrderOptionsPage* wizard = openMainSection();
    ASSERT_NE(wizard, nullptr);
    tablet::TabletComboItemOptionsPage* options = openLoMein(wizard);
    ASSERT_NE(options, nullptr);
    for (int i = 0; i < row.page; ++i) {
      tap(options, "OptionsPageFooterNext");
      ASSERT_TRUE(waitForIndex(options, i + 1));
    }
    const ModifierGroup& group = *options->pages()[row.page].modifierGroup;
    const auto entries = [](const QList<QPair<qint64, qint64>>& held) {
      QList<OrderDetailReqBodyModifier> out;
      for (const auto& [id, quantity] : held) {
        OrderDetailReqBodyModifier entry;
        entry.modifierId = id;
        entry.quantity = quantity;
        out << entry;
      }
      return out;
    };
    auto holder = OrderDetailRequest::read();
    QList<OrderDetailReqBodyModifier> kept;
    const std::optional<OrderDetailReqBodyComboDetail> choice = lastChoice();  // outlives the loop
    for (const auto& entry : choice->modifierList) {
      bool inGroup = false;
      for (const ModifierItem& o : group.modifierItems) inGroup = inGroup || entry.modifierId == o.id;
      if (!inGroup) kept << entry;
    }
    OrderDetailReqBody body = tablet::OptionsWizardRules::withComboChoiceModifiers(*holder->state(), kept + entries(row.choiceHas));
    body = tablet::OptionsWizardRules::withModifiers(body, body.modifierList.list() + entries(row.lineHas));
    holder->setState(body);
    server->clearRequests();
    tap(options, "OptionsPageFooterNext");
    if (row.refusal.isEmpty()) {
      if (row.page + 1 < options->pages().size()) {
        ASSERT_TRUE(waitForIndex(options, row.page + 1));
        tap(options, "OptionsPageHeaderBack");
      }
      ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    } else {
      ASSERT_TRUE(waitFor([&] { return toast() == row.refusal; }, 3000)) << toast().toStdString();
      waitFor([] { return false; }, 300);
      EXPECT_EQ(options->currentPage(), row.page) << "the page stays";
      EXPECT_EQ(topPath(), "OptionsPageComboOptions");
      tap(options, "OptionsPageHeaderBack");
      ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    }
    EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent from the item's options";
    leaveWizard(wizard);
  }
}


TEST_F(TabletComboItemOptionsTest, ASideWithNothingToChooseIsChosenWithoutOpeningAnything) {
  // Edamame (1006) links no groups; here it has one enabled price, which leaves no size to pick.
  serve([](Json& p) {
    for (Json& item : p["menuItems"])
      if (item["id"] == 1111)
        for (Json& section : item["comboSections"])
          for (Json& choice : section["items"])
            if (choice["menuItemId"] == 1006)
              choice["prices"] = Json::array({{{"menuItemId", 1006}, {"sectionId", "cs-1111-side"}, {"variantId", 3001},
                                               {"price", 0.5}, {"enabled", true}}});
  });
  TabletOrderOptionsPage* wizard = openWizard(1111);
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  ASSERT_TRUE(walkToSection(wizard, "cs-1111-side"));
  tap(wizard, "OptionsPageCombo_1006");  // takes the place of the default side
  ASSERT_TRUE(waitFor([] { return lastChoice() && lastChoice()->menuItemId == 1006; }));
  settle();
  EXPECT_EQ(topPath(), "TabletOrderOptionsRoute") << "no page of its own to show";
  // A side with groups of its own still opens them.
  tap(wizard, "OptionsPageCombo_1001");
  ASSERT_TRUE(waitForPage("OptionsPageComboOptions"));
  EXPECT_EQ(lastChoice()->menuItemId, 1001);
}

}  // namespace
