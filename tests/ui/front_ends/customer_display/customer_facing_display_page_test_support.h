/*
 * Builds a whole customer display for each test: store settings and data, a fake PAX terminal, a
 * fake store server holding one locked order, and the root window shown at 1920 by 1080. A test
 * plays the main window by passing events in through `send` or `sendOrder`, taps with `click`, and
 * reads the outcome back through `shown`, `text` and `topDialog`. The clock is faked from before
 * the root is built until after it is destroyed, so a pause on that clock ends only when `pass` or
 * `settleUntil` moves it.
 */
#pragma once

// What the customer-facing display tests share: the fixture with the display's window and the
// message helpers.
#include "ui/front_ends/customer_display/customer_facing_display_page.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/store/data/data_service.h"
#include "support/fake_pax_terminal.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_secondary_page.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_swipe_card_page.h"
#include "ui/front_ends/customer_display/widgets/cfd_widgets.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/shared_widgets/secondary_screen_credit_card_error_alert.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/left_right_text.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"
#include "utils/math_utils.h"
namespace {

const QString kOrderId = QStringLiteral("o-cfd-0042");

// An order of two lines with a discount, a surcharge, a tax and a card payment.
inline Json orderJson(const char* status = "open") {
  Json order = FakeStoreServer::newOrder(kOrderId);
  order["orderNumber"] = "42";
  order["orderStatus"] = status;
  order["subtotalAmount"] = 40.0;
  order["totalTaxAmount"] = 3.5;
  order["totalAmount"] = 50.0;
  order["balanceAmount"] = std::string(status) == "paid" ? 0.0 : 50.0;
  order["paidAmount"] = std::string(status) == "paid" ? 60.0 : 0.0;
  order["changeAmount"] = std::string(status) == "paid" ? 10.0 : 0.0;
  order["tipsAmount"] = 0.0;
  order["discountList"] = Json::array({Json{{"name", "Happy Hour"}, {"amount", 2.0}}});
  order["surchargeList"] = Json::array({Json{{"name", "Patio"}, {"amount", 1.5}}});
  order["taxList"] = Json::array({Json{{"name", "Sales Tax"}, {"amount", 3.5}}});
  return order;
}

inline QString text(QWidget* root, const QString& name) {
  if (auto* label = root->findChild<QLabel*>(name)) return label->text();
  return QStringLiteral("<none: %1>").arg(name);
}

}  // namespace

class CustomerFacingDisplayTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    AppStartup::installSeams();
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
    // Registration answers true at once without reaching a server, and this process reports that
    // it is not the main window.
    DataService::setHooks({.registerDevice = []() -> QCoro::Task<bool> { co_return true; }, .isMainWindow = [] { return false; }});
    pax = std::make_unique<FakePaxTerminal>();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    // The fake terminal has to exist before this line, which reads its address. The setting is
    // stored only once complete, and before the root is built.
    setting.paymentSetting.ipAddress = pax->host();
    setting.paymentSetting.requestTip = true;
    setting.paymentSetting.requestSignature = true;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    // The store this terminal was registered to (what a card record names).
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    auto data = std::make_shared<Data>();
    TipsSetting tips;
    tips.tipsThreshold = 20;
    tips.tip1Perc = 15;
    tips.tip2Perc = 18;
    tips.tip3Perc = 20;
    tips.tip4Perc = 25;
    tips.paymentAdjustmentType = 2;
    data->tipsSetting = tips;
    PosDisplaySetting display;
    display.customerDisplayType = 2;
    data->posDisplaySetting = display;
    DataService::setStoreData(data);
    // An empty 500 carries no store data, so the server offers nothing in place of the data set
    // just above.
    server->reply("GET", "/api/data", FakeReply::empty(500));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->putOrder(orderJson());
    server->lock(QStringLiteral("pos-1"), kOrderId);
    // The fake clock goes in before the root is built, so that timers the root starts during
    // construction already run on it.
    _scoped = std::make_unique<ScopedClock>(clock);
    root = std::make_unique<CustomerFacingDisplayRoot>(QStringList{}, QStringLiteral("#6CBEBF"), 3);
    root->resize(1920, 1080);
    root->show();
    QCoreApplication::processEvents();
    // A fatal failure here makes GoogleTest skip the test body but still run `TearDown`, so the
    // tests may use `page()` without a null check of their own.
    ASSERT_NE(root->page(), nullptr);
  }
  // The order matters: the root goes first, while the fake clock, the store data and the terminal
  // still exist, and `settle` then lets work it left behind run out. The data, the hooks and the
  // debouncer are shared by the whole process and would otherwise reach the next test.
  void TearDown() override {
    root.reset();
    settle(100);
    LoadingWidget::dismiss();
    Debouncer::reset();
    _scoped.reset();
    DataService::setStoreData(nullptr);
    DataService::setHooks({});
    pax.reset();
    PaymentTestBase::TearDown();
  }
  CustomerFacingDisplayPage* page() const { return root->page(); }
  // Returns the root's direct answer, after running the events the call has queued, so a check on
  // the page can follow at once.
  QString send(const QString& method, const Json& arguments = nullptr) {
    const QString answer = root->onEventFromWindow(method, arguments);
    QCoreApplication::processEvents();
    return answer;
  }
  // The order travels as one JSON string holding its dumped text, not as a JSON object.
  QString sendOrder(const char* method, const Json& order) { return send(method, Json(order.dump())); }
  template <class W>
  W* shown() const {
    return qobject_cast<W*>(page()->currentView());
  }
  void click(const QString& name) {
    QWidget* target = root->findChild<QWidget*>(name);
    // This returns from the helper only; the calling test goes on after a missing widget, with the
    // failure recorded.
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCoreApplication::processEvents();
  }
  // Moves the fake clock in small steps, letting the network and the event loop run.
  void pass(qint64 ms, qint64 step = 50) {
    for (qint64 done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      QCoreApplication::processEvents();
    }
  }
  // Waits on real time for the network, moving the fake clock only over the pauses of the
  // steps (a debounce, the pause between recording tries, the alert's five seconds) once one
  // has begun, so that no request's deadline runs out while it is on its way.
  bool settleUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    return waitFor(
        [&] {
          if (done()) return true;
          // At most one pause is skipped per poll, the first in this list with a timer due in it.
          // Leaving the loop then gives the event loop a turn before the clock moves again.
          for (const qint64 pause : {CustomerFacingDisplaySecondaryPage::kDebounceMs,
                                     CustomerFacingDisplaySecondaryPage::kSignatureDebounceMs,
                                     CustomerDisplayPayment::kRecordRetryMs, SecondaryScreenCreditCardErrorAlert::kShownMs})
            if (clock.hasTimerDueIn(pause)) {
              clock.advance(pause);
              break;
            }
          return done();
        },
        timeoutMs);
  }
  // Null both when the stack is empty and when a page is on top.
  Route* topDialog() const {
    Route* top = root->navigator()->top();
    return top && !top->isPage() ? top : nullptr;
  }

  // Declared before `_scoped` and therefore destroyed after it, so the scope never refers to a
  // clock that is gone.
  FakeClock clock;
  PosTerminalSetting setting;
  std::unique_ptr<FakePaxTerminal> pax;
  std::unique_ptr<CustomerFacingDisplayRoot> root;
  QStringList toMain;

 private:
  std::unique_ptr<ScopedClock> _scoped;
};
