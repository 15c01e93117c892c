#pragma once

// The hand-held at its design size with the order on screen locked at the fake store server,
// the demo store in force, a signed-in manager, the card terminal a fake PAX terminal on
// loopback and virtual time. The fake store server takes card and gift-card payments as a store
// server does: each lowers the balance and a balance of 0 makes the order paid.
#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <memory>

#include "models/pos_terminal_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/order/order_service.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/payment/payment_service.h"
#include "platform/device_channel.h"
#include "platform/device_print_channel.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/runtime/status_alert.h"
#include "utils/async/fake_clock.h"

// The hand-held's built-in PAX reader, as its payment application answers on the device
// channel: each sale's arguments are kept, and each is answered with the next scripted reply
// (else the standing one), after a wait in the program's time when one is set.
class FakePaxReader : public DeviceChannel {
 public:
  FakePaxReader() : DeviceChannel(Paxpay::channelName) {}
  bool isAvailable() const override { return true; }
  QCoro::Task<Json> invokeMethod(QString method, Json arguments) override {
    if (method != QLatin1String("processSale")) co_return Json::object();
    sales.append(arguments);
    const Json answer = queued.isEmpty() ? standing : queued.takeFirst();
    if (delayMs > 0) co_await Clock::instance().sleep(delayMs);
    co_return answer;
  }
  // An approval of `cents` in all, `tipCents` of it the tip.
  static Json approval(qint64 cents, qint64 tipCents = 0) {
    return {{"resultCode", "000000"},
            {"resultTxt", "OK"},
            {"totalAmount", double(cents) / 100.0},
            {"transactionNumber", "T9"},
            {"authCode", "AUTH42"},
            {"cardNum", "4111111111111111"},
            {"additionalInfo", "<TipAmount>" + std::to_string(tipCents) + "</TipAmount><ECRRefNum>ABC123</ECRRefNum>"}};
  }
  static Json decline(const char* text) {
    return {{"resultCode", "100001"}, {"resultTxt", text}, {"additionalInfo", "<ECRRefNum>ABC123</ECRRefNum>"}};
  }
  QList<Json> sales;
  QList<Json> queued;
  Json standing = decline("DECLINE");
  qint64 delayMs = 0;
};

