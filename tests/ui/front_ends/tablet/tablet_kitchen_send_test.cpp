// The kitchen send's rows on the table-side tablet, by taps from its own start, against the local
// store server: the tablet at its table, two plain items from the menu, the cart's Send. The
// store answers each row's way (its fault hooks), prints the kitchen's tickets on its own printer
// (a fake printer on its mapping), and the tablet prints its packing list at a fake packing
// printer (the lines of each send newly on it). Tickets come only for the lines the store took, a refusal prints nothing and is told,
// the lines it left stay in the cart, and the next Send prints no line twice.
#include "ui/front_ends/tablet/tablet_test_base.h"
#include "ui/front_ends/tablet/tablet_order_test.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include "models/floor_section/floor_section_table.h"
#include "models/pos_setting/device_setting.h"
#include "services/store/party/party_service.h"
#include "support/fake_printer.h"
#include "support/kitchen_send_cases.h"
#include "support/kitchen_send_store.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/shared_widgets/enter_guest_number.h"

namespace {

using kitchen_send::Case;
using kitchen_send::Kind;

class TabletKitchenSendTest : public TabletOrderTest<TabletTest> {
 protected:
  void SetUp() override {
    TabletOrderTest<TabletTest>::SetUp();
    PartyService::defineProvider();
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(LocalStorage::setDeviceId(kDevice));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
  }
  void TearDown() override {
    window.reset();
    settle(200);
    local.reset();
    TabletOrderTest<TabletTest>::TearDown();
  }

  // A local store server of its own for a row, its kitchen printer at `kitchen` printing text,
  // and the tablet set up at table T2 as its settings page stores it (no passcode to send).
  void serveRow(const FakePrinter& kitchen) {
    window.reset();
    settle(100);
    local.reset();
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    local = std::make_unique<store_server_test::LocalServer>(dir);
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    storeBranch(local->server->companyId());
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
    ASSERT_EQ(local->call("PUT", "/v2/printer/mapping",
                          Json::array({Json{{"printerId", "demo-kitchen"}, {"printerIp", kitchen.address().toStdString()},
                                            {"beeps", 0}}}))
                  .status,
              200);
    ASSERT_EQ(local->call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
    TabletOrderSetting mode;
    mode.mode = QStringLiteral("useTableSide");
    auto table = std::make_shared<FloorSectionTable>();
    table->id = QStringLiteral("fs-main-t2");
    table->name = QStringLiteral("T2");
    mode.userLockedTableSection = table;
    mode.directSendKitchen = true;
    ASSERT_TRUE(LocalStorage::setTabletOrderSetting(mode));
    // The device tab as saved: its tickets in the printers' own text, not as pictures.
    DeviceSetting device;
    device.isBOPrinterFormat = false;
    ASSERT_TRUE(LocalStorage::setTabletOrderDeviceSetting(device));
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(mode);
  }
  // The add button of a plain item, in the category of the first menu that holds it.
  void add(qint64 item, qint64 category) {
    const QString name = QStringLiteral("MenuPageAddItemButton_%1").arg(item);
    const QString tabName = QStringLiteral("MenuPageCategory_1_%1").arg(category);
    tablet::MenuPageAddItemButton* button = nullptr;
    QWidget* tab = nullptr;
    ASSERT_TRUE(waitFor([&] {
      button = visible<tablet::MenuPageAddItemButton>(name);
      tab = visible(tabName);
      return button != nullptr || tab != nullptr;
    }, 10000)) << "item " << item;
    if (!button) {
      QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
      ASSERT_TRUE(waitFor([&] { return (button = visible<tablet::MenuPageAddItemButton>(name)) != nullptr; }, 10000));
    }
    const int lines = OrderService::read()->state() ? OrderService::read()->state()->detailList().size() : 0;
    tap(button, "MenuPageAddItemButtonAdd");
    ASSERT_TRUE(waitFor([&] {
      const Order::Ptr order = OrderService::read()->state();
      return order && order->detailList().size() == lines + 1;
    }, 10000)) << "item " << item;
  }
  // From the home page: the tablet's table, two guests, Edamame and Beef with Broccoli, the cart.
  void orderFromTheStart() {
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
    ASSERT_TRUE(waitFor([&] { return visible("TabletOrderHomePageStart") != nullptr; }, 10000));
    tap(page<tablet::TabletOrderHomePage>(), "TabletOrderHomePageStart");
    EnterGuestNumber* pad = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pad = visible<EnterGuestNumber>("EnterGuestNumber")) != nullptr; }, 10000))
        << topPath().toStdString();
    pad->press(QStringLiteral("2"));
    tap(pad, "EnterGuestNumberConfirm");
    ASSERT_TRUE(waitForPage("TabletOrderMenuRoute", 10000)) << topPath().toStdString();
    ASSERT_NO_FATAL_FAILURE(add(1006, 101));
    ASSERT_NO_FATAL_FAILURE(add(1044, 104));
    tap(page<tablet::TabletOrderMenuPage>(), "HeaderShoppingCartButton");
    ASSERT_TRUE(waitForPage("TabletOrderViewOrderRoute", 10000)) << topPath().toStdString();
    ASSERT_TRUE(waitFor([&] { return actionText() == i18n("kiosk.viewOrder.sendOrder") && cartRows() == 2; }, 10000));
  }
  tablet::TabletOrderViewOrderPage* cart() const { return page<tablet::TabletOrderViewOrderPage>(); }
  QString actionText() const {
    auto* button = visible<QPushButton>("ViewOrderPageAction");
    return button ? button->text() : QString();
  }
  int cartRows() const {
    int n = 0;
    if (!window) return n;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("ViewOrderPageCartItem_"))) ++n;
    return n;
  }
  int sends() const { return int(local->requests("POST", kSendNew).size()); }
  // Taps Send and waits for the store's answer to have been taken in.
  void send(int sendsBefore) {
    QPushButton* action = visible<QPushButton>("ViewOrderPageAction");
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    ASSERT_TRUE(waitFor([&] { return sends() > sendsBefore; }, 10000));
    ASSERT_TRUE(waitFor([&] { return cart() && !cart()->sendAction()->isRunning(); }, 15000));
    settle(100);
  }
  // How often each item's name came out at a printer.
  static QList<int> namesPrinted(const QString& text) {
    return {int(text.count(QStringLiteral("Edamame"))), int(text.count(QStringLiteral("Beef with Broccoli")))};
  }
  // The same for the lines each packing list took newly: a list after an earlier send shows the
  // lines sent before, then the new ones under its "NEWLY ADDED" mark.
  static QList<int> namesNewlyPacked(const FakePrinter& packer) {
    QList<int> sum{0, 0};
    const QStringList lists = printed(packer).split(QStringLiteral("Packing list"));
    for (qsizetype i = 1; i < lists.size(); ++i) {
      QString list = lists[i];
      const qsizetype mark = list.indexOf(QStringLiteral("NEWLY ADDED"));
      if (mark >= 0) list = list.mid(mark);
      const QList<int> n = namesPrinted(list);
      sum[0] += n[0];
      sum[1] += n[1];
    }
    return sum;
  }

  static inline const QString kDevice = QStringLiteral("tab-1");
  static inline const QString kSendNew = QStringLiteral("/v2/details/send/new");
  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;

 private:
  int _runs = 0;
};

