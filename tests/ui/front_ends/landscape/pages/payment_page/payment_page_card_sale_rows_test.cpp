// The card-sale road rows (card_sale_cases.h) through the landscape payment page's Card tender,
// by taps: the order made and sent at the local store server as a terminal makes one ($15.46)
// and held by this terminal, the card terminal the fake PAX terminal on the network; the sale is
// read at the terminal and the payments at the store. The main tender takes no tip of its own
// (the customer's steps do), so the rows with a page's tip are the steps'.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right_test_support.h"

#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/tender_gate.h"
#include "support/card_sale_cases.h"
#include "support/card_sale_road_terminal.h"
#include "support/run_task.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"

using namespace card_sale_road;

class LandscapeCardSaleRowsTest : public PaymentPageRightStoreTest {
 protected:
  void SetUp() override {
    PaymentPageRightStoreTest::SetUp();
    usePax();
  }
  void TearDown() override {
    closeDialogs();
    StaffService::setPasscodePrompt({});
    PaymentPageRightStoreTest::TearDown();
  }
  store_server_test::Answer store(const QByteArray& method, const QString& path) const {
    return local->call(method, path, QByteArray(), kDevice);
  }
  Json storedJson() const { return local->order(id).value_or(Json::object()); }
  Order::Ptr storedOrder() const { return Order::fromJson(storedJson()); }
  void useSurcharge(const CardSaleSurcharge& surcharge) {
    Json data = payload();
    data["tipsSetting"]["paymentAdjustmentType"] =
        surcharge.kind == SurchargeKind::none ? 2 : surcharge.kind == SurchargeKind::cashDiscountStore ? 1 : 0;
    data["tipsSetting"]["ccSurchargeFlag"] = surcharge.kind == SurchargeKind::flat ? 1 : 0;
    data["tipsSetting"]["ccSurchargeValue"] = surcharge.value;
    data["tipsSetting"]["ccSurchargeDisplayOnly"] = surcharge.kind == SurchargeKind::displayOnly;
    useStore(data);
  }
  std::pair<int, int> kept() const {
    int pending = 0, open = 0;
    for (const Json& entry : run(PaymentService::read()->inFlightFor(id))) (entry.contains("stage") ? open : pending) += 1;
    return {pending, open};
  }
  int terminalSales() const { return int(pax->frames().size() + thrower->sales.size()); }
  bool unconfirmedShown() const {
    Route* top = topDialog();
    return top && top->widget() &&
           (qobject_cast<UnconfirmedSaleDialog*>(top->widget()) || top->widget()->findChild<UnconfirmedSaleDialog*>());
  }

  // One tap on Card with `cents` in the field. Answers the text the page showed ("" when the
  // sale went through with nothing to say).
  QString tapCard(qint64 cents) {
    closeDialogs();
    tendered->setCents(cents);
    const int completed = completions;
    pressTender(3);
    const bool ended = waitFor(
        [&] {
          return completions > completed || !failedAlerts().isEmpty() || !infoAlerts().isEmpty() || unconfirmedShown() ||
                 tendered->cents() != cents;
        },
        20000);
    if (!ended) return QStringLiteral("<nothing shown>");
    settleFor(200);
    if (unconfirmedShown()) {
      click(topDialog()->widget()->findChild<QWidget*>("UnconfirmedSaleDialogClose"));
      settleFor(200);
      return kSettleFirst;
    }
    if (!failedAlerts().isEmpty()) return failedAlerts().first();
    if (!infoAlerts().isEmpty()) return infoAlerts().first();
    return QString();
  }

  static inline const QString kSettleFirst = QStringLiteral("<the sale to settle first>");
  static QString textOf(const char* key) {
    return QString::fromLatin1(key).isEmpty() ? QString() : i18n(QString::fromLatin1(key));
  }

  std::shared_ptr<ThrowingTerminal> thrower = std::make_shared<ThrowingTerminal>();
  QString id;
};

