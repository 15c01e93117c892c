// The tablet's options wizard (and the branded popup's run of the shared option cases), by taps
// against the local store server with the demo store's
// catalogue: its pages, stepper, header sums, the footer's checks and the one request it sends,
// which the store takes as the line it keeps (or refuses, by its faults).
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QUuid>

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
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/fake_clock.h"
#include "utils/math_utils.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

#include "support/option_cases.h"
#include "support/option_cases_store.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_slides.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_item_card.h"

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
  void TearDown() override {
    TabletTest::TearDown();
    local.reset();
  }
  // The demo store, changed by `edit`, served by a local store server of its own and in force at
  // the tablet, with an empty to-go order of the tablet ("pos-1") made there and taken up.
  void serve(const std::function<void(Json&)>& edit = {}) {
    ASSERT_TRUE(data.isValid());
    local.reset();
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             edit ? store_server_test::writeStore(dir, edit) : QString());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    loadStoreData();
    setMode("selfOrder");
    const store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Jun&guests=1", QByteArray(), QStringLiteral("pos-1"));
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    orderId = QString::fromStdString(made.json()["id"].get<std::string>());
    runTask(OrderService::read()->getOrderById(orderId));
    ASSERT_TRUE(OrderService::read()->state() && OrderService::read()->state()->id == orderId);
  }
  // The lines of the last whole-line request the tablet sent.
  Json sentLines() const {
    const std::optional<store_server::HttpCall> last = local->last("PUT", "/v2/details");
    return last ? Json::parse(last->body.toStdString()) : Json();
  }
  // The live lines of the order as the store keeps them.
  Json keptLines() const {
    Json out = Json::array();
    if (const std::optional<Json> order = local->order(orderId))
      for (const Json& seat : (*order)["seatList"])
        for (const Json& l : seat["detailsList"])
          if (l.value("quantity", qint64(0)) > 0) out.push_back(l);
    return out;
  }
  // The store has taken the sent line: one line of `item`, as the tablet's order shows too.
  void expectKept(qint64 item) const {
    const Json lines = keptLines();
    ASSERT_EQ(lines.size(), 1u) << lines.dump();
    EXPECT_EQ(lines[0]["menuItemID"], item);
    ASSERT_TRUE(waitFor([&] {
      const Order::Ptr shown = OrderService::read()->state();
      return shown && shown->seatList.size() == 1 && shown->seatList[0]->detailsList.size() == 1;
    })) << "the tablet's order holds the store's line";
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  QString orderId;
  int _runs = 0;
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
  // The item's three groups for self order, in the item's own order of them (202, 201, 203): the
  // option rules' one order of the steps. (The wizard used to sort them by the groups' own place,
  // 201, 202, 203, where the other front ends follow the item's.)
  ASSERT_EQ(wizard->pages().size(), 3);
  EXPECT_EQ(wizard->pages()[0].modifierGroup->id, 202);
  EXPECT_EQ(wizard->pages()[1].modifierGroup->id, 201);
  EXPECT_EQ(wizard->pages()[2].modifierGroup->id, 203);
  for (int i = 0; i < 3; ++i) EXPECT_NE(wizard->findChild<QWidget*>(QStringLiteral("OptionsPageStepper_%1").arg(i)), nullptr);
  EXPECT_TRUE(text(wizard, "OptionsPageStepperTitle_0").startsWith("1. "));
  EXPECT_TRUE(text(wizard, "OptionsPageStepperTitle_2").startsWith("3. "));
  EXPECT_TRUE(text(wizard, "OptionsPageStepperTitle_2").endsWith(": " + tablet::say("chooseUpTo", "Choose up to") + " 3"))
      << "up to three options";
  const auto body = OrderDetailRequest::read()->state();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->menuItemId, 1022);
  EXPECT_EQ(text(wizard, "OptionsPageHeaderTotal"), MathUtils::currencyFormat(body->total));
  EXPECT_NE(text(wizard, "OptionsPageHeaderName"), "");
  EXPECT_EQ(text(wizard, "OptionsPageFooterBack"), tablet::say("kiosk.sugar.cancel", "Cancel"));
  EXPECT_EQ(text(wizard, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.next", "Next")) << "a default is chosen";

  local->faults().clearRequests();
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
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent before the last page";
  tap(wizard, "OptionsPageFooterNext");
  tap(wizard, "OptionsPageFooterNext");  // a second quick press sends nothing more
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  ASSERT_EQ(local->requests("PUT", "/v2/details").size(), 1);
  ASSERT_NO_FATAL_FAILURE(expectKept(1022));
  const QString sent = QString::fromStdString(sentLines().dump());
  EXPECT_TRUE(sent.contains("1022"));
  EXPECT_TRUE(sent.contains("2002")) << "the defaults of the first group";
  EXPECT_TRUE(sent.contains("2011")) << "the defaults of the second group";
}

TEST_F(TabletOptionsPageTest, CancelAndTheHeadersBackCloseWithoutSendingAndAMinimumHoldsThePage) {
  // The first page's group (202, by the item's order) without its default.
  serve([](Json& p) {
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 202)
        for (Json& option : group["modifierItems"]) option["isDefault"] = false;
  });
  TabletOrderOptionsPage* wizard = openWizard(1022);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady(); }));
  local->faults().clearRequests();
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
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
  EXPECT_FALSE(nav()->maybePop()) << "nothing more to leave by the system's back";
}

