// The taking-order page in the landscape POS, driven by taps as a cashier drives it: in demo
// mode and against the fake store server, with the kitchen tickets at fake printers.
#include "ui/general/landscape_pos/pages/taking_order_page/taking_order_page.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "receipt_generator/printer_pool.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/fake_pax_terminal.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/bar_tab_pre_auth.h"
#include "ui/general/landscape_pos/widgets/dialogs/bar_tab_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/select_tab_dialog.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/full_screen_modifier_view.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/mini_modifier_view.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/option_button.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/special_request_view.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/taking_order_page_middle.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/taking_order_page_right.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/transfer_item_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "services/vesk/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/item_button.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_detail_header.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_seat_panel.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/taking_order_page_bottom_left.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/taking_order_page_left.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/general/landscape_pos/widgets/popups/reload_pos_request_popup.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/status_alert.h"

using namespace landscape;

namespace {

Json _pageLine(const QString& id, qint64 menuItemId, qint64 quantity, double amount, const QString& status = "new") {
  return Json{{"id", id.toStdString()},   {"menuID", 1},       {"menuItemID", menuItemId},
              {"quantity", quantity},     {"price", amount / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", amount}, {"sendStatus", status.toStdString()}, {"breakLine", false},
              {"menuItemName", "Item " + std::to_string(menuItemId)}};
}

Json _pageSeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

Json _pageOrder(const QString& id, const QString& type, Json seats) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = type.toStdString();
  o["orderNumber"] = "17";
  o["serverName"] = "Manager";
  for (Json& s : seats)
    for (Json& l : s["detailsList"]) l["orderType"] = type.toStdString();
  o["seatList"] = std::move(seats);
  return o;
}

}  // namespace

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

// A newcomer's order in demo mode, all by taps: "To Go" on the home page makes a local order, items go
// on it, a line is deleted, and the send prints the kitchen ticket
// before the lines count as sent. The store server hears nothing of it.
TEST_F(TakingOrderPageTest, ADemoOrderGoesFromTheHomePageToTheKitchenByTaps) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();

  press(mainPage(), "homeButton_togo");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000))
      << pageNames().join(", ").toStdString() << " / " << (topDialog() ? topDialog()->name().toStdString() : "")
      << " / " << failedAlerts().join(", ").toStdString();
  ASSERT_TRUE(onScreen());
  EXPECT_EQ(onScreen()->orderType, "to go") << "a demo order of the button's type";
  pump();

  for (const char* item : {"ItemButton_1001", "ItemButton_1003", "ItemButton_1006"}) {
    ItemButton* button = page()->findChild<ItemButton*>(item);
    ASSERT_NE(button, nullptr) << item;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  // The newest line is the one selected; deleting it leaves the first two.
  ASSERT_EQ(selection().size(), 1);
  const QString newest = onScreen()->detailList().last()->id.value_or("");
  EXPECT_EQ(selection().first()->rowId, newest);
  press(page(), "lineAction_delete");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  tapRow(onScreen()->detailList().first()->id.value_or(""));
  screenshot(window.get(), "taking_order_page_demo_order");

  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "Demo #1");
  pump();
  screenshot(window.get(), "taking_order_page_demo_sent");
  {
    // The title band lies under the whole title, its lower half too.
    OrderNumberDialog* numberDialog = dialogOf<OrderNumberDialog>();
    const QRect title = byName<QLabel>(numberDialog, "OrderNumberDialogTitle")->geometry();
    const QImage face = numberDialog->grab().toImage();
    for (const int y : {title.top() + 2, title.center().y(), title.bottom() - 2}) {
      EXPECT_EQ(face.pixel(3, y), ThemeScope::current().primaryColor) << "row " << y;
    }
  }
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString cook = ticketText(kitchen);
  EXPECT_TRUE(cook.contains("Spring Rolls")) << cook.toStdString();
  EXPECT_TRUE(cook.contains("Scallion Pancake")) << cook.toStdString();
  EXPECT_FALSE(cook.contains("Edamame")) << "the deleted line is not cooked";
  for (const OrderDetail::Ptr& line : onScreen()->detailList()) EXPECT_EQ(line->sendStatus.value_or(""), "sent");
  // The number dialog closes by itself after 1.5 s.
  advance(TakingOrderPage::kNumberDialogMs + 100);
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr);
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order") << "demo sends stay on the order";
  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << "demo orders stay on the terminal: " << orderRequests.join(", ").toStdString();
}

// Every home button that starts an order starts a local one of its type in demo mode.
TEST_F(TakingOrderPageTest, InDemoModeEveryOrderStartMakesALocalOrderOfItsType) {
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  signIn(staffWithPin("1234"));
  const struct {
    const char* button;
    const char* type;
  } rows[] = {{"homeButton_stay", "stay"}, {"homeButton_startOrder", "sale"}, {"homeButton_togo", "to go"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    LandscapePosRouter::replaceAllWithMain(nav());
    ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
    pump();
    TakingOrder::read()->updateState(nullptr, true);
    press(mainPage(), row.button);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000));
    ASSERT_TRUE(onScreen());
    EXPECT_EQ(onScreen()->orderType, row.type);
    EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join(", ").toStdString();
  }
  EXPECT_TRUE(server->requests().isEmpty());
}

// Three quick taps on "Stay" while the store server is still creating the first order create
// one order.
TEST_F(TakingOrderPageTest, QuickTapsOnAHomeButtonCreateOneOrder) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  server->reply("POST", "/api/order", FakeReply::json(_pageOrder("o-9", "stay", Json::array({_pageSeat(0, Json::array())}))).after(300));
  for (int i = 0; i < 3; ++i) {
    press(mainPage(), "homeButton_stay");
    advance(40, 10);
  }
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000));
  settle(400);
  EXPECT_EQ(server->requests("POST", "/api/order").size(), 1);
  // Once it is answered, the next press starts an order again.
  LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
  pump();
  press(mainPage(), "homeButton_stay");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order", 2));
}

