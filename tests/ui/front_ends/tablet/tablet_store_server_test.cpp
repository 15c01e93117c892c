// The table-side tablet started as `scripts/store-terminal tablet` starts it (its preferences
// seeded with the demo branch, the store server's address, its device id and the event key),
// against the local store server that keeps the orders: its home page, the settings through the
// access code, the tablet bound to a table of the server's floor plan, a guest count and the new
// table order on the server, an item the server prices, a call for water the server keeps for the
// terminals, home, the table's order taken up again on the next start and sent to the kitchen,
// whose ticket the store prints.
#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

#include "models/order/order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/party/party_service.h"
#include "support/fake_printer.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_mode.h"
#include "ui/front_ends/tablet/pages/settings_page/tablet_settings_page.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/front_ends/tablet/widgets/header/header_buttons.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_widgets/enter_guest_number.h"

namespace {

using tablet::SettingsPageMode;
using tablet::TabletOrderHomePage;
using tablet::TabletOrderSettingsPage;
using tablet::TablesThumbnailPage;
using tablet::TablesThumbnailPageTable;

class TabletStoreServerTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    PartyService::defineProvider();
    SettingsAccessCode::resetForTesting();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    // What scripts/store-terminal writes before the first start.
    ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("tab-1")));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    storeBranch(local->server->companyId());
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
  }
  void TearDown() override {
    TabletTest::TearDown();
    local.reset();
    SettingsAccessCode::resetForTesting();
  }
  bool served(const QString& line) const {
    return waitFor([&] {
      for (const QString& l : local->log)
        if (l.contains(line)) return true;
      return false;
    }, 8000);
  }
  QWidget* inSettings(const QString& name) const {
    auto* settings = page<TabletOrderSettingsPage>();
    return settings && settings->content() ? settings->content()->findChild<QWidget*>(name) : nullptr;
  }
  void tapInSettings(const QString& name) {
    QWidget* w = inSettings(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(TabletStoreServerTest, TheTabletBindsToATableOfTheServersFloorSeatsItsGuestsAndCallsForWater) {
  // The store's kitchen printer on this test's fake printer.
  FakePrinter kitchen;
  ASSERT_EQ(local->call("PUT", "/v2/printer/mapping",
                        Json::array({Json{{"printerId", "demo-kitchen"}, {"printerIp", kitchen.address().toStdString()},
                                          {"beeps", 0}}})).status,
            200);
  openTablet();
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute", 10000)) << topPath().toStdString();
  auto* home = page<TabletOrderHomePage>();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(waitFor([&] { return home->isReady(); }, 10000));
  ASSERT_TRUE(served("tab-1 GET /api/data -> 200")) << local->log.join('\n').toStdString();
  ASSERT_NE(DataService::storeData(), nullptr) << "the store's payload came from the server";
  screenshot(window.get(), "tablet_store_server_home");

  // The settings, through the access code: the table-side mode at a table of the server's plan.
  tap(home, "TabletOrderHomePageSetting");
  ASSERT_TRUE(waitForPage("PasscodeRoute"));
  for (const QChar d : SettingsAccessCode::kDefaultCode) tap(page<PasscodePage>(), QStringLiteral("PasscodePageButton-") + d);
  tap(page<PasscodePage>(), "PasscodePageButton-enter");
  ASSERT_TRUE(waitForPage("TabletOrderSettingsRoute"));
  QCoreApplication::processEvents();
  tapInSettings("TabletSettingMode_useTableSide");
  tapInSettings("TabletSettingTablePen");
  ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
  auto* chooser = page<TablesThumbnailPage>();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(served("tab-1 GET /api/floor/fs-main -> 200"));
  TablesThumbnailPageTable* t2 = nullptr;
  ASSERT_TRUE(waitFor([&] { return (t2 = chooser->findChild<TablesThumbnailPageTable*>("TablesThumbnailPageTable_T2")) != nullptr; }));
  screenshot(window.get(), "tablet_store_server_tables");
  QTest::mouseClick(t2, Qt::LeftButton, {}, t2->rect().center());
  ASSERT_TRUE(waitForPage("TabletOrderSettingsRoute"));
  QCoreApplication::processEvents();
  auto* mode = qobject_cast<SettingsPageMode*>(page<TabletOrderSettingsPage>()->content());
  ASSERT_NE(mode, nullptr);
  tapInSettings("TabletSettingModeSave");
  ASSERT_TRUE(waitFor([&] { return !mode->saveAction()->isRunning(); }, 8000));
  const TabletOrderSetting stored = LocalStorage::tabletOrderSetting();
  EXPECT_EQ(stored.mode, "useTableSide");
  ASSERT_NE(stored.userLockedTableSection, nullptr);
  EXPECT_EQ(stored.userLockedTableSection->name, "T2");
  tap(page<TabletOrderSettingsPage>(), "LandscapeModeSimpleHeaderBack");
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute", 10000)) << topPath().toStdString();

  // Start: the server has no party at T2, so the guests are counted and a table order is made.
  home = page<TabletOrderHomePage>();
  ASSERT_TRUE(waitFor([&] { return home->isReady(); }, 10000));
  tap(home, "TabletOrderHomePageStart");
  EnterGuestNumber* pad = nullptr;
  ASSERT_TRUE(waitFor([&] { return (pad = window->findChild<EnterGuestNumber*>("EnterGuestNumber")) != nullptr; }, 8000));
  EXPECT_TRUE(served("tab-1 GET /v2/party/table/T2 -> 200"));
  pad->press(QStringLiteral("3"));
  tap(pad, "EnterGuestNumberConfirm");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute", 10000)) << topPath().toStdString();
  const Order::Ptr current = OrderService::read()->state();
  ASSERT_NE(current, nullptr);
  const std::optional<Json> kept = local->server->orders().order(current->id);
  ASSERT_TRUE(kept.has_value()) << "the order is the server's";
  const Order::Ptr onServer = Order::fromJson(*kept);
  EXPECT_EQ(onServer->orderType, "stay");
  EXPECT_EQ(onServer->tableName.value_or(QString()), "T2");
  EXPECT_EQ(onServer->numOfGuest, 3);
  EXPECT_EQ(local->server->orders().lockedOrder("tab-1"), current->id) << "held by this tablet";
  auto* menu = page<tablet::TabletOrderMenuPage>();
  ASSERT_NE(menu, nullptr);
  auto* info = menu->findChild<tablet::HeaderLeadingInfo*>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->tableLabel()->text(), "Table #: T2");
  ASSERT_TRUE(waitFor([&] { return info->guestCount() && info->guestCount()->text() == "3"; }));

  // An item from the menu: the server adds the line and prices the order with the store's tax;
  // the cart's badge counts it.
  tablet::MenuPageAddItemButton* add = nullptr;
  ASSERT_TRUE(waitFor([&] {
    return (add = menu->findChild<tablet::MenuPageAddItemButton*>("MenuPageAddItemButton_1006")) != nullptr && add->isVisible();
  }, 8000));
  tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return add->showsStepper(); }, 8000));
  const Order::Ptr priced = Order::fromJson(*local->server->orders().order(current->id));
  ASSERT_EQ(priced->detailList().size(), 1);
  EXPECT_EQ(priced->detailList()[0]->sendStatus.value_or(""), "new");
  EXPECT_DOUBLE_EQ(priced->totalAmount, 5.99) << "5.50 and 8.875 % tax";
  auto* badge = menu->findChild<QLabel*>("HeaderShoppingCartBadge");
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(waitFor([&] { return badge->isVisible() && badge->text() == "1"; }));
  screenshot(window.get(), "tablet_store_server_menu");

  // A call for water reaches the server, which keeps it for the terminals to read.
  tap(menu, "HeaderCallServiceButton");
  QWidget* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = window->findChild<QWidget*>("CallServiceDialog")) != nullptr; }));
  tap(dialog, "CallServiceDialogService_1");
  // The call goes without the terminal headers, as the notification service sends it.
  ASSERT_TRUE(served("POST /v2/notification -> 200")) << local->log.join('\n').toStdString();
  EXPECT_TRUE(waitFor([&] { return toast() == i18n("kiosk.callStaffSuccessfully.title"); }));
  const store_server_test::Answer notes = local->call("GET", "/v2/notification?is_read=false", QByteArray(), "pos-1");
  ASSERT_EQ(notes.status, 200);
  const Json list = notes.json();
  ASSERT_EQ(list.size(), 1u) << notes.text().toStdString();
  EXPECT_EQ(list[0].value("title", ""), "Table T2");
  EXPECT_EQ(QString::fromStdString(list[0].value("description", "")), QStringLiteral("Asked for more water\n請求加水"));

  // Home: the order stays on the table, the lock goes back to the server.
  tap(menu, "HeaderHomeButton");
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute", 10000)) << topPath().toStdString();
  ASSERT_TRUE(waitFor([&] { return local->server->orders().lockedOrder("tab-1").isEmpty(); }, 8000));
  EXPECT_EQ(Order::fromJson(*local->server->orders().order(current->id))->orderStatus, "open");
  // Another terminal's floor plan shows the table taken by the tablet's order.
  const store_server_test::Answer floor = local->call("GET", "/api/floor/fs-main", QByteArray(), "pos-2");
  ASSERT_EQ(floor.status, 200);
  const Json floorPlan = floor.json();  // kept: a loop over a temporary's member would outlive it
  for (const Json& table : floorPlan["tableList"]) {
    if (table.value("name", "") != "T2") continue;
    EXPECT_EQ(table.value("tableStatus", ""), "seated");
    ASSERT_EQ(table["orderList"].size(), 1u);
    EXPECT_EQ(QString::fromStdString(table["orderList"][0].value("orderId", "")), current->id);
  }

  // Start again: the server's party at T2 has that one open order, so the tablet takes it up
  // (locked again, its line still there) instead of counting guests for a new one.
  home = page<TabletOrderHomePage>();
  ASSERT_TRUE(waitFor([&] { return home->isReady(); }, 10000));
  tap(home, "TabletOrderHomePageStart");
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute", 10000)) << topPath().toStdString();
  for (EnterGuestNumber* pad : window->findChildren<EnterGuestNumber*>())
    EXPECT_FALSE(pad->isVisible()) << "no guest count for a seated table";
  ASSERT_NE(OrderService::read()->state(), nullptr);
  EXPECT_EQ(OrderService::read()->state()->id, current->id);
  EXPECT_EQ(local->server->orders().lockedOrder("tab-1"), current->id);
  EXPECT_EQ(OrderService::read()->state()->detailList().size(), 1);
  EXPECT_EQ(local->server->orders().orders().size(), 1u) << "no second order for the table";

  // To the kitchen from the cart: the tablet prints no kitchen ticket itself; the store prints
  // the line it took on its kitchen printer, once.
  EXPECT_EQ(kitchen.connectionCount(), 0) << "nothing sent yet";
  auto* again = page<tablet::TabletOrderMenuPage>();
  ASSERT_NE(again, nullptr);
  tap(again, "HeaderShoppingCartButton");
  ASSERT_TRUE(waitForPage("TabletOrderViewOrderRoute", 8000)) << topPath().toStdString();
  auto* cart = page<tablet::TabletOrderViewOrderPage>();
  ASSERT_NE(cart, nullptr);
  QPushButton* action = nullptr;
  ASSERT_TRUE(waitFor([&] {
    action = cart->findChild<QPushButton*>("ViewOrderPageAction");
    return action && action->isVisible() && action->text() == i18n("kiosk.viewOrder.sendOrder");
  }, 8000));
  QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
  // A table-side tablet asks a server for the send: the manager's passcode.
  ASSERT_TRUE(waitForPage("PasscodeRoute")) << topPath().toStdString();
  for (const QChar d : QStringLiteral("1234")) tap(page<PasscodePage>(), QStringLiteral("PasscodePageButton-") + d);
  tap(page<PasscodePage>(), "PasscodePageButton-enter");
  ASSERT_TRUE(served("tab-1 POST /v2/details/send/new -> 200")) << local->log.join('\n').toStdString();
  ASSERT_TRUE(kitchen.waitForClosed(1, 10000)) << local->log.join('\n').toStdString();
  EXPECT_EQ(Order::fromJson(*local->server->orders().order(current->id))->detailList()[0]->sendStatus.value_or(""), "sent");
  QTest::qWait(500);
  EXPECT_EQ(kitchen.ticketCount(), 1);
}

}  // namespace
