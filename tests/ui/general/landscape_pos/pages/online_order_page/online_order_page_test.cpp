// The online-order board in the landscape POS against the fake store server, the kitchen and
// sales printers at fake printers and the program's clock on virtual time: an order arriving
// through the store's event stream is accepted, sent to the kitchen, made ready and completed
// by taps; the dialogs, the sections and the bulk marks.
#include "ui/general/landscape_pos/pages/online_order_page/online_order_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "providers/online_order_provider/online_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/online_order_page/online_order_dialogs.h"
#include "ui/general/landscape_pos/pages/online_order_page/online_order_list.h"
#include "ui/general/landscape_pos/pages/online_order_page/online_order_preview.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"

using namespace landscape;

namespace {

Json _boardRow(const QString& id, const QString& originStatus, const QString& orderStatus = "open",
               const QString& platform = "BRELMPOS", const QString& name = "Ada Lane") {
  return Json{{"id", id.toStdString()},
              {"platform", platform.toStdString()},
              {"orderNumber", originStatus == u"new" ? "" : "57"},
              {"orderType", "pickup"},
              {"orderStatus", orderStatus.toStdString()},
              {"originStatus", originStatus.toStdString()},
              {"customerName", name.toStdString()},
              {"customerPhone", "(555) 010-2233"},
              {"itemCount", 2},
              {"totalAmount", 21.75}};
}

Json _board(std::initializer_list<std::pair<const char*, Json>> lists) {
  Json board = Json::object();
  for (const char* list : {"newOrders", "inprogressOrders", "readyOrders", "scheduledOrders", "cateringOrders",
                           "completedOrders", "rejectedOrders", "missedOrders", "voidOrders"})
    board[list] = Json::array();
  for (const auto& [name, rows] : lists) board[name] = rows;
  return board;
}

Json _onlineLine(const QString& id, const QString& name, double amount, const QString& status = "new") {
  return Json{{"id", id.toStdString()},   {"menuID", 1},        {"menuItemID", 1001},
              {"quantity", 1},            {"price", amount},    {"subtotalAmount", amount},
              {"sendStatus", status.toStdString()}, {"breakLine", false}, {"orderType", "pickup"},
              {"menuItemName", name.toStdString()}};
}

// The full order behind a board row.
Json _onlineOrder(const QString& id, const QString& originStatus, const QString& platform = "BRELMPOS") {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "pickup";
  o["orderNumber"] = originStatus == u"new" ? "" : "57";
  o["origin"] = "Online Order";
  o["originPlatform"] = platform.toStdString();
  o["originStatus"] = originStatus.toStdString();
  o["originOrderNumber"] = "DD-8841";
  o["originPayment"] = "Online";
  o["customerName"] = "Ada Lane";
  o["customerPhone"] = "(555) 010-2233";
  o["customerAddress"] = "12 Harbour Road";
  o["numOfGuest"] = 12;
  o["subtotalAmount"] = 20.0;
  o["totalTaxAmount"] = 1.75;
  o["totalAmount"] = 21.75;
  o["seatList"] = Json::array({Json{{"seat", 0},
                                    {"detailsList", Json::array({_onlineLine("d1", "Dan Dan Noodles", 12.5),
                                                                 _onlineLine("d2", "Scallion Pancake", 7.5)})}}});
  return o;
}

}  // namespace