// The road against the store server: an item on the chosen seat, then the send with its order
// check, the tickets at the printers before the kitchen send, the number dialog of a "to go"
// order and, with "New Order", a new "to go" order on the same page.
TEST_F(TakingOrderPageTest, AnOrderOnTheStoreServerGoesToTheKitchenWithItsTickets) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  const Json shown =
      _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95)})), _pageSeat(1, Json::array())}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest& request) -> std::optional<FakeReply> {
    const Json body = request.json();
    Json added = _pageLine("d2", body["itemId"].get<qint64>(), 1, 7.25);
    added["menuItemName"] = "Scallion Pancake";
    added["orderType"] = "to go";
    o["seatList"][body["seat"].get<qint64>()]["detailsList"].push_back(added);
    return std::nullopt;
  });
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  Json sent = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95, "sent")})),
                                                    _pageSeat(1, Json::array({_pageLine("d2", 1003, 1, 7.25, "sent")}))}));
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));
  openOrderEntry(shown);

  // Two seats: the seat column shows seat 1; choosing it sends the next item there.
  OrderSeatPanel* seats = page()->findChild<OrderSeatPanel*>("OrderSeatPanel");
  ASSERT_NE(seats, nullptr);
  EXPECT_TRUE(seats->isVisible());
  press(page(), "OrderSeatPanelSeat_1");
  EXPECT_EQ(SeatNumber::read()->state(), 1);
  press(page(), "ItemButton_1003");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  const Json body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1003) << body.dump();
  EXPECT_EQ(body["seat"], 1);
  EXPECT_EQ(body["quantity"], 1);
  pump();
  screenshot(window.get(), "taking_order_page_store_order");

  server->clearRequests();
  server->reply("POST", "/api/order", FakeReply::json(_pageOrder("o2", "to go", Json::array({_pageSeat(0, Json::array())}))));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "17");
  EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString cook = ticketText(kitchen);
  EXPECT_TRUE(cook.contains("Scallion Pancake")) << cook.toStdString();
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), "to go");
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->id == "o2"; }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order") << "the new order stays on the page";
  EXPECT_EQ(SeatNumber::read()->state(), 0);
}

// A second tap while a send is on its way never sends twice: not inside the throttle's 2 s,
// and not after them while the slow order check or kitchen send still runs; the loading mask
// takes the taps during the kitchen send.
TEST_F(TakingOrderPageTest, ASecondTapWhileASendIsOnItsWayNeverSendsTwice) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Unknown");
  const Json shown = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95)}))}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204).after(400));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  server->reply("POST", "/v2/details/send/new", FakeReply::json(shown).after(400));
  openOrderEntry(shown);

  pressSend();
  EXPECT_TRUE(page()->isSending());
  pressSend();  // inside the throttle window
  // The window ends (as 2 s after the first press) while the slow check is still out.
  Throttle::reset();
  EXPECT_FALSE(Throttle::isOpen(TakingOrderPage::kSendThrottleKey));
  pressSend();
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  EXPECT_TRUE(OverlayHost::current()->blocksInput()) << "the kitchen send runs under the mask";
  pressSend();
  // The send ends with the number dialog of the "to go" order, which closes after 1.5 s.
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_TRUE(page()->isSending()) << "still on its way until the dialog has closed";
  pressSend();
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return !page()->isSending(); }, 5000));
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_FALSE(OverlayHost::current()->blocksInput());
}

// The order check refuses the order for send, hold and pay: the reason is shown, the named line
// is drawn red and nothing goes on; without an answer "Oops" and no mark.
TEST_F(TakingOrderPageTest, ARefusedOrderCheckStopsSendHoldAndPayAndMarksTheLine) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  const Json shown = _pageOrder(
      "o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95), _pageLine("d2", 1003, 1, 7.25)}))}));
  openOrderEntry(shown);
  const struct {
    const char* name;
    const char* button;
    bool answered;
  } rows[] = {{"send refused", "TakingOrderPageSendButton", true}, {"hold refused", "TakingOrderPageHoldButton", true},
              {"pay refused", "TakingOrderPagePayButton", true},   {"send unanswered", "TakingOrderPageSendButton", false},
              {"pay unanswered", "TakingOrderPagePayButton", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    closeAlerts();
    Throttle::reset();
    server->clearRequests();
    if (row.answered)
      server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d2"}, {"reason", "Item 1003 is sold out"}}));
    else
      server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(500));
    press(page(), row.button);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    const QString expected = row.answered ? "Item 1003 is sold out" : "Oops";
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(expected); })) << failedAlerts().join(", ").toStdString();
    EXPECT_EQ(page()->invalidLine()->lineId(), row.answered ? "d2" : "");
    OrderDetailList* list = page()->findChild<OrderDetailList*>("OrderDetailList");
    list->rebuildNow();
    EXPECT_EQ(list->rows()[list->rowIndex("d2")].invalid, row.answered);
    EXPECT_FALSE(list->rows()[list->rowIndex("d1")].invalid);
    if (row.answered && QByteArray(row.name) == "send refused") screenshot(window.get(), "taking_order_page_refused_line");
    settle(100);
    EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
    EXPECT_TRUE(server->requests("GET", "/v2/order/sequence-number").isEmpty());
    EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order");
  }
}

// An empty order goes nowhere; pay with the right opens the payment page with seat 0 and an
// empty selection.
TEST_F(TakingOrderPageTest, PayOpensThePaymentPageAndAnEmptyOrderIsRefused) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  openOrderEntry(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array())})));
  for (const char* button : {"TakingOrderPageSendButton", "TakingOrderPageHoldButton", "TakingOrderPagePayButton"}) {
    SCOPED_TRACE(button);
    closeAlerts();
    Throttle::reset();
    press(page(), button);
    advance(TakingOrderPage::kSendDebounceMs + 10, 10);
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(TakingOrderPage::kEmptyOrder); }));
  }
  closeAlerts();
  EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty());

  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  const Json full = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95)}))}));
  putOrderOnScreen(full);
  pump();
  tapRow("d1");
  ASSERT_EQ(selection().size(), 1);
  press(page(), "TakingOrderPagePayButton");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/payment"; }));
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::SINGLE);
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  EXPECT_EQ(pageNames(), (QStringList{"MainRoute", "TakingOrderRoute", "PaymentRoute"}));
}

