/*
 * Checks gift card records and the methods that complete a transaction with its type, time stamps,
 * company and branch. The transaction test runs on a fake clock so that the stamps are
 * predictable, and it puts the ids in the preferences store before completing. It blanks both ids
 * at its end, since the store outlives the test.
 */
#include <gtest/gtest.h>

#include "models/gift_card/gift_card.h"
#include "models/gift_card/gift_card_transaction.h"
#include "models/gift_card/gift_card_transaction_history.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"
#include "utils/sp_utils.h"

namespace {

TEST(GiftCardJson, CardAndHistory) {
  const GiftCard card = GiftCard::fromJson(Json::parse(R"({"cardNumber": "GC1", "issuedBy": 3.7})"));
  // A missing balance reads as zero, a fractional issuedBy is cut to 3, and a missing date stays
  // absent and is written as null.
  EXPECT_EQ(card.balance, 0.0);
  EXPECT_EQ(card.issuedBy, 3);
  EXPECT_FALSE(card.issuedDate.has_value());
  EXPECT_TRUE(card.toJson()["issuedDate"].is_null());
  EXPECT_EQ(GiftCard::fromJson(card.toJson()), card);

  const auto entry = GiftCardTransactionHistory::fromJson(Json::parse(R"({"amt": 5, "tranType": 3})"));
  EXPECT_FALSE(entry.branch.has_value());
  EXPECT_TRUE(entry.toJson()["branch"].is_null());
  EXPECT_EQ(entry.toJson().begin().key(), "branch");

  const char* withBranch = R"({"branch": {"id": "b1", "name": "Downtown"}, "amt": 5, "balance": 20,
      "tranDate": "2024-05-01T10:00:00Z", "tranType": 2})";
  const auto a = GiftCardTransactionHistory::fromJson(Json::parse(withBranch));
  const auto b = GiftCardTransactionHistory::fromJson(Json::parse(withBranch));
  EXPECT_EQ(a.branch->name, "Downtown");
  // The two entries hold branches read separately, so they are equal only because the branch
  // counts by content.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hashValue(), b.hashValue());
  EXPECT_FALSE(a == entry);
  EXPECT_EQ(GiftCardTransactionHistory::fromJson(a.toJson()), a);
}

TEST(GiftCardTransactionTest, CompletingTransactions) {
  FakeClock clock(DateTime::fromFields(2024, 5, 1, 9, 15).epochMicros());
  ScopedClock scope(clock);

  GiftCardTransaction built{.cardNumber = "GC1", .amt = 25.0, .balance = 25.0, .issueBy = 7};
  // Before completion the type is 0 and the dates are null, yet all 11 keys are written.
  const Json before = built.toJson();
  EXPECT_TRUE(before["tranDate"].is_null());
  EXPECT_TRUE(before["issuedDate"].is_null());
  EXPECT_TRUE(before["lastRefill"].is_null());
  EXPECT_EQ(before["tranType"], 0);
  EXPECT_EQ(before.size(), 11u);

  SpUtil::getInstance();
  EXPECT_TRUE(SpUtil::putString("companyId", ""));
  EXPECT_TRUE(SpUtil::putString("branchId", ""));
  GiftCardTransaction blank = built;
  // Blank ids do not stop a transaction from being completed.
  blank.addNewCard();
  EXPECT_EQ(blank.toJson()["companyId"], "");

  EXPECT_TRUE(SpUtil::putString("companyId", "co-1"));
  EXPECT_TRUE(SpUtil::putString("branchId", "br-2"));
  struct Case {
    void (GiftCardTransaction::*complete)();
    qint64 type;
  };
  // Each case completes a fresh copy of built, so stamps from one method cannot hide what the next
  // one fails to set.
  for (const Case& c : {Case{&GiftCardTransaction::addNewCard, 1}, Case{&GiftCardTransaction::topUpCard, 2},
                        Case{&GiftCardTransaction::voidCard, 5}}) {
    GiftCardTransaction tx = built;
    (tx.*c.complete)();
    const Json json = tx.toJson();
    EXPECT_EQ(json["tranType"], c.type);
    EXPECT_EQ(json["amt"].dump(), "25.0");
    EXPECT_EQ(json["balance"].dump(), "25.0");
    EXPECT_EQ(json["isActivated"], true);
    EXPECT_EQ(json["companyId"], "co-1");
    EXPECT_EQ(json["branchId"], "br-2");
    EXPECT_EQ(json["issueBy"], 7);
    for (const char* key : {"tranDate", "issuedDate", "lastRefill"}) EXPECT_EQ(json[key], "2024-05-01T09:15:00.000");
  }
  // A UTC time goes out on the local clock, without a zone.
  const GiftCardTransaction utc{.tranDate = DateTime::fromFields(2024, 5, 1, 9, 15).toUtc()};
  EXPECT_EQ(utc.toJson()["tranDate"], "2024-05-01T09:15:00.000");
  EXPECT_TRUE(built.toString().startsWith("GiftCardTransaction(companyId: , branchId: , cardNumber: GC1"));
  EXPECT_TRUE(SpUtil::putString("companyId", ""));
  EXPECT_TRUE(SpUtil::putString("branchId", ""));
}

}  // namespace
