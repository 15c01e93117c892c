// The customer window's card sale by taps on the one card-sale road: an order this terminal
// made and holds at the local store server, the card terminal the fake PAX terminal. The card
// journal is read at the moment the terminal is asked, and the payment at the store.
#include "ui/front_ends/customer_display/customer_facing_display_page_test_support.h"

#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/tender_gate.h"
#include "support/card_sale_road_terminal.h"
#include "tools/store_server/store_server_test_support.h"

namespace {

using card_sale_road::cardPaymentsOf;
using card_sale_road::paxReply;

class CustomerWindowCardSaleTest : public CustomerFacingDisplayTest {
 protected:
  void SetUp() override {
    CustomerFacingDisplayTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(LocalStorage::setServerIp(local->host()));
    // No signature step: the approval is recorded as soon as the terminal gives it.
    setting.paymentSetting.requestSignature = false;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void TearDown() override {
    CustomerFacingDisplayTest::TearDown();
    local.reset();
  }
  store_server_test::Answer store(const QByteArray& method, const QString& path) const {
    return local->call(method, path, QByteArray(), QStringLiteral("pos-1"));
  }
  // An order made and sent at the store by this terminal ($15.46), which holds it; handed to
  // the customer window as the main window hands it over.
  void newOrderOnTheWindow() {
    ASSERT_EQ(store("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1").status, 200);
    for (qint64 item : {1001, 1003})
      ASSERT_EQ(local->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}},
                            QStringLiteral("pos-1"))
                    .status,
                200);
    const store_server_test::Answer sent = store("POST", "/v2/details/send/new");
    ASSERT_EQ(sent.status, 200) << sent.text().toStdString();
    id = QString::fromStdString(sent.json()["id"].get<std::string>());
    sendOrder("credit_card_payment", sent.json());
  }
  Order::Ptr stored() const {
    const std::optional<Json> o = local->order(id);
    return o ? Order::fromJson(*o) : nullptr;
  }
  // The terminal's answer to each sale, after the journal's open sales of the order are read as
  // they stand while the terminal is asked.
  void terminalAnswers(std::function<FakeReply(const QByteArray& frame)> answer) {
    pax->server().handle([this, answer](const FakeRequest& request) {
      openAtAsk.append(int(CardApprovalJournal().inFlightFor(id).size()));
      return answer(QByteArray::fromBase64(request.rawQuery));
    });
  }
  QString alertText() const {
    Route* top = topDialog();
    auto* alert = top ? qobject_cast<SecondaryScreenCreditCardErrorAlert*>(top->widget()) : nullptr;
    return alert ? alert->text() : QString();
  }
  // Pay on the tip step; the alert it ends with (left on screen), or "" for none.
  QString pay(CustomerFacingDisplaySecondaryPage* steps) {
    const int told = int(toMain.size());
    click("CFDTipPay");
    pass(CustomerFacingDisplaySecondaryPage::kDebounceMs + 50);
    QString shown;
    settleUntil([&] {
      shown = alertText();
      return !shown.isEmpty() || steps->payment()->step() == CustomerDisplayPayment::Step::thankyou ||
             int(toMain.size()) > told;
    }, 20000);
    settleUntil([&] {
      if (shown.isEmpty()) shown = alertText();
      return !shown.isEmpty() || steps->payment()->step() == CustomerDisplayPayment::Step::thankyou;
    }, 3000);
    return shown;
  }
  // The alert closes after its time.
  void alertGoes() {
    if (topDialog() != nullptr) {
      EXPECT_TRUE(settleUntil([&] { return topDialog() == nullptr; }));
    }
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  QString id;
  QList<int> openAtAsk;
};

