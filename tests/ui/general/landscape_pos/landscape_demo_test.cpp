#include "ui/general/landscape_pos/landscape_pos.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>

#include "models/vesk/data/demo_store.h"
#include "providers/order_provider/taking_order.h"
#include "receipt_generator/printer_pool.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/app_startup.h"
#include "ui/general/landscape_pos/landscape_pos_router.h"
#include "ui/general/landscape_pos/pages/main_page/main_page.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page_right.h"
#include "ui/general/landscape_pos/pages/taking_order_page/taking_order_page.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/item_button.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "platform/window_link.h"
#include "services/secondary_screen_service/customer_display_payment.h"
#include "support/fake_pax_terminal.h"
#include "ui/general/landscape_pos/customer_facing_display/customer_facing_display_page.h"
#include "ui/general/landscape_pos/customer_facing_display/pages/customer_facing_display_secondary_page.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/sp_utils.h"

namespace {

// The store server's side of the road: a line priced by the store, tax at the store's rate,
// the balance after the payments, in cents as the store keeps them.
double _roadMoney(qint64 cents) { return double(cents) / 100.0; }
qint64 _roadCents(const Json& value) { return value.is_number() ? std::llround(value.get<double>() * 100) : 0; }

void _roadReprice(Json& o) {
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

void _roadMarkSent(Json& o) {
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
  void openLandscape() {
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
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

TEST_F(LandscapeDemoTest, TheDemoStoreFromTheLoginToOrderEntryAndHome) {
  openLandscape();
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; })) << "no branch is stored yet";
  const DemoAccount demo = DemoAccount::settings();
  auto* login = qobject_cast<LoginPage*>(nav()->topPage()->widget());
  ASSERT_NE(login, nullptr);
  login->userNameField()->setText(demo.userName);
  login->passwordField()->setText(demo.password);
  tap(login, "LoginPageLogIn");
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 8000));
  EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
  EXPECT_TRUE(LocalStorage::isDemoMode());
  EXPECT_TRUE(server->requests().isEmpty()) << "the demo store needs no server";
  EXPECT_NE(top()->findChild<QWidget*>("homeButton_togo"), nullptr);
  screenshot(window.get(), "landscape_demo_home");

  // To go: the passcode signs the manager in, and a demo order opens order entry.
  tap(top(), "homeButton_togo");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
  for (QChar c : QString("1234")) tap(top(), QString("PosPasscodeNumberButton_") + c);
  screenshot(window.get(), "landscape_demo_passcode");
  tap(top(), "PosPasscodeEnterButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 5000));
  ASSERT_TRUE(StaffService::read()->state());
  EXPECT_EQ(StaffService::read()->state()->nickName, "Manager");
  screenshot(window.get(), "landscape_demo_taking_order");

  // In demo mode the bar shows only the language button on the right; home goes back.
  EXPECT_EQ(top()->findChild<QWidget*>("HeaderBarButton-dtw"), nullptr);
  EXPECT_NE(top()->findChild<QWidget*>("HeaderBarButton-language"), nullptr);
  tap(top(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/"; }));
  EXPECT_EQ(nav()->stack().size(), 1);
  ASSERT_NE(top()->findChild<QWidget*>("MainPageSignOutButton"), nullptr);
  screenshot(window.get(), "landscape_demo_home_signed_in");
  tap(top(), "MainPageSignOut");
  EXPECT_FALSE(StaffService::read()->state());
}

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
  void press(const QString& key) {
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

// Demo mode, paid by the quick-cash button of a fifty: nothing reaches a server. The demo completion shows its printing view, takes a
// fresh demo order and opens order entry on it; a demo payment prints no sales receipt.
TEST_F(LandscapeRoadTest, TheDemoRoadFromTheLoginToAPaidOrder) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  openLandscape();
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
  const DemoAccount demo = DemoAccount::settings();
  typeLogin(demo.userName, demo.password);
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  takeToGoOrder();
  sendToKitchen(kitchen);
  const Order::Ptr taken = TakingOrder::read()->state();
  const qint64 totalCents = qRound64(taken->totalAmount * 100);
  ASSERT_GT(totalCents, 0);
  ASSERT_LT(totalCents, 5000);

  openPayment();
  screenshot(window.get(), "landscape_road_demo_payment");
  // The guest hands over a fifty: the quick-cash button of that amount pays it.
  auto* fifty = top()->findChild<QPushButton*>("CashViewQuickCash2");
  ASSERT_NE(fifty, nullptr);
  EXPECT_EQ(fifty->text(), "$50.00");
  QTest::mouseClick(fifty, Qt::LeftButton, {}, fifty->rect().center());
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([] {
    const Order::Ptr shown = TakingOrder::read()->state();
    return shown && shown->orderStatus == "paid";
  }, 5000));
  const Order::Ptr paid = TakingOrder::read()->state();
  EXPECT_EQ(qRound64(paid->paidAmount * 100), 5000);
  EXPECT_EQ(qRound64(paid->balanceAmount * 100), totalCents - 5000) << "the change is what was handed over beyond the total";

  ASSERT_TRUE(waitFor([&] {
    const Order::Ptr shown = TakingOrder::read()->state();
    return path() == "/taking-order" && shown && shown->id != paid->id;
  }, 8000)) << path().toStdString();
  EXPECT_EQ(TakingOrder::read()->state()->orderStatus, "open");
  EXPECT_TRUE(TakingOrder::read()->state()->detailList().isEmpty()) << "a fresh demo order";
  QStringList pages;
  for (Route* r : nav()->stack())
    if (r->isPage()) pages.append(r->name());
  EXPECT_EQ(pages, (QStringList{"MainRoute", "TakingOrderRoute"}));
  printQueued(front);
  EXPECT_EQ(front.connectionCount(), 0) << "a demo payment prints nothing";
  // No order, payment or store request reaches a store server (the log lines may).
  QStringList heard;
  for (const FakeRequest& r : server->requests())
    if (!r.path.startsWith("/api/log/")) heard.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
}

// Against the store server, 20.00 typed on the cash view's keypad: a real account at the cloud, the branch, the store server found by
// the search, the order made, priced, sent and paid there; the sales receipt at the front
// printer and, by "Home", the home page with the order released.
TEST_F(LandscapeRoadTest, TheStoreRoadFromTheLoginToAPaidOrder) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  scriptStoreRoad();
  signInAtTheStore();
  takeToGoOrder();
  ASSERT_EQ(server->requests("POST", "/v3/details").size(), 2);
  sendToKitchen(kitchen);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  const QString orderId = TakingOrder::read()->state()->id;
  const QString terminal = QString::fromUtf8(server->last("POST", "/v3/details")->header("pos_id"));
  ASSERT_EQ(server->lockedOrderId(terminal), orderId);
  // 5.95 + 6.50 and 8.875 % tax: 13.55.
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalAmount * 100), 1355);

  openPayment();
  screenshot(window.get(), "landscape_road_store_payment");
  payCash("2000");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/cash"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/v2/payment/cash")->query("paid_amount").value_or("").toDouble(), 20.0);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 10000));
  screenshot(window.get(), "landscape_road_store_paid");
  ASSERT_TRUE(printQueued(front));
  const QStringList receipt = decodeEscPos(front.received()).lines();
  const QString text = receipt.join('\n');
  EXPECT_TRUE(text.contains("Subtotal")) << text.toStdString();
  EXPECT_TRUE(text.contains("Spring Rolls"));
  EXPECT_TRUE(text.contains("Scallion Pancake"));
  EXPECT_TRUE(text.contains("13.55"));
  EXPECT_TRUE(text.contains("6.45")) << "the change";
  EXPECT_GE(decodeEscPos(front.received()).count(EscPosEvent::Kind::drawer), 1) << "the drawer opens for cash";

  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
  EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
  EXPECT_EQ(server->lockedOrderId(terminal), "") << "home releases the paid order";
  ASSERT_TRUE(server->order(orderId));
  EXPECT_EQ(server->order(orderId)->value("orderStatus", ""), "paid");
}