// Hold has the store server number the order first, shows "orderHold" and always goes on, even
// when the terminal stays on orders after a send; "Home" unlocks and goes home.
TEST_F(TakingOrderPageTest, HoldNumbersTheOrderAndGoesOnByTheSetting) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  useDestination("Home", true);
  Json shown = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95)}))}));
  shown["orderNumber"] = "";
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  Json numbered = shown;
  numbered["orderNumber"] = "42";
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(numbered));
  openOrderEntry(shown);
  server->clearRequests();
  press(page(), "TakingOrderPageHoldButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "42");
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogTitle")->text(), i18n("orderHold"));
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 5000));
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "hold sends nothing to the kitchen";
}

// Leaving the page by any road releases the order it showed, also when the release fails: the
// order is off the screen afterwards.
TEST_F(TakingOrderPageTest, LeavingThePageByAnyRoadReleasesTheOrderEvenWhenTheReleaseFails) {
  Json data = payload();
  data["posOtherSetting"]["autoLogout"] = 60;
  server->reply("GET", "/api/data", FakeReply::json(data));
  open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  const Json shown = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95)}))}));
  const struct {
    const char* name;
    bool releaseFails;
    std::function<void()> leave;
  } rows[] = {
      {"home, refused release", true, [this] { press(page(), "AppBarHomeButton"); }},
      {"back, refused release", true,
       [this] {
         press(page(), "AppBarBackButton");
         advance(200);
       }},
      {"the stack replaced from outside", false, [this] { nav()->replaceAll({LandscapePosRouter::mainRoute()}); }},
      {"the stack replaced from outside, refused release", true,
       [this] { nav()->replaceAll({LandscapePosRouter::mainRoute()}); }},
      {"reload of the store", true,
       [this] {
         nav()->pushDialog(new ReloadPosRequestPopup, DialogOptions{}.dismissible(false).named("ReloadPosRequestPopup"));
         pump();
         // The 15-s countdown, then the reload with its store load.
         advance(17000, 100);
         waitFor([&] {
           advance(100);
           return page() == nullptr;
         }, 8000);
       }},
      {"auto-logout, refused release", true,
       [this] {
         root->resetAutoLogoutTimer();
         advance(61000, 1000);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(100);
    if (row.releaseFails) server->reply("GET", "/api/order/unlock", FakeReply::empty(500));
    else server->clearScripts();
    server->reply("GET", "/api/data", FakeReply::json(data));
    if (!signedIn()) signIn(staffWithPin("1234"));
    openOrderEntry(shown);
    server->clearRequests();
    row.leave();
    // The page goes with the next turn of the program's event loop, which a test stands in for.
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return page() == nullptr;
    }, 8000));
    ASSERT_TRUE(waitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !server->requests("GET", "/api/order/unlock").isEmpty();
    }));
    settle(200);
    EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1) << "released once";
    EXPECT_EQ(onScreen(), nullptr) << "the order is off the screen";
    EXPECT_TRUE(selection().isEmpty());
  }
}

// The header: the texts of each kind of order and the block's height.
TEST_F(TakingOrderPageTest, TheHeaderShowsWhatTheOrderIsFor) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  Json togo = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95), _pageLine("d2", 1003, 2, 7.25), _pageLine("d3", 1006, 2, 4.0)}))}));
  Json dinein = togo;
  dinein["orderType"] = "stay";
  dinein["tableName"] = "12";
  dinein["combinedFromTables"] = "13 14";
  dinein["numOfGuest"] = 3;
  Json bar = dinein;
  bar["orderType"] = "bar";
  Json pickup = togo;
  pickup["orderType"] = "pickup";
  pickup["customerName"] = "Mina Park";
  Json empty = _pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array())}));
  openOrderEntry(togo);
  const struct {
    const char* name;
    Json order;
    int height;
    bool table, guest, customer;
    QString itemCaption;
  } rows[] = {
      {"to go", togo, OrderDetailHeader::kShortHeight, false, false, false, i18n("orderHeader.item") + " ( 5 )"},
      {"dine in", dinein, OrderDetailHeader::kTallHeight, true, true, false, i18n("orderHeader.item") + " ( 5 )"},
      {"bar", bar, OrderDetailHeader::kTallHeight, true, false, false, i18n("orderHeader.item") + " ( 5 )"},
      {"pickup with a customer", pickup, OrderDetailHeader::kTallHeight, false, false, true, i18n("orderHeader.item") + " ( 5 )"},
      {"no lines", empty, OrderDetailHeader::kShortHeight, false, false, false, i18n("orderHeader.item")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    putOrderOnScreen(row.order);
    pump(8);
    OrderDetailHeader* header = page()->findChild<OrderDetailHeader*>("OrderDetailHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), row.height);
    auto shown = [&](const char* key) {
      QWidget* w = header->findChild<QWidget*>(key);
      return w && !w->isHidden() && w->parent() != nullptr;
    };
    EXPECT_EQ(shown("OrderDetailHeaderTable"), row.table);
    EXPECT_EQ(shown("OrderDetailHeaderGuest"), row.guest);
    EXPECT_EQ(shown("OrderDetailHeaderCustomer"), row.customer);
    EXPECT_EQ(byName<QLabel>(header, "OrderDetailHeaderItemCaption")->text(), row.itemCaption);
    EXPECT_EQ(byName<QLabel>(header, "OrderDetailHeaderNumber")->text(), "# 17");
    if (row.table) {
      EXPECT_EQ(header->findChild<QPushButton*>("OrderDetailHeaderTable")->text(), i18n("table") + "1213+14");
    }
  }
}

// The seat column: one button per seat after the shared one, the add button asks for one more
// guest and chooses the new seat at once.
TEST_F(TakingOrderPageTest, TheSeatColumnChoosesAndAddsSeats) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  Json four = _pageOrder("o1", "stay", Json::array({_pageSeat(0, Json::array()), _pageSeat(1, Json::array()), _pageSeat(2, Json::array()), _pageSeat(3, Json::array())}));
  four["numOfGuest"] = 3;
  server->onLockedOrder("POST", "/api/order/guests", [](Json&, const FakeRequest&) -> std::optional<FakeReply> { return std::nullopt; });
  openOrderEntry(four);
  OrderSeatPanel* seats = page()->findChild<OrderSeatPanel*>("OrderSeatPanel");
  ASSERT_NE(seats, nullptr);
  for (const char* key : {"OrderSeatPanelSeat_1", "OrderSeatPanelSeat_2", "OrderSeatPanelSeat_3"})
    EXPECT_NE(seats->findChild<QWidget*>(key), nullptr) << key;
  EXPECT_EQ(seats->findChild<QWidget*>("OrderSeatPanelSeat_4"), nullptr);
  press(page(), "OrderSeatPanelSeat_2");
  EXPECT_EQ(SeatNumber::read()->state(), 2);
  press(page(), "OrderSeatPanelShared");
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  server->clearRequests();
  press(page(), "OrderSeatPanelAdd");
  EXPECT_EQ(SeatNumber::read()->state(), 4) << "the new seat at once";
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/guests"));
  const FakeRequest asked = *server->last("POST", "/api/order/guests");
  EXPECT_TRUE(asked.query("guests") == "4" || asked.body.contains("4")) << asked.body.toStdString();

  // One seat: no seat column.
  putOrderOnScreen(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array())})));
  pump(8);
  EXPECT_FALSE(seats->isVisible());
  // The preview circle: three guests right, below and left of the table.
  EXPECT_NEAR(SeatCircularLayout::offsetOf(1, 3).x(), 150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(2, 3).y(), 150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(3, 3).x(), -150, 0.01);
  EXPECT_NEAR(SeatCircularLayout::offsetOf(4, 4).y(), -150, 0.01);
}