TEST_F(TabletOptionsPageTest, ALineTheStoreRefusesKeepsTheWizardAndItsChoices) {
  serve();
  local->faults().refuseNext("PUT", "/v2/details", 400, "The kitchen is closed", 5);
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
  ASSERT_TRUE(local->waitForRequests("PUT", "/v2/details"));
  ASSERT_TRUE(waitFor([&] { return !wizard->sendAction()->isRunning(); }, 5000));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(topPath(), "TabletOrderOptionsRoute") << "the guest's choices are not thrown away";
  EXPECT_EQ(OrderDetailRequest::read()->state(), before);
  EXPECT_GE(local->faults().applied(), 1);
  EXPECT_TRUE(keptLines().empty()) << "the store keeps no line";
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
  local->faults().clearRequests();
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
  EXPECT_EQ(std::llround(body->total * 100.0), std::llround((5.95 + body->modifierTotal) * 100.0))
      << "one unit: the small size's price and the options";
  ASSERT_TRUE(waitFor([&] {
    auto* tile = wizard->findChild<QAbstractButton*>("OptionsPageVariant_3001");
    return tile && tile->property("chosen").toBool();
  }));
  EXPECT_EQ(text(wizard, "OptionsPageHeaderTotal"), MathUtils::currencyFormat(body->total));
  // The chosen tile wears the primary colour, not the disabled one, and its "1" is a small badge
  // clear of its name, which stays whole.
  {
    auto* chosen = wizard->findChild<QWidget*>("OptionsPageVariant_3001");
    auto* name = wizard->findChild<QLabel*>("OptionsPageVariantName_3001");
    auto* count = wizard->findChild<QLabel*>("OptionsPageVariantQty_3001");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(count, nullptr) << "the chosen size shows its count";
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(wizard->findChild<QLabel*>("OptionsPageVariantQty_3002"), nullptr) << "an open tile shows none";
    const QRect nameBox(name->mapTo(chosen, QPoint(0, 0)), name->size());
    const QRect countBox(count->mapTo(chosen, QPoint(0, 0)), count->size());
    EXPECT_FALSE(nameBox.intersects(countBox)) << "the count never lies over the name";
    EXPECT_LT(count->font().pixelSize(), name->font().pixelSize()) << "a badge, not a numeral across the tile";
    QApplication::processEvents();
    const QImage face = chosen->grab().toImage();
    const QColor fill = face.pixelColor(face.width() / 2, face.height() - 3);
    EXPECT_EQ(fill, KitStyle::ink(KitStyle::Ink::primary)) << fill.name().toStdString();
    EXPECT_NE(fill, KitStyle::ink(KitStyle::Ink::disabledFill));
  }
  screenshot(window.get(), "tablet_options_variant");
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
  EXPECT_TRUE(local->requests("POST", "/v3/details").isEmpty());
}

// Which gesture makes which tap on the modifier page; what each tap then does is the option
// rules' (the shared rows of support/option_cases.h, run through this page below).
TEST(TabletOptionsModifierRules, TheTilesAndTheirQuantityButtons) {
  using namespace tablet::OptionsWizardRules;
  const auto group = [](qint64 max, std::optional<bool> same, const char* type) {
    ModifierGroup g;
    g.id = 9;
    g.maxSelections = max;
    g.allowSameOption = same;
    g.type = QString::fromLatin1(type);
    return g;
  };
  EXPECT_TRUE(keepsChosenOnTap(group(1, true, "1"))) << "type 1 with repeats: only - takes it away";
  EXPECT_FALSE(keepsChosenOnTap(group(3, true, "2"))) << "type 2 with repeats: a tap on the chosen drops it";
  EXPECT_FALSE(keepsChosenOnTap(group(3, false, "1")));
  EXPECT_FALSE(showsQuantityRow(group(1, true, "1")));
  EXPECT_FALSE(showsQuantityRow(group(3, true, "0")));
  EXPECT_FALSE(showsQuantityRow(group(3, std::nullopt, "1")));
  EXPECT_TRUE(showsQuantityRow(group(3, true, "1")));
  EXPECT_TRUE(showsQuantityRow(group(0, true, "1"))) << "no maximum";
}

TEST_F(TabletOptionsPageTest, ModifierTilesAndQuantitiesChangeTheLineUpToItsMaximumAndTheLineIsSentOnce) {
  serve();
  TabletOrderOptionsPage* wizard = openExtrasPage();
  ASSERT_NE(wizard, nullptr);
  ASSERT_NE(wizard->findChild<QWidget*>("OptionsPageModifier_2021"), nullptr);
  EXPECT_EQ(text(wizard, "OptionsPageModifierPrice_2021"), MathUtils::currencyFormat(3.0));
  EXPECT_NE(text(wizard, "OptionsPageModifierName_2021"), "");
  EXPECT_NE(wizard->findChild<QWidget*>("OptionsPageModifierPlus_2021"), nullptr) << "repeats allowed: + and -";
  local->faults().clearRequests();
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

  // "-" frees a place; two quick taps on two tiles both count (each control waits under its own
  // tag: the shared tag used to drop the first), and the second finds the group full again.
  tap(wizard, "OptionsPageModifierMinus_2022");
  ASSERT_TRUE(waitFor([&] { return !chosen(2021, 2025).contains(2022); }));
  tap(wizard, "OptionsPageModifier_2024");
  tap(wizard, "OptionsPageModifier_2025");
  settle();
  const QMap<qint64, qint64> last{{2021, 2}, {2024, 1}};
  EXPECT_EQ(chosen(2021, 2025), last);
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty()) << "taps send nothing";

  tap(wizard, "OptionsPageFooterNext");
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  ASSERT_EQ(local->requests("PUT", "/v2/details").size(), 1);
  ASSERT_NO_FATAL_FAILURE(expectKept(1022));
  const Json sent = sentLines()[0];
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