// The customer window of the road below, run in a process of its own. It is not a test by
// itself (the prefix keeps it out of the suite): the road test starts this test program again
// with this case alone and the window's arguments in kRoadCustomerWindowEnv, and fails unless it
// passes. Inside, the program's own second-window start-up joins the road's main window over the
// window link, and the customer taps: the order shown as the cashier takes it, a suggested tip,
// Pay, a signature and Done.
constexpr const char* kRoadCustomerWindowEnv = "LANDSCAPE_ROAD_CUSTOMER_WINDOW";
constexpr const char* kRoadCustomerWindowCase = "LandscapeRoadCustomerWindow.DISABLED_TheCustomersSide";
// The customer window tells the road that it shows the whole order (a name no page listens to).
constexpr const char* kRoadOrderShown = "road_order_shown";

QStringList _roadLabelTexts(QWidget* root) {
  QStringList texts;
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisible()) texts.append(label->text());
  return texts;
}

void _roadClick(QWidget* root, const QString& name) {
  auto* target = root->findChild<QWidget*>(name);
  ASSERT_NE(target, nullptr) << name.toStdString();
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  QCoreApplication::processEvents();
}

TEST(LandscapeRoadCustomerWindow, DISABLED_TheCustomersSide) {
  const QStringList arguments = qEnvironmentVariable(kRoadCustomerWindowEnv).split(u'\n');
  ASSERT_EQ(arguments.size(), 2) << "started by the road test only";
  SpUtil::getInstance();
  AppStartup::installSeams();
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  std::unique_ptr<QWidget> window(QCoro::waitFor(AppStartup::startSecondWindow(arguments)));
  auto* root = qobject_cast<CustomerFacingDisplayRoot*>(window.get());
  ASSERT_NE(root, nullptr);
  CustomerFacingDisplayPage* page = root->page();
  ASSERT_NE(page, nullptr);

  // The order as it is taken: the order view with both lines and the total.
  ASSERT_TRUE(waitFor([&] {
    const QStringList texts = _roadLabelTexts(root);
    return page->currentView() && page->currentView()->objectName() == "CustomerFacingDisplayOrderPage" &&
           texts.join('\n').contains("Spring Rolls") && texts.join('\n').contains("Scallion Pancake") &&
           texts.contains("$13.55");
  }, 60000)) << _roadLabelTexts(root).join(" | ").toStdString();
  screenshot(root, "landscape_road_customer_order");
  CustomerFacingDisplayRelay::sendMessageToPOS(kRoadOrderShown);

  // The card payment handed over: the tip step, 15 % of the subtotal (the store tips before tax).
  CustomerFacingDisplaySecondaryPage* steps = nullptr;
  ASSERT_TRUE(waitFor([&] {
    steps = qobject_cast<CustomerFacingDisplaySecondaryPage*>(page->currentView());
    return steps != nullptr;
  }, 60000));
  ASSERT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::tips);
  EXPECT_EQ(steps->title(), "Select Tip");
  _roadClick(root, "CFDTipSuggestion-0");
  EXPECT_NEAR(steps->payment()->tip(), 0.15 * 12.45, 1e-9);
  screenshot(root, "landscape_road_customer_tips");
  _roadClick(root, "CFDTipPay");

  // The sale at the terminal, then the signature.
  ASSERT_TRUE(waitFor([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::signature; }, 30000));
  auto* pad = root->findChild<SignaturePad*>("CFDSignaturePad");
  ASSERT_NE(pad, nullptr);
  QTest::qWait(CustomerFacingDisplaySignatureContent::kGrowMs + 100);
  const int y = pad->height() / 2;
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
  for (int x = 60; x < pad->width() - 40; x += 20) QTest::mouseMove(pad, QPoint(x, y + (x / 20 % 2 ? 20 : -20)));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
  screenshot(root, "landscape_road_customer_signature");
  _roadClick(root, "CFDSignatureDone");

  // Recorded at the store server: the thank-you step ("payment_complete" went to the main window).
  ASSERT_TRUE(waitFor([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::thankyou; }, 30000));
  EXPECT_TRUE(steps->payment()->isRecorded());
  screenshot(root, "landscape_road_customer_thank_you");
  QTest::qWait(300);  // the last message leaves the socket
}