TEST(OnlineOrderTables, QuickActionLabelsPreviewButtonsAndTheAutomaticReceipt) {
  const struct {
    const char* origin;
    const char* status;
    const char* label;
  } labels[] = {{"inprogress", "open", "onlineOrderPage.markReady"}, {"inprogress", "paid", "onlineOrderPage.markReady"},
                {"ready", "paid", "onlineOrderPage.markComplete"},   {"ready", "open", "onlineOrderPage.pay"},
                {"new", "open", "onlineOrderPage.viewOrder"},        {"scheduled", "paid", "onlineOrderPage.viewOrder"}};
  for (const auto& row : labels) {
    SCOPED_TRACE(std::string(row.origin) + "/" + row.status);
    EXPECT_EQ(OnlineOrderOrderItem::_getQuickActionString(row.origin, row.status), row.label);
  }

  const struct {
    const char* origin;
    const char* status;
    QStringList keys;
  } buttons[] = {{"new", "open", {"accept", "reject"}},       {"inprogress", "open", {"print", "markReady"}},
                 {"ready", "open", {"print", "pay"}},         {"ready", "paid", {"print", "markComplete"}},
                 {"scheduled", "open", {"updateDueTime"}},    {"catering", "paid", {"updateDueTime"}},
                 {"completed", "paid", {}},                   {"rejected", "open", {}},
                 {"missed", "open", {}},                      {"void", "void", {}}};
  for (const auto& row : buttons) {
    SCOPED_TRACE(std::string(row.origin) + "/" + row.status);
    Json o = _onlineOrder("o", row.origin);
    o["orderStatus"] = row.status;
    QStringList keys;
    for (const auto& a : OnlineOrderPreview::actionsFor(*Order::fromJson(o))) keys.append(a.key);
    EXPECT_EQ(keys, row.keys);
  }

  // Whether an accepted order's sales receipt prints by itself.
  const Json on = Json{{"autoPrintSalesReceipts", false}, {"autoPrintReceipt", true}};
  const Json off = Json{{"autoPrintSalesReceipts", false}, {"autoPrintReceipt", false}};
  const struct {
    const char* name;
    const char* platform;
    Json settings;
    bool prints;
  } rules[] = {
      {"outside platform, deliverect on", "DOORDASH", {{"deliverectSetting", on}}, true},
      {"outside platform, deliverect off wins over online settings", "DOORDASH",
       {{"deliverectSetting", off}, {"onlineOrderSettings", Json{{"autoPrintReceipt", true}}}}, false},
      {"outside platform, no deliverect: the online settings", "UBER_EATS",
       {{"onlineOrderSettings", Json{{"autoPrintReceipt", true}}}}, true},
      {"outside platform, nothing set", "GRUBHUB", Json::object(), false},
      {"our platform, its settings on", "BRELMPOS", {{"brelmOnlineOrderSettings", on}, {"deliverectSetting", off}}, true},
      {"our platform, only deliverect on", "BRELMPOS", {{"deliverectSetting", on}}, false},
      {"QR order never prints", "QR ORDER", {{"deliverectSetting", on}, {"brelmOnlineOrderSettings", on}}, false},
      {"no platform never prints", "", {{"deliverectSetting", on}, {"brelmOnlineOrderSettings", on}}, false},
  };
  for (const auto& row : rules) {
    SCOPED_TRACE(row.name);
    const Order order = *Order::fromJson(_onlineOrder("o", "new", row.platform));
    EXPECT_EQ(OnlineOrderBoard::printsSalesReceiptOnAccept(order, Data::fromJson(row.settings).get()), row.prints);
  }
  EXPECT_FALSE(OnlineOrderBoard::printsSalesReceiptOnAccept(*Order::fromJson(_onlineOrder("o", "new")), nullptr))
      << "without store data nothing prints";
}