// The bottom bar names what a press does in each selection mode.
TEST_F(TakingOrderPageTest, TheBottomBarFollowsTheSelectionMode) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  openOrderEntry(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.95)}))})));
  auto label = [&](const char* key) {
    QWidget* button = page()->findChild<QWidget*>(key);
    EXPECT_NE(button, nullptr) << key;
    QStringList texts;
    if (button)
      for (QLabel* l : button->findChildren<QLabel*>()) texts.append(l->text());
    return texts.join(' ');
  };
  EXPECT_TRUE(label("TakingOrderPageModeButton").contains(i18n("multiSelect")));
  EXPECT_TRUE(label("TakingOrderPageSendButton").contains(i18n("sendAll")));
  press(page(), "TakingOrderPageModeButton");
  pump(6);
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::MULTI);
  EXPECT_TRUE(label("TakingOrderPageModeButton").contains(i18n("singleSelect")));
  EXPECT_TRUE(label("TakingOrderPageSendButton").contains(i18n("sendSelect")));
  EXPECT_EQ(TakingOrderPageBottomLeft::barHeight(800), 144);
  EXPECT_EQ(TakingOrderPageBottomLeft::rowHeight(1536), 92);
}

// ---- the panels of the page, opened by taps on the lines and on the line-action column ----

namespace {

Json& _panelItemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

// A beef noodle soup of the demo store (sizes, noodles, spice, toppings), small, hand-pulled.
Json _panelNoodleLine(const QString& id) {
  Json l = _pageLine(id, 1021, 1, 13.95);
  l["variantID"] = 3001;
  l["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"quantity", 1}}});
  return l;
}

// The lunch combo of the demo store with noodles as its main.
Json _panelComboLine(const QString& id) {
  Json l = _pageLine(id, 1111, 1, 14.95);
  l["comboDetailsList"] = Json::array(
      {Json{{"id", "cd1"}, {"menuItemID", 1024}, {"comboSectionID", "cs-1111-main"}, {"addedTime", "2026-12-16T10:00:00"}}});
  return l;
}

// An approval of the card terminal for a hold of `cents`, transaction 77.
QByteArray _panelTabApproval(const QByteArray& cents) {
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

}  // namespace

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

// A line whose item asks for full-screen options opens the large panel over the menu at a tap;
// a topping tapped goes to the store server for that line; "done" hides the panel with the line
// still selected, and choosing the line again opens it again. Without the full-screen flag the
// same item gets the strip under the menu instead, and a plain item gets neither.
TEST_F(TakingOrderPanelsTest, TheOptionPanelsFollowTheChosenLine) {
  Json data = payload();
  _panelItemOf(data, 1021)["isFullScreenModifiers"] = true;
  openWith(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_panelNoodleLine("d1"), _pageLine("d2", 1006, 1, 4.5)}))})),
           data);
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return fullScreenShown(); }));
  EXPECT_FALSE(miniShown()) << "a full-screen item gets no strip";
  screenshot(window.get(), "taking_order_page_full_screen_options");

  server->clearRequests();
  clickOn(right()->fullScreenPanel()->findChild<OptionButton*>("modifierButton_2022"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  const auto toggled = server->last("POST", "/api/modifier/toggle");
  EXPECT_EQ(toggled->query("detail_id"), "d1");
  EXPECT_EQ(toggled->query("modifier_id"), "2022");

  clickOn(right()->fullScreenPanel()->findChild<QWidget*>("FullScreenModifierDone"));
  ASSERT_TRUE(waitFor([&] { return !fullScreenShown(); }));
  EXPECT_FALSE(right()->fullScreenPanelOpen());
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, "d1");

  tapRow("d2");
  EXPECT_FALSE(fullScreenShown());
  EXPECT_FALSE(miniShown()) << "an item without options gets no strip";
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return fullScreenShown(); })) << "a newly chosen line opens the panel again";

  // The same soup without the full-screen flag: the strip under the menu.
  useStore(payload());
  tapRow("d2");
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return miniShown(); }));
  EXPECT_FALSE(fullScreenShown());
  EXPECT_EQ(right()->miniPanel()->height(), right()->miniPanel()->heightForRows());
  EXPECT_GT(right()->miniPanel()->heightForRows(), 0);
  screenshot(window.get(), "taking_order_page_mini_options");
  server->clearRequests();
  clickOn(right()->miniPanel()->findChild<OptionButton*>("miniModifierButton_2023"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("detail_id"), "d1");
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), "2023");

  // Two lines selected: only the menu.
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *onScreen()->getDetail("d2")));
  pump();
  EXPECT_FALSE(miniShown());
  EXPECT_FALSE(fullScreenShown());
}

