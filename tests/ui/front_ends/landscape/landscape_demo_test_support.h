#pragma once

// What the demo and road tests share: the program's root against the fake store server, and the
// helpers that sign in, order and pay by taps.
#include "ui/front_ends/landscape/landscape_pos.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>

#include "models/store/data/demo_store.h"
#include "providers/order_provider/taking_order.h"
#include "receipt_generator/printer_pool.h"
#include "services/staff_service/staff_service.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "platform/window_link.h"
#include "services/secondary_screen_service/customer_display_payment.h"
#include "support/fake_pax_terminal.h"
#include "ui/front_ends/customer_display/customer_facing_display_page.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_secondary_page.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/sp_utils.h"
namespace {

// The store server's side of the road: a line priced by the store, tax at the store's rate,
// the balance after the payments, in cents as the store keeps them.
inline double _roadMoney(qint64 cents) { return double(cents) / 100.0; }
inline qint64 _roadCents(const Json& value) { return value.is_number() ? std::llround(value.get<double>() * 100) : 0; }

inline void _roadReprice(Json& o) {
  qint64 subtotal = 0;
  for (const Json& s : o["seatList"])
    for (const Json& l : s["detailsList"]) subtotal += _roadCents(l["subtotalAmount"]);
  const qint64 tax = std::llround(double(subtotal) * 0.08875);
  qint64 paid = 0;
  for (const Json& p : o["paymentList"]) paid += _roadCents(p["paidAmount"]);
  const qint64 total = subtotal + tax;
  o["subtotalAmount"] = _roadMoney(subtotal);
  o["totalTaxAmount"] = _roadMoney(tax);
  o["totalAmount"] = _roadMoney(total);
  o["paidAmount"] = _roadMoney(std::min(paid, total));
  o["balanceAmount"] = _roadMoney(std::max<qint64>(total - paid, 0));
  if (total > 0 && paid >= total) {
    o["orderStatus"] = "paid";
    o["changeAmount"] = _roadMoney(paid - total);
  }
}

inline void _roadMarkSent(Json& o) {
  for (Json& s : o["seatList"])
    for (Json& l : s["detailsList"]) l["sendStatus"] = "sent";
}

// A newcomer's first run in demo mode, through the landscape POS's own pages: the login page,
// the demo account, the branch, the home page on the demo store, a staff passcode that signs
// in, order entry and the way home through the app bar.
class LandscapeDemoTest : public StartPagesTest {
 protected:
  void SetUp() override {
    StartPagesTest::SetUp();
    AppStartup::installSeams();
    useOneTestScreen();
  }
  void TearDown() override {
    landscape::MainPage::resetForTesting();
    StartPagesTest::TearDown();
  }
  void openLandscape(QSize size = {1280, 800}) {
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    root = new landscape::LandscapePOS(window.get());
    layout->addWidget(root);
    window->show();
    QCoreApplication::processEvents();
  }
  QString path() const { return nav()->topPage() ? nav()->topPage()->path() : QString(); }
  QWidget* top() const { return nav()->top() ? nav()->top()->widget() : nullptr; }
};

}  // namespace