TEST(OnlineOrderTables, TotalsDetailsAndDueDateGroups) {
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  Json o = _onlineOrder("o", "new", "CATERING");
  o["discountList"] = Json::array({Json{{"name", "Ten Off"}, {"amount", 2.0}}});
  o["tipsAmount"] = 3.0;
  QStringList rows;
  for (const auto& r : OnlineOrderPreview::totalsOf(*Order::fromJson(o))) rows.append(r.label + "=" + r.amount);
  EXPECT_EQ(rows, QStringList({i18n("onlineOrderPage.subtotal") + "=$20.00", "Ten Off=-$2.00",
                               i18n("onlineOrderPage.tax") + "=$1.75", i18n("onlineOrderPage.tips") + "=$3.00",
                               i18n("onlineOrderPage.total") + "=$21.75"}));
  QStringList keys;
  for (const auto& d : OnlineOrderPreview::detailsOf(*Order::fromJson(o))) keys.append(d.first);
  EXPECT_TRUE(keys.contains("onlineOrderPage.guests")) << "a catering order lists its guests";
  keys.clear();
  for (const auto& d : OnlineOrderPreview::detailsOf(*Order::fromJson(_onlineOrder("o", "new")))) keys.append(d.first);
  EXPECT_FALSE(keys.contains("onlineOrderPage.guests"));

  // Two orders due the same day with an ASAP order between them: the day's group first.
  Json a = _boardRow("a", "scheduled"), asap = _boardRow("b", "scheduled"), c = _boardRow("c", "scheduled");
  a["timeDue"] = "2026-05-20T18:00:00.000";
  c["timeDue"] = "2026-05-20T19:30:00.000";
  QStringList groups;
  for (const auto& [day, list] : OnlineOrderOrderContainer::groupsOf(
           {::OnlineOrder::fromJson(a), ::OnlineOrder::fromJson(asap), ::OnlineOrder::fromJson(c)}))
    groups.append(day + ":" + QString::number(list.size()));
  EXPECT_EQ(groups, QStringList({"05-20-2026:2", "ASAP:1"}));
}

