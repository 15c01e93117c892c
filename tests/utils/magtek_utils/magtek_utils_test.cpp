/*
 * Checks how a gateway's JSON reply becomes a PaymentResponse, for approvals, refusals and text
 * that is not a JSON object. A fake clock is installed first because an approval is stamped with
 * the current time.
 */
#include "utils/magtek_utils/magtek_utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

TEST(MagtekUtilsTest, GatewayRepliesBecomeResponses) {
  FakeClock clock(1714571100000000);  // 2024-05-01 13:45:00 UTC
  ScopedClock scope(clock);
  struct Row {
    const char* name;
    Json reply;
    std::optional<QString> message;
    QString cardNum, cardType;
    double total;
  };
  // An empty message marks the approved rows. For refusals transactionMessage wins over message,
  // and a fixed text stands in when both are absent. The string "true" does not count as approval;
  // only the boolean does. Missing card details become 0000 and Unknown.
  const QList<Row> rows = {
      {"approved", {{"isTransactionApproved", true}, {"magTranID", "M"}, {"authorizedAmount", 12.5}, {"authCode", "A"},
                    {"dataOutput", {{"panLast4", "4242"}}},
                    {"transactionOutput", {{"processorNormalizedResponse", {{"processorCardBrand", "mastercard"}}}}}},
       "", "4242", "Mastercard", 12.5},
      {"approved without card details", {{"isTransactionApproved", true}, {"authorizedAmount", 3}}, "", "0000", "Unknown", 3},
      {"declined", {{"isTransactionApproved", false}, {"transactionMessage", "Do not honor"}, {"message", "x"}},
       "Do not honor", "", "", 0},
      {"error", {{"message", "Bad request"}}, "Bad request", "", "", 0},
      {"declined without any text", {{"isTransactionApproved", "true"}}, "The payment was declined", "", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PaymentResponse::Ptr r = MagtekUtils::parsePaymentResponse(QString::fromStdString(row.reply.dump()));
    EXPECT_EQ(r->message, row.message);
    if (row.message->isEmpty()) {
      EXPECT_EQ(r->cardNum, row.cardNum);
      EXPECT_EQ(r->cardType, row.cardType);
      EXPECT_DOUBLE_EQ(r->totalAmount, row.total);
      EXPECT_EQ(r->statusID, 5);
      EXPECT_EQ(r->terminalIP, "0.0.0.0");
      EXPECT_EQ(r->terminalPort, "0000");
      EXPECT_EQ(r->transactionType, "credit");
      // Only the length and the space are compared, so the test does not depend on the time zone
      // of the machine.
      EXPECT_EQ(r->transactionTime->size(), QStringLiteral("2024-05-01 09:45:00.000000").size());
      EXPECT_TRUE(r->transactionTime->contains(u' '));
    } else {
      EXPECT_FALSE(r->isApproved());
    }
  }
  // Text that is not JSON and JSON that is not an object fail with the same exception type.
  EXPECT_THROW(MagtekUtils::parsePaymentResponse("<html>"), std::invalid_argument);
  EXPECT_THROW(MagtekUtils::parsePaymentResponse("[1]"), std::invalid_argument);
}

}  // namespace