// A combo line opens its sections over the menu; a side chosen goes to the store server for the
// combo line; "back" closes the panel once the store server finds the order valid.
TEST_F(TakingOrderPanelsTest, AComboLineOpensItsSectionsAndBackClosesThem) {
  openWith(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_panelComboLine("c1")}))})), payload());
  server->onLockedOrder("POST", "/api/combodetail", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json& line = o["seatList"][0]["detailsList"][0];
    const std::string id = "cd" + std::to_string(line["comboDetailsList"].size() + 1);
    line["comboDetailsList"].push_back(Json{{"id", id},
                                            {"menuItemID", r.query("item_id").value_or("0").toLongLong()},
                                            {"comboSectionID", r.query("combo_section_id").value_or("").toStdString()},
                                            {"addedTime", "2026-12-16T11:00:00"}});
    return std::nullopt;
  });
  tapRow("c1");
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  EXPECT_EQ(right()->comboPanel()->sectionTexts().value(0), "Main");
  screenshot(window.get(), "taking_order_page_combo_sections");

  server->clearRequests();
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_1_1001"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  const auto added = server->last("POST", "/api/combodetail");
  EXPECT_EQ(added->query("detail_id"), "c1");
  EXPECT_EQ(added->query("combo_section_id"), "cs-1111-side");
  EXPECT_EQ(added->query("item_id"), "1001");
  // The new choice becomes the selected line; its combo's sections stay open.
  ASSERT_TRUE(waitFor([&] { return selection().size() == 1 && selection().first()->rowType == "combo_detail"; }));
  pump();
  ASSERT_TRUE(comboShown());

  clickOn(right()->comboPanel()->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return !comboShown(); }));
  EXPECT_FALSE(right()->comboPanelOpen());
  EXPECT_FALSE(server->requests("GET", "/api/order/is-valid").isEmpty());
}

// The special-request button lays the panel over the right side; a request goes to the selected
// line; "done" takes the panel away.
TEST_F(TakingOrderPanelsTest, TheSpecialRequestButtonOpensThePanelOverTheMenu) {
  openWith(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1021, 1, 13.95), _pageLine("d2", 1006, 1, 4.5)}))})),
           payload());
  tapRow("d1");
  pressAction("specialRequest");
  ASSERT_TRUE(page()->specialRequestOpen());
  ASSERT_NE(page()->specialRequestPanel(), nullptr);
  ASSERT_TRUE(page()->specialRequestPanel()->isVisible());
  EXPECT_EQ(page()->specialRequestPanel()->geometry().size(), page()->right()->size());
  screenshot(window.get(), "taking_order_page_special_request");

  server->clearRequests();
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestItem_2071"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/specialrequest"));
  const Json body = server->last("POST", "/v2/specialrequest")->json();
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 1u) << body.dump();
  EXPECT_EQ(body[0]["detailParentID"], "d1");
  EXPECT_EQ(body[0]["requestID"], 2071);

  clickOn(page()->specialRequestPanel()->findChild<QWidget*>("SpecialRequestDone"));
  pump();
  EXPECT_FALSE(page()->specialRequestOpen());
  ASSERT_TRUE(waitFor([&] { return page()->specialRequestPanel() == nullptr; }));
}

// The note and price buttons of the column open their dialogs and change the chosen line.
TEST_F(TakingOrderPanelsTest, TheColumnEditsALinesNoteAndPrice) {
  openWith(_pageOrder("o1", "to go", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 5.0), _pageLine("d2", 1002, 1, 8.5)}))})),
           payload());
  tapRow("d1");
  pressAction("note");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() != nullptr; }));
  auto* note = dialogOf<CustomItemView>();
  screenshot(window.get(), "taking_order_page_line_note");
  QTest::keyClicks(note->nameField(), "extra crispy");
  tap(note, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  const Json notes = server->last("PATCH", "/v2/order/update/notes")->json();
  ASSERT_EQ(notes.size(), 1u) << notes.dump();
  EXPECT_EQ(notes[0]["itemID"], "d1");
  EXPECT_EQ(notes[0]["note"], "extra crispy");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() == nullptr; }));

  pressAction("priceOverride");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
  QWidget* pad = topDialog()->widget();
  for (const char c : std::string("600")) tap(pad, QStringLiteral("NumberInputButton_") + QChar(c));
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/prices"));
  const Json prices = server->last("PATCH", "/v2/order/update/prices")->json();
  ASSERT_EQ(prices.size(), 1u) << prices.dump();
  EXPECT_EQ(prices[0]["itemID"], "d1");
  EXPECT_DOUBLE_EQ(prices[0]["price"].get<double>(), 6.0);
}

// Transfer from the column: the other order of the floor, a line moved onto it, one call.
TEST_F(TakingOrderPanelsTest, TransferFromTheColumnMovesALineInOneCall) {
  Json o = _pageOrder("o1", "dinein", Json::array({_pageSeat(1, Json::array({_pageLine("d1", 1001, 1, 5.0), _pageLine("d2", 1002, 1, 8.5)}))}));
  o["tableName"] = "5";
  Json other = FakeStoreServer::newOrder("o2");
  other["orderType"] = "dinein";
  other["seatList"] = Json::array({_pageSeat(1, Json::array({_pageLine("e1", 1003, 1, 7.25)}))});
  server->putOrder(other);
  server->reply("GET", "/v2/party",
                FakeReply::json(Json::array(
                    {Json{{"id", "p1"}, {"tables", Json::array({"5"})}, {"orders", Json::array({Json{{"orderID", "o1"}, {"partyID", "p1"}}})}},
                     Json{{"id", "p2"},
                          {"tables", Json::array({"6"})},
                          {"orders", Json::array({Json{{"orderID", "o2"}, {"partyID", "p2"}, {"orderNum", "1002"}}})}}})));
  server->reply("POST", "/v2/order/transfer-items", FakeReply::json(true));
  openWith(o, payload());

  pressAction("transferItem");
  ASSERT_TRUE(waitFor([&] {
    auto* d = dialogOf<TransferItemDialog>();
    return d && !d->isLoading();
  }));
  auto* first = dialogOf<TransferItemDialog>();
  ASSERT_EQ(first->rows().size(), 1);
  EXPECT_EQ(first->rows()[0].orderId, "o2");
  screenshot(window.get(), "taking_order_page_transfer");
  tap(first, "transferOrderRow_o2");
  pump();
  tap(first, "TransferItemDialogTransfer");
  ASSERT_TRUE(waitFor([&] {
    auto* d = dialogOf<_SelectTransferItems>();
    return d && !d->isLoading();
  }));
  auto* second = dialogOf<_SelectTransferItems>();
  for (const char* key : {"transferCurrentLine_d2", "transferMoveButton"}) {
    tap(second, key);
    pump();
  }
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/transfer-items"));
  const Json body = server->last("POST", "/v2/order/transfer-items")->json();
  EXPECT_EQ(body["transferOrderID"], "o2");
  EXPECT_EQ(body["transferedItems"], Json::array({"d2"}));
}

