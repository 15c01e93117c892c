// The kiosk started as `scripts/store-terminal kiosk kiosk-1` starts it (its preferences seeded
// with the demo branch, the store server's address, its device id and the event key), against
// the local store server that keeps the orders: the attract page with the server's store, Start,
// the order type, the menu with the server's items, one item without choices tapped, and the
// kiosk's order on the server holding that line at the server's price; and a card sale on a
// PAX terminal, recorded on the server though nobody is signed in at the kiosk.
#include "ui/front_ends/kiosk/kiosk_test_base.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "models/order/order.h"
#include "support/fake_pax_terminal.h"
#include "ui/app/app_startup.h"
#include "utils/json_text.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/store/data/data_service.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"

namespace {

class KioskStoreServerTest : public KioskTest {
 protected:
  void SetUp() override {
    KioskTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path(), store_server_test::testKey(), QString(), storeFile());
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
  // The store the server serves: the demo store unless a test names another.
  virtual QString storeFile() { return {}; }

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

// The menu's item cards show the store's pictures, fetched from the local store server at the
// address its store data gives them; the kiosk's screen and a smaller one.
TEST_F(KioskStoreServerTest, TheMenuShowsTheStoresPicturesFromTheServer) {
  openKiosk({1080, 1920});
  ASSERT_TRUE(waitForPath("/home", 10000)) << path().toStdString();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskHomePageStart") != nullptr; }, 10000)) << serverLog();
  tapShown("KioskHomePageStart");
  ASSERT_TRUE(waitForPath("/stay-togo")) << path().toStdString();
  tapShown("KioskStayTogoPageToGo");
  ASSERT_TRUE(waitForPath("/menu", 10000)) << path().toStdString() << "\n" << serverLog();
  auto* menu = page<kiosk::KioskMenuPage>();
  ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }, 10000))
      << serverLog();
  auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
  ASSERT_FALSE(grid->items().isEmpty());
  const QString prefix = QStringLiteral("http://%1:5000/pictures/items/").arg(local->host());
  // Every card of the category: each names its item's picture at the server, and shows it.
  const int first = int(grid->items().size());
  for (int row = 0; row < first; ++row) {
    const QString url = kiosk::KioskMenuLoad::imageUrl(*grid->items().at(row));
    EXPECT_EQ(url, prefix + QString::number(grid->items().at(row)->menuItemId.value_or(0)) + ".png");
  }
  ASSERT_TRUE(waitFor([&] {
    for (int row = 0; row < first; ++row)
      if (grid->picture(kiosk::KioskMenuLoad::imageUrl(*grid->items().at(row))).isNull()) return false;
    return true;
  }, 15000)) << serverLog();
  EXPECT_EQ(grid->picture(kiosk::KioskMenuLoad::imageUrl(*grid->items().at(0))).size(), QSize(200, 150));
  EXPECT_TRUE(served("- GET /pictures/items/")) << "fetched from the server\n" << serverLog();
  screenshot(window.get(), "kiosk_store_server_menu_pictures");
  window->resize(540, 960);
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  screenshot(window.get(), "kiosk_store_server_menu_pictures_small");
}

// The kiosk pays on a PAX terminal that approves what it is asked for, as
// scripts/fake-card-terminal does. The store has no "Self order" staff member, so the kiosk runs
// with nobody signed in, as a store without one does.
class KioskStoreServerCardTest : public KioskStoreServerTest {
 protected:
  void SetUp() override {
    KioskStoreServerTest::SetUp();
    // The program's own start-up: the payments work on the kiosk's order and print as it prints.
    AppStartup::installSeams();
    // What a person sets on the kiosk's Payment tab: a PAX terminal at its address.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax.host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    pax.server().handle([](const FakeRequest& r) { return approvalOf(QByteArray::fromBase64(r.rawQuery)); });
  }
  QString storeFile() override {
    QFile demo(sourcePath(QStringLiteral("/assets/demo_data/demo_data.json")));
    EXPECT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray text = demo.readAll();
    Json file = parseJsonText(text.constData(), text.constData() + text.size());
    Json staffs = Json::array();
    for (const Json& staff : file["data"]["staffs"])
      if (staff.value("nickName", std::string()) != "Self order") staffs.push_back(staff);
    file["data"]["staffs"] = staffs;
    QFile out(store.filePath(QStringLiteral("store.json")));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(file.dump()));
    return out.fileName();
  }
  // The approval of a sale frame for its amount and tip.
  static FakeReply approvalOf(const QByteArray& frame) {
    if (!FakePaxTerminal::wholeFrame(frame)) return FakeReply::text(QStringLiteral("bad frame"), 400);
    const QList<QByteArray> fields = frame.mid(1, frame.size() - 3).split('\x1c');
    if (fields.value(0) != "T00")
      return FakePaxTerminal::answer(FakePaxTerminal::frame({"0", fields.value(0).left(1) + "01", "1.28", "000000", "OK"}));
    const QList<QByteArray> amounts = fields.value(3).split('\x1f');
    const qint64 amount = amounts.value(0).toLongLong();
    const qint64 tip = amounts.value(1).toLongLong();
    const QByteArray reference = fields.value(5).split('\x1f').value(0);
    return FakePaxTerminal::answer(FakePaxTerminal::frame(
        {"0", "T01", "1.28", "000000", "OK", FakePaxTerminal::group({"000000", "APPROVAL", "DEMO01", "HREF"}), "01",
         FakePaxTerminal::group({QByteArray::number(amount + tip), "", QByteArray::number(tip)}),
         FakePaxTerminal::group({"0000", "1", "1230", "", "", "", "01", "DEMO CARD"}),
         FakePaxTerminal::group({"1", reference, "20240101"}), "", "", "", "EDCTYPE=CREDIT"}));
  }

  QTemporaryDir store;
  FakePaxTerminal pax;
};

