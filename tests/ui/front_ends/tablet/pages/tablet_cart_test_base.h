#pragma once

// The tablet's cart and checkout by taps: the demo store, a to-go order "o-1" of two unsent lines
// locked at the fake store server (which marks lines sent, holds, prints and unlocks as the
// store does), the packing printer at a fake printer, and the program's clock in the test's
// hands (peers answer in real time while the test moves it).
#include "ui/front_ends/tablet/tablet_test_base.h"
#include "ui/front_ends/tablet/tablet_order_test.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

#include "models/pos_setting/device_setting.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/payment_provider/payment_state_link.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/payment_service.h"
#include "services/store/promotion/promotion_service.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"

class TabletCartTest : public TabletOrderTest<TabletTest> {
 protected:
  void SetUp() override {
    TabletOrderTest<TabletTest>::SetUp();
    HttpClient::setDefaultDeadlineMs(600000);
    _clock = std::make_unique<ScopedClock>(clock);
    AppWideProviders::defineAll();
    PromotionService::defineProvider();
    TipSelect::defineProvider();
    SurchargeDiscountNotifier::defineProvider();
    PaymentOrderHost::install(std::make_shared<PosModePaymentHost>());
    PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
    PaymentService::defineProvider();
    PaymentStateLink::defineProviders();
    cloud->reply("GET", "/online-order/promotion/codeAvailable/*", FakeReply::json(Json(false)));
    storeBranch();
  }
  void TearDown() override {
    window.reset();
    settleFor(200);
    PaymentOrderHost::install(nullptr);
    PaymentPrinter::install(nullptr);
    _clock.reset();
    TabletOrderTest<TabletTest>::TearDown();
  }

  // The demo store, changed by `edit`, in force and as the store server sends it.
  void serve(const std::function<void(Json&)>& edit = {}) {
    Json payload = demoPayload();
    if (edit) edit(payload);
    server->reply("GET", "/api/data", FakeReply::json(payload));
    loadStoreData();
  }
  // The locked to-go order "o-1" with these first-seat lines and totals from them.
  void orderWith(Json lines, const std::function<void(Json&)>& edit = {}) {
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderNumber"] = "42";
    order["created"] = "2026-12-18T00:30:00";
    order["lastModified"] = "2026-12-18T00:31:00";
    order["seatList"] = Json::array({{{"seat", 0}, {"detailsList", lines}}});
    retotal(order);
    if (edit) edit(order);
    server->putOrder(order);
    runTask(OrderService::read()->getOrderById("o-1"));
    serveLineEdits();
  }
  // The store's answers to the line edits, the kitchen send, hold and reload of the order.
  void serveLineEdits() {
    server->onLockedOrder("POST", "/api/details/quantity", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (Json& l : o["seatList"][0]["detailsList"])
        if (QString::fromStdString(l["id"].get<std::string>()) == r.query("detail_id")) {
          l["quantity"] = r.query("quantity")->toLongLong();
          l["subtotalAmount"] = l["price"].get<double>() * l["quantity"].get<qint64>();
        }
      retotal(o);
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/api/details", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const std::string gone = r.json()["detailIDs"][0].get<std::string>();
      Json kept = Json::array();
      for (const Json& l : o["seatList"][0]["detailsList"])
        if (l["id"].get<std::string>() != gone) kept.push_back(l);
      o["seatList"][0]["detailsList"] = kept;
      retotal(o);
      return std::nullopt;
    });
    serveNotesAndKitchenSend();
    server->reply("GET", "/api/order/hold", FakeReply::json(Json(true)));
    server->reply("POST", "/v2/order/print", FakeReply::json(Json::object()));
  }
  // The packing printer of the demo store at `packer`; the tablet's receipt printer (of its
  // device setting) at `front`.
  static void usePrinters(const FakePrinter& packer, const FakePrinter* front = nullptr) {
    usePackingPrinter(packer);
    DeviceSetting device;
    if (front) {
      DeviceSettingPrinter receipt;
      receipt.printerId = QStringLiteral("demo-receipt");
      receipt.printerName = QStringLiteral("Front Counter Receipt");
      receipt.printerIp = front->address();
      device.salesPrinter = receipt;
    }
    EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(device));
  }
  // The text a request sent, its query and body decoded.
  static QString requestText(const FakeRequest& r) {
    QByteArray raw = r.rawQuery + "&" + r.body;
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
  }

  // Virtual time forward in small steps, letting the event loop (and the journal's worker) run.
  void settleFor(qint64 ms, qint64 step = 10) {
    for (qint64 done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      for (int i = 0; i < 50; ++i) {
        const bool idle = CardApprovalJournal::workerIdle();
        QCoreApplication::processEvents();
        if (idle && CardApprovalJournal::workerIdle()) break;
      }
    }
  }
  bool settleUntil(const std::function<bool()>& done, int realMs = 10000, qint64 stepMs = 20) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > realMs) return false;
      settleFor(stepMs, stepMs);
      QThread::msleep(1);
    }
    return true;
  }
  // A widget by name that is on screen now.
  template <class T = QWidget>
  T* shown(const QString& name) const {
    return visible<T>(name);
  }
  // The home page's own store fetch has ended: no answer of it comes in after this (a late one
  // would put the payload of a row before back in force).
  bool homeReady() const {
    if (!window) return false;
    for (auto* home : window->findChildren<tablet::TabletOrderHomePage*>())
      if (home->isReady()) return true;
    return false;
  }
  bool tapShown(const QString& name) {
    QWidget* target = shown(name);
    if (!target) return false;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    return true;
  }
  Order::Ptr current() const { return OrderService::read()->state(); }

  FakeClock clock;

 private:
  std::unique_ptr<ScopedClock> _clock;
};
