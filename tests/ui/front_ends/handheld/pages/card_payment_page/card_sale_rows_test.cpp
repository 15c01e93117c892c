// The card-sale road rows (card_sale_cases.h) through the hand-held's payment page, reached as a
// server reaches it (the floor, the table, the order's preview, Pay), its Card button and tip
// page, by taps: the order made and sent at the local store server as a terminal makes one
// ($15.46) and held by this hand-held, the card terminal the fake PAX terminal on the network;
// the sale is read at the terminal and the payments at the store.
#include "services/store/payment/card_sale.h"
#include "services/store/payment/tender_gate.h"
#include "support/card_sale_cases.h"
#include "support/card_sale_road_terminal.h"
#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"
#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/translations.h"

using handpos::CreditCardPaymentPage;
using handpos::PaymentPageBottomCreditCardButton;
using namespace card_sale_road;

class HandheldCardSaleRowsTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    usePax();
  }
  // The card terminal is the PAX terminal on the network.
  void usePax() {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax.host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  store_server_test::Answer store(const QByteArray& method, const QString& path) const {
    return local->call(method, path, QByteArray(), QStringLiteral("pos-1"));
  }
  // The demo store with the row's card surcharge, served afresh (its floor free), and the row's
  // order made and sent at table T1 as this hand-held makes one ($15.46), which holds it.
  void freshStoreAndOrder(const CardSaleSurcharge& surcharge) {
    window.reset();
    settleFor(100);
    ASSERT_NO_FATAL_FAILURE(serveStore([surcharge](Json& payload) {
      payload["tipsSetting"]["paymentAdjustmentType"] =
          surcharge.kind == SurchargeKind::none ? 2 : surcharge.kind == SurchargeKind::cashDiscountStore ? 1 : 0;
      payload["tipsSetting"]["ccSurchargeFlag"] = surcharge.kind == SurchargeKind::flat ? 1 : 0;
      payload["tipsSetting"]["ccSurchargeValue"] = surcharge.value;
      payload["tipsSetting"]["ccSurchargeDisplayOnly"] = surcharge.kind == SurchargeKind::displayOnly;
    }));
    ASSERT_NO_FATAL_FAILURE(usePax());
    makeOrder({1001, 1003}, QStringLiteral("stay"), true, QStringLiteral("T1"));
    ASSERT_FALSE(id.isEmpty());
  }
  // What the card journal keeps of this row's order: approvals not recorded, sales not confirmed.
  std::pair<int, int> kept() const {
    int pending = 0, open = 0;
    for (const Json& entry : run(PaymentService::read()->inFlightFor(id))) (entry.contains("stage") ? open : pending) += 1;
    return {pending, open};
  }
  int terminalSales() const { return int(pax.frames().size() + thrower->sales.size()); }
  CreditCardPaymentPage* tipPage() const { return page<CreditCardPaymentPage>(); }

  // One tap on Card and, on the tip page, the row's tip (Skip for none); `onTipPage` runs once
  // the tip page shows. Answers the text the hand-held showed ("" for an approval, whose receipt
  // choice is then closed).
  QString tapCard(std::optional<qint64> tip, const std::function<void()>& onTipPage = {}) {
    const int before = terminalSales();
    closeAlerts();
    tapNamed("PaymentPageBottomCreditCardButton");
    if (!settleUntil([&] { return tipPage() != nullptr || visibleNamed("UnconfirmedSaleDialog") != nullptr; }))
      return QStringLiteral("<no tip page>");
    if (onTipPage && tipPage()) onTipPage();
    if (visibleNamed("UnconfirmedSaleDialog") != nullptr) {
      // A sale of the order the terminal did not confirm: shown to settle, no new sale.
      tapNamed("UnconfirmedSaleDialogClose");
      settleUntil([&] { return visibleNamed("UnconfirmedSaleDialog") == nullptr; });
      return kSettleFirst;
    }
    if (tip) {
      tapNamed("TipCustom");
      if (!settleUntil([&] { return visibleNamed("CreditCardTips") != nullptr; })) return QStringLiteral("<no keys>");
      for (const QChar digit : QString::number(*tip)) tapNamed(QStringLiteral("CreditCardTipsKey-") + digit);
      tapNamed("CreditCardTipsAdd");
      settleUntil([&] { return visibleNamed("CreditCardTips") == nullptr; });
      tapNamed("TipProceed");
    } else if (visibleNamed("TipSkip")) {
      // (A page that found an earlier approval to record has closed by itself.)
      tapNamed("TipSkip");
    }
    settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
    const bool ended = settleUntil(
        [&] {
          if (page<handpos::CreditCardReceiptPage>() != nullptr) return true;
          if (!alerts().isEmpty()) return true;
          return tipPage() == nullptr && terminalSales() == before && !toast().isEmpty();
        },
        20000);
    if (!ended) return QStringLiteral("<nothing shown>");
    if (page<handpos::CreditCardReceiptPage>() != nullptr) {
      tapNamed("ReceiptOption-noReceipt");
      settleUntil([&] { return tipPage() == nullptr; });
      // A payment that leaves a balance goes back to the payment page; one that pays the
      // order ends with its completion.
      // (A loaded machine takes its time over the reload: the cap is generous.)
      settleUntil(
          [&] {
            if (completeDialogs() > 0) return true;
            const Order::Ptr atStore = stored();
            return atStore && atStore->orderStatus != QLatin1String("paid") && topPath() == QLatin1String("/payment");
          },
          30000);
      return QString();
    }
    const QString shown = alerts().isEmpty() ? toast() : alerts().first();
    settleUntil([&] { return tipPage() == nullptr; });
    return shown;
  }

  // The text the hand-held shows for an outcome's key; the order paid before the tap says so
  // itself.
  static inline const QString kSettleFirst = QStringLiteral("<the sale to settle first>");
  static QString textOf(const char* key) { return QString::fromLatin1(key).isEmpty() ? QString() : i18n(QString::fromLatin1(key)); }

  FakePaxTerminal pax;
  std::shared_ptr<ThrowingTerminal> thrower = std::make_shared<ThrowingTerminal>();
};