// An option with a picture shows it over the upper part of its tile, its name under it; an
// option without one keeps its name alone in the middle. The picture comes from the store's image
// store through the picture cache; one that cannot be fetched leaves the tile as it is.
TEST_F(TabletOptionsPageTest, OptionPicturesAreDrawnOnTheirTilesAboveTheirNames) {
  server->reply("GET", "/img/*", FakeReply{.status = 200, .body = pngOf(QColor(200, 30, 40), {64, 48}), .contentType = "image/png"});
  server->reply("GET", "/missing/*", FakeReply::empty(404));
  const QString host = QStringLiteral("http://%1:5000").arg(server->host());
  // A fresh address each run: the picture cache keeps what it fetched.
  const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
  serve([&](Json& p) {
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 203)
        for (Json& option : group["modifierItems"]) {
          if (option["id"] == 2021 || option["id"] == 2023)
            option["image"] = {{"id", option["id"]}, {"imageUrl", (host + "/img/" + QString::number(option["id"].get<qint64>()) + ".png?run=" + run).toStdString()}};
          if (option["id"] == 2024) option["image"] = {{"id", 2024}, {"imageUrl", (host + "/missing/2024.png?run=" + run).toStdString()}};
        }
  });
  TabletOrderOptionsPage* wizard = openExtrasPage();
  ASSERT_NE(wizard, nullptr);
  const auto red = [&](const char* picture) {
    auto* box = wizard->findChild<QWidget*>(picture);
    if (!box || box->width() <= 0) return false;
    const QImage drawn = box->grab().toImage();
    return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2) == QColor(200, 30, 40);
  };
  ASSERT_TRUE(waitFor([&] { return red("OptionsPageModifierPicture_2021") && red("OptionsPageModifierPicture_2023"); }, 10000));
  for (const char* id : {"2021", "2023"}) {
    SCOPED_TRACE(id);
    auto* tile = wizard->findChild<QWidget*>(QStringLiteral("OptionsPageModifier_%1").arg(id));
    auto* picture = wizard->findChild<QWidget*>(QStringLiteral("OptionsPageModifierPicture_%1").arg(id));
    auto* name = wizard->findChild<QLabel*>(QStringLiteral("OptionsPageModifierName_%1").arg(id));
    ASSERT_TRUE(tile && picture && name);
    const QRect pictureBox(picture->mapTo(tile, QPoint(0, 0)), picture->size());
    const QRect nameBox(name->mapTo(tile, QPoint(0, 0)), name->size());
    EXPECT_EQ(pictureBox.top(), 0) << "the picture starts at the tile's upper edge";
    EXPECT_EQ(pictureBox.width(), tile->width()) << "and fills its width";
    EXPECT_GE(nameBox.top(), pictureBox.bottom()) << "the name stands under the picture";
    EXPECT_FALSE(name->text().isEmpty());
  }
  // Without a picture, or with one the image store does not have: the name alone, in the middle.
  for (const char* id : {"2022", "2024"}) {
    SCOPED_TRACE(id);
    auto* tile = wizard->findChild<QWidget*>(QStringLiteral("OptionsPageModifier_%1").arg(id));
    auto* name = wizard->findChild<QLabel*>(QStringLiteral("OptionsPageModifierName_%1").arg(id));
    ASSERT_TRUE(tile && name);
    const QRect nameBox(name->mapTo(tile, QPoint(0, 0)), name->size());
    if (QString(id) == "2022") {
      EXPECT_EQ(wizard->findChild<QWidget*>("OptionsPageModifierPicture_2022"), nullptr);
    }
    EXPECT_NEAR(nameBox.center().y(), tile->height() / 2, tile->height() / 5) << "the name sits in the middle";
    EXPECT_FALSE(red((QStringLiteral("OptionsPageModifierPicture_") + id).toLatin1().constData()));
  }
  // A chosen option with a picture keeps it, and its count stays clear of its name.
  tap(wizard, "OptionsPageModifier_2021");
  ASSERT_TRUE(waitFor([&] { return text(wizard, "OptionsPageModifierQty_2021") == "1"; }));
  ASSERT_TRUE(waitFor([&] { return red("OptionsPageModifierPicture_2021"); }, 10000));
  {
    auto* tile = wizard->findChild<QWidget*>("OptionsPageModifier_2021");
    auto* count = wizard->findChild<QLabel*>("OptionsPageModifierQty_2021");
    auto* name = wizard->findChild<QLabel*>("OptionsPageModifierName_2021");
    ASSERT_TRUE(tile && count && name);
    const QRect countBox(count->mapTo(tile, QPoint(0, 0)), count->size());
    const QRect nameBox(name->mapTo(tile, QPoint(0, 0)), name->size());
    EXPECT_FALSE(countBox.intersects(nameBox));
    EXPECT_TRUE(tile->rect().contains(countBox));
  }
  screenshot(window.get(), "tablet_options_pictures");
  window->resize(1280, 800);
  ASSERT_TRUE(waitFor([&] {
    auto* tile = wizard->findChild<QWidget*>("OptionsPageModifier_2021");
    return tile && tile->width() < 200 && red("OptionsPageModifierPicture_2021");
  }, 10000));
  screenshot(window.get(), "tablet_options_pictures_small");
}

// A tile tapped just after Next on the last page (its wait ends after Next's) still counts:
// the line is sent with it, never without the guest's last choice. On the fake clock.
TEST_F(TabletOptionsPageTest, ATileTappedJustAfterNextOnTheLastPageIsSentWithTheLine) {
  serve();
  TabletOrderOptionsPage* wizard = openExtrasPage();
  ASSERT_NE(wizard, nullptr);
  ASSERT_EQ(wizard->currentPage() + 1, wizard->pages().size()) << "the last page";
  local->faults().clearRequests();
  FakeClock clock;
  ScopedClock scoped(clock);
  tap(wizard, "OptionsPageFooterNext");
  clock.advance(150);
  tap(wizard, "OptionsPageModifier_2024");
  clock.advance(60);  // Next's wait is over, the tile's not yet
  for (int i = 0; i < 40 && local->requests("PUT", "/v2/details").isEmpty(); ++i) {
    clock.advance(50);
    waitFor([] { return false; }, 50);
  }
  ASSERT_TRUE(waitFor([&] {
    clock.advance(20);
    return !local->requests("PUT", "/v2/details").isEmpty();
  }, 15000));
  const Json sent = sentLines();
  bool named = false;
  std::function<void(const Json&)> walk = [&](const Json& node) {
    if (node.is_object() && node.contains("quantity"))
      for (const auto& [key, value] : node.items())
        if (key != "quantity" && value.is_number_integer() && value.get<qint64>() == 2024) named = true;
    if (node.is_structured())
      for (const Json& child : node) walk(child);
  };
  walk(sent);
  EXPECT_TRUE(named) << "the tile's option is on the line: " << sent.dump();
  EXPECT_EQ(local->requests("PUT", "/v2/details").size(), 1);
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
    OrderDetailReqBody held = *holder->state();
    held.modifierList = entries;
    holder->setState(held);
    local->faults().clearRequests();
    tap(wizard, "OptionsPageFooterNext");
    if (row.refusal.isEmpty()) {
      ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
      EXPECT_EQ(local->requests("PUT", "/v2/details").size(), 1);
      ASSERT_NO_FATAL_FAILURE(expectKept(1022));
      continue;
    }
    ASSERT_TRUE(waitFor([&] { return toast() == row.refusal; }, 3000)) << toast().toStdString();
    EXPECT_EQ(wizard->currentPage(), 2);
    EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
    tap(wizard, "OptionsPageHeaderBack");
    ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
    nav()->pop();  // openWizard puts a menu on top again
    waitFor([] { return false; }, 100);
  }
}

// What a combo tile, its "+" and its "-" do to a section is the option rules' (the shared rows
// of support/option_cases.h, run through this page below).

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
  local->faults().clearRequests();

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
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty()) << "taps send nothing";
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
  ASSERT_EQ(local->requests("PUT", "/v2/details").size(), 1);
  ASSERT_NO_FATAL_FAILURE(expectKept(1111));
  const QString sent = QString::fromStdString(sentLines().dump());
  EXPECT_TRUE(sent.contains("1024")) << sent.toStdString();
  EXPECT_FALSE(sent.contains("1021")) << "the dropped choice is not sent";
}