TEST(OnlineOrderDialogs, ChoicesAndDefaultsAsTheStaffLeaveThem) {
  DialogFrame frame;
  auto* prep = frame.open(new OnlineOrderPrepTimeDialog(20));
  EXPECT_EQ(textOf(prep, "OnlineOrderPrepTimeMinutes"), "20 mins");
  frame.press("OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(frame.closed());
  EXPECT_EQ(frame.result->value<qint64>(), 20) << "confirming at once hands back the default";

  prep = frame.open(new OnlineOrderPrepTimeDialog(20));
  EXPECT_FALSE(prep->findChild<QWidget*>("OnlineOrderPrepTimeChoices")->isVisibleTo(prep));
  frame.press("OnlineOrderPrepTimeMore");
  ASSERT_TRUE(prep->findChild<QWidget*>("OnlineOrderPrepTimeChoices")->isVisibleTo(prep));
  screenshot(&frame.window, "online_order_prep_time_dialog");
  auto* grid = prep->findChild<IndividualToggleButtons*>();
  ASSERT_NE(grid, nullptr);
  QTest::mouseClick(grid->button(4), Qt::LeftButton);
  EXPECT_EQ(textOf(prep, "OnlineOrderPrepTimeMinutes"), "30 mins");
  frame.press("OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(frame.closed());
  EXPECT_EQ(frame.result->value<qint64>(), 30);

  // The second option of the quick mark stays clear without the right to void.
  auto* quick = frame.open(new OnlineOrderQuickMarkDialog("first", "second", false));
  EXPECT_FALSE(quick->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond")->isEnabled());
  QTest::mouseClick(quick->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond"), Qt::LeftButton);
  frame.press("OnlineOrderQuickMarkConfirm");
  ASSERT_TRUE(frame.closed());
  EXPECT_TRUE(frame.result->value<OnlineOrderQuickMark>().completePaid);
  EXPECT_FALSE(frame.result->value<OnlineOrderQuickMark>().voidUnpaid);

  // Reject: the first reason chosen, an empty comment; cancel is a refusal.
  const Order order = *Order::fromJson(_onlineOrder("o", "new", "DOORDASH"));
  auto* reject = frame.open(new OnlineOrderRejectDialog(order));
  EXPECT_EQ(reject->size().width(), OnlineOrderRejectDialog::kWidth);
  EXPECT_TRUE(reject->findChild<QRadioButton*>("OnlineOrderRejectReason-ITEM_AVAILABILITY")->isChecked());
  screenshot(&frame.window, "online_order_reject_dialog");
  frame.press("OnlineOrderRejectConfirm");
  ASSERT_TRUE(frame.closed());
  const auto args = frame.result->value<RejectOrderEventArgs>();
  EXPECT_TRUE(args.confirmed);
  EXPECT_EQ(args.reason, RejectOrderEventArgs::kItemAvailability);
  EXPECT_EQ(args.explanation, QString());
  frame.open(new OnlineOrderRejectDialog(order));
  QTest::mouseClick(frame.dialog->findChild<QRadioButton*>("OnlineOrderRejectReason-STORE_CLOSED"), Qt::LeftButton);
  frame.press("OnlineOrderRejectCancel");
  ASSERT_TRUE(frame.closed());
  EXPECT_FALSE(frame.result->value<RejectOrderEventArgs>().confirmed);

  // Edit time: only the time changed keeps the date; an emptied minutes field gives 0.
  auto* edit = frame.open(new OnlineOrderEditTimeDialog(DateTime::fromFields(2026, 5, 20, 18, 0), 25));
  edit->chooseTime(19, 45);
  edit->findChild<QLineEdit*>("OnlineOrderEditTimePrep")->clear();
  frame.press("OnlineOrderEditTimeConfirm");
  ASSERT_TRUE(frame.closed());
  const auto time = frame.result->value<TimeEditEventArgs>();
  EXPECT_EQ(time.dueTime, DateTime::fromFields(2026, 5, 20, 19, 45));
  EXPECT_EQ(time.prepMinutes, 0);
}

class OnlineOrderPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("POST", "/v2/notification", FakeReply::empty(200));
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    server->reply("GET", "/v2/detailhistory/*", FakeReply::json(Json::array()));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->reply("GET", "/v2/external-order", FakeReply::json(_board({})));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
    // Every platform mark is recorded with the order this terminal held locked when it came.
    for (const char* status : {"inprogress", "scheduled", "catering", "ready", "completed", "rejected"}) {
      const QString path = QString("/v2/external-order/status/") + status;
      server->onLockedOrder("PATCH", path, [this, s = QString(status)](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
        marks.append(s + ":" + QString::fromStdString(o["id"].get<std::string>()));
        o["originStatus"] = s.toStdString();
        return FakeReply::empty(200);
      });
    }
  }
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  OnlineOrderPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<OnlineOrderPage*>(top->widget()) : nullptr;
  }
  OnlineOrderBoard* board() const { return page() ? page()->board() : nullptr; }
  void usePrinters() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.runnerPrinters = {testPrinterAt("demo-kitchen", kitchen.address())};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-packer", packer.address())};
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Home with the store, the manager signed in, then the board.
  void openBoard(std::optional<QString> orderId = std::nullopt) {
    Json store = payload();
    store["posDeliverySetting"] = Json{{"defaultPickupPrepTime", 20}, {"defaultDeliveryPrepTime", 45}};
    store["brelmOnlineOrderSettings"] = Json{{"autoPrintSalesReceipts", true}, {"autoPrintReceipt", false}};
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::onlineOrderRoute(orderId));
    ASSERT_TRUE(waitFor([&] { return board() != nullptr; }));
    ASSERT_TRUE(server->waitForRequests("GET", "/v2/external-order"));
    pump();
  }
  int countOf(const QString& status) const {
    auto* row = board()->findChild<QWidget*>("OnlineOrderStatus-" + status);
    if (!row) return -1;
    return row->findChild<QWidget*>("OnlineOrderCount")->property("count").toInt();
  }
  void waitForBoard(const std::function<bool()>& ready) {
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return ready();
    }, 8000));
    pump();
  }
  bool printQueued(const FakePrinter& printer) {
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(200);
    return done;
  }
  static QString textAt(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  std::unique_ptr<PrinterPool> pool;
  FakePrinter kitchen, packer, front;
  QStringList marks;
};