class HandheldPaymentTest : public HandheldTest {
 protected:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  void SetUp() override {
    HandheldTest::SetUp();
    _scoped = std::make_unique<ScopedClock>(clock);
    storeDemoBranch();
    DataService::applyNow(Data::fromJson(demoPayload()), QString::fromLatin1(DemoStore::branchId));
    AppWideProviders::defineAll();
    OrderService::defineProvider();
    TipSelect::defineProvider();
    // The program's payment host: on the hand-held, the order service's order.
    PaymentOrderHost::install(std::make_shared<PosModePaymentHost>());
    PaymentService::defineProvider();
    signInAs("Manager");
    takePayments();
  }
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    window.reset();
    settleFor(200);
    if (reader) DeviceChannel::uninstall(Paxpay::channelName);
    reader.reset();
    PaymentOrderHost::install(nullptr);
    _scoped.reset();
    HandheldTest::TearDown();
  }

  // The store data in force, and what the store server sends when the hand-held loads it.
  void useStoreData(const Json& data) {
    server->reply("GET", "/api/data", FakeReply::json(data));
    DataService::applyNow(Data::fromJson(data), QString::fromLatin1(DemoStore::branchId));
  }
  static void signInAs(const QString& nick) {
    for (const Staff& s : DataService::storeData()->staffs)
      if (s.nickName == nick) run(StaffService::read()->setStaff(s));
  }
  // The terminal settings name the PAX terminal; on the hand-held that is its own reader.
  void usePaxReader() {
    reader = std::make_shared<FakePaxReader>();
    DeviceChannel::install(reader);
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  // One payment applied as the store server applies it.
  static void applyPayment(Json& o, const char* type, double paid, double tip = 0, const QString& giftCard = {}) {
    Json p = Json{{"paymentType", type}, {"paidAmount", paid}, {"tipsAmount", tip}};
    if (!giftCard.isEmpty()) p["giftCardNumber"] = giftCard.toStdString();
    o["paymentList"].push_back(p);
    const qint64 balance = std::llround(o["balanceAmount"].get<double>() * 100) - std::llround(paid * 100);
    o["balanceAmount"] = double(std::max<qint64>(balance, 0)) / 100.0;
    o["paidAmount"] = o.value("paidAmount", 0.0) + paid;
    if (balance <= 0) o["orderStatus"] = "paid";
  }
  void takePayments() {
    server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      applyPayment(o, "credit", body["totalAmount"].get<double>(), body["tipAmount"].get<double>());
      return std::nullopt;
    });
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->onLockedOrder("POST", "/v2/payment/gift-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      applyPayment(o, "gift card", body["paidAmount"].get<double>(), 0,
                   QString::fromStdString(body["giftCardNumber"].get<std::string>()));
      return std::nullopt;
    });
  }

  // A to-go order of one sent line with that total and balance (and tips).
  static Json payable(const QString& id, double total, double balance, double tips = 0) {
    Json o = FakeStoreServer::newOrder(id);
    o["orderType"] = "to go";
    o["sequenceNumber"] = 27;
    o["seatList"] = Json::array({Json{{"seat", 0},
                                      {"detailsList", Json::array({Json{{"id", "d1"}, {"menuID", 1}, {"menuItemID", 1001},
                                                                        {"quantity", 1}, {"price", total},
                                                                        {"subtotalAmount", total}, {"sendStatus", "sent"},
                                                                        {"orderType", "to go"}, {"breakLine", false}}})}}});
    o["subtotalAmount"] = total;
    o["preDiscountSubtotalAmount"] = total;
    o["totalAmount"] = total;
    o["balanceAmount"] = balance;
    o["tipsAmount"] = tips;
    o["orderStatus"] = "open";
    return o;
  }
  // The order on screen and locked by this terminal.
  void showOrder(const Json& o) {
    server->putOrder(o);
    server->lock("pos-1", QString::fromStdString(o["id"].get<std::string>()));
    TakingOrder::read()->updateState(Order::fromJson(o));
  }
  static Order::Ptr orderOnScreen() { return TakingOrder::read()->state(); }
  static bool paid() { return orderOnScreen() && orderOnScreen()->orderStatus == QLatin1String("paid"); }

  // The hand-held open, signed in, at its design size, with a test page on top holding `content`.
  void openWith(QWidget* content) {
    openHandheld({kWidth, kHeight});
    // Signed in through the passcode pad, as the server does, before the test's page opens.
    // The start loads the store from the store server in real time: the program's time goes at
    // about its pace meanwhile, or the request's deadline would lapse while the answer is on its
    // way (a wait of settleUntil's own pace gives it a fraction of its 15 s).
    ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/passcode"); }, 10000, 1));
    enterPasscode("1234");
    ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/main"); }, 10000, 1));
    auto* page = new QWidget;
    page->setObjectName("HandheldTestPage");
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(content);
    nav()->pushWidget(page, RouteSettings::named(QStringLiteral("/test-page")));
    settleFor(50);
  }

  // Virtual time forward in small steps, letting the event loop (and the journal's worker) run.
  void settleFor(qint64 ms, qint64 step = 10) {
    for (qint64 done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      runEvents();
    }
  }
  // The event loop (and the journal's worker) run with the program's time standing still.
  static void runEvents() {
    for (int i = 0; i < 50; ++i) {
      const bool idle = CardApprovalJournal::workerIdle();
      QCoreApplication::processEvents();
      if (idle && CardApprovalJournal::workerIdle()) break;
    }
  }
  // Waits until `done` holds: the program's time goes along with the real time waited, in steps
  // of `stepMs`, never ahead of it by more than one step. Peers answer in real time, and the
  // program's deadlines for them (the store server's 15 s) run on its time: ahead of real time
  // they would lapse while an answer is still on its way.
  bool settleUntil(const std::function<bool()>& done, int realMs = 10000, qint64 stepMs = 20) {
    QElapsedTimer timer;
    timer.start();
    qint64 moved = 0;
    while (!done()) {
      if (timer.elapsed() > realMs) return false;
      if (moved <= timer.elapsed()) {
        settleFor(stepMs, stepMs);
        moved += stepMs;
      } else {
        runEvents();
      }
      QThread::msleep(1);
    }
    return true;
  }
  void tapNamed(const QString& name) {
    QWidget* w = nullptr;
    for (QWidget* candidate : window->findChildren<QWidget*>(name))
      if (candidate->isVisible()) w = candidate;
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settleFor(20);
  }
  QWidget* visibleNamed(const QString& name) const {
    for (QWidget* candidate : window->findChildren<QWidget*>(name))
      if (candidate->isVisible()) return candidate;
    return nullptr;
  }
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    for (auto* alert : window->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  void closeAlerts() {
    for (auto* alert : window->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->okButton()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    settleFor(50);
  }
  // The window as a picture under the build folder.
  void screenshot(const QString& name) {
    settleFor(50);
    const QString dir = QDir::currentPath() + "/screenshots/handheld";
    QDir().mkpath(dir);
    window->grab().save(dir + "/" + name + ".png");
  }
  static CardApprovalJournal journal() { return PaymentService::read()->journal(); }

  FakeClock clock;
  std::shared_ptr<FakePaxReader> reader;

 private:
  std::unique_ptr<ScopedClock> _scoped;
};