// The pages of a combo choice's own options: its sizes (named by the store's group holding them,
// else by their own names), then its groups offered, each with the options offered.
TEST(TabletComboItemOptionsRules, TheChoicesPagesAndTheNamesOfItsSizes) {
  using namespace option_cases;
  using namespace tablet::OptionsWizardRules;
  const OptionMenu m = menu();
  const options::OptionRules rules(m.combo, m.comboPrices, Policy::selfOrder());
  const auto choiceOf = [&](const QString& section, qint64 id) {
    for (const auto& s : m.combo->comboSections)
      if (s->id == section)
        for (const auto& c : s->items)
          if (c->menuItemId == id) return *c;
    return ComboItem{};
  };
  QList<options::Step> steps;
  const QList<OptionPageData> main = choicePages(rules, kMain, choiceOf(kMain, kMainItem), {}, &steps);
  ASSERT_EQ(main.size(), 1);
  ASSERT_EQ(steps.size(), 1);
  EXPECT_EQ(main[0].type, "modifier");
  EXPECT_EQ(main[0].modifierGroup->id, kMainSpice);
  EXPECT_EQ(main[0].modifierGroup->modifierItems.size(), 2);
  EXPECT_EQ(steps[0].sectionId, kMain);
  const QList<OptionPageData> side = choicePages(rules, kSide, choiceOf(kSide, kSideItem), {}, nullptr);
  ASSERT_EQ(side.size(), 1);
  EXPECT_EQ(side[0].type, "variant");
  ASSERT_TRUE(side[0].priceList);
  ASSERT_EQ(side[0].priceList->size(), 2);
  EXPECT_DOUBLE_EQ((*side[0].priceList)[1]->price.value_or(0), 1.50);
  ASSERT_TRUE(side[0].variantGroup);
  EXPECT_EQ(side[0].variantGroup->variantList[0]->nameList[0].fullName, "Cup") << "no group holds the sizes";
  EXPECT_TRUE(choicePages(rules, kDrinks, choiceOf(kDrinks, kTea), {}, nullptr).isEmpty()) << "nothing to choose";

  // The store's group that names a choice's sizes.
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
  const auto price = [](qint64 variantId, double amount, std::optional<bool> enabled) {
    ComboItemPrice p;
    p.menuItemId = 77;
    p.variantId = variantId;
    p.price = amount;
    p.enabled = enabled;
    return p;
  };
  const QList<std::shared_ptr<VariantGroup>> stores = {variantGroup(1, {5, 6}, false), variantGroup(2, {7}, true),
                                                       variantGroup(3, {5, 6}, true)};
  ComboItem combo;
  combo.prices = {price(4, 9.0, false), price(5, 1.0, true), price(6, 2.5, true), price(8, 3.0, std::nullopt)};
  ASSERT_TRUE(comboItemVariantGroup(combo, stores));
  EXPECT_EQ(comboItemVariantGroup(combo, stores)->id, 3) << "the active group holding the first enabled size";
  ComboItem single = combo;
  single.prices = {price(5, 1.0, true), price(6, 2.5, false)};
  EXPECT_FALSE(comboItemVariantGroup(single, stores)) << "one enabled price: nothing to choose";
  ComboItem unknown = combo;
  unknown.prices = {price(9, 1.0, true), price(5, 2.5, true)};
  EXPECT_FALSE(comboItemVariantGroup(unknown, stores)) << "no group holds it";
}