TEST_F(LandscapeCardSaleRowsTest, TheRows) {
  for (const CardSaleRoadCase& row : kCardSaleRoadCases) {
    if (row.pageTip) continue;
    SCOPED_TRACE(row.name);
    useSurcharge(row.surcharge);
    const Json made = storeOrder();
    id = idOf(made);
    thrower = std::make_shared<ThrowingTerminal>();
    const auto [beforeMethod, beforePath] = beforeCall(row);
    // The order on screen is the one the store held before the row's change: a payment made
    // elsewhere meanwhile is found only by the sale's own reading of the order.
    if (row.before != Before::paidMeanwhile && !beforeMethod.isEmpty()) {
      ASSERT_EQ(store(beforeMethod, beforePath).status, 200);
    }
    showPaneOf(storedJson());
    if (row.before == Before::paidMeanwhile) {
      ASSERT_EQ(store(beforeMethod, beforePath).status, 200);
    }
    armAnswers(row, *pax, thrower, *local);
    pax->clearRequests();
    local->faults().clearRequests();
    const qint64 balance = CardSale::centsOf(orderOnScreen()->balanceAmount);
    const int completed = completions;

    const QString first = tapCard(row.typed.value_or(balance));
    if (row.outcome == Outcome::approvedRecorded) {
      EXPECT_EQ(first, QString());
      if (!row.typed || *row.typed >= balance) {
        EXPECT_EQ(completions, completed + 1);
      }
    } else if (row.outcome == Outcome::approvedNotRecorded) {
      EXPECT_EQ(first, i18n(CardSale::kNotRecordedKey));
    } else {
      EXPECT_EQ(first, textOf(row.reasonKey));
    }
    if (row.sale < 0) {
      EXPECT_EQ(terminalSales(), 0) << "refused before the terminal";
    } else {
      ASSERT_EQ(terminalSales(), 1);
      const QList<QByteArray> frames = pax->frames();
      if (!frames.isEmpty()) {
        EXPECT_EQ(amountsOf(frames[0]).first, row.sale);
        EXPECT_EQ(amountsOf(frames[0]).second, row.tip);
      } else {
        EXPECT_EQ(CardSale::centsOf(thrower->sales[0].amount), row.sale);
      }
    }
    EXPECT_TRUE(waitFor([] { return CardApprovalJournal::workerIdle(); }));
    EXPECT_EQ(kept().first, row.pending);
    EXPECT_EQ(kept().second, row.open);
    EXPECT_EQ(storedOrder()->paymentList.size(), row.storePayments);
    EXPECT_FALSE(TenderGate::running(id));

    // A second tap on the same order, for what is left.
    if (row.terminal == Terminal::approves || row.terminal == Terminal::declines || row.terminal == Terminal::noMoney)
      approveEverySale(*pax);
    if (row.again == Outcome::declined) armAnswers(row, *pax, thrower, *local);
    const Order::Ptr shownAgain = orderOnScreen();
    if (shownAgain && shownAgain->orderStatus != QLatin1String("paid")) {
      const QString again = tapCard(CardSale::centsOf(shownAgain->balanceAmount));
      if (row.again == Outcome::declined) {
        EXPECT_EQ(again, textOf(row.againKey));
      }
      // A sale not confirmed is shown to a manager to settle before anything is charged.
      if (row.outcome == Outcome::unconfirmed) {
        EXPECT_EQ(again, kSettleFirst);
      }
      // An approval of this order the store server now holds stops the sale: the balance first.
      if (row.outcome == Outcome::approvedNotRecorded) {
        EXPECT_EQ(again, CardTender::kEarlierRecorded);
      }
    }
    EXPECT_EQ(terminalSales(), row.terminalSales) << "never two sales of one order before a resolution";
    EXPECT_EQ(cardPaymentsOf(*storedOrder()), approvalsOf(row)) << "one card payment at the store for each approval";
    if (approvalsOf(row) > 0 && row.typed.value_or(0) == 0) {
      EXPECT_EQ(storedOrder()->orderStatus, "paid");
    }
    closeDialogs();
    for (const Json& entry : run(PaymentService::read()->inFlightFor(id)))
      if (entry.contains("stage"))
        run(PaymentService::read()->resolveOpenSale(QString::fromStdString(entry["key"].get<std::string>()),
                                                    QStringLiteral("Manager")));
    delete pane.data();
    store("GET", "/api/order/unlock");
  }
}