// The whole road of an online order, by taps: it arrives through the store's event stream, is
// accepted with 30 minutes, goes to the kitchen with its tickets and its sales receipt, is made
// ready and, once paid, completed.
TEST_F(OnlineOrderPageTest, AnOrderFromTheEventStreamIsAcceptedPreparedAndCompleted) {
  usePrinters();
  openBoard();
  EXPECT_EQ(countOf("new"), 0);
  EXPECT_EQ(board()->findChild<QWidget*>("OnlineOrderStatus-catering"), nullptr) << "no catering order, no catering row";
  ASSERT_NE(board()->findChild<QWidget*>("OnlineOrderStatus-scheduled"), nullptr);

  // The order arrives: the store server lists it and tells every terminal.
  server->putOrder(_onlineOrder("oo-1", "new"));
  server->reply("GET", "/v2/external-order", FakeReply::json(_board({{"newOrders", Json::array({_boardRow("oo-1", "new")})}})));
  EXPECT_TRUE(StoreEventCipher::storeKey(store_event_fixtures::kKey));
  EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOnlineOrder));
  waitForBoard([&] { return countOf("new") == 1; });
  EXPECT_EQ(countOf("allactive"), 1);
  ASSERT_NE(board()->findChild<QWidget*>("OnlineOrderOrderItem-oo-1"), nullptr);
  EXPECT_EQ(textOf(board(), "OnlineOrderQuickAction-oo-1"), i18n("onlineOrderPage.viewOrder"));
  screenshot(window.get(), "online_order_board");

  // Its card opens the preview; a new order stops the bell at every terminal.
  server->clearRequests();
  press(board(), "OnlineOrderOrderTap-oo-1");
  waitForBoard([&] { return board()->preview() != nullptr; });
  EXPECT_EQ(textOf(board()->preview(), "OnlineOrderPreviewNumber"), i18n("onlineOrderPage.newOrder") + " (DD-8841)");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/notification"));
  EXPECT_TRUE(server->last("POST", "/v2/notification")->body.contains("STOP_NOTIFICATION_SOUND"));
  screenshot(window.get(), "online_order_preview");

  // Accept: 30 minutes; the kitchen send numbers the order and sends its lines.
  server->onLockedOrder("GET", "/v2/order/sequence-number", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    o["orderNumber"] = "57";
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/v2/details/send/unsent", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    for (auto& line : o["seatList"][0]["detailsList"]) line["sendStatus"] = "sent";
    return std::nullopt;
  });
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"inprogressOrders", Json::array({_boardRow("oo-1", "inprogress")})}})));
  press(board()->preview(), "OnlineOrderPreviewAction-accept");
  OnlineOrderPrepTimeDialog* prep = nullptr;
  ASSERT_TRUE(waitFor([&] { return (prep = dialogOf<OnlineOrderPrepTimeDialog>()) != nullptr; }));
  EXPECT_EQ(server->lockedOrderId("pos-1"), "oo-1");
  EXPECT_EQ(prep->minutes(), 20) << "the store's pickup default";
  press(prep, "OnlineOrderPrepTimeMore");
  QTest::mouseClick(prep->findChild<IndividualToggleButtons*>()->button(4), Qt::LeftButton);
  press(prep, "OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
  EXPECT_EQ(marks, QStringList({"inprogress:oo-1"}));
  const Json inprogress = server->last("PATCH", "/v2/external-order/status/inprogress")->json();
  EXPECT_EQ(inprogress["duration"], 30);
  EXPECT_EQ(inprogress["staff"], "Manager");
  EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), 1);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  // The runner ticket carries the number the send gave the order and both new lines.
  const QString ticket = textAt(kitchen);
  EXPECT_TRUE(ticket.contains("#57")) << ticket.toStdString();
  EXPECT_EQ(ticket.count("Spring Rolls"), 2) << ticket.toStdString();
  ASSERT_TRUE(printQueued(front));
  EXPECT_TRUE(textAt(front).contains("Subtotal")) << "our platform's settings print the sales receipt";
  waitForBoard([&] { return countOf("inprogress") == 1 && board()->preview() == nullptr; });
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
  EXPECT_EQ(textOf(board(), "OnlineOrderQuickAction-oo-1"), i18n("onlineOrderPage.markReady"));

  // Ready from the card, without the preview.
  Json cooking = *server->order("oo-1");
  cooking["originStatus"] = "inprogress";
  server->putOrder(cooking);
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"readyOrders", Json::array({_boardRow("oo-1", "ready", "paid")})}})));
  press(board(), "OnlineOrderQuickAction-oo-1");
  waitForBoard([&] { return countOf("ready") == 1; });
  EXPECT_EQ(marks, QStringList({"inprogress:oo-1", "ready:oo-1"}));
  EXPECT_EQ(textOf(board(), "OnlineOrderQuickAction-oo-1"), i18n("onlineOrderPage.markComplete"));

  // Paid and ready: completed from the card.
  Json ready = *server->order("oo-1");
  ready["originStatus"] = "ready";
  ready["orderStatus"] = "paid";
  server->putOrder(ready);
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"completedOrders", Json::array({_boardRow("oo-1", "completed", "paid")})}})));
  press(board(), "OnlineOrderQuickAction-oo-1");
  waitForBoard([&] { return countOf("completed") == 1 && countOf("allactive") == 0; });
  EXPECT_EQ(marks, QStringList({"inprogress:oo-1", "ready:oo-1", "completed:oo-1"}));
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());

  // Closed, the page no longer follows the online-order events.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  settle(50);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOnlineOrder));
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/v2/external-order").isEmpty());
}

