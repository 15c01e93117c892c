#pragma once

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/overlay.h"
#include "ui/shared_widgets/money_text_controller.h"

// The payment page's right pane on its own, as the page holds it: the order on screen locked
// at the fake store server, the page's tendered-amount field and a completion action that
// counts its runs. The fake store server takes tenders as a store server does: each payment
// lowers the balance and a balance of 0 makes the order paid.
class PaymentPaneTest : public OrderWidgetsTest {
 protected:
  void SetUp() override {
    OrderWidgetsTest::SetUp();
    useStore(payload());
    signIn("Manager");
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
    tendered = std::make_unique<MoneyTextController>();
  }
  void TearDown() override {
    delete pane.data();
    tendered.reset();
    OrderWidgetsTest::TearDown();
  }

  // A to-go order of one line with that total and balance (and tip).
  static Json payable(double total, double balance, double tips = 0) {
    Json o = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, total, "sent")}))}));
    o["subtotalAmount"] = total;
    o["totalAmount"] = total;
    o["balanceAmount"] = balance;
    o["tipsAmount"] = tips;
    o["orderStatus"] = "open";
    return o;
  }
  // One payment applied as the store server applies it.
  static void applyPayment(Json& o, const char* type, double paid, double tip = 0) {
    Json p = Json{{"paymentType", type}, {"paidAmount", paid}, {"tipsAmount", tip}};
    o["paymentList"].push_back(p);
    const qint64 balance = std::llround(o["balanceAmount"].get<double>() * 100) - std::llround(paid * 100);
    o["balanceAmount"] = double(std::max<qint64>(balance, 0)) / 100.0;
    if (balance <= 0) {
      o["orderStatus"] = "paid";
      o["changeAmount"] = double(-balance) / 100.0;
    }
  }
  // Cash and card tenders the way the store server takes them.
  void takeTenders() {
    server->onLockedOrder("POST", "/v2/payment/cash", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      applyPayment(o, "cash", r.query("paid_amount").value_or("0").toDouble());
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      applyPayment(o, "credit", body["totalAmount"].get<double>(), body["tipAmount"].get<double>());
      return std::nullopt;
    });
  }
  // The order on screen and locked here, the field holding its balance, the pane showing it.
  void showPane(const Json& o, QRect at = QRect(380, 0, kWidth - 380, kHeight)) {
    server->putOrder(o);
    server->lock("pos-1", QString::fromStdString(o["id"].get<std::string>()));
    showPaneOf(o, at);
  }
  // The same for an order the store server holds for this terminal already.
  void showPaneOf(const Json& o, QRect at = QRect(380, 0, kWidth - 380, kHeight)) {
    show(o);
    tendered->setValue(orderOnScreen()->balanceAmount);
    pane = place(new landscape::PaymentPageRight(*orderOnScreen(), [this] { ++completions; }, tendered.get()), at);
    pump();
  }
  // A tap on a tender button and its quiet period.
  void pressTender(qint64 id) {
    tapOnly(id);
    settleFor(landscape::PaymentPageRight::kDebounceMs + 10);
  }
  void tapOnly(qint64 id) {
    auto* button = pane->findChild<QPushButton*>("PaymentButton" + QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    click(button);
  }
  // Virtual time forward in small steps, letting the event loop run (and the card-approval
  // journal's work finish) at each step.
  void settleFor(qint64 ms, qint64 step = 10) {
    for (qint64 done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      for (;;) {
        const bool idle = CardApprovalJournal::workerIdle();
        QCoreApplication::processEvents();
        if (idle && CardApprovalJournal::workerIdle()) break;
      }
    }
  }
  void key(const QString& label) { click(pane->findChild<QWidget*>("PinpadNumber-" + label)); }
  QString fieldText() const {
    auto* field = pane->findChild<QLineEdit*>("TenderedInput");
    return field ? field->text() : QString("<no field>");
  }
  QStringList infoAlerts() const {
    QStringList out;
    for (auto* alert : nav->findChildren<StatusAlertView*>("InfoAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  void closeDialogs() {
    nav->popUntil([](Route* r) { return r->isPage(); });
    pump();
  }
  static CardApprovalJournal journal() { return PaymentService::read()->journal(); }

  std::unique_ptr<MoneyTextController> tendered;
  QPointer<landscape::PaymentPageRight> pane;
  int completions = 0;
};
