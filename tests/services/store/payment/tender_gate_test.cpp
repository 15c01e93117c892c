// One tender at a time per order: in this process, and while the card journal holds money of
// the order in flight.
#include "services/store/payment/tender_gate.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/run_task.h"

namespace {

using Answer = std::variant<TenderGate::Pass, QString>;

class TenderGateTest : public ::testing::Test {
 protected:
  Answer enter(const QString& order, TenderGate::Tender tender = TenderGate::Tender::cash) {
    return runTask(TenderGate::enter(order, tender, journal));
  }
  static QString refusal(const Answer& answer) {
    return std::holds_alternative<QString>(answer) ? std::get<QString>(answer) : QString();
  }
  // A card sale's intent as the sale writes it before the terminal is asked.
  QString openIntent(const QString& order) {
    const QString local = CardApprovalJournal::newReference();
    const Json intent = CardApprovalJournal::intent(order, order.left(16), 12.34, 0, QStringLiteral("pax"),
                                                    QStringLiteral("2026-12-28 10:00:00"));
    EXPECT_EQ(journal.openSale(local, intent, 1), CardApprovalJournal::Opening::started);
    return local;
  }

  QTemporaryDir dir;
  CardApprovalJournal journal{dir.filePath(QStringLiteral("card_approvals.journal"))};
};

}  // namespace

TEST_F(TenderGateTest, OneTenderAtATimePerOrder) {
  Answer first = enter(QStringLiteral("o-1"), TenderGate::Tender::card);
  ASSERT_TRUE(std::holds_alternative<TenderGate::Pass>(first));
  EXPECT_TRUE(TenderGate::running(QStringLiteral("o-1")));
  EXPECT_EQ(refusal(enter(QStringLiteral("o-1"), TenderGate::Tender::cash)), TenderGate::kTenderRunningKey);
  EXPECT_EQ(refusal(enter(QStringLiteral("o-1"), TenderGate::Tender::invoiceSwitch)), TenderGate::kTenderRunningKey);
  {
    // Another order is not held up.
    Answer other = enter(QStringLiteral("o-2"));
    EXPECT_TRUE(std::holds_alternative<TenderGate::Pass>(other));
  }
  EXPECT_FALSE(TenderGate::running(QStringLiteral("o-2")));

  // A moved pass still holds the gate; the moved-from one opens nothing.
  TenderGate::Pass moved = std::move(std::get<TenderGate::Pass>(first));
  first = QString();
  EXPECT_EQ(refusal(enter(QStringLiteral("o-1"))), TenderGate::kTenderRunningKey);
  moved.release();
  EXPECT_FALSE(TenderGate::running(QStringLiteral("o-1")));
  Answer again = enter(QStringLiteral("o-1"));
  EXPECT_TRUE(std::holds_alternative<TenderGate::Pass>(again));
}

// Two taps before the journal has answered the first: the second is refused, not both let in.
TEST_F(TenderGateTest, ASecondTapWhileTheJournalIsReadIsRefused) {
  QCoro::Task<Answer> firstTap = TenderGate::enter(QStringLiteral("o-1"), TenderGate::Tender::card, journal);
  QCoro::Task<Answer> secondTap = TenderGate::enter(QStringLiteral("o-1"), TenderGate::Tender::cash, journal);
  const Answer second = runTask(std::move(secondTap));
  const Answer first = runTask(std::move(firstTap));
  EXPECT_TRUE(std::holds_alternative<TenderGate::Pass>(first));
  EXPECT_EQ(refusal(second), TenderGate::kTenderRunningKey);
}

// A card sale's entry in the journal closes the order's gate to every tender, across the two
// windows that share the journal, until it is settled: a declined sale at once; a sale the
// terminal did not confirm only when the store server holds it or a manager resolves it.
TEST_F(TenderGateTest, CardMoneyInFlightClosesTheGateUntilSettled) {
  const QString declined = openIntent(QStringLiteral("o-1"));
  EXPECT_EQ(refusal(enter(QStringLiteral("o-1"), TenderGate::Tender::cash)), TenderGate::kMoneyInFlightKey);
  EXPECT_FALSE(TenderGate::running(QStringLiteral("o-1"))) << "a refusal holds nothing";
  EXPECT_TRUE(std::holds_alternative<TenderGate::Pass>(enter(QStringLiteral("o-2"))));
  ASSERT_TRUE(journal.settleOpen(declined, QStringLiteral("declined")));
  EXPECT_TRUE(std::holds_alternative<TenderGate::Pass>(enter(QStringLiteral("o-1"))));

  const QString unknown = openIntent(QStringLiteral("o-1"));
  ASSERT_TRUE(journal.markUnknown(unknown));
  for (const TenderGate::Tender tender :
       {TenderGate::Tender::card, TenderGate::Tender::cash, TenderGate::Tender::giftCard, TenderGate::Tender::account}) {
    EXPECT_EQ(refusal(enter(QStringLiteral("o-1"), tender)), TenderGate::kMoneyInFlightKey);
  }
  ASSERT_TRUE(journal.settleOpen(unknown, QStringLiteral("manager")));
  EXPECT_TRUE(std::holds_alternative<TenderGate::Pass>(enter(QStringLiteral("o-1"), TenderGate::Tender::card)));
}