// Accepting decides by the due time on the program's clock: due less than a minute ago counts
// as scheduled; a catering order takes only the staff name.
TEST_F(OnlineOrderPageTest, TheAcceptDecisionByDueTimeAndPlatform) {
  usePrinters();
  openBoard();
  const DateTime now = Clock::instance().now();
  const struct {
    const char* name;
    const char* platform;
    std::optional<qint64> dueInSeconds;
    QString mark;
    bool sent;
  } cases[] = {
      {"due 30 s ago: scheduled", "BRELMPOS", -30, "scheduled", false},
      {"due 90 s ago: in progress", "BRELMPOS", -90, "inprogress", true},
      {"due in an hour: scheduled", "BRELMPOS", 3600, "scheduled", false},
      {"no due time: in progress", "DOORDASH", std::nullopt, "inprogress", true},
      {"catering: only the staff name", "CATERING", 3600, "catering", false},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = QString("oo-%1").arg(index++);
    Json o = _onlineOrder(id, "new", c.platform);
    o["orderNumber"] = "60";
    if (c.dueInSeconds) o["timeDue"] = now.addSeconds(*c.dueInSeconds).toUtc().toIso().toStdString();
    server->putOrder(o);
    server->onLockedOrder("POST", "/v2/details/send/unsent", [](Json&, const FakeRequest&) -> std::optional<FakeReply> {
      return std::nullopt;
    });
    server->clearRequests();
    marks.clear();
    spawn(board()->_orderSelected(id), board());
    waitForBoard([&] { return board()->preview() != nullptr && board()->preview()->order().id == id; });
    press(board()->preview(), "OnlineOrderPreviewAction-accept");
    OnlineOrderPrepTimeDialog* prep = nullptr;
    ASSERT_TRUE(waitFor([&] { return (prep = dialogOf<OnlineOrderPrepTimeDialog>()) != nullptr; }));
    press(prep, "OnlineOrderPrepTimeConfirm");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
    EXPECT_EQ(marks, QStringList({c.mark + ":" + id}));
    const Json body = server->last("PATCH", "/v2/external-order/status/" + c.mark)->json();
    EXPECT_EQ(body.contains("duration"), c.mark != u"catering") << body.dump();
    EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), c.sent ? 1 : 0);
    pump();
  }
}