// The first send of a bar order with the card hold turned on opens a tab on the card terminal
// before the lines go to the kitchen; a declined card sends nothing to the kitchen.
TEST_F(TakingOrderPanelsTest, ABarOrdersFirstSendOpensItsTabOnTheCardTerminal) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  Json tab = _pageOrder("o1", "bar", Json::array({_pageSeat(0, Json::array({_pageLine("d1", 1001, 1, 6.0)}))}));
  tab["customerName"] = "Dana";
  Json sent = tab;
  sent["seatList"][0]["detailsList"][0]["sendStatus"] = "sent";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sent));
  openWith(tab, data);
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    order["authorizedAmount"] = body["authorizedAmount"];
    order["transactionNum"] = body["transactionNum"];
    return std::nullopt;
  });

  // Declined: nothing goes to the kitchen.
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(BarTabPreAuth::kDeclined); }, 10000));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-auth").isEmpty());
  closeAlerts();
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // Approved: the hold is kept on the order, then the kitchen send.
  pax.reply(_panelTabApproval("2500"));
  pressSend();
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
  screenshot(window.get(), "taking_order_page_bar_tab");
  EXPECT_EQ(topDialog()->widget()->findChild<QPushButton*>("TwoChoiceDialogFirst")->text(), "Create a new tab and pre-auth 25.0");
  tap(topDialog()->widget(), "TwoChoiceDialogFirst");

  // The tab is named: the dialog shows the hold and the order's name; an empty name is
  // ignored, a new one becomes the order's customer before the kitchen send.
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "BarTabDialog"; }, 10000));
  auto* named = qobject_cast<BarTabDialog*>(topDialog()->widget());
  ASSERT_NE(named, nullptr);
  EXPECT_FALSE(topDialog()->barrierDismissible());
  EXPECT_EQ(named->field()->text(), "Dana");
  EXPECT_EQ(named->findChild<QLabel*>("BarTabDialogAmount")->text(), "$25.00");
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "nothing is sent before the name";
  named->field()->clear();
  tap(named, "BarTabDialogSendButton");
  settle(100);
  ASSERT_TRUE(topDialog() && topDialog()->name() == "BarTabDialog") << "the tab needs a name";
  QTest::keyClicks(named->field(), "Dana and Lee");
  screenshot(window.get(), "taking_order_page_bar_tab_name");
  tap(named, "BarTabDialogSendButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 10000));
  const auto renamed = server->last("POST", "/api/order/customer");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->query("name"), QString("Dana and Lee"));
  ASSERT_EQ(pax.frames().size(), 2);
  EXPECT_TRUE(pax.frames()[1].contains("2500")) << pax.frames()[1].toStdString();
  const auto stored = server->last("POST", "/v2/order/bar-tab-auth");
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(stored->json()["authorizedAmount"].get<double>(), 25.0);
  PaymentTerminalService::forgetPreAuthsForTesting();
}

// "Add to an existing tab": the tab choice lists the open tabs from the store server; back
// moves nothing and sends nothing. A chosen tab takes every line of the order, becomes the
// order on the page (one line selected at a time) and is sent there without leaving the page,
// within its card hold (no terminal call).
TEST_F(TakingOrderPanelsTest, AddingToAnExistingTabMovesTheLinesAndSendsTheTab) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  FakePaxTerminal pax;
  Json data;
  ASSERT_NO_FATAL_FAILURE(useBarTabTerminal(pax, data));
  const Json lines = Json::array({_pageLine("d1", 1001, 1, 6.0), _pageLine("d2", 1006, 1, 4.5)});
  Json walkIn = _pageOrder("o1", "bar", Json::array({_pageSeat(0, lines)}));
  // The tab as the store server holds it once the lines moved onto it.
  Json tab = _pageOrder("tab1", "bar", Json::array({_pageSeat(0, lines)}));
  tab["customerName"] = "Lee";
  tab["orderNumber"] = "212";
  tab["authorizedAmount"] = 40;
  tab["totalAmount"] = 10.5;
  tab["transactionNum"] = "77";
  tab["ecrRefNum"] = "R1";
  tab["terminalIp"] = pax.host().toStdString();
  server->putOrder(tab);
  auto listed = [](const char* id, const char* number, const char* name, double authorized) {
    return Json{{"id", id},          {"orderType", "bar"}, {"orderStatus", "open"}, {"orderNumber", number},
                {"customerName", name}, {"authorizedAmount", authorized}, {"totalAmount", 10.5},
                {"created", "2024-05-01T08:00:00"}, {"createdTimeForDisplay", "2024-05-01T08:00:00"}};
  };
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
  server->reply("GET", "/api/order/date",
                FakeReply::json(Json::array({listed("o9", "209", "Kim", 0), listed("tab1", "212", "Lee", 40)})));
  server->reply("POST", "/v2/order/bar-tab-transfer-items", FakeReply::json(true));
  Json sentTab = tab;
  for (Json& l : sentTab["seatList"][0]["detailsList"]) l["sendStatus"] = "sent";
  server->reply("POST", "/v2/details/send/new", FakeReply::json(sentTab));
  openWith(walkIn, data);

  auto chooseExistingTab = [&]() -> SelectTabDialog* {
    pressSend();
    EXPECT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "Pre-authorization"; }, 5000));
    if (!topDialog()) return nullptr;
    tap(topDialog()->widget(), "TwoChoiceDialogSecond");
    EXPECT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "SelectTabDialog"; }, 5000));
    auto* dialog = topDialog() ? qobject_cast<SelectTabDialog*>(topDialog()->widget()) : nullptr;
    EXPECT_TRUE(dialog && waitFor([&] { return dialog->tabs().size() == 1; }, 5000));
    return dialog;
  };

  // Back: nothing moves, nothing is sent, the order stays.
  SelectTabDialog* dialog = chooseExistingTab();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(topDialog()->barrierDismissible());
  EXPECT_EQ(dialog->tabs().first().id, "tab1") << "a bar order without a card hold is no tab";
  tap(dialog, "SelectTabDialogBackButton");
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v2/order/bar-tab-transfer-items").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_EQ(onScreen()->id, "o1");
  advance(TakingOrderPage::kSendThrottleMs + 100, 20);

  // The tab of Lee: the lines move, the tab is opened and sent.
  dialog = chooseExistingTab();
  ASSERT_NE(dialog, nullptr);
  tap(dialog, "SelectTabDialogTab0");
  pump();
  screenshot(window.get(), "taking_order_page_select_tab");
  tap(dialog, "SelectTabDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new", 1, 10000));
  const auto moved = server->last("POST", "/v2/order/bar-tab-transfer-items");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->json()["transferOrderID"], "tab1");
  EXPECT_EQ(moved->json()["transferedItems"], Json::array({"d1", "d2"}));
  EXPECT_EQ(moved->json()["receivedItems"], Json::array());
  EXPECT_EQ(server->lockedOrderId("pos-1"), "tab1");
  ASSERT_TRUE(waitFor([&] { return onScreen() && onScreen()->id == "tab1"; }));
  EXPECT_EQ(SelectedOrderItems::read()->mode(), SelectionMode::SINGLE);
  EXPECT_TRUE(pax.frames().isEmpty()) << "the tab is within its hold";
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(nav()->topPage()->path(), "/taking-order");
  PaymentTerminalService::forgetPreAuthsForTesting();
}