TEST_F(TabletKitchenSendTest, TheCartsSendPrintsOnlyWhatTheStoreTookAndNothingTwice) {
  for (const Case& row : kitchen_send::kCases) {
    // The tablet's orders carry the store's number from the moment the store opens them.
    if (!row.numbered) continue;
    SCOPED_TRACE(row.name);
    FakePrinter kitchen;
    FakePrinter packer;
    ASSERT_NO_FATAL_FAILURE(serveRow(kitchen));
    usePackingPrinter(packer);
    ASSERT_NO_FATAL_FAILURE(orderFromTheStart());
    const Order::Ptr shown = OrderService::read()->state();
    ASSERT_NE(shown, nullptr);
    const QString id = shown->id;
    EXPECT_FALSE(shown->orderNumber.isEmpty());
    EXPECT_EQ(kitchen.connectionCount(), 0) << "nothing printed before the send";
    EXPECT_EQ(packer.connectionCount(), 0);
    local->faults().clearRequests();
    kitchen_send::arrange(*local, row, id, kSendNew);

    // The first Send.
    ASSERT_NO_FATAL_FAILURE(send(0));
    const auto call = local->last("POST", kSendNew);
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->queryValue("has_local").value_or(QString()), "false") << "the store prints the kitchen's tickets";
    const bool whole = kitchen_send::takesEveryLine(row);
    EXPECT_EQ(cartRows(), 2 - row.sentLines) << "the lines the store did not take stay in the cart";
    if (whole) {
      EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();
    } else {
      // Told in the store's words when it gave any, else the tablet's own.
      const QString told = row.kind == Kind::refused && row.store == kitchen_send::Store::refuses409
                               ? QString::fromLatin1(kitchen_send::kRefusal)
                               : i18n("tabletOrder.viewOrder.sendFailed");
      ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }, 10000)) << "the guest is told";
      EXPECT_EQ(failedAlert(), told);
    }
    // The packing list holds the lines taken, once they were taken.
    const int packed = row.linesTicketedAfterFirst;
    if (packed > 0) {
      ASSERT_TRUE(packer.waitForClosed(1, 10000));
    } else {
      settle(300);
    }
    const QList<int> firstPacked = namesNewlyPacked(packer);
    EXPECT_EQ(firstPacked, (QList<int>{packed >= 1 ? 1 : 0, packed >= 2 ? 1 : 0})) << printed(packer).toStdString();
    if (row.store == kitchen_send::Store::refuses409) {
      EXPECT_EQ(kitchen.connectionCount(), 0) << "a refused send prints nothing";
      for (const OrderDetail::Ptr& line : Order::fromJson(*local->order(id))->detailList())
        EXPECT_EQ(line->sendStatus.value_or(""), "new");
    }
    if (whole) screenshot(window.get(), "tablet_kitchen_send_sent");
    else screenshot(window.get(), "tablet_kitchen_send_refused");

    // The guest closes the alert and sends what is left.
    if (!whole) {
      for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
        if (alert->isVisible()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
      ASSERT_TRUE(waitFor([&] { return failedAlert().isEmpty() && actionText() == i18n("kiosk.viewOrder.sendOrder"); }, 10000));
      ASSERT_NO_FATAL_FAILURE(send(1));
      EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();
      EXPECT_EQ(cartRows(), 0);
    }
    for (const OrderDetail::Ptr& line : Order::fromJson(*local->order(id))->detailList())
      EXPECT_EQ(line->sendStatus.value_or(""), "sent");

    // Each line once, on either printer, whatever the answers were.
    ASSERT_TRUE(waitFor([&] { return namesPrinted(printed(kitchen)) == QList<int>{1, 1}; }, 10000)) << printed(kitchen).toStdString();
    ASSERT_TRUE(waitFor([&] { return namesNewlyPacked(packer) == QList<int>{1, 1}; }, 10000)) << printed(packer).toStdString();
    settle(500);
    EXPECT_EQ(namesPrinted(printed(kitchen)), (QList<int>{1, 1})) << printed(kitchen).toStdString();
    EXPECT_EQ(namesNewlyPacked(packer), (QList<int>{1, 1})) << printed(packer).toStdString();
  }
}

}  // namespace