// A sale the terminal did not confirm, settled from the landscape's Card tender by a manager:
// the next Card shows the sale (no second sale goes to the terminal), Close leaves it, and the
// manager's passcode settles it. "Record as charged" records its amounts on the order once, as a
// card payment; "Not charged" settles it and lets a new sale charge the card.
TEST_F(LandscapeCardSaleRowsTest, AManagerSettlesASaleTheTerminalDidNotConfirm) {
  StaffPasscodeDialog::install();
  struct Case {
    const char* name;
    const char* choice;
    int terminalSales;   // in all, with the sale after the settling
    int cardPayments;    // at the store, in the end
  };
  const QList<Case> cases = {
      {"record as charged: paid, never charged again", "UnconfirmedSaleDialogCharged-0", 1, 1},
      {"not charged: the next Card charges it", "UnconfirmedSaleDialogNotCharged-0", 2, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    id = idOf(storeOrder());
    showPaneOf(storedJson());
    pax->clearRequests();
    pax->server().handle([](const FakeRequest&) { return FakeReply::dropped(); });
    EXPECT_EQ(tapCard(1546), i18n(CardSale::kUnconfirmedKey));
    EXPECT_EQ(kept().second, 1);

    // Close leaves it; no sale goes to the terminal meanwhile.
    approveEverySale(*pax);
    EXPECT_EQ(tapCard(1546), kSettleFirst);
    EXPECT_EQ(terminalSales(), 1);
    EXPECT_EQ(kept().second, 1);

    closeDialogs();
    tendered->setCents(1546);
    // A tap while the closed dialog's run is still ending is held back, as a cashier's would be:
    // the cashier taps again when nothing comes.
    bool shown = false;
    for (int tap = 0; tap < 4 && !shown; ++tap) {
      pressTender(3);
      shown = waitFor([&] { return unconfirmedShown(); }, 5000);
    }
    ASSERT_TRUE(shown);
    click(topDialog()->widget()->findChild<QWidget*>(row.choice));
    ASSERT_TRUE(waitFor([&] { return nav->findChild<QWidget*>("passcodeEnter") != nullptr; }, 10000));
    for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"}) {
      QWidget* pad = nullptr;
      for (QWidget* candidate : nav->findChildren<QWidget*>(key))
        if (candidate->isVisible()) pad = candidate;
      ASSERT_NE(pad, nullptr) << key;
      click(pad);
      settleFor(20);
    }
    ASSERT_TRUE(waitFor([&] { return terminalSales() == row.terminalSales || cardPaymentsOf(*storedOrder()) == row.cardPayments; },
                        20000))
        << failedAlerts().join('|').toStdString();
    ASSERT_TRUE(waitFor([&] { return storedOrder()->orderStatus == "paid"; }, 20000)) << failedAlerts().join('|').toStdString();
    // The sale's own end: the approval marked recorded and the order's tenders open again.
    EXPECT_TRUE(waitFor([&] { return !TenderGate::running(id) && kept() == std::pair<int, int>{0, 0}; }, 10000));
    settleFor(200);
    EXPECT_EQ(terminalSales(), row.terminalSales);
    EXPECT_EQ(cardPaymentsOf(*storedOrder()), row.cardPayments);
    EXPECT_EQ(kept(), (std::pair<int, int>{0, 0})) << "nothing of the order left in the journal";
    EXPECT_FALSE(TenderGate::running(id));
    closeDialogs();
    delete pane.data();
    store("GET", "/api/order/unlock");
  }
}