// The bulk mark of the ready list: each paid order is locked and completed on its own; an order
// whose lock is refused (another terminal holds it) is not marked, the mark never goes to the
// order locked before it, and no lock is left behind.
TEST_F(OnlineOrderPageTest, AQuickMarkActsOnlyOnTheOrdersItLocked) {
  openBoard();
  for (const char* id : {"r1", "r2", "r3", "r4"}) {
    Json o = _onlineOrder(id, "ready");
    o["orderStatus"] = QString(id) == u"r4" ? "open" : "paid";
    server->putOrder(o);
  }
  server->lock("pos-2", "r2");
  server->reply("GET", "/v2/external-order",
                FakeReply::json(_board({{"readyOrders", Json::array({_boardRow("r1", "ready", "paid"), _boardRow("r2", "ready", "paid"),
                                                                     _boardRow("r3", "ready", "paid"), _boardRow("r4", "ready", "open")})}})));
  spawn(board()->_loadOrders(), board());
  waitForBoard([&] { return countOf("ready") == 4; });
  server->clearRequests();
  press(board(), "OnlineOrderQuickMark-ready");
  OnlineOrderQuickMarkDialog* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = dialogOf<OnlineOrderQuickMarkDialog>()) != nullptr; }));
  EXPECT_TRUE(dialog->findChild<QCheckBox*>("OnlineOrderQuickMarkFirst")->isChecked());
  EXPECT_TRUE(dialog->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond")->isEnabled()) << "the manager may void";
  press(dialog, "OnlineOrderQuickMarkConfirm");
  ASSERT_TRUE(waitFor([&] { return server->requests("GET", "/v2/external-order").size() >= 1; }, 10000));
  EXPECT_EQ(marks, QStringList({"completed:r1", "completed:r3"}));
  EXPECT_EQ(server->requests("GET", "/api/order/lock/r2").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 2) << "each lock taken is released";
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
  EXPECT_EQ(server->lockedOrderId("pos-2"), "r2");
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty()) << "the open order is left alone";
}

TEST_F(OnlineOrderPageTest, OpenedFromANotificationItShowsThatOrder) {
  server->putOrder(_onlineOrder("oo-9", "scheduled"));
  openBoard(QString("oo-9"));
  waitForBoard([&] { return board()->preview() != nullptr; });
  EXPECT_EQ(board()->preview()->order().id, "oo-9");
  EXPECT_NE(board()->preview()->findChild<QWidget*>("OnlineOrderPreviewAction-updateDueTime"), nullptr);
  // A tap beside the panel closes it.
  press(board()->preview(), "OnlineOrderPreviewBeside");
  EXPECT_EQ(board()->preview(), nullptr);
}

// Rejecting: an order of our own platform asks only for a confirmation and sends no reason; one
// of an outside platform asks for the reason, "ITEM_AVAILABILITY" first.
TEST_F(OnlineOrderPageTest, RejectingAsksByPlatform) {
  openBoard();
  const struct {
    const char* name;
    const char* platform;
    const char* dialog;
    const char* confirm;
    std::optional<QString> reason;
  } cases[] = {
      {"our platform", "BRELMPOS", "NoticeDialog", "NoticeDialogConfirm", std::nullopt},
      {"an outside platform", "DOORDASH", "OnlineOrderRejectDialog", "OnlineOrderRejectConfirm",
       RejectOrderEventArgs::kItemAvailability},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString id = QString("rj-%1").arg(index++);
    server->putOrder(_onlineOrder(id, "new", c.platform));
    marks.clear();
    server->clearRequests();
    spawn(board()->_orderSelected(id), board());
    waitForBoard([&] { return board()->preview() != nullptr && board()->preview()->order().id == id; });
    press(board()->preview(), "OnlineOrderPreviewAction-reject");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == c.dialog; }));
    if (QString(c.dialog) == u"OnlineOrderRejectDialog") screenshot(window.get(), "online_order_reject_on_board");
    press(topDialog()->widget(), c.confirm);
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock", 1, 10000));
    EXPECT_EQ(marks, QStringList({"rejected:" + id}));
    const Json body = server->last("PATCH", "/v2/external-order/status/rejected")->json();
    EXPECT_EQ(body["staff"], "Manager");
    if (c.reason) {
      EXPECT_EQ(QString::fromStdString(body["reason"].get<std::string>()), *c.reason) << body.dump();
    } else {
      EXPECT_TRUE(body["reason"].is_null()) << body.dump();
    }
    waitForBoard([&] { return board()->preview() == nullptr; });
  }
}
