/*
 * Checks the card transaction records and the batch totals built from them. The two transaction
 * records cover similar data but differ in key spelling and in defaults: one reads missing texts
 * and amounts as empty or 0, the other keeps them null. The batch tests build transactions with
 * tx, group them by card type through rowsByCardType, and sum each group in a BatchSummaryDetail.
 * Both transaction records hide card numbers in their text form only.
 */
#include <gtest/gtest.h>

#include "models/store/batch_close_response/batch_close_response.h"
#include "models/store/batch_summary/batch_summary.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/transaction/transaction_response.h"
#include "utils/json.h"

namespace {

// Returns the keys in the order the object yields them, so comparing the result with a list checks
// the order of writing as well as the names.
QList<std::string> transactionKeysOf(const Json& object) {
  QList<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(it.key());
  return keys;
}

// Builds a transaction with just the fields the batch sums need. The fee is absent unless given,
// which differs from a fee of 0 and lets the tests show that an absent one adds nothing.
CcTransactionResponse tx(const QString& status, double sale, double tip = 0, double total = 0,
                         std::optional<double> fee = std::nullopt, const QString& cardType = "VISA") {
  // Designated initializers must follow the order in which the members are declared, so these
  // lines cannot be rearranged freely.
  return CcTransactionResponse{.saleAmount = sale,
                               .tipAmount = tip,
                               .creditCardSurchargeCharge = fee,
                               .totalAmount = total,
                               .cardType = cardType,
                               .status = status};
}

TEST(CcTransactionResponseTest, EmptyMapGivesDefaultsAndAllKeysAreWritten) {
  const CcTransactionResponse read = CcTransactionResponse::fromJson(Json::object());
  for (const QString& text : {read.posReferenceNumber, read.invoiceNumber, read.authCode, read.nameOnCard,
                              read.cardNum, read.cardType, read.status})
    EXPECT_TRUE(text.isEmpty());
  for (double amount : {read.ebtFoodBalance, read.ebtCashBalance, read.saleAmount, read.tipAmount,
                        read.gratuityAmount, read.totalAmount})
    EXPECT_EQ(amount, 0.0);
  EXPECT_FALSE(read.isBatchClosed);
  // This tests presence, not value: an optional holding false or 0 would count as true here and
  // fail the check.
  EXPECT_FALSE(read.orderID || read.numOfGuest || read.taxAmount || read.creditCardSurchargeCharge ||
               read.isReturned || read.transactionTime || read.lastModified || read.refNum || read.message);

  const Json written = read.toJson();
  // The spellings are mixed and must stay exactly so, for example POSReferenceNumber, orderID and
  // terminalIP. ecrRefNum and RefNum are two separate keys.
  EXPECT_EQ(transactionKeysOf(written),
            (QList<std::string>{"POSReferenceNumber", "orderID", "invoiceID", "posName", "invoiceNumber", "numOfGuest",
                                "cashierName", "serverName", "tableName", "ebtFoodBalance", "ebtCashBalance",
                                "saleAmount", "tipAmount", "gratuityAmount", "taxAmount", "creditCardSurchargeCharge",
                                "totalAmount", "authCode", "nameOnCard", "cardNum", "cardType", "expDate", "signature",
                                "additionalInfo", "ebtType", "transactionType", "status", "isBatchClosed", "isReturned",
                                "transactionTime", "terminalIP", "terminalPort", "creditTerminalType", "lastModified",
                                "ecrRefNum", "RefNum", "message"}));
  EXPECT_EQ(written["POSReferenceNumber"], "");
  EXPECT_TRUE(written["taxAmount"].is_null());
}

TEST(CcTransactionResponseTest, ReadsTheStoreServersKeys) {
  // Whole and fractional numbers are mixed on purpose: 2.9 guests read as 2, and the integer 23
  // reads as the double 23.0. The two times differ in form, one with T and Z, the other with a
  // space and no zone.
  const Json stored = {{"POSReferenceNumber", "P-1"},   {"orderID", "o1"},
                       {"numOfGuest", 2.9},             {"totalAmount", 23},
                       {"creditCardSurchargeCharge", 0.6}, {"RefNum", "R-1"},
                       {"transactionTime", "2024-05-01T14:05:00Z"}, {"lastModified", "2024-05-01 14:06:00"},
                       {"isBatchClosed", true},         {"status", "Approved"}};
  const auto read = CcTransactionResponse::fromJson(stored);
  EXPECT_EQ(read.posReferenceNumber, "P-1");
  EXPECT_EQ(read.numOfGuest, 2);
  EXPECT_EQ(read.totalAmount, 23.0);
  EXPECT_EQ(read.refNum, "R-1");
  // The trailing Z makes this a UTC time, which the last argument states. lastModified has no zone
  // and is compared with a time built without that argument.
  EXPECT_EQ(read.transactionTime, DateTime::fromFields(2024, 5, 1, 14, 5, 0, 0, 0, true));
  EXPECT_EQ(read.lastModified, DateTime::fromFields(2024, 5, 1, 14, 6));
  const Json written = read.toJson();
  // Times come back in one form, with T and three decimals. The Z is kept only for the UTC time,
  // so a local time is not turned into a UTC one by saving it.
  EXPECT_EQ(written["transactionTime"], "2024-05-01T14:05:00.000Z");
  EXPECT_EQ(written["lastModified"], "2024-05-01T14:06:00.000");
  EXPECT_EQ(written["RefNum"], "R-1");

  // A card number must be text, an amount must be a number, and a time must parse; each failure
  // throws instead of falling back to the default used for a missing key.
  EXPECT_THROW(CcTransactionResponse::fromJson({{"cardNum", 1234}}), RecordError);
  EXPECT_THROW(CcTransactionResponse::fromJson({{"transactionTime", "yesterday"}}), RecordError);
  EXPECT_THROW(CcTransactionResponse::fromJson({{"totalAmount", "5.00"}}), RecordError);
}

TEST(CcTransactionResponseTest, TextFormMasksCardData) {
  const CcTransactionResponse t{.posReferenceNumber = "P-1", .nameOnCard = "ANN LEE", .cardNum = "5454545454545454",
                                .expDate = "0927", .signature = "iVBORw0KGgo"};
  const QString text = t.toString();
  EXPECT_TRUE(text.startsWith("CcTransactionResponse(posReferenceNumber: P-1")) << text.toStdString();
  // Fragments are searched for instead of whole values, so a partly masked field would be caught
  // too. The card fragment has six digits because the last four stay visible and must not match.
  for (const char* secret : {"ANN", "545454", "0927", "iVBOR"}) EXPECT_FALSE(text.contains(secret)) << secret;
  EXPECT_TRUE(text.contains("cardNum: ************5454"));
}

TEST(TransactionResponseTest, AllNullRecordAndKeys) {
  const TransactionResponse empty = TransactionResponse::fromJson(Json::object());
  EXPECT_EQ(empty, TransactionResponse::fromJson(Json::object()));
  // A record read from an empty object hashes like one built with no values, in line with the two
  // being the same record.
  EXPECT_EQ(empty.hashValue(), TransactionResponse{}.hashValue());
  const Json written = empty.toJson();
  EXPECT_EQ(written.size(), 30u);
  // Unlike CcTransactionResponse, this record has no empty-text or zero defaults, so a missing
  // amount can still be told from an amount of 0.
  for (auto it = written.begin(); it != written.end(); ++it) EXPECT_TRUE(it->is_null()) << it.key();
  EXPECT_EQ(transactionKeysOf(written).mid(0, 3), (QList<std::string>{"POSReferenceNumber", "orderId", "invoiceId"}));
  EXPECT_EQ(transactionKeysOf(written).at(17), "RefNum");
  EXPECT_EQ(transactionKeysOf(written).at(28), "terminalIP");
  EXPECT_TRUE(empty.toString().startsWith("TransactionResponse(posReferenceNumber: "));

  const Json unbatched = {{"POSReferenceNumber", "P-2"}, {"orderId", "o1"},        {"RefNum", "77"},
                          {"tipAmount", 1},              {"isPendingCapture", true}, {"terminalIP", "dev-1"},
                          {"transactionTime", "2024-05-01T09:00:00"}, {"cardNum", "4111111111111111"}};
  const auto read = TransactionResponse::fromJson(unbatched);
  EXPECT_EQ(read.refNum, "77");
  EXPECT_EQ(read.tipAmount, 1.0);
  EXPECT_EQ(read.terminalIp, "dev-1");
  EXPECT_EQ(read.isPendingCapture, true);
  // The text form hides the card number, but the JSON must carry the values in full for this
  // comparison to hold.
  EXPECT_EQ(TransactionResponse::fromJson(read.toJson()), read);
  EXPECT_FALSE(read == empty);
  EXPECT_FALSE(read.toString().contains("411111"));
  // The CcTransactionResponse spelling is not this record's key.
  EXPECT_FALSE(TransactionResponse::fromJson({{"orderID", "o1"}}).orderId.has_value());
}

TEST(BatchSummaryDetailTest, RowSums) {
  const BatchSummaryDetail empty = BatchSummaryDetail::fromTransactions({});
  // With no transactions there is no card type to take the name from, so the row is called
  // "Other".
  EXPECT_EQ(empty.name, "Other");
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(empty.totalSales + empty.totalTips + empty.totalFees + empty.totalRefunds, 0.0);

  const BatchSummaryDetail voided = BatchSummaryDetail::fromTransactions({tx("Void", 10, 0, 10, 0.3)});
  // The name is taken although the only transaction is a void one, which is then left out of the
  // count, the list and the sums.
  EXPECT_EQ(voided.name, "VISA");
  EXPECT_EQ(voided.count, 0);
  EXPECT_TRUE(voided.transactions.isEmpty());
  EXPECT_EQ(voided.totalSales + voided.totalTips + voided.totalFees + voided.totalRefunds, 0.0);

  const BatchSummaryDetail row =
      BatchSummaryDetail::fromTransactions({tx("Approved", 20, 3, 23.6, 0.6), tx("Refund", 5, 0, 5, 0.2)});
  EXPECT_EQ(row.count, 2);
  EXPECT_DOUBLE_EQ(row.totalSales, 20);
  EXPECT_DOUBLE_EQ(row.totalTips, 3);
  EXPECT_DOUBLE_EQ(row.totalFees, 0.6);
  EXPECT_DOUBLE_EQ(row.totalRefunds, 5);
  // The row total is sales plus tips minus refunds: 20 + 3 - 5 = 18. The 0.6 in fees is not part
  // of it.
  EXPECT_DOUBLE_EQ(row.rowTotal(), 18);

  // Status texts match exactly: a lower-case "void" is a sale; "Return" is a refund; a
  // missing surcharge counts as 0.
  const BatchSummaryDetail mixed = BatchSummaryDetail::fromTransactions(
      {tx("void", 4, 1, 5), tx("Return", 2, 0, 2.5, 0.1), tx("Tip Adjust", 6, 2, 8, std::nullopt), tx("Void", 100, 9, 109)});
  EXPECT_EQ(mixed.count, 3);
  // Sales are 4 + 6 and tips 1 + 2; the "Tip Adjust" status counts as a sale, and the void 100 and
  // 9 are left out.
  EXPECT_DOUBLE_EQ(mixed.totalSales, 10);
  EXPECT_DOUBLE_EQ(mixed.totalTips, 3);
  EXPECT_DOUBLE_EQ(mixed.totalFees, 0);
  // A refund is counted by its total amount, 2.5, and not by its sale amount, 2.
  EXPECT_DOUBLE_EQ(mixed.totalRefunds, 2.5);
  EXPECT_EQ(mixed.transactions.at(1).status, "Return");
}

TEST(BatchSummaryTest, RowsFollowFirstAppearanceOfEachCardType) {
  // MC appears first and again third, so its row comes first and sums 1 + 4 = 5. AMEX has only a
  // void transaction and still gets a row, with a count of 0.
  const auto rows = BatchSummary::rowsByCardType({tx("Approved", 1, 0, 1, {}, "MC"), tx("Approved", 2, 0, 2, {}, "VISA"),
                                                  tx("Approved", 4, 0, 4, {}, "MC"), tx("Void", 8, 0, 8, {}, "AMEX")});
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].name, "MC");
  EXPECT_DOUBLE_EQ(rows[0].totalSales, 5);
  EXPECT_EQ(rows[1].name, "VISA");
  EXPECT_EQ(rows[2].name, "AMEX");
  EXPECT_EQ(rows[2].count, 0);
  EXPECT_TRUE(BatchSummary::rowsByCardType({}).isEmpty());
}

TEST(BatchCloseResponseTest, WritesItsThreeKeys) {
  // The full text is compared, so the order of the three keys is fixed along with their names and
  // values.
  EXPECT_EQ((BatchCloseResponse{.terminalIP = "10.0.0.5", .isSuccessful = true, .message = "Batch closed 10.0.0.5"})
                .toJson()
                .dump(),
            R"({"terminalIP":"10.0.0.5","isSuccessful":true,"message":"Batch closed 10.0.0.5"})");
}

}  // namespace
