#pragma once

// The tablet's closing pages (signature, counter card, tracker number, receipt choice, e-mail and
// text, thank-you, loyalty) opened by their routes on the tablet root, against the fake store
// server and the HTTPS cloud fake, on a fake clock: the tablet holds order "o1" (number "17",
// $21.50 due), "Manager" is signed in, and receipts go to a recording printer.
#include <QTemporaryDir>

#include "models/store/data/data.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/tablet/tablet_test_base.h"
#include "ui/runtime/status_alert.h"
#include "utils/async/fake_clock.h"
#include "utils/async/spawn.h"

class TabletClosingTest : public TabletTest {
 protected:
  // What the pages asked to print.
  class RecordingPrinter : public PaymentPrinter {
   public:
    QCoro::Task<bool> printOrder(Order::Ptr order) override {
      orders.append(order ? order->id : QString());
      co_return !failing;
    }
    QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse) override { co_return true; }
    QList<QString> orders;
    bool failing = false;  // the printer takes nothing (out of paper, switched off)
  };

  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    printer = std::make_shared<RecordingPrinter>();
    PaymentPrinter::install(printer);
    SurchargeDiscountNotifier::defineProvider();
    const QString journalPath = dir.filePath(QStringLiteral("approvals.journal"));
    Providers::define(PaymentService::providerName, [journalPath, printer = printer] {
      return std::make_shared<PaymentService>(std::make_shared<OrderServicePaymentHost>(), printer,
                                              CardApprovalJournal(journalPath));
    });
  }
  void TearDown() override {
    window.reset();
    settle(50);
    PaymentPrinter::install(nullptr);
    clockGuard.reset();
    TabletTest::TearDown();
  }

  // The store data (the demo store with `change` applied), the tablet in self order on its home
  // page, the fake clock in force, and the held order.
  void openWith(const std::function<void(Json&)>& change = {}) {
    Json payload = demoPayload();
    if (change) change(payload);
    server->reply("GET", "/api/data", FakeReply::json(payload));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    setMode("selfOrder");
    // What the test sets comes after the home page's preparation, not in its middle (store data
    // kept from an earlier opening does not say that it is done).
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
    ASSERT_NE(DataService::storeData(), nullptr);
    // The data of this opening, also when an earlier one in the same test was loaded before.
    DataService::applyNow(Data::fromJson(payload), QString::fromLatin1(DemoStore::branchId));
    clockGuard = std::make_unique<ScopedClock>(clock);
    for (const Staff& s : DataService::storeData()->staffs)
      if (s.nickName == QLatin1String("Manager")) {
        bool signedIn = false;
        spawn(StaffService::read()->setStaff(s), nullptr, [&signedIn] { signedIn = true; });
        ASSERT_TRUE(until([&] { return signedIn; }));
      }
    holdOrder("o1", "open");
    Json order = *server->order(QStringLiteral("o1"));
    order["orderNumber"] = "17";
    order["totalAmount"] = 21.5;
    server->putOrder(order);
    auto current = OrderService::build();
    current->id = QStringLiteral("o1");
    current->orderStatus = QStringLiteral("open");
    current->orderNumber = QStringLiteral("17");
    current->totalAmount = 21.5;
    OrderService::read()->setState(current);
  }
  // Opens a route and waits for it to be the top page.
  template <class Page>
  Page* openPage(RouteSettings settings) {
    const QString name = settings.name;
    nav()->pushRoute(std::move(settings));
    settleFor(20);
    return page<Page>();
  }
  // The fake clock forward in small steps with the event loop running.
  void settleFor(qint64 ms, qint64 step = 10) {
    for (qint64 done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
  }
  // Waits in real time (peers answer in real time) with the fake clock standing still.
  static bool until(const std::function<bool()>& done, int ms = 8000) { return waitFor(done, ms); }
  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : window->findChildren<StatusAlertView*>())
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // A visible widget of the window by its object name.
  template <class W = QWidget>
  W* shown(const QString& name) const {
    for (W* candidate : window->findChildren<W*>(name))
      if (candidate->isVisible()) return candidate;
    return nullptr;
  }
  void press(const QString& name) {
    QWidget* w = shown(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  QImage shot(const char* name) {
    settleFor(30);
    return screenshot(window.get(), QString::fromLatin1(name));
  }

  QTemporaryDir dir;
  std::shared_ptr<RecordingPrinter> printer;
  FakeClock clock;
  std::unique_ptr<ScopedClock> clockGuard;
};