// The outcomes, each as every card sale tells it, and a second Pay on the same order: an
// approval is recorded once (and a kept one is recorded by the next Pay, never charged again), a
// decline lets a new sale start, a sale the terminal did not confirm holds the order.
TEST_F(CustomerWindowCardSaleTest, TheOutcomesOnTheCardSaleRoad) {
  enum class Terminal { approves, declines, dropsTheLink };
  struct Row {
    const char* name;
    Terminal terminal;
    bool storeRefusesOnce;
    QString firstAlert;       // "" for none
    QStringList toMainAfter;  // what the main window heard after the first Pay
    int paymentsAfter;        // card payments at the store after the first Pay
    int inFlightAfter;        // the journal's entries of the order after the first Pay
    QString secondAlert;
    int terminalSales;  // in all, after the second Pay
    int paymentsAtEnd;
  };
  const QList<Row> rows = {
      {"approved and recorded", Terminal::approves, false, {}, {"payment_complete"}, 1, 0, {}, 1, 1},
      {"the store refuses the record: kept, recorded by the next Pay", Terminal::approves, true,
       i18n(CardSale::kNotRecordedKey), {CustomerDisplayPayment::kNotRecordedMessage}, 0, 1, {}, 1, 1},
      {"declined: a new sale may start", Terminal::declines, false, i18n(CardSale::kDeclinedKey), {}, 0, 0,
       i18n(CardSale::kDeclinedKey), 2, 0},
      {"the link drops: not confirmed, no second sale", Terminal::dropsTheLink, false,
       i18n(CardSale::kUnconfirmedKey), {}, 0, 1, i18n(TenderGate::kMoneyInFlightKey), 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(CardApprovalJournal().path());
    // The window back at its pictures, then the next order handed over.
    send(QStringLiteral("reset"));
    pass(50);
    newOrderOnTheWindow();
    auto* steps = shown<CustomerFacingDisplaySecondaryPage>();
    ASSERT_NE(steps, nullptr);
    steps->payment()->setMainWindowSender([this](const QString& message) { toMain.append(message); });
    toMain.clear();
    openAtAsk.clear();
    pax->clearRequests();
    steps->payment()->setTip(0);
    switch (row.terminal) {
      case Terminal::approves:
        terminalAnswers([](const QByteArray& frame) { return FakePaxTerminal::answer(paxReply(frame, "000000", "OK", "000000")); });
        break;
      case Terminal::declines:
        terminalAnswers([](const QByteArray& frame) { return FakePaxTerminal::answer(paxReply(frame, "000100", "DECLINE", "05")); });
        break;
      case Terminal::dropsTheLink:
        terminalAnswers([](const QByteArray&) { return FakeReply::dropped(); });
        break;
    }
    if (row.storeRefusesOnce) {
      // Both tries of the window's record.
      local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
      local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
    }

    EXPECT_EQ(pay(steps), row.firstAlert);
    if (row.storeRefusesOnce) screenshot(root.get(), "customer_display_card_not_recorded");
    ASSERT_EQ(pax->frames().size(), 1);
    EXPECT_EQ(card_sale_road::amountsOf(pax->frames()[0]).first, 1546) << "the order's balance";
    EXPECT_EQ(openAtAsk, QList<int>{1}) << "the sale's intent is on disk before the terminal is asked";
    EXPECT_EQ(toMain, row.toMainAfter);
    EXPECT_EQ(cardPaymentsOf(*stored()), row.paymentsAfter);
    ASSERT_TRUE(waitFor([] { return CardApprovalJournal::workerIdle(); }));
    EXPECT_EQ(CardApprovalJournal().inFlightFor(id).size(), row.inFlightAfter);
    alertGoes();
    if (row.paymentsAfter > 0) {
      EXPECT_EQ(stored()->orderStatus, "paid");
      EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::thankyou);
      continue;
    }

    // The second Pay on the same order.
    EXPECT_EQ(pay(steps), row.secondAlert);
    alertGoes();
    EXPECT_EQ(pax->frames().size(), row.terminalSales) << "never a second sale of an approved or unconfirmed one";
    EXPECT_EQ(cardPaymentsOf(*stored()), row.paymentsAtEnd) << "one card payment at the store for each approval";
    if (row.paymentsAtEnd > 0) {
      EXPECT_EQ(stored()->orderStatus, "paid");
      EXPECT_EQ(toMain.last(), "payment_complete");
      EXPECT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::thankyou);
    }
    ASSERT_TRUE(waitFor([] { return CardApprovalJournal::workerIdle(); }));
    // A sale not confirmed stays open in the journal until a manager settles it.
    EXPECT_EQ(CardApprovalJournal().inFlightFor(id).size(), row.terminal == Terminal::dropsTheLink ? 1 : 0);
    store("GET", "/api/order/unlock");
  }
}

}  // namespace