// The store road with the customer window on a second screen, a real second process that the
// home page opens over the window link: every line the cashier taps reaches that window, which
// answers with its greeting and shows the order; the card payment goes to it, where the customer
// picks a tip, pays at a PAX terminal on 127.0.0.1 and signs; the window records the sale at the
// store server and answers "payment_complete", and the main window's order is paid.
TEST_F(LandscapeRoadTest, TheStoreRoadWithTheCustomerWindowTakingTheCard) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  FakePaxTerminal pax;
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("pax");
  setting.paymentSetting.ipAddress = pax.host();
  setting.paymentSetting.requestTip = true;
  setting.paymentSetting.requestSignature = true;
  setting.deviceSetting.secondDisplaySignature = true;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  scriptStoreRoad();
  server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    o["paymentList"].push_back(Json{{"id", "pay-card"}, {"paymentType", "credit"}, {"paidAmount", body["totalAmount"]},
                                    {"tipsAmount", body["tipAmount"]}, {"posReferenceNumber", body["POSReferenceNumber"]}});
    o["tipsAmount"] = body["tipAmount"];
    o["paidAmount"] = o["totalAmount"];
    o["balanceAmount"] = 0.0;
    o["orderStatus"] = "paid";
    return std::nullopt;
  });
  const auto sub = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  pax.replyOnce(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", sub({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                        "01", sub({"1542", "", "187"}),
                                        sub({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                        sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"}));

  // The second screen, and the customer window started as this test program's customer case.
  WindowLink link;
  ASSERT_TRUE(link.listen(QString("pos-road-link-%1").arg(QCoreApplication::applicationPid())));
  std::unique_ptr<QProcess> customer;
  link.setLauncher([&](const QString&, const QStringList& arguments, const QProcessEnvironment& environment) {
    customer = std::make_unique<QProcess>();
    QProcessEnvironment env = environment;
    env.insert(kRoadCustomerWindowEnv, arguments.join(u'\n'));
    customer->setProcessEnvironment(env);
    customer->setProcessChannelMode(QProcess::MergedChannels);
    customer->start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=") + kRoadCustomerWindowCase, "--gtest_also_run_disabled_tests"});
    return customer->waitForStarted(5000);
  });
  QList<std::pair<QString, QString>> answers;
  QObject::connect(&link, &WindowLink::answerReceived, &link, [&](int, const QString& method, const Json& answer) {
    answers.append({method, answer.is_string() ? QString::fromStdString(answer.get<std::string>()) : QString()});
  });
  CustomerFacingDisplayRelay::setLink(&link);
  QStringList fromCustomer;
  const int listener = CustomerFacingDisplayRelay::addWindowListener([&](const QString& name) { fromCustomer.append(name); });
  landscape::MainPage::setWindowSystem({.screens = [] { return QList<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1280, 720)}; },
                                        .programScreen = [] { return QRect(0, 0, 1280, 800); },
                                        .createWindow = [&](const Json& arguments) { return link.createWindow(arguments); },
                                        .placeWindow = {}});
  QByteArray heard;
  const auto customerOutput = [&] {
    if (customer) heard += customer->readAll();
    return heard.toStdString();
  };
  const auto ordersAnswered = [&] {
    qsizetype n = 0;
    for (const auto& answer : answers)
      if (answer.first == "order") ++n;
    return n;
  };
  const auto cleanUp = qScopeGuard([&] {
    CustomerFacingDisplayRelay::removeWindowListener(listener);
    CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
    CustomerFacingDisplayRelay::setLink(nullptr);
    if (customer && customer->state() != QProcess::NotRunning) {
      customer->kill();
      customer->waitForFinished(5000);
    }
  });

  signInAtTheStore();
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  ASSERT_TRUE(CustomerFacingDisplayRelay::isCustomerWindowOpen()) << "the home page opens the customer window";
  const int windowId = CustomerFacingDisplayRelay::customerWindowId();
  ASSERT_TRUE(waitFor([&] { return fromCustomer.contains("windowReady"); }, 30000)) << customerOutput();

  // Each line tapped reaches the customer window, which answers it.
  qsizetype answered = ordersAnswered();
  takeToGoOrder([&](qsizetype lines) {
    EXPECT_TRUE(waitFor([&] { return ordersAnswered() > answered; }, 10000)) << "line " << lines;
    answered = ordersAnswered();
  });
  ASSERT_TRUE(waitFor([&] { return fromCustomer.contains(kRoadOrderShown); }, 20000))
      << "the customer window shows both lines and the total\n" << customerOutput();
  for (const auto& [method, answer] : answers) {
    EXPECT_TRUE(answer.startsWith("Hello from ")) << method.toStdString() << ": " << answer.toStdString();
    EXPECT_TRUE(answer.contains(QString::number(windowId)));
  }
  EXPECT_GE(ordersAnswered(), 2) << "one order message per line at least";
  sendToKitchen(kitchen);
  const QString orderId = TakingOrder::read()->state()->id;
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalAmount * 100), 1355);

  // The card: handed to the customer window; the main window waits for its answer.
  openPayment();
  press("PaymentButton3");
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([&] {
    for (const auto& answer : answers)
      if (answer.first == "credit_card_payment") return true;
    return false;
  }, 10000)) << customerOutput();
  ASSERT_TRUE(waitFor([&] { return fromCustomer.contains("payment_complete"); }, 60000)) << customerOutput();
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 15000));
  screenshot(window.get(), "landscape_road_customer_window_paid");

  ASSERT_EQ(pax.frames().size(), 1) << "one sale";
  EXPECT_TRUE(pax.frames()[0].contains("1355")) << "the order's total";
  const QList<FakeRequest> recorded = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1);
  const Json body = recorded[0].json();
  EXPECT_DOUBLE_EQ(body["tipAmount"].get<double>(), 1.87) << "the terminal's answer";
  ASSERT_TRUE(body["signature"].is_string()) << "the signature comes with the record";
  EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(body["signature"].get<std::string>())), "PNG").isNull());
  EXPECT_EQ(TakingOrder::read()->state()->orderStatus, "paid");
  ASSERT_TRUE(server->order(orderId));
  EXPECT_EQ(server->order(orderId)->value("orderStatus", ""), "paid");

  ASSERT_TRUE(customer->state() == QProcess::NotRunning || customer->waitForFinished(30000)) << customerOutput();
  const std::string output = customerOutput();
  EXPECT_EQ(customer->exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(customer->exitCode(), 0) << "the customer's side passed\n" << output;

  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
}

}  // namespace
