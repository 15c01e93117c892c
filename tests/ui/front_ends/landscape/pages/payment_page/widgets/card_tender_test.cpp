/*
 * Checks the arithmetic of account charges in whole cents, and the sentences shown to the cashier
 * about short balances and earlier payments, without any pane or server.
 */
#include <gtest/gtest.h>

#include "ui/front_ends/landscape/pages/payment_page/widgets/account_tenders.h"

using landscape::AccountTenders;

// An account charge is capped at the credit the alert names, then added to an earlier payment
// of the same account when the cashier chooses so.
TEST(AccountTenderCharge, CappedAndAdded) {
  struct Row {
    const char* name;
    qint64 amount, available;
    std::optional<qint64> previous;
    bool add;
    qint64 sent;
  };
  // The cap applies to the new charge alone, before the earlier payment is added: 5000 is cut to
  // 3000, then 2000 makes 5000, so the sum may exceed the available credit.
  const QList<Row> rows = {
      {"within the credit", 1500, 3000, std::nullopt, false, 1500},
      {"capped at the credit", 5000, 3000, std::nullopt, false, 3000},
      {"added to previous", 1500, 3000, 2000, true, 3500},
      {"replacing previous", 1500, 3000, 2000, false, 1500},
      {"capped, then added", 5000, 3000, 2000, true, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AccountTenders::accountChargeCents(row.amount, row.available, row.previous, row.add), row.sent);
  }
  ASSERT_TRUE(Translations::instance().load());
  EXPECT_EQ(AccountTenders::remainingBalanceText(3000), "Insufficient funds, Remaining balance of $30.00 is Paid.");
  // This text takes currency units, not cents as the one above, and keeps at least one decimal: 10
  // reads 10.0.
  EXPECT_EQ(AccountTenders::giftCardShortText(12.5), "Insufficient funds, Account Balance 12.5 is Paid.");
  EXPECT_EQ(AccountTenders::giftCardShortText(10), "Insufficient funds, Account Balance 10.0 is Paid.");
  EXPECT_EQ(AccountTenders::existingPaymentQuestion(false, 1500),
            "A house account payment is already associated with this order. How would you like to proceed with the "
            "new charge ($15.00)?");
}
