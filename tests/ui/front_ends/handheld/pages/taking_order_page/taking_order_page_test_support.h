#pragma once

// The hand-held's order taking driven by taps as a server drives it: the demo store's catalogue,
// an order of table A1 opened from the store server, every line edit answered by the fake store
// server as the store would (lines priced from a small price list), and the kitchen tickets at
// fake printers.
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>

#include <map>

#include "models/menu/menu_item_modifier_group.h"
#include "models/pos_terminal_setting.h"
#include "platform/device_print_channel.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "receipt_generator/printer_pool.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/handheld/dialogs/options_modal/taking_order_page_options_modal.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"

using handpos::OrderDetailList;
using handpos::TakingOrderPage;
using handpos::TakingOrderPageMenuContent;
using handpos::TakingOrderPageOptionsModal;

// The hand-held's built-in printer: every picture it is given.
class RecordingDevicePrinter : public SunmiPlatform {
 public:
  QCoro::Task<DevicePrintReply> print(QString data) override {
    printed.append(data);
    co_return DevicePrintReply{{"result", "ok"}};
  }
  QStringList printed;
};

class HandheldTakingOrderTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 500;
    pool = std::make_unique<PrinterPool>(options);
    PrinterService::setPool(pool.get());
    // The kitchen printer also prints on the hand-held itself; its copies are kept here.
    Json data = demoPayload();
    for (Json& printer : data["printers"])
      if (printer["id"] == "demo-kitchen") printer["printToLocal"] = true;
    server->reply("GET", "/api/data", FakeReply::json(data));
    device = std::make_shared<RecordingDevicePrinter>();
    SunmiPlatform::setInstance(device);
  }
  void TearDown() override {
    TakingOrderPageMenuContent::comboModalOpener() = {};
    OrderDetailList::lineModalOpener() = {};
    window.reset();
    settle(100);
    PrinterService::setPool(nullptr);
    pool.reset();
    SunmiPlatform::setInstance(nullptr);
    HandheldTest::TearDown();
  }

  // The kitchen and packing printers of the demo store at the fake printers.
  static void useKitchenPrinters(const FakePrinter& kitchen, const FakePrinter& packer) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    PosTerminalLocalPrinterSettingOption runner, packing;
    runner.id = "demo-kitchen";
    runner.ip = kitchen.address();
    packing.id = "demo-packer";
    packing.ip = packer.address();
    setting.localPrinterSetting.runnerPrinters = {runner};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{packing};
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  static QString ticketText(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }
  static void saveTicket(const QImage& image, const QString& name) {
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(QDir(dir).filePath(name + ".png")));
  }

  // The base prices the fake prices lines with (item or variant) and the modifier prices.
  static double basePrice(qint64 item, std::optional<qint64> variant) {
    static const std::map<std::pair<qint64, qint64>, double> prices{
        {{1006, 0}, 5.5}, {{1021, 0}, 15.95}, {{1021, 3001}, 13.95}, {{1021, 3002}, 15.95}, {{1001, 0}, 6.95}};
    const auto found = prices.find({item, variant.value_or(0)});
    return found == prices.end() ? 1.0 : found->second;
  }
  static double modifierPrice(qint64 id) {
    static const std::map<qint64, double> prices{{2013, 0.5}, {2014, 1.0}, {2021, 3.0}, {2022, 1.5}, {2023, 1.0}, {2024, 1.5},
                                                 {2025, 2.0}, {2063, 0.5}};
    const auto found = prices.find(id);
    return found == prices.end() ? 0.0 : found->second;
  }
  static void retotal(Json& order) {
    double total = 0;
    for (const Json& seat : order["seatList"])
      for (const Json& line : seat["detailsList"]) total += line["subtotalAmount"].get<double>();
    order["totalAmount"] = total;
    order["subtotalAmount"] = total;
    order["balanceAmount"] = total;
  }
  // A line as the store server writes it; its modifiers from [{modifierId, quantity}].
  Json storeLine(qint64 item, std::optional<qint64> variant, qint64 quantity, const Json& modifiers, qint64 seat) {
    Json mods = Json::array();
    double unit = basePrice(item, variant);
    for (const Json& m : modifiers) {
      const qint64 id = m["modifierId"].get<qint64>();
      const qint64 q = m["quantity"].get<qint64>();
      mods.push_back({{"modifierItemID", id}, {"quantity", q}, {"totalAmount", modifierPrice(id) * q},
                      {"subtotalAmount", modifierPrice(id) * q}, {"price", modifierPrice(id)}});
      unit += modifierPrice(id) * q;
    }
    Json line = {{"id", ("d" + std::to_string(++lines)).c_str()},
                 {"menuID", 1},
                 {"menuItemID", item},
                 {"quantity", quantity},
                 {"price", unit},
                 {"subtotalAmount", unit * quantity},
                 {"sendStatus", "new"},
                 {"breakLine", false},
                 {"orderType", "stay"},
                 {"seat", seat},
                 {"modifierList", mods}};
    if (variant) {
      line["variantID"] = *variant;
      line["variantName"] = *variant == 3001 ? "Small" : "Large";
    }
    return line;
  }

  // The order of table A1 (two guests: the shared seat and seats 1 and 2) held at the fake, and
  // the fake's answers to the page's calls on it.
  void serveTableOrder(bool withLine = false) {
    Json order = FakeStoreServer::newOrder("o1");
    order["orderType"] = "stay";
    order["tableName"] = "A1";
    order["numOfGuest"] = 2;
    order["orderNumber"] = "17";
    order["serverName"] = "Sam";
    order["created"] = "2026-12-18T00:30:00";
    order["lastModified"] = "2026-12-18T00:31:00";
    order["seatList"] = Json::array({{{"seat", 0}, {"detailsList", Json::array()}},
                                     {{"seat", 1}, {"detailsList", Json::array()}},
                                     {{"seat", 2}, {"detailsList", Json::array()}}});
    if (withLine) {
      order["seatList"][0]["detailsList"].push_back(storeLine(1006, std::nullopt, 1, Json::array(), 0));
      retotal(order);
    }
    server->putOrder(order);
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
    server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
    server->onLockedOrder("POST", "/v3/details", [this](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      const qint64 seat = body["seat"].is_null() ? 0 : body["seat"].get<qint64>();
      o["seatList"][seat]["detailsList"].push_back(
          storeLine(body["itemId"].get<qint64>(), std::nullopt, body["quantity"].get<qint64>(), Json::array(), seat));
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("PUT", "/v2/details", [this](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (const Json& body : r.json()) {
        const qint64 seat = body["seat"].get<qint64>();
        std::optional<qint64> variant;
        if (body.contains("variantID") && !body["variantID"].is_null()) variant = body["variantID"].get<qint64>();
        o["seatList"][seat]["detailsList"].push_back(storeLine(body["menuItemID"].get<qint64>(), variant,
                                                               body["quantity"].get<qint64>(), body["modifierList"], seat));
      }
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/v2/details/send/new", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
      for (Json& seat : o["seatList"])
        for (Json& line : seat["detailsList"])
          if (line["sendStatus"] == "new") {
            line["sendStatus"] = "sent";
            line["sendTime"] = "2026-12-18T01:00:00";
          }
      return std::nullopt;
    });
  }

  // Signed in as Sam on the main menu, the order of table A1 opened, and order taking over it.
  TakingOrderPage* openTakingOrder(bool withLine = false, QSize size = {720, 1280}) {
    storeDemoBranch();
    openHandheld(size);
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode("2345");
    if (!waitForPage("/main")) return nullptr;
    serveTableOrder(withLine);
    run(TakingOrder::read()->subscribeToOrder("o1"));
    if (!TakingOrder::read()->state()) return nullptr;
    nav()->pushRoute(RouteSettings::named("/takingOrder"));
    if (!waitForPage("/takingOrder")) return nullptr;
    pump();
    return page<TakingOrderPage>();
  }

  TakingOrderPage* takingPage() const { return page<TakingOrderPage>(); }
  TakingOrderPageMenuContent* menu() const { return takingPage() ? takingPage()->menu() : nullptr; }
  // The open modal (one that closed may wait for its deletion).
  TakingOrderPageOptionsModal* modal() const {
    if (!nav()) return nullptr;
    for (auto* m : nav()->findChildren<TakingOrderPageOptionsModal*>("TakingOrderPageOptionsModal"))
      if (!m->isClosing()) return m;
    return nullptr;
  }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  static void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    // A widget built anew on the last turn is laid out on the next.
    QPointer<QWidget> alive(widget);
    waitFor([&] { return !alive || (alive->width() > 0 && alive->height() > 0); }, 2000);
    ASSERT_TRUE(alive);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    pump();
  }
  // A tap on what the line list draws at a rectangle of its content, as a finger gives it: the
  // list scrolled to show it, then pressed and released at its middle.
  static void tapInList(OrderDetailList* list, const QRect& content) {
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(content.isEmpty());
    list->ensureVisible(content);
    const QPoint at = list->toViewport(content.center());
    ASSERT_TRUE(list->viewport()->isVisible() && list->viewport()->rect().contains(at))
        << "the list is closed or too small to show the place tapped";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    pump();
  }
  // A tap on a line's card, and on a seat's bar (by its place among the bars).
  static void tapLine(OrderDetailList* list, const QString& lineId) {
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->rowOf(lineId), nullptr) << lineId.toStdString();
    tapInList(list, list->rowOf(lineId)->geometry());
  }
  static void tapSeatBar(OrderDetailList* list, int bar) {
    ASSERT_NE(list, nullptr);
    ASSERT_LT(bar, list->seatHeaders().size());
    tapInList(list, list->seatHeaders()[bar]->geometry());
  }
  void tapIn(QWidget* root, const QString& key) {
    ASSERT_NE(root, nullptr) << key.toStdString();
    QWidget* target = root->findChild<QWidget*>(key);
    ASSERT_NE(target, nullptr) << key.toStdString();
    click(target);
  }
  // A tile of the shown category, after the order check has had its answer.
  void tapItem(qint64 menuItemId) {
    ASSERT_NE(menu(), nullptr);
    click(menu()->tileOf(menuItemId));
  }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  static std::optional<OrderDetailReqBody> pendingBody() { return OrderDetailRequest::read()->state(); }
  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  static OrderDetail::Ptr lineOf(qint64 menuItemId) {
    if (!onScreen()) return nullptr;
    for (const OrderDetail::Ptr& l : onScreen()->detailList())
      if (l->menuItemID == menuItemId) return l;
    return nullptr;
  }

  std::unique_ptr<PrinterPool> pool;
  std::shared_ptr<RecordingDevicePrinter> device;
  int lines = 0;
};