// The whole landscape road by taps, as a cashier walks it: the login, the branch, the staff
// passcode on the home page, order entry with two items, the send with the kitchen tickets at
// a fake printer, the pay button, cash with change typed on the cash view's keypad and
// "payCash", and the page the payment leaves to.
class LandscapeRoadTest : public LandscapeDemoTest {
 protected:
  void SetUp() override {
    LandscapeDemoTest::SetUp();
    pool = startTestPrinterPool();
  }
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeDemoTest::TearDown();
  }
  // A new terminal signed in with the demo account, the demo branch chosen: the home page follows.
  void enterTheDemo() {
    openLandscape();
    ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
    const DemoAccount demo = DemoAccount::settings();
    typeLogin(demo.userName, demo.password);
    ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
    tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  }

  // The demo store's kitchen and receipt printers at the fake printers; the terminal stays on the
  // order after a send and goes on by `destination` after a payment.
  static void usePrinters(const FakePrinter& kitchen, const FakePrinter& front, const QString& destination) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    const PosTerminalLocalPrinterSettingOption sales = testPrinterAt("demo-receipt", front.address());
    setting.localPrinterSetting.runnerPrinters = {testPrinterAt("demo-kitchen", kitchen.address())};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{sales};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.generalSetting.other.destinationAfterOrder = destination;
    setting.generalSetting.other.stayOnOrderAfterSend = true;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // A tap as a finger gives it: on the button once it shows and takes taps (a button of a
  // guarded action comes back only when the run before has ended, a moment after its dialog).
  void press(const QString& key) {
    waitFor([&] {
      QWidget* button = top() ? top()->findChild<QWidget*>(key) : nullptr;
      return button && button->isVisible() && button->isEnabled();
    });
    QWidget* shown = top();
    ASSERT_NE(shown, nullptr) << key.toStdString();
    tap(shown, key);
    pump();
  }
  void tapItem(const char* key) {
    auto* button = top()->findChild<landscape::ItemButton*>(key);
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  // The store server of the road: the cloud login with one branch, the store's data, the order
  // made line by line, priced, sent and paid in cash there.
  void scriptStoreRoad() {
    HttpClient::setDefaultDeadlineMs(15000);
    const QString company = DemoStore::companyId;
    const QString branch = DemoStore::branchId;
    cloud->reply("POST", "/api/v1/mobile/login", FakeReply::json(branchesReply({{branch, "Noodles"}}, company)));
    cloud->reply("POST", "/api/v1/login/self-order/post", FakeReply::json({{"code", 0}, {"data", true}}));
    // This store prints the sales receipt after every payment.
    Json store = demoPayload();
    store["printerSetting"]["autoSalesReceipt"] = true;
    server->reply("GET", "/api/data", FakeReply::json(store));
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
    server->reply("GET", "/v2/detailhistory/order/*", FakeReply::json(Json::array()));
    server->reply("GET", "/v2/order/split/*", FakeReply::json(Json::array()));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      const qint64 item = body["itemId"].get<qint64>();
      const qint64 seat = body.value("seat", qint64(0));
      const qint64 quantity = body.value("quantity", qint64(1));
      const qint64 price = item == 1001 ? 595 : 650;
      while (qint64(o["seatList"].size()) <= seat)
        o["seatList"].push_back(Json{{"seat", qint64(o["seatList"].size())}, {"detailsList", Json::array()}});
      const std::string id = "line-" + std::to_string(item);
      o["seatList"][seat]["detailsList"].push_back(Json{{"id", id},
                                                        {"menuID", 1},
                                                        {"menuItemID", item},
                                                        {"quantity", quantity},
                                                        {"price", _roadMoney(price)},
                                                        {"subtotalAmount", _roadMoney(price * quantity)},
                                                        {"sendStatus", "new"},
                                                        {"breakLine", false},
                                                        {"orderType", o["orderType"]},
                                                        {"menuItemName", item == 1001 ? "Spring Rolls" : "Scallion Pancake"}});
      _roadReprice(o);
      return std::nullopt;
    });
    for (const char* send : {"/v2/details/send/new", "/v2/details/send/unsent"})
      server->onLockedOrder("POST", send, [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
        _roadMarkSent(o);
        return std::nullopt;
      });
    server->onLockedOrder("POST", "/v2/payment/cash", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const qint64 handed = std::llround(r.query("paid_amount").value_or("0").toDouble() * 100);
      o["paymentList"].push_back(Json{{"id", "pay-1"}, {"paymentType", "cash"}, {"paidAmount", _roadMoney(handed)}});
      _roadReprice(o);
      return std::nullopt;
    });
  }
  // The login with a real account, the branch and the store server found by the search.
  void signInAtTheStore() {
    openLandscape();
    ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
    typeLogin("owner@example.com", "secret");
    ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
    EXPECT_FALSE(LocalStorage::isDemoMode());
    tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
    const QString serverRow = "StartUpPageServer-" + server->host();
    ASSERT_TRUE(waitFor([&] { return nav()->topPage()->widget()->findChild<QWidget*>(serverRow) != nullptr; }, 10000));
    tap(nav()->topPage()->widget(), serverRow);
  }
  // The passcode pad, when one is shown.
  void enterPasscode(const QString& pin) {
    for (QChar c : pin) tap(top(), QString("PosPasscodeNumberButton_") + c);
    tap(top(), "PosPasscodeEnterButton");
    pump();
  }
  // Home to order entry: the "To Go" button, the passcode that signs the manager in, two items
  // tapped (`afterEachLine` runs once each line is on the order).
  void takeToGoOrder(const std::function<void(qsizetype lines)>& afterEachLine = {}) {
    ASSERT_TRUE(waitFor([&] {
      auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
      return home && home->frame();
    }, 10000));
    press("homeButton_togo");
    ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 8000));
    ASSERT_TRUE(waitFor([] { return TakingOrder::read()->state() != nullptr; }, 5000));
    EXPECT_EQ(TakingOrder::read()->state()->orderType, "to go");
    qsizetype lines = 0;
    for (const char* item : {"ItemButton_1001", "ItemButton_1003"}) {
      tapItem(item);
      ++lines;
      ASSERT_TRUE(waitFor([lines] { return TakingOrder::read()->state()->detailList().size() == lines; }, 5000));
      if (afterEachLine) afterEachLine(lines);
    }
  }
  // The send by the bottom bar: its quiet period, the tickets at the kitchen and the number
  // dialog, which closes itself.
  void sendToKitchen(FakePrinter& kitchen) {
    press("TakingOrderPageSendButton");
    ASSERT_TRUE(waitFor([&] {
      pool->doPrintJobs();
      return kitchen.closedCount() > 0;
    }, 8000));
    const QString ticket = decodeEscPos(kitchen.received()).lines().join('\n');
    EXPECT_TRUE(ticket.contains("Spring Rolls")) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("Scallion Pancake")) << ticket.toStdString();
    ASSERT_TRUE(waitFor([] {
      for (const OrderDetail::Ptr& line : TakingOrder::read()->state()->detailList())
        if (line->sendStatus.value_or("") != "sent") return false;
      return true;
    }, 8000));
    ASSERT_TRUE(waitFor([&] { return path() == "/taking-order" && nav()->top()->isPage(); }, 8000))
        << "the number dialog closes and the order stays on the page";
  }
  // Pay opens the payment page (asking for the passcode when the staff must show the right).
  void openPayment() {
    press("TakingOrderPagePayButton");
    ASSERT_TRUE(waitFor([&] {
      if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
      return landscape::LandscapePosRouter::currentPath(nav()) == "/payment";
    }, 8000));
    ASSERT_TRUE(waitFor([&] { return top() && top()->findChild<QWidget*>("payCash") != nullptr; }, 5000));
    pump();
  }
  // Cash handed over as typed on the cash view's keypad (the first key replaces the balance).
  void payCash(const QString& handed) {
    for (QChar c : handed) tap(top(), QString("PinpadNumber-") + c);
    pump();
    auto* field = top()->findChild<QLineEdit*>("TenderedInput");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "$ " + handed.left(handed.size() - 2) + "." + handed.right(2));
    press("payCash");
    QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  }
  // Hands the queued receipts to the printer until none is left for it.
  bool printQueued(const FakePrinter& printer) {
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(200);
    return done;
  }

  std::unique_ptr<PrinterPool> pool;
};

namespace {

// The customer window of the road below, run in a process of its own. It is not a test by
// itself (the prefix keeps it out of the suite): the road test starts this test program again
// with this case alone and the window's arguments in kRoadCustomerWindowEnv, and fails unless it
// passes. Inside, the program's own second-window start-up joins the road's main window over the
// window link, and the customer taps: the order shown as the cashier takes it, a suggested tip,
// Pay, a signature and Done.
constexpr const char* kRoadCustomerWindowEnv = "LANDSCAPE_ROAD_CUSTOMER_WINDOW";
// The customer window tells the road that it shows the whole order (a name no page listens to).
constexpr const char* kRoadOrderShown = "road_order_shown";

}  // namespace
