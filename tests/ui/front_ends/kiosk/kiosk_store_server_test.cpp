// The kiosk started as `scripts/store-terminal kiosk kiosk-1` starts it (its preferences seeded
// with the demo branch, the store server's address, its device id and the event key), against
// the local store server that keeps the orders: the attract page with the server's store, Start,
// the order type, the menu with the server's items, one item without choices tapped, and the
// kiosk's order on the server holding that line at the server's price.
#include "ui/front_ends/kiosk/kiosk_test_base.h"

#include <QLabel>
#include <QTemporaryDir>

#include "models/order/order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/store/data/data_service.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"

namespace {

class KioskStoreServerTest : public KioskTest {
 protected:
  void SetUp() override {
    KioskTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    // What scripts/store-terminal writes before the first start.
    ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("kiosk-1")));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
  }
  void TearDown() override {
    KioskTest::TearDown();
    local.reset();
  }
  bool served(const QString& line) const {
    return waitFor([&] {
      for (const QString& l : local->log)
        if (l.contains(line)) return true;
      return false;
    }, 8000);
  }
  std::string serverLog() const { return local->log.join('\n').toStdString(); }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(KioskStoreServerTest, AGuestStartsAnOrderAndAddsAnItemTheServerPrices) {
  openKiosk();
  ASSERT_TRUE(waitForPath("/home", 10000)) << path().toStdString();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskHomePageStart") != nullptr; }, 10000)) << serverLog();
  ASSERT_TRUE(served("kiosk-1 GET /api/data -> 200")) << serverLog();
  ASSERT_NE(DataService::storeData(), nullptr) << "the store's payload came from the server";
  screenshot(window.get(), "kiosk_store_server_home");

  // Start; the demo store asks whether the guest stays or takes the order away.
  tapShown("KioskHomePageStart");
  ASSERT_TRUE(waitForPath("/stay-togo")) << path().toStdString();
  tapShown("KioskStayTogoPageToGo");
  ASSERT_TRUE(waitForPath("/menu", 10000)) << path().toStdString() << "\n" << serverLog();
  const Order::Ptr current = OrderService::read()->state();
  ASSERT_NE(current, nullptr);
  ASSERT_FALSE(current->id.isEmpty());
  const std::optional<Json> kept = local->server->orders().order(current->id);
  ASSERT_TRUE(kept.has_value()) << "the order is the server's\n" << serverLog();
  EXPECT_EQ(Order::fromJson(*kept)->orderType, "to go");
  EXPECT_EQ(local->server->orders().lockedOrder("kiosk-1"), current->id) << "held by this kiosk";

  // The menu shows the server's items; one without choices goes straight into the cart.
  auto* menu = page<kiosk::KioskMenuPage>();
  ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }, 10000))
      << serverLog();
  auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
  int row = -1;
  for (int i = 0; i < grid->items().size(); ++i)
    if (grid->items().at(i)->menuItemId == 1006) row = i;
  ASSERT_GE(row, 0) << "the server's item 1006 is on the menu";
  grid->scrollTo(row);
  QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 1; }, 10000)) << serverLog();
  EXPECT_EQ(path(), "/menu") << "an item without choices asks nothing";

  // At the server: the kiosk's order holds that one line at the server's price.
  const Order::Ptr priced = Order::fromJson(*local->server->orders().order(current->id));
  ASSERT_EQ(priced->detailList().size(), 1) << serverLog();
  const OrderDetail::Ptr line = priced->detailList()[0];
  EXPECT_EQ(line->menuItemID, 1006);
  EXPECT_EQ(line->quantity, 1);
  EXPECT_DOUBLE_EQ(line->price, 5.50);
  EXPECT_DOUBLE_EQ(priced->subtotalAmount, 5.50);
  EXPECT_DOUBLE_EQ(priced->totalAmount, 5.99) << "5.50 and 8.875 % tax";
  // The footer counts it.
  QLabel* count = nullptr;
  ASSERT_TRUE(waitFor([&] {
    count = shown<QLabel>("FooterViewCount");
    return count && count->text() == "1" + i18n("kiosk.menu.itemInCart");
  })) << (count ? count->text().toStdString() : std::string("no count"));
  screenshot(window.get(), "kiosk_store_server_menu");
}

}  // namespace