// The lunch combo's main section, whose Chicken Lo Mein (1024) links two groups for self order,
// in this order: 204 (one of four), 203 (up to three extras); here it has two sizes of its own.
class TabletComboItemOptionsTest : public TabletOptionsPageTest {
 protected:
  void serveWithSizes() {
    serve([](Json& p) {
      // Its sizes are those of the store's size group, which it links as a choice here.
      for (Json& item : p["menuItems"])
        if (item["id"] == 1024) item["variantGroups"] = Json::array({{{"menuItemID", 1024}, {"variantGroupID", 301}, {"orderIndex", 0}}});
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
  local->faults().clearRequests();
  tablet::TabletComboItemOptionsPage* options = openLoMein(wizard);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(lastChoice());
  EXPECT_EQ(lastChoice()->menuItemId, 1024) << "the choice is in the line before its options open";
  // Its size, then its groups in the item's order of them (the groups' own places, 203 before
  // 204, used to set it).
  ASSERT_EQ(options->pages().size(), 3);
  EXPECT_EQ(options->pages()[0].type, "variant");
  EXPECT_EQ(options->pages()[1].modifierGroup->id, 204);
  EXPECT_EQ(options->pages()[2].modifierGroup->id, 203);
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
  tap(options, "OptionsPageModifier_2032");  // one of four: replaces the default
  ASSERT_TRUE(waitFor([] { return choiceOptions() == QMap<qint64, qint64>{{2032, 1}}; }));
  EXPECT_EQ(OrderDetailRequest::read()->state()->modifierList, before.modifierList) << "the line's own options stay";
  const double withMore = OrderDetailRequest::read()->state()->total;
  EXPECT_DOUBLE_EQ(withMore, before.total + 2.5 + 2.0);
  ASSERT_TRUE(waitFor([&] { return text(options, "OptionsPageHeaderTotal") == MathUtils::currencyFormat(withMore); }))
      << "the header shows the whole line's total";
  screenshot(window.get(), "tablet_combo_item_options");
  tap(options, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForIndex(options, 2));
  EXPECT_EQ(text(options, "OptionsPageFooterNext"), tablet::say("kiosk.sugar.addToCart", "Add to Cart"));
  tap(options, "OptionsPageModifier_2021");
  ASSERT_TRUE(waitFor([] { return choiceOptions() == QMap<qint64, qint64>{{2021, 1}, {2032, 1}}; }));
  const double chosenTotal = OrderDetailRequest::read()->state()->total;
  EXPECT_DOUBLE_EQ(lastChoice()->total.value_or(0), 2.5 + 3.0 + 2.0);

  // The last page's button closes, sending nothing; the wizard shows the choice and its total.
  tap(options, "OptionsPageFooterNext");
  ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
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
  ASSERT_EQ(local->requests("PUT", "/v2/details").size(), 1);
  ASSERT_NO_FATAL_FAILURE(expectKept(1111));
  const Json sent = sentLines()[0];
  Json loMein;
  for (const Json& choice : sent["comboDetailsList"])
    if (choice["menuItemId"] == 1024) loMein = choice;
  ASSERT_TRUE(loMein.is_object()) << sent.dump();
  EXPECT_EQ(loMein["variantId"], 3002);
  QMap<qint64, qint64> sentOptions;
  for (const Json& entry : loMein["modifierList"]) sentOptions[entry["modifierId"].get<qint64>()] += entry["quantity"].get<qint64>();
  EXPECT_EQ(sentOptions, (QMap<qint64, qint64>{{2021, 1}, {2032, 1}})) << loMein.dump();
  // The store keeps the choice in its size, at the section's price for it.
  Json keptChoice;
  for (const Json& choice : keptLines()[0].value("comboDetailsList", Json::array()))
    if (choice["menuItemID"] == 1024) keptChoice = choice;
  ASSERT_TRUE(keptChoice.is_object()) << keptLines().dump();
  EXPECT_EQ(keptChoice["variantID"], 3002);
  EXPECT_DOUBLE_EQ(keptChoice["price"].get<double>(), 2.5);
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
    local->faults().clearRequests();
    tablet::TabletComboItemOptionsPage* options = openLoMein(wizard);
    ASSERT_NE(options, nullptr);
    tap(options, "OptionsPageModifier_2032");  // its first page: group 204, in place of the default
    ASSERT_TRUE(waitFor([] { return choiceOptions().value(2032) == 1; }));
    row.leave(options);
    ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    const OrderDetailReqBody after = *OrderDetailRequest::read()->state();
    if (row.kept) {
      ASSERT_EQ(after.comboDetailsList.size(), before.comboDetailsList.size() + 1);
      EXPECT_EQ(lastChoice()->menuItemId, 1024);
      EXPECT_EQ(choiceOptions().value(2032), 1);
      EXPECT_DOUBLE_EQ(after.total, before.total + 2.0);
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
    EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
    leaveWizard(wizard);
  }
}

TEST_F(TabletComboItemOptionsTest, ItsFooterRefusesCountsOutsideTheChoicesGroupLimits) {
  serve();
  struct Row {
    const char* what;
    int page;                                // 0: group 204 (exactly 1), 1: group 203 (up to 3)
    QList<QPair<qint64, qint64>> choiceHas;  // the choice's options of the page's group, replacing its own
    QList<QPair<qint64, qint64>> lineHas;    // options of the line itself
    QString refusal;                         // "": the page lets the guest on
  };
  const std::vector<Row> rows = {
      {"four of three, as the choice's options may be set", 1, {{2021, 3}, {2022, 1}}, {}, "Max item is 3"},
      {"the line's own options do not count for the choice", 1, {}, {{2021, 4}}, ""},
      {"nothing where one is needed", 0, {}, {}, "Min item is 1"},
      {"two in a group of one", 0, {{2031, 1}, {2032, 1}}, {}, "Max item is 1"},
      {"one in a group of one: the page lets the guest on", 0, {{2033, 1}}, {}, ""},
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
    OrderDetailReqBody body = *holder->state();
    QList<OrderDetailReqBodyComboDetail> choices = body.comboDetailsList;
    choices.last().modifierList = kept + entries(row.choiceHas);
    body.comboDetailsList = choices;
    body.modifierList = body.modifierList.list() + entries(row.lineHas);
    holder->setState(body);
    local->faults().clearRequests();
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
    EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty()) << "nothing is sent from the item's options";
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

namespace {

// The shared option cases through this page: the menu of the cases is served as the store's
// catalogue, and each row of a guest's device is turned into the wizard's gestures (a tile, its
// "+" or "-", the footer's buttons, a combo choice's own options over the wizard). A row whose
// line is complete must reach the store as the one line it holds; a row whose line is not must
// be held back at the first step the rules find unmet, with nothing sent.
class TabletOptionCasesTest : public TabletOptionsPageTest {
 protected:
  // The demo store with the cases' items, groups and sizes placed on its first menu.
  void serveCases() {
    serve([this](Json& p) { casesCategory = option_cases::placeCases(p); });
  }

  // The category of the menu's first menu that holds the cases' items.
  qint64 casesCategory = 0;

  tablet::TabletComboItemOptionsPage* choiceOptions() const {
    return topPath() == "OptionsPageComboOptions" ? page<tablet::TabletComboItemOptionsPage>() : nullptr;
  }
  // The page of the wizard (or of the choice's options) whose step the tap is on; -1 when none.
  static int pageOf(TabletOrderOptionsPage* on, const options::Tap& tap, bool inChoice) {
    const options::StepKind kind = tap.step;
    for (int i = 0; i < on->pages().size(); ++i) {
      const OptionPageData& p = on->pages()[i];
      if (kind == options::StepKind::variant && p.type == "variant") return i;
      if (kind == options::StepKind::modifierGroup && p.modifierGroup && p.modifierGroup->id == tap.stepId) return i;
      if (!inChoice && kind == options::StepKind::comboSection && p.comboSection && p.comboSection->id == tap.sectionId)
        return i;
    }
    return -1;
  }
  // Turns the pages to `index` with the footer; false when a page holds the guest back.
  static bool turnTo(TabletOrderOptionsPage* on, int index) {
    while (on->currentPage() != index) {
      const int at = on->currentPage();
      tap(on, at < index ? "OptionsPageFooterNext" : "OptionsPageFooterBack");
      if (!waitFor([&] { return on->currentPage() != at; }, 1500)) return false;
    }
    return true;
  }
  // The tile's quantity as the page shows it; 0 when it shows none.
  static qint64 shown(QWidget* on, const QString& stem, qint64 id) {
    auto* qty = on->findChild<QLabel*>(stem + "Qty_" + QString::number(id));
    return qty ? qty->text().toLongLong() : 0;
  }
  // One gesture of the page for a tap of the row: the tile for a pick (or the "-" until the
  // choice is gone where the tile keeps a chosen one), the "+" or "-" where the page has them, the
  // tile where it has not and the tile does the same. Nothing where the page offers no such
  // gesture (a choice not offered, "+" on a chosen option without a quantity row).
  static void gesture(TabletOrderOptionsPage* on, const options::Tap& t) {
    const QString stem = t.step == options::StepKind::variant         ? QStringLiteral("OptionsPageVariant")
                         : t.step == options::StepKind::modifierGroup ? QStringLiteral("OptionsPageModifier")
                                                                      : QStringLiteral("OptionsPageCombo");
    const QString id = QString::number(t.choiceId);
    QWidget* tile = on->findChild<QWidget*>(stem + "_" + id);
    if (!tile) return;
    const bool chosen = tile->property("chosen").toBool();
    QWidget* plus = on->findChild<QWidget*>(stem + "Plus_" + id);
    QWidget* minus = on->findChild<QWidget*>(stem + "Minus_" + id);
    const auto press = [&](const QString& key) {
      tap(on, key.toLatin1().constData());
      settle();
    };
    using Kind = options::Tap::Kind;
    if (t.kind == Kind::pick && chosen && minus) {
      for (qint64 n = shown(on, stem, t.choiceId); n > 0; --n) press(stem + "Minus_" + id);
    } else if (t.kind == Kind::pick || (t.kind == Kind::add && !plus && !chosen) ||
               (t.kind == Kind::remove && !minus && chosen && shown(on, stem, t.choiceId) <= 1)) {
      press(stem + "_" + id);
    } else if (t.kind == Kind::add && plus) {
      press(stem + "Plus_" + id);
    } else if (t.kind == Kind::remove && minus) {
      press(stem + "Minus_" + id);
    }
  }
  static QList<option_cases::Pick> picks(const Json& list, const char* key) {
    QList<option_cases::Pick> out;
    for (const Json& entry : list) out.append({entry[key].get<qint64>(), entry["quantity"].get<qint64>()});
    return out;
  }
};

TEST_F(TabletOptionCasesTest, EveryCaseOfAGuestsDeviceThroughTheWizard) {
  using namespace option_cases;
  serveCases();
  const OptionMenu m = menu();
  nav()->pushRoute(RouteSettings::named("/menu"));
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  int ran = 0;
  for (const Row& row : kRows) {
    if (row.policy.groups != options::Policy::Groups::selfOrder) continue;
    SCOPED_TRACE(row.name);
    ++ran;
    ASSERT_TRUE(waitFor([&] { return toast().isEmpty(); }, 5000)) << "the last refusal has gone";
    local->faults().clearRequests();
    const MenuItem::Ptr dish = m.item(row.dish);
    if (!options::OptionRules(dish, m.prices(row.dish), row.policy).orderable()) {
      // An item that needs a pick guests are not offered: its Add on the menu says so, as the
      // branded tablet does, and neither the wizard nor a line follows.
      QWidget* menu = page<QWidget>();
      ASSERT_NE(menu, nullptr);
      const size_t keptBefore = keptLines().size();
      tap(menu, QStringLiteral("MenuPageCategory_1_%1").arg(casesCategory));
      QWidget* add = nullptr;
      ASSERT_TRUE(waitFor([&] {
        return (add = menu->findChild<QWidget*>(QStringLiteral("MenuPageAddItemButton_%1").arg(*dish->id))) != nullptr;
      }));
      tap(add, "MenuPageAddItemButtonAdd");
      EXPECT_TRUE(waitFor([&] { return toast() == i18n(QStringLiteral("tabletOrder.error.itemNotOffered")); }, 3000))
          << toast().toStdString();
      EXPECT_FALSE(waitFor([&] { return topPath() == "TabletOrderOptionsRoute"; }, 500));
      EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
      EXPECT_EQ(keptLines().size(), keptBefore) << "no line more at the store";
      continue;
    }
    std::shared_ptr<const VariantGroup> sizes;
    std::optional<QList<MenuMenuItemPrice>> prices;
    if (row.dish == Dish::soup) {
      for (const auto& group : DataService::storeData()->variantGroups)
        if (group->id == kSizes) sizes = group;
      QList<MenuMenuItemPrice> rows;
      for (const auto& price : m.soupPrices) rows << *price;
      prices = rows;
    }
    nav()->pushRoute(tablet::TabletOrderRouter::options(item(*dish->id), 1, sizes, prices));
    ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    QPointer<TabletOrderOptionsPage> wizard = page<TabletOrderOptionsPage>();
    ASSERT_TRUE(wizard && waitFor([&] { return wizard->isReady(); }));

    // The gestures, in the row's order. A page that holds the guest back ends them.
    std::optional<int> heldAt;
    for (const options::Tap& t : row.taps) {
      const bool inChoice = t.comboChoice.has_value();
      tablet::TabletComboItemOptionsPage* over = choiceOptions();
      if (over && !inChoice) {
        EXPECT_TRUE(nav()->maybePop()) << "the system's back keeps the choice";
        ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
        over = nullptr;
      }
      if (inChoice && !over) continue;  // its options were not opened: no such gesture
      TabletOrderOptionsPage* on = inChoice ? over : wizard.data();
      const int index = pageOf(on, t, inChoice);
      if (index < 0) continue;  // no page shows it
      if (!turnTo(on, index)) {
        heldAt = on->currentPage();
        break;
      }
      gesture(on, t);
      if (t.step == options::StepKind::comboSection) waitFor([&] { return choiceOptions() != nullptr; }, 400);
    }
    if (choiceOptions()) {
      EXPECT_TRUE(nav()->maybePop());
      ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    }

    // What the line holds, and its price in the header.
    const std::optional<OrderDetailReqBody> body = OrderDetailRequest::read()->state();
    ASSERT_TRUE(body);
    if (!heldAt) {
      EXPECT_EQ(body->variantId, row.variant);
      QList<Pick> held, choices;
      for (const auto& e : body->modifierList) held.append({e.modifierId.value_or(0), e.quantity});
      for (const auto& c : body->comboDetailsList) choices.append({c.menuItemId, c.quantity});
      EXPECT_EQ(held, row.options);
      EXPECT_EQ(choices, row.choices);
      EXPECT_TRUE(waitFor([&] {
        return text(wizard, "OptionsPageHeaderTotal") == MathUtils::currencyFormat(double(row.unitCents) / 100.0);
      }, 2000)) << text(wizard, "OptionsPageHeaderTotal").toStdString();
    }

    // On to the last page and Add to Cart.
    if (!heldAt) {
      if (!turnTo(wizard, int(wizard->pages().size()) - 1)) heldAt = wizard->currentPage();
    }
    if (!heldAt) {
      tap(wizard, "OptionsPageFooterNext");
      if (row.unmet.isEmpty()) {
        ASSERT_TRUE(waitForPage("TabletOrderMenuRoute")) << toast().toStdString();
        ASSERT_EQ(local->requests("PUT", "/v2/details").size(), 1);
        const Json sent = Json::parse(local->last("PUT", "/v2/details")->body.toStdString())[0];
        EXPECT_EQ(sent["menuItemID"], *dish->id);
        if (row.variant) {
          EXPECT_EQ(sent["variantID"], *row.variant) << sent.dump();
        }
        EXPECT_EQ(picks(sent["modifierList"], "modifierId"), row.options) << sent.dump();
        EXPECT_EQ(picks(sent["comboDetailsList"], "menuItemId"), row.choices) << sent.dump();
        continue;
      }
      ASSERT_TRUE(waitFor([&] { return !toast().isEmpty(); }, 3000)) << "the footer says what is missing";
      heldAt = wizard->currentPage();
    }
    // Held back: at a step the rules find unmet, and nothing sent.
    ASSERT_TRUE(wizard);
    const OptionPageData& at = wizard->pages()[*heldAt];
    const bool unmetHere = std::any_of(row.unmet.begin(), row.unmet.end(), [&](const options::Unmet& u) {
      return (at.modifierGroup && u.kind == options::StepKind::modifierGroup && u.id == at.modifierGroup->id) ||
             (at.comboSection && u.kind == options::StepKind::comboSection && u.sectionId == at.comboSection->id);
    });
    EXPECT_TRUE(unmetHere) << "held at page " << *heldAt;
    EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
    tap(wizard, "OptionsPageHeaderBack");
    ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  }
  EXPECT_GE(ran, 1);
}

// The same cases through the branded tablet's options popup, opened over the menu as its cards
// open it, against the same store: each row's taps become chips in its "Selection" slots (the
// slot that shows the pick for a minus or a tap on a chosen one, the first empty slot for a new
// pick), the footer's Next and Previous, and a combo choice's own steps in place of its section.
class VqOptionCasesTest : public TabletOptionCasesTest {
 protected:
  void SetUp() override {
    TabletOptionCasesTest::SetUp();
    // The flag the menu's cards follow, as the program's start declares it.
    Providers::define(AppWideProviders::isMenuItemAdded, [] { return std::make_shared<IsMenuItemAdded>(); });
  }
  static tablet::VQOptionsPopup* popup() {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* p : top->findChildren<tablet::VQOptionsPopup*>())
        if (p->isVisible()) return p;
    return nullptr;
  }
  // A named control of the popup, shown and enabled.
  static QWidget* control(const QString& name) {
    tablet::VQOptionsPopup* p = popup();
    if (!p) return nullptr;
    for (QWidget* w : p->findChildren<QWidget*>(name))
      if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
  }
  bool press(const QString& name) {
    QWidget* w = nullptr;
    if (!waitFor([&] { return (w = control(name)) != nullptr; }, 1000)) return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    waitFor([] { return false; }, 60);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return true;
  }
  // Next once (outside a bounce of the last press); false when the footer holds the guest.
  bool next() {
    waitFor([] { return false; }, 5);
    return press("VQOptionsPopupFooterNext");
  }
  static int pageOf(const tablet::VQOptionsPopup& on, const options::Tap& t) {
    for (int i = 0; i < on.pages().size(); ++i) {
      const options::Step& s = on.pages()[i].step;
      if (s.kind != t.step) continue;
      if (t.step == options::StepKind::variant) return i;
      if (t.step == options::StepKind::modifierGroup && s.id == t.stepId) return i;
      if (t.step == options::StepKind::comboSection && s.sectionId == t.sectionId) return i;
    }
    return -1;
  }
  // The pages turned to `index`; false when a page holds the guest back.
  bool turnTo(int index) {
    while (popup() && popup()->currentPage() != index) {
      const int at = popup()->currentPage();
      if (!(at < index ? next() : press("VQOptionsPopupFooterPrevious"))) return false;
      if (!waitFor([&] { return popup() && popup()->currentPage() != at; }, 1000)) return false;
    }
    return popup() != nullptr;
  }
  // A chip's tap in the slot the gesture goes to: the slot that shows the pick for a minus and
  // for a tap on a chosen pick, else the first empty one (the only one of a group of one).
  void slotGesture(const options::Tap& t, const QString& chip, const QString& stemOfSlots, qint64 max, bool same,
                   const QList<qint64>& units) {
    using Kind = options::Tap::Kind;
    const int slotTotal = tablet::vqSlotCount(max, units.size());
    const bool chosen = units.contains(t.choiceId);
    int slot = -1;
    if (t.kind == Kind::remove || (t.kind == Kind::pick && chosen)) {
      if (chosen) slot = int(units.lastIndexOf(t.choiceId));
    } else if (!chosen || (t.kind == Kind::add && same)) {
      if (max == 1) slot = 0;
      else if (units.size() < slotTotal) slot = int(units.size());
    }
    if (slot < 0) return;  // no such gesture: a full group, the same option where it may not be
    if (slotTotal > 1) press(stemOfSlots + QString::number(slot));
    press(chip);
  }
  void gesture(const options::Tap& t) {
    tablet::VQOptionsPopup* p = popup();
    const std::optional<OrderDetailReqBody> b = OrderDetailRequest::read()->state();
    if (!p || !b) return;
    const QString id = QString::number(t.choiceId);
    if (t.step == options::StepKind::variant) {
      press("VQOptionsPopupVariantChip-" + id);
      return;
    }
    if (t.step == options::StepKind::modifierGroup) {
      const tablet::VQOptionsPage* page = nullptr;
      for (const auto& candidate : t.comboChoice ? p->comboSteps() : p->pages())
        if (candidate.group && candidate.group->id == t.stepId) page = &candidate;
      if (!page) return;
      QList<OrderDetailReqBodyModifier> entries = b->modifierList.list();
      if (t.comboChoice)
        for (const auto& c : b->comboDetailsList.list())
          if (c.menuItemId == *t.comboChoice && c.comboSectionId == t.sectionId) entries = c.modifierList.list();
      QList<qint64> ids;
      for (const ModifierItem& o : page->group->modifierItems) ids << o.id;
      slotGesture(t, "VQOptionsPopupModifierChip-" + id, "VQOptionsPopupSlotChip-", page->group->maxSelections,
                  page->group->allowSameOption.value_or(false), tablet::vqUnits(entries, ids));
      return;
    }
    const int at = pageOf(*p, t);
    if (at < 0 || !p->pages()[at].section) return;
    const ComboSection& section = *p->pages()[at].section;
    slotGesture(t, "VQOptionsPopupComboRow-" + id, "VQOptionsPopupSlotChip-", section.maxSelections,
                section.allowSameOption.value_or(false), tablet::vqUnits(b->comboDetailsList.list(), t.sectionId));
  }
  // The open combo item's steps walked to their end (its choice kept); false when a step holds
  // the guest.
  bool closeComboSteps() {
    while (popup() && popup()->comboOpen()) {
      const int step = popup()->comboItemPage();
      if (!next()) return false;
      if (!waitFor([&] { return popup() && (!popup()->comboOpen() || popup()->comboItemPage() != step); }, 1000))
        return false;
    }
    return popup() != nullptr;
  }
  // Previous back out of the open combo item's steps: its choice leaves.
  void dropComboChoice() {
    while (popup() && popup()->comboOpen()) {
      const int step = popup()->comboItemPage();
      waitFor([] { return false; }, 5);
      if (!press("VQOptionsPopupFooterPrevious")) return;
      waitFor([&] { return popup() && (!popup()->comboOpen() || popup()->comboItemPage() != step); }, 1000);
    }
  }
};

TEST_F(VqOptionCasesTest, EveryCaseOfAGuestsDeviceThroughTheBrandedPopup) {
  using namespace option_cases;
  serveCases();
  // The popup adds the line to the order the tablet holds at the store.
  ASSERT_TRUE(runTask(TakingOrder::read()->subscribeToOrder(orderId)));
  const OptionMenu m = menu();
  nav()->pushRoute(RouteSettings::named("/menu"));
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  int ran = 0;
  for (const Row& row : kRows) {
    if (row.policy.groups != options::Policy::Groups::selfOrder) continue;
    SCOPED_TRACE(row.name);
    ++ran;
    local->faults().clearRequests();
    const MenuItem::Ptr dish = m.item(row.dish);
    tablet::openVQOptionsPopup(nav(), item(*dish->id), 1);
    if (!options::OptionRules(dish, m.prices(row.dish), row.policy).orderable()) {
      // An item that needs a pick guests are not offered is not offered here: nothing opens, and
      // nothing reaches the store.
      EXPECT_FALSE(waitFor([&] { return popup() != nullptr; }, 500));
      EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
      continue;
    }
    ASSERT_TRUE(waitFor([&] { return popup() != nullptr; })) << "the popup opens";
    QPointer<tablet::VQOptionsPopup> shown = popup();

    std::optional<int> heldAt;
    for (const options::Tap& t : row.taps) {
      const bool inChoice = t.comboChoice.has_value();
      if (shown->comboOpen()) {
        const bool same = shown->openComboItem()->menuItemId == t.comboChoice &&
                          shown->openComboSection()->id.value_or(QString()) == t.sectionId;
        if (!inChoice || !same) {
          // The guest leaves the open item's steps: past its last one, else (for another pick
          // in the same section of one) back out of them.
          const bool sameSectionOfOne = t.step == options::StepKind::comboSection &&
                                        shown->openComboSection()->id.value_or(QString()) == t.sectionId &&
                                        shown->openComboSection()->maxSelections == 1;
          if (!closeComboSteps()) {
            if (!sameSectionOfOne) {
              heldAt = shown->currentPage();
              break;
            }
            dropComboChoice();
          }
        }
      }
      if (inChoice) {
        if (!shown->comboOpen()) continue;  // its steps are not open: no such gesture
        int step = -1;
        for (int i = 0; i < shown->comboSteps().size(); ++i) {
          const options::Step& s = shown->comboSteps()[i].step;
          if (s.kind == t.step && (t.step == options::StepKind::variant || s.id == t.stepId)) step = i;
        }
        if (step < 0) continue;
        while (shown->comboItemPage() < step) {
          const int at = shown->comboItemPage();
          if (!next() || !waitFor([&] { return shown->comboItemPage() != at; }, 1000)) break;
        }
        if (shown->comboItemPage() != step) {
          heldAt = shown->currentPage();
          break;
        }
        gesture(t);
        continue;
      }
      const int index = pageOf(*shown, t);
      if (index < 0) continue;  // no page shows it
      if (!turnTo(index)) {
        heldAt = shown->currentPage();
        break;
      }
      gesture(t);
    }
    ASSERT_TRUE(shown);
    if (!heldAt && shown->comboOpen() && !closeComboSteps()) heldAt = shown->currentPage();

    const std::optional<OrderDetailReqBody> body = OrderDetailRequest::read()->state();
    ASSERT_TRUE(body);
    if (!heldAt) {
      EXPECT_EQ(body->variantId, row.variant);
      QList<Pick> held, choices;
      for (const auto& e : body->modifierList) held.append({e.modifierId.value_or(0), e.quantity});
      for (const auto& c : body->comboDetailsList) choices.append({c.menuItemId, c.quantity});
      EXPECT_EQ(held, row.options);
      EXPECT_EQ(choices, row.choices);
      EXPECT_TRUE(waitFor([&] {
        auto* total = shown->findChild<QLabel*>("VQOptionsPopupTotal");
        return total && total->text() == MathUtils::currencyFormat(double(row.unitCents) / 100.0);
      }, 2000));
      if (!turnTo(int(shown->pages().size()) - 1)) heldAt = shown->currentPage();
    }
    if (!heldAt) {
      if (row.unmet.isEmpty()) {
        ASSERT_TRUE(next()) << "Add";
        ASSERT_TRUE(waitFor([&] { return popup() == nullptr; }, 8000)) << "closed once the store took the line";
        ASSERT_EQ(local->requests("PUT", "/v2/details").size(), 1);
        const Json sent = Json::parse(local->last("PUT", "/v2/details")->body.toStdString())[0];
        EXPECT_EQ(sent["menuItemID"], *dish->id);
        if (row.variant) {
          EXPECT_EQ(sent["variantID"], *row.variant) << sent.dump();
        }
        EXPECT_EQ(picks(sent["modifierList"], "modifierId"), row.options) << sent.dump();
        EXPECT_EQ(picks(sent["comboDetailsList"], "menuItemId"), row.choices) << sent.dump();
        continue;
      }
      EXPECT_FALSE(next()) << "Add waits while a step is unmet";
      heldAt = shown->currentPage();
    }
    // Held back at a step the rules find unmet, and nothing sent.
    const options::Step& at = shown->pages()[*heldAt].step;
    const bool unmetHere = std::any_of(row.unmet.begin(), row.unmet.end(), [&](const options::Unmet& u) {
      return u.kind == at.kind && (at.kind == options::StepKind::comboSection ? u.sectionId == at.sectionId : u.id == at.id);
    });
    EXPECT_TRUE(unmetHere) << "held at page " << *heldAt;
    EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
    ASSERT_TRUE(press("VQOptionsPopupClose"));
    ASSERT_TRUE(waitFor([&] { return popup() == nullptr; }));
  }
  EXPECT_GE(ran, 1);

  // The menu card's Add on the dumplings, whose sauce goes on every line from a group guests
  // never see: no popup opens and nothing is sent.
  const MenuMenuItem::Ptr dumplings = LocalStorage::getMenuBookItem(1, kDumplings);
  ASSERT_TRUE(dumplings);
  local->faults().clearRequests();
  tablet::VQTabletOrderMenuPageMenuItemCardFooter card(1, dumplings, window.get());
  card.onAdd();
  EXPECT_FALSE(waitFor([&] { return !local->requests("POST", "/v3/details").isEmpty(); }, 800));
  EXPECT_TRUE(local->requests("POST", "/v3/details").isEmpty());
  EXPECT_TRUE(local->requests("PUT", "/v2/details").isEmpty());
  EXPECT_FALSE(card.action()->isRunning());
  EXPECT_EQ(popup(), nullptr);
}

}  // namespace
