#pragma once

// What the demo and road tests share: the program's root (the road against the local store
// server), and the helpers that sign in, order and pay by taps.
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
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/customer_display/customer_facing_display_page.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_secondary_page.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/sp_utils.h"
namespace {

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
    }, 15000);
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
  // The cloud of the road: the login with the demo store's one branch.
  void scriptCloudRoad() {
    HttpClient::setDefaultDeadlineMs(15000);
    const QString company = DemoStore::companyId;
    const QString branch = DemoStore::branchId;
    cloud->reply("POST", "/api/v1/mobile/login", FakeReply::json(branchesReply({{branch, "Noodles"}}, company)));
    cloud->reply("POST", "/api/v1/login/self-order/post", FakeReply::json({{"code", 0}, {"data", true}}));
  }
  // The login with a real account, the branch and the store server at `host` found by the search.
  void signInAtTheStore(const QString& host) {
    openLandscape();
    ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
    typeLogin("owner@example.com", "secret");
    ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
    EXPECT_FALSE(LocalStorage::isDemoMode());
    tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
    const QString serverRow = "StartUpPageServer-" + host;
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
    ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 20000));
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
    }, 20000));
    const QString ticket = decodeEscPos(kitchen.received()).lines().join('\n');
    EXPECT_TRUE(ticket.contains("Spring Rolls")) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("Scallion Pancake")) << ticket.toStdString();
    ASSERT_TRUE(waitFor([] {
      for (const OrderDetail::Ptr& line : TakingOrder::read()->state()->detailList())
        if (line->sendStatus.value_or("") != "sent") return false;
      return true;
    }, 20000));
    ASSERT_TRUE(waitFor([&] { return path() == "/taking-order" && nav()->top()->isPage(); }, 20000))
        << "the number dialog closes and the order stays on the page";
    // The send's run ends after its dialog has gone: a press before that is held back.
    ASSERT_TRUE(waitFor([&] {
      auto* page = qobject_cast<landscape::TakingOrderPage*>(top());
      return page && !page->isSending();
    }, 20000));
  }
  // Pay opens the payment page (asking for the passcode when the staff must show the right).
  void openPayment() {
    press("TakingOrderPagePayButton");
    ASSERT_TRUE(waitFor([&] {
      if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
      return landscape::LandscapePosRouter::currentPath(nav()) == "/payment";
    }, 20000));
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
    }, 20000);
    settle(200);
    return done;
  }

  std::unique_ptr<PrinterPool> pool;
};

// The same road against the local store server, on an address of its own, serving the demo store
// with the sales receipt printed after every payment. The cloud stays the fake.
class LandscapeLocalRoadTest : public LandscapeRoadTest {
 protected:
  void SetUp() override {
    LandscapeRoadTest::SetUp();
    ASSERT_TRUE(data.isValid());
    const QString store = store_server_test::writeStore(data.path(), [](Json& d) { d["printerSetting"]["autoSalesReceipt"] = true; });
    local = std::make_unique<store_server_test::LocalServer>(data.path() + "/server", store_server_test::testKey(), QString(), store);
    scriptCloudRoad();
  }
  void TearDown() override {
    LandscapeRoadTest::TearDown();
    local.reset();
  }
  // The order of `id` as the store keeps it, as the terminal reads it.
  Order::Ptr stored(const QString& id) const {
    const std::optional<Json> o = local->order(id);
    return o ? Order::fromJson(*o) : nullptr;
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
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