TEST_F(KioskStoreServerCardTest, ACardSaleWithNobodySignedInIsRecordedOnTheServer) {
  openKiosk({1080, 1920});
  ASSERT_TRUE(waitForPath("/home", 10000)) << path().toStdString();
  tapShown("KioskHomePageStart");
  ASSERT_TRUE(waitForPath("/stay-togo")) << path().toStdString();
  tapShown("KioskStayTogoPageToGo");
  ASSERT_TRUE(waitForPath("/menu", 10000)) << path().toStdString() << "\n" << serverLog();
  EXPECT_FALSE(StaffService::read()->state().has_value()) << "the store has no self-order staff member";
  const QString orderId = OrderService::read()->state()->id;

  auto* menu = page<kiosk::KioskMenuPage>();
  ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }, 10000));
  auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
  int row = -1;
  for (int i = 0; i < grid->items().size(); ++i)
    if (grid->items().at(i)->menuItemId == 1006) row = i;
  ASSERT_GE(row, 0);
  grid->scrollTo(row);
  QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 1; }, 10000)) << serverLog();

  // The cart's check-out, the card, the first tip.
  tapShown("FooterViewViewOrder");
  ASSERT_TRUE(waitForPath("/view-order"));
  tapShown("KioskViewOrderPageCheckOut");
  ASSERT_TRUE(waitForPath("/payment", 10000)) << path().toStdString() << "\n" << serverLog();
  tapShown("KioskPaymentPageCreditCard");
  ASSERT_TRUE(waitForPath("/tips")) << path().toStdString();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageTip-0") != nullptr; }));
  settle(100);
  tapShown("KioskTipInputPageTip-0");
  tapShown("KioskTipInputPageConfirm");

  // The card is charged once; the signature and the guest's name follow.
  ASSERT_TRUE(waitForPath("/signature", 15000)) << path().toStdString() << "\n" << serverLog();
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
  QWidget* pad = nullptr;
  ASSERT_TRUE(waitFor([&] { return (pad = shown<QWidget>("KioskSignaturePagePad")) != nullptr; }));
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 30));
  for (int i = 1; i <= 10; ++i) QTest::mouseMove(pad, QPoint(40 + 20 * i, 30 + 6 * i));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(240, 90));
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignatureInputNameDialogConfirm") != nullptr; }, 15000))
      << "the demo store shows guests' names";
  for (const char* key : {"k", "i", "m"}) tapShown(QStringLiteral("VirtualKeyboardKey-") + QString::fromLatin1(key));
  tapShown("KioskSignatureInputNameDialogConfirm");
  ASSERT_TRUE(waitForPath("/receipt", 15000)) << path().toStdString() << "\n" << serverLog();

  // On the server: the order is paid by that card, and nothing is left to record.
  const Order::Ptr paid = Order::fromJson(*local->server->orders().order(orderId));
  EXPECT_EQ(paid->orderStatus, "paid") << serverLog();
  ASSERT_EQ(paid->paymentList.size(), 1) << serverLog();
  EXPECT_EQ(paid->paymentList[0].paymentType, "credit");
  EXPECT_DOUBLE_EQ(paid->balanceAmount, 0.0);
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty()) << "no approval waits to be recorded";
  EXPECT_EQ(pax.frames().size(), 1) << "and it was charged once";
}

}  // namespace
