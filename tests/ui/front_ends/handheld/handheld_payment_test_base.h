#pragma once

// The hand-held at its design size against the local store server (the demo store, or the demo
// store with a change of the test's), signed in through its passcode pad, with an order made,
// sent and locked at the store as this hand-held makes one, the card reader the device's own
// (a fake of its payment application) and virtual time. The store takes the payments as it
// takes them from any terminal.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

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
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "platform/device_channel.h"
#include "platform/device_print_channel.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/status_alert.h"
#include "tools/store_server/store_server_test_support.h"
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
    ASSERT_NO_FATAL_FAILURE(serveStore());
    AppWideProviders::defineAll();
    OrderService::defineProvider();
    TipSelect::defineProvider();
    // The program's payment host: on the hand-held, the order service's order.
    PaymentOrderHost::install(std::make_shared<PosModePaymentHost>());
    PaymentService::defineProvider();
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
    local.reset();
  }

  // The store served by a local store server of its own, stored as this hand-held's store
  // server: the demo store, with `change` made to its data when one is given. Each call starts a
  // new one (before the hand-held opens: it loads the store as it starts).
  void serveStore(const std::function<void(Json& data)>& change = {}) {
    ASSERT_TRUE(_data.isValid());
    local.reset();
    const QString dir = _data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    Json data = demoPayload();
    if (change) change(data);
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             store_server_test::writeStore(dir, [&](Json& d) { d = data; }));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    DataService::applyNow(Data::fromJson(data), QString::fromLatin1(DemoStore::branchId));
  }
  // A request of this hand-held's ("pos-1") to the store, which must be taken; its answer.
  Json ask(const QByteArray& method, const QString& pathAndQuery, const Json& body = nullptr) {
    const store_server_test::Answer a =
        local->call(method, pathAndQuery, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()), QStringLiteral("pos-1"));
    EXPECT_EQ(a.status, 200) << method.constData() << " " << pathAndQuery.toStdString() << ": " << a.text().toStdString();
    return a.status == 200 && !a.body.isEmpty() ? a.json() : Json();
  }
  // An order made at the store as this hand-held makes one: of `type`, one line of each item on
  // seat 0, sent; locked by this hand-held; seated at `table` when one is given. Its id is `id`
  // then; the order as the store answered.
  Json makeOrder(const QList<qint64>& items, const QString& type = QStringLiteral("to go"), bool send = true,
                 const QString& table = {}) {
    QString path = QStringLiteral("/api/order?order_type=%1&staff=Manager&guests=1")
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(type)));
    if (!table.isEmpty()) path += QStringLiteral("&table_name=") + QString::fromLatin1(QUrl::toPercentEncoding(table));
    const Json made = ask("POST", path);
    if (!made.is_object()) return made;
    id = QString::fromStdString(made["id"].get<std::string>());
    sequence = made.value("sequenceNumber", qint64(0));
    Json order = made;
    for (const qint64 item : items)
      order = ask("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}});
    if (send) order = ask("POST", "/v2/details/send/new");
    local->faults().clearRequests();
    return order;
  }
  // The order on screen, as the hand-held's order pages leave it.
  static void showOrder(const Json& o) { TakingOrder::read()->updateState(Order::fromJson(o)); }
  static Order::Ptr orderOnScreen() { return TakingOrder::read()->state(); }
  static bool paid() { return orderOnScreen() && orderOnScreen()->orderStatus == QLatin1String("paid"); }
  // The order `id` as the store keeps it.
  Order::Ptr stored() const {
    const std::optional<Json> o = local->order(id);
    return o ? Order::fromJson(*o) : nullptr;
  }
  static Json bodyOf(const store_server::HttpCall& call) { return Json::parse(call.body.toStdString()); }
  // The last request of `method` `path` the store read, its body as JSON (null when none came).
  Json lastBody(const QByteArray& method, const QString& path) const {
    const std::optional<store_server::HttpCall> got = local->last(method, path);
    return got ? bodyOf(*got) : Json();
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

  // The hand-held open and signed in on its passcode pad, on the main menu.
  void signIn(QSize size = {kWidth, kHeight}) {
    openHandheld(size);
    ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/passcode"); }, 10000, 1));
    enterPasscode("1234");
    ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/main"); }, 10000, 1));
  }
  // The payment page of the order seated at `table`, reached as a server reaches it: the main
  // menu's floor, the table, the order's preview, Pay; then `typedCents` typed on its pad.
  void openPayment(const QString& table, qint64 typedCents = 0) {
    if (!window) {
      ASSERT_NO_FATAL_FAILURE(signIn());
    }
    tapNamed("HomePageDineIn");
    const QString tile = QStringLiteral("DineInTable_") + table;
    ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/dine-in") && visibleNamed(tile); }, 10000, 1));
    tapNamed(tile);
    ASSERT_TRUE(settleUntil([&] {
      return topPath() == QLatin1String("/order-preview") && visibleNamed("OrderPreviewBottom_pay") &&
             visibleNamed("OrderPreviewBottom_pay")->isEnabled();
    }, 10000, 1)) << topPath().toStdString();
    tapNamed("OrderPreviewBottom_pay");
    ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/payment") && visibleNamed("PaymentPageBottomCashButton"); },
                            10000, 1))
        << topPath().toStdString();
    settleFor(50);
    if (typedCents > 0) {
      const QString digits = QString::number(typedCents);
      for (const QChar d : digits) tapNamed(QStringLiteral("PaymentPageBottomNumberPadKey_") + d);
    }
  }
  // The hand-held closed, once the order it held is let go at the store (its pages' release
  // comes after the window has gone).
  void closeHandheld() {
    window.reset();
    ASSERT_TRUE(settleUntil([&] { return local->lockedOrderId(QStringLiteral("pos-1")).isEmpty(); }, 15000));
  }
  // Whether the loading mask ("Please wait...") is up.
  static bool masked() {
    const OverlayHost* host = OverlayHost::current();
    return host && host->shown() == OverlayHost::Shown::loading;
  }
  // The payment-complete dialogs open on the screen.
  int completeDialogs() const {
    int n = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->inherits("handpos::PaymentPagePaymentCompleteDialog")) ++n;
    return n;
  }
  // A tap where `name` shows on the screen, on whatever lies there on top of it (a mask, a
  // dialog), as a finger taps.
  void tapOnScreen(const QString& name) {
    QWidget* target = visibleNamed(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    const QPoint at = target->mapTo(window.get(), target->rect().center());
    QWidget* hit = window->childAt(at);
    if (!hit) hit = window.get();
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), at));
    settleFor(20);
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
  std::unique_ptr<store_server_test::LocalServer> local;
  QString id;          // the order made last
  qint64 sequence = 0;  // its sequence number

 private:
  std::unique_ptr<ScopedClock> _scoped;
  QTemporaryDir _data;
  int _runs = 0;
};
