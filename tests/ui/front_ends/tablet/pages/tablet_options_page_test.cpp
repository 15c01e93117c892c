// The tablet's options wizard, by taps against the fake store server with the demo store's
// catalogue: its pages, stepper, header sums, the footer's checks and the one request it sends.
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QLabel>

#include "models/menu/menu_item.h"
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
    openTablet();
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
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
  static bool waitForPageIndex(TabletOrderOptionsPage* wizard, int index) {
    return waitFor([&] { return wizard->currentPage() == index; }, 3000);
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
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
}

}  // namespace
