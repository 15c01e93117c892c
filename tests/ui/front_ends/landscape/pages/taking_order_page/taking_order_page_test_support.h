#pragma once

// The fixtures of the taking-order page tests: the page in the landscape POS, driven by taps as a
// cashier drives it, in demo mode and against the fake store server, with the kitchen tickets at
// fake printers.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "receipt_generator/printer_pool.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/fake_pax_terminal.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/bar_tab_pre_auth.h"
#include "ui/shared_widgets/dialogs/bar_tab_dialog.h"
#include "ui/shared_widgets/dialogs/select_tab_dialog.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/special_request_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_right.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/transfer_item_dialog.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_header.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_seat_panel.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_bottom_left.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_left.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/widgets/popups/reload_pos_request_popup.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/status_alert.h"

using namespace landscape;

// An order line, a seat and an order as the store server sends them.
inline Json pageLine(const QString& id, qint64 menuItemId, qint64 quantity, double amount, const QString& status = "new") {
  return Json{{"id", id.toStdString()},   {"menuID", 1},       {"menuItemID", menuItemId},
              {"quantity", quantity},     {"price", amount / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", amount}, {"sendStatus", status.toStdString()}, {"breakLine", false},
              {"menuItemName", "Item " + std::to_string(menuItemId)}};
}

inline Json pageSeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

inline Json pageOrder(const QString& id, const QString& type, Json seats) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = type.toStdString();
  o["orderNumber"] = "17";
  o["serverName"] = "Manager";
  for (Json& s : seats)
    for (Json& l : s["detailsList"]) l["orderType"] = type.toStdString();
  o["seatList"] = std::move(seats);
  return o;
}

class TakingOrderPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  }
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }

  // The kitchen printers of the demo store at the fake printers; the terminal setting's
  // destination after an order as given.
  void useKitchenPrinters(const FakePrinter& kitchen, const FakePrinter& packer, QString destination = "New Order",
                          bool stayOnOrder = false) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.runnerPrinters = {testPrinterAt("demo-kitchen", kitchen.address())};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-packer", packer.address())};
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.generalSetting.other.destinationAfterOrder = destination;
    setting.generalSetting.other.stayOnOrderAfterSend = stayOnOrder;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void useDestination(QString destination, bool stayOnOrder = false) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.generalSetting.other.destinationAfterOrder = destination;
    setting.generalSetting.other.stayOnOrderAfterSend = stayOnOrder;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  TakingOrderPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<TakingOrderPage*>(top->widget()) : nullptr;
  }
  QWidget* topWidget() const { return nav()->top() ? nav()->top()->widget() : nullptr; }
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // The bottom bar's send: the tap and its 200-ms quiet period.
  void pressSend() {
    press(page(), "TakingOrderPageSendButton");
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
  }
  void tapRow(const QString& rowId) {
    OrderDetailList* list = page()->findChild<OrderDetailList*>("OrderDetailList");
    ASSERT_NE(list, nullptr);
    list->rebuildNow();
    const int index = list->rowIndex(rowId);
    ASSERT_GE(index, 0) << rowId.toStdString();
    const QRect r = list->rowRect(index);
    QWidget* canvas = list->canvas();
    const QPoint at = canvas->mapFrom(list, r.center());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, at.y()));
    pump();
  }
  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  void closeAlerts() {
    nav()->popUntil([](Route* r) { return r->isPage(); });
    pump();
  }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  static QList<SelectedOrderItem::Ptr> selection() {
    const auto& s = SelectedOrderItems::read()->state();
    return QList<SelectedOrderItem::Ptr>(s.begin(), s.end());
  }
  // The order on screen, locked by this terminal at the fake, and order entry over home.
  void openOrderEntry(const Json& order) {
    server->putOrder(order);
    server->lock("pos-1", QString::fromStdString(order["id"].get<std::string>()));
    putOrderOnScreen(order);
    nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  void enterPasscode(const QString& pin) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
    for (QChar c : pin) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    advance(300);
  }
  static QString ticketText(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  std::unique_ptr<PrinterPool> pool;
};

// The page against the local store server, which this terminal ("pos-1") uses as its store: the
// home page loads the demo store from it, and an order is made there as the terminal makes one
// (a new to-go order for the manager, then a line for each item tapped), locked by this terminal.
class TakingOrderPageStoreTest : public TakingOrderPageTest {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");

  void SetUp() override {
    TakingOrderPageTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void TearDown() override {
    TakingOrderPageTest::TearDown();
    local.reset();
  }
  bool openHomeAtTheStore() {
    open();
    return waitForHome();
  }
  // A new to-go order at the store with one line of each of `items`; the store's answer.
  Json orderAtTheStore(const QList<qint64>& items) {
    store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    Json order = made.json();
    for (qint64 item : items) {
      const store_server_test::Answer line = local->call(
          "POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}}, kDevice);
      EXPECT_EQ(line.status, 200) << line.text().toStdString();
      order = line.json();
    }
    local->faults().clearRequests();
    return order;
  }
  // The ids of the order's lines, seat by seat.
  static QStringList lineIds(const Json& order) {
    QStringList ids;
    for (const Json& seat : order["seatList"])
      for (const Json& line : seat["detailsList"]) ids.append(QString::fromStdString(line["id"].get<std::string>()));
    return ids;
  }
  static QString idOf(const Json& order) { return QString::fromStdString(order["id"].get<std::string>()); }
  // The order on screen and order entry over home; the store holds it for this terminal.
  void openStoreOrder(const Json& order) {
    ASSERT_EQ(local->lockedOrderId(kDevice), idOf(order));
    putOrderOnScreen(order);
    nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  Json stored(const Json& order) const { return local->order(idOf(order)).value_or(Json()); }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

// ---- the panels of the page, opened by taps on the lines and on the line-action column ----

class TakingOrderPanelsTest : public TakingOrderPageTest {
 protected:
  // Home, a manager signed in, the store's catalogue as given, and the order on the page; every
  // edit of the locked order is answered with that order as the fake holds it.
  void openWith(const Json& order, const Json& data) {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin("1234"));
    useStore(data);
    for (const char* method : {"PUT", "POST", "PATCH", "DELETE"})
      server->onLockedOrder(method, "/*", [](Json&, const FakeRequest&) -> std::optional<FakeReply> { return std::nullopt; });
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
    openOrderEntry(order);
    pump();
  }
  TakingOrderPageRight* right() const { return page()->right(); }
  static void clickOn(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    pump();
  }
  void pressAction(const QString& key) {
    pump();
    clickOn(page()->middle()->button(key));
  }
  bool fullScreenShown() const { return right()->fullScreenPanel() && right()->fullScreenPanel()->isVisible(); }
  bool comboShown() const { return right()->comboPanel() && right()->comboPanel()->isVisible(); }
  bool miniShown() const { return right()->miniPanel() && right()->miniPanel()->isVisible(); }
  // The card terminal at the fake PAX terminal, the terminal staying on the order after a send,
  // and the store's catalogue with a bar tab's card hold of 25.00 raised by 20.00 within 10.00.
  static void useBarTabTerminal(const FakePaxTerminal& pax, Json& data) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax.host();
    setting.generalSetting.other.stayOnOrderAfterSend = true;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    data = payload();
    data["posBarTabSetting"] = Json{{"enableBarTabPreAuthorization", true},
                                    {"initailPreAuthorization", "fixed"},
                                    {"initailPreAuthorizationFixAmount", 25},
                                    {"incrementalAuthTrigger", "fixed_buffer"},
                                    {"incrementalAuthTriggerFixAmount", 20},
                                    {"incrementalAuthTriggerBufferAmount", 10}};
  }
};