TEST_F(HandheldCardSaleRowsTest, TheRows) {
  for (const CardSaleRoadCase& row : kCardSaleRoadCases) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(Paxpay::available()) << "no device reader on this machine";
    ASSERT_NO_FATAL_FAILURE(freshStoreAndOrder(row.surcharge));
    thrower = std::make_shared<ThrowingTerminal>();
    const auto [beforeMethod, beforePath] = beforeCall(row);
    // The order on screen is the one the store holds at the tap. A payment made elsewhere
    // while the tip page shows (after the Card button's own reading of the order) is found only
    // by the sale's reading of the order.
    if (row.before != Before::paidMeanwhile && !beforeMethod.isEmpty()) {
      ASSERT_EQ(store(beforeMethod, beforePath).status, 200);
    }
    // The payment page as a server reaches it (the floor, the table, the preview, Pay), the
    // row's amount typed on its pad.
    ASSERT_NO_FATAL_FAILURE(openPayment(QStringLiteral("T1"), row.typed.value_or(0)));
    std::function<void()> meanwhile;
    if (row.before == Before::paidMeanwhile) {
      const QByteArray method = beforeMethod;
      const QString path = beforePath;
      meanwhile = [this, method, path] { EXPECT_EQ(store(method, path).status, 200); };
    }
    armAnswers(row, pax, thrower, *local);
    pax.clearRequests();
    local->faults().clearRequests();

    const QString first = tapCard(row.pageTip, meanwhile);
    if (row.outcome == Outcome::approvedRecorded) {
      EXPECT_EQ(first, QString());
      // Paid in full: the completion shows; part paid: the payment page, for the rest.
      if (row.typed.value_or(0) == 0 || row.before == Before::partPaid) {
        EXPECT_EQ(completeDialogs(), 1);
      } else {
        EXPECT_EQ(completeDialogs(), 0);
      }
    } else if (row.outcome == Outcome::approvedNotRecorded) {
      EXPECT_EQ(first, i18n(CardSale::kNotRecordedKey));
    } else {
      EXPECT_EQ(first, textOf(row.reasonKey));
    }
    const QList<QByteArray> frames = pax.frames();
    if (row.sale < 0) {
      EXPECT_EQ(terminalSales(), 0) << "refused before the terminal";
    } else {
      ASSERT_EQ(terminalSales(), 1);
      if (!frames.isEmpty()) {
        EXPECT_EQ(amountsOf(frames[0]).first, row.sale);
        EXPECT_EQ(amountsOf(frames[0]).second, row.tip);
      } else {
        EXPECT_EQ(CardSale::centsOf(thrower->sales[0].amount), row.sale);
      }
    }
    EXPECT_TRUE(settleUntil([] { return CardApprovalJournal::workerIdle(); }));
    EXPECT_EQ(kept().first, row.pending);
    EXPECT_EQ(kept().second, row.open);
    EXPECT_EQ(stored()->paymentList.size(), row.storePayments);
    EXPECT_FALSE(TenderGate::running(id));

    // A second tap on the same order, with nothing typed.
    if (row.terminal == Terminal::approves || row.terminal == Terminal::declines || row.terminal == Terminal::noMoney)
      approveEverySale(pax);
    if (row.again == Outcome::declined) armAnswers(row, pax, thrower, *local);
    const Order::Ptr shownAgain = TakingOrder::read()->state();
    if (completeDialogs() == 0 && topPath() == QLatin1String("/payment") && shownAgain &&
        shownAgain->orderStatus != QLatin1String("paid")) {
      const QString again = tapCard(std::nullopt);
      if (row.again == Outcome::declined) {
        EXPECT_EQ(again, textOf(row.againKey));
      }
      // A sale not confirmed is shown to a manager to settle before anything is charged.
      if (row.outcome == Outcome::unconfirmed) {
        EXPECT_EQ(again, kSettleFirst);
      }
    }
    EXPECT_EQ(terminalSales(), row.terminalSales) << "never two sales of one order before a resolution";
    EXPECT_EQ(cardPaymentsOf(*stored()), approvalsOf(row)) << "one card payment at the store for each approval";
    if (approvalsOf(row) > 0 && row.typed.value_or(0) == 0) {
      EXPECT_EQ(stored()->orderStatus, "paid");
    }
    closeAlerts();
    settleFor(100);
    // A sale the terminal did not confirm is settled as a manager would, so the journal holds
    // nothing of this row when the next starts.
    for (const Json& entry : run(PaymentService::read()->inFlightFor(id)))
      if (entry.contains("stage"))
        run(PaymentService::read()->resolveOpenSale(QString::fromStdString(entry["key"].get<std::string>()),
                                                    QStringLiteral("Manager")));
  }
}