// A demo order taken by taps from the home page to the kitchen: a seat added, items on it, one
// deleted, another added on the shared seat, and the send printing both the runner and the
// packer tickets at fake printers. The store server hears nothing of it.
class DemoOrderRoadTest : public TakingOrderPageTest {
 protected:
  void tapItem(const char* key) {
    ItemButton* button = page()->findChild<ItemButton*>(key);
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  // The seat the line of that menu item sits on, -1 when it is not on the order.
  static qint64 seatOfItem(qint64 menuItemId) {
    for (const OrderSeat::Ptr& s : onScreen()->seatList)
      for (const OrderDetail::Ptr& l : s->detailsList)
        if (l->menuItemID == menuItemId) return s->seat;
    return -1;
  }
  static QString lineIdOf(qint64 menuItemId) {
    for (const OrderDetail::Ptr& l : onScreen()->detailList())
      if (l->menuItemID == menuItemId) return l->id.value_or("");
    return {};
  }
};

TEST_F(DemoOrderRoadTest, AStayOrderWithSeatsReachesTheRunnerAndThePacker) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();

  press(mainPage(), "homeButton_stay");
  if (dialogOf<PosStaffPasscode>()) enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000)) << pageNames().join(", ").toStdString();
  ASSERT_TRUE(onScreen());
  EXPECT_EQ(onScreen()->orderType, "stay");
  pump();

  // A seat is added and chosen; the items go on it.
  press(page(), "OrderSeatPanelAdd");
  ASSERT_TRUE(waitFor([] { return onScreen()->seatList.size() == 2; }));
  EXPECT_EQ(SeatNumber::read()->state(), 1);
  for (const char* item : {"ItemButton_1001", "ItemButton_1003", "ItemButton_1006"}) tapItem(item);
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  for (qint64 item : {1001, 1003, 1006}) EXPECT_EQ(seatOfItem(item), 1) << item;

  // The newest line goes; the cashier changes to the shared seat and adds one more there.
  press(page(), "lineAction_delete");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  EXPECT_EQ(seatOfItem(1006), -1);
  press(page(), "OrderSeatPanelShared");
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  tapItem("ItemButton_1002");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  EXPECT_EQ(seatOfItem(1002), 0);
  // The line just added is the one selected, though it was added on the same clock tick as the others
  // and the shared seat's lines come first in seat order.
  ASSERT_EQ(SelectedOrderItems::read()->state().size(), 1);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, lineIdOf(1002));
  EXPECT_EQ(seatOfItem(1001), 1) << "the lines already taken stay on their seat";
  EXPECT_EQ(seatOfItem(1003), 1);
  EXPECT_NEAR(onScreen()->totalAmount, onScreen()->subtotalAmount + onScreen()->totalTaxAmount, 1e-9);
  screenshot(window.get(), "demo_order_road_seats");

  press(page(), "TakingOrderPageSendButton");
  advance(TakingOrderPage::kSendDebounceMs + 10, 10);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  ASSERT_TRUE(packer.waitForClosed(1)) << "the packing station gets its ticket too";
  for (const FakePrinter* printer : {&kitchen, &packer}) {
    const QString text = ticketText(*printer);
    EXPECT_TRUE(text.contains("Spring Rolls")) << text.toStdString();
    EXPECT_TRUE(text.contains("Scallion Pancake")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pork Potstickers")) << text.toStdString();
    EXPECT_FALSE(text.contains("Edamame")) << "the deleted line is on no ticket";
  }
  ASSERT_TRUE(waitFor([] {
    for (const OrderDetail::Ptr& line : onScreen()->detailList())
      if (line->sendStatus.value_or("") != "sent") return false;
    return true;
  }));
  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << orderRequests.join(", ").toStdString();
}

// Demo mode without a store server: a cashier takes a soup with two toppings and a priced
// special request, a lunch combo with its three sections (the main with its spice), then gives
// the soup a 10 % discount, a new price and a priced note. Every line is priced on the terminal
// as the store server prices it (the unit with its options, the line discount before tax, the
// demo tax of 8.875 %), checked in cents, and nothing reaches the store server.
class DemoOptionsRoadTest : public TakingOrderPanelsTest {
 protected:
  // An item or a category of the menu.
  void tapItem(const char* key) {
    QAbstractButton* button = page()->findChild<QAbstractButton*>(key);
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  static OrderDetail::Ptr lineOfItem(qint64 menuItemId) {
    for (const OrderDetail::Ptr& l : onScreen()->detailList())
      if (l->menuItemID == menuItemId) return l;
    return nullptr;
  }
  static qint64 cents(double dollars) { return qRound64(dollars * 100); }
  void clickMini(const QString& key) {
    ASSERT_TRUE(waitFor([&] { return miniShown() && right()->miniPanel()->findChild<OptionButton*>(key); })) << key.toStdString();
    clickOn(right()->miniPanel()->findChild<OptionButton*>(key));
  }
};

TEST_F(DemoOptionsRoadTest, ModifiersCombosRequestsAndLineEditsArePricedOnTheTerminal) {
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();
  press(mainPage(), "homeButton_togo");
  if (dialogOf<PosStaffPasscode>()) enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000)) << pageNames().join(", ").toStdString();
  pump();

  // The soup (15.95) with extra beef (3.00) and rice noodles (0.50).
  tapItem("categoryButton_2");  // noodles
  tapItem("ItemButton_1021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021) != nullptr; }));
  clickMini("miniModifierButton_2021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 1; }));
  clickMini("miniModifierButton_2013");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 2; }));
  EXPECT_EQ(cents(lineOfItem(1021)->subtotalAmount), 1945);
  // A tap on a chosen topping takes it off again, and back on.
  clickMini("miniModifierButton_2021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 1; }));
  EXPECT_EQ(cents(lineOfItem(1021)->subtotalAmount), 1645);
  clickMini("miniModifierButton_2021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 2; }));

  // A special request at the 1.00 price.
  pressAction("specialRequest");
  ASSERT_TRUE(page()->specialRequestOpen());
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestPrice_2"));
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestItem_2071"));
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->specialRequestList.size() == 1; }));
  EXPECT_EQ(lineOfItem(1021)->specialRequestList.first().requestID, 2071);
  EXPECT_EQ(cents(lineOfItem(1021)->subtotalAmount), 2045);
  screenshot(window.get(), "demo_options_special_request");
  clickOn(page()->specialRequestPanel()->findChild<QWidget*>("SpecialRequestDone"));
  ASSERT_TRUE(waitFor([&] { return !page()->specialRequestOpen() && page()->specialRequestPanel() == nullptr; }));

  // The lunch combo (14.95): Kung Pao with its spice, edamame and a milk tea (1.00).
  tapItem("categoryButton_9");  // combos
  tapItem("ItemButton_1111");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111) != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_0_1041"));
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111)->comboDetailsList.size() == 1; }));
  ASSERT_TRUE(waitFor([&] { return selection().size() == 1 && selection().first()->rowType == "combo_detail"; }));
  clickMini("miniModifierButton_2003");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111)->comboDetailsList.first().modifierList.size() == 1; }));
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_1_1006"));
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111)->comboDetailsList.size() == 2; }));
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_2_1092"));
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111)->comboDetailsList.size() == 3; }));
  screenshot(window.get(), "demo_options_combo");
  clickOn(right()->comboPanel()->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return !comboShown(); })) << "the sections are filled";
  const OrderDetail::Ptr combo = lineOfItem(1111);
  QStringList sections;
  for (const OrderComboDetail& c : combo->comboDetailsList) sections << c.comboSectionID.value_or("");
  EXPECT_EQ(sections, QStringList({"cs-1111-main", "cs-1111-side", "cs-1111-drink"}));
  EXPECT_EQ(cents(combo->comboTotal()), 100);
  EXPECT_EQ(cents(combo->subtotalAmount), 1595);
  EXPECT_EQ(cents(combo->taxAmount.value_or(-1)), 142);
  EXPECT_EQ(cents(combo->totalAmount.value_or(-1)), 1737);

  // The soup: 10 % off, a new price of 17.00 and a note at 0.50.
  tapRow(lineOfItem(1021)->id.value_or(""));
  pressAction("discount");
  ASSERT_TRUE(waitFor([&] { return !nav()->findChildren<DiscountSurchargeView*>().isEmpty(); }));
  const auto presets = nav()->findChildren<DiscountSurchargeView*>().first()->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(presets.isEmpty());
  clickOn(presets.first());  // "10% Off"
  ASSERT_TRUE(waitFor([] { return !lineOfItem(1021)->discountList.isEmpty(); }));
  EXPECT_EQ(lineOfItem(1021)->discountList.first().discountType.value_or(""), "percent");
  pressAction("priceOverride");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
  for (const char c : std::string("1700")) tap(topDialog()->widget(), QStringLiteral("NumberInputButton_") + QChar(c));
  tap(topDialog()->widget(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([] { return cents(lineOfItem(1021)->price) == 1700; }));
  pressAction("note");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() != nullptr; }));
  auto* note = dialogOf<CustomItemView>();
  QTest::keyClicks(note->nameField(), "extra spicy");
  ASSERT_NE(note->amountField(), nullptr);
  note->amountField()->selectAll();
  QTest::keyClicks(note->amountField(), "50");
  tap(note, "CustomItemConfirmButton");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->note.value_or("") == "extra spicy"; }));

  // The soup: 17.00 + note 0.50 + toppings 3.50 + request 1.00 = 22.00; 10 % off 2.20; before
  // tax 19.80; tax 1.76; 21.56. The order: 35.75 before tax, tax 3.18, total 38.93.
  const OrderDetail::Ptr soup = lineOfItem(1021);
  EXPECT_EQ(cents(soup->notePrice), 50);
  EXPECT_EQ(cents(soup->modifiersTotal()), 350);
  EXPECT_EQ(cents(soup->specialRequestTotal()), 100);
  EXPECT_EQ(cents(soup->totalDiscountAmount.value_or(-1)), 220);
  EXPECT_EQ(cents(soup->subtotalAmount), 1980);
  EXPECT_EQ(cents(soup->taxAmount.value_or(-1)), 176);
  EXPECT_EQ(cents(soup->totalAmount.value_or(-1)), 2156);
  EXPECT_EQ(cents(onScreen()->subtotalAmount), 3575);
  EXPECT_EQ(cents(onScreen()->totalTaxAmount), 318);
  EXPECT_EQ(cents(onScreen()->totalAmount), 3893);
  EXPECT_EQ(cents(onScreen()->totalDiscountAmount), 220);
  EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join(", ").toStdString();
  screenshot(window.get(), "demo_options_road");

  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << orderRequests.join(", ").toStdString();
}
