#include "models/customer/house_account.h"

#include <gtest/gtest.h>

#include "models/customer/reward_transaction.h"
#include "models/stored_prefs_fixture.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

TEST(HouseAccountDTO, EmptyObjectAndPhones) {
  const HouseAccountDTO a = HouseAccountDTO::fromJson(Json::object());
  EXPECT_EQ(a, HouseAccountDTO{});
  EXPECT_EQ(a.customerId, "");
  EXPECT_EQ(a.currentAvailableCredit, 0.0);
  EXPECT_TRUE(a.phones.isEmpty());
  EXPECT_EQ(a.getPhoneString(), "");
  EXPECT_EQ(a.toJson()["phones"], Json::array());

  const HouseAccountDTO b = HouseAccountDTO::fromJson(Json::parse(R"({"phones": ["a", "b"], "creditLimit": 500})"));
  EXPECT_EQ(b.getPhoneString(), "a\nb");
  EXPECT_EQ(b.creditLimit, 500.0);
  EXPECT_FALSE(b == HouseAccountDTO::fromJson(Json::parse(R"({"phones": ["b", "a"], "creditLimit": 500})")));
  EXPECT_THROW(HouseAccountDTO::fromJson(Json::parse(R"({"phones": ["a", 5]})")), RecordError);
  EXPECT_THROW(HouseAccountDTO::fromJson(Json::parse(R"({"customerId": 5})")), RecordError);
}

TEST(HouseAccountHistory, TypesLocationAndTime) {
  struct Case {
    const char* json;
    const char* type;
  };
  for (const Case& c : {Case{R"({"transactionType": 1})", "Credit"}, Case{R"({"transactionType": 2.0})", "Payment"},
                        Case{R"({"transactionType": 3})", "Refund"}, Case{R"({"transactionType": 4})", "None"},
                        Case{R"({})", "None"}}) {
    EXPECT_EQ(HouseAccountHistory::fromJson(Json::parse(c.json)).getTransactionTypeName(), c.type) << c.json;
  }
  const HouseAccountHistory empty = HouseAccountHistory::fromJson(Json::object());
  EXPECT_EQ(empty.transactionLocation, "N/A");
  EXPECT_EQ(empty.getTransactionTimeString(), "");

  // Formatted as read, without a change of zone.
  const auto utc = HouseAccountHistory::fromJson(Json::parse(R"({"transactionTime": "2025-03-05T21:30:00Z"})"));
  EXPECT_EQ(utc.getTransactionTimeString(), "03/05/2025 09:30 PM");
  const auto local = HouseAccountHistory::fromJson(Json::parse(R"({"transactionTime": "2025-03-05T09:05:59.999999"})"));
  EXPECT_EQ(local.getTransactionTimeString(), "03/05/2025 09:05 AM");
  EXPECT_EQ(HouseAccountHistory::fromJson(local.toJson()), local);
}

TEST(HouseAccountInfo, PhonesStayAbsent) {
  const HouseAccountInfo info = HouseAccountInfo::fromJson(Json::object());
  EXPECT_FALSE(info.phones.has_value());
  EXPECT_TRUE(info.toJson()["phones"].is_null());
  EXPECT_EQ(info.toJson().size(), 20u);
  const HouseAccountInfo withPhones = HouseAccountInfo::fromJson(Json::parse(
      R"({"phones": [], "paymentDueDate": 15.5, "createDate": "2024-01-02T03:04:05.000006"})"));
  EXPECT_TRUE(withPhones.phones->isEmpty());
  EXPECT_EQ(withPhones.paymentDueDate, 15);
  EXPECT_EQ(withPhones.toJson()["createDate"], "2024-01-02T03:04:05.000006");
  EXPECT_FALSE(withPhones == info);
}

using HouseAccountTransactionTest = StoredPrefsTest;

TEST_F(HouseAccountTransactionTest, RefundIsStampedWithTheDayAndTheStoredBranch) {
  storeBranch("c1", "b1", "Downtown");
  const DateTime at = DateTime::fromFields(2025, 3, 5, 21, 30);
  const auto t = HouseAccountTransaction::refundTransaction("cust", "order-1", "12 - 3", 25.5, at);
  EXPECT_EQ(t->year, 2025);
  EXPECT_EQ(t->month, 3);
  EXPECT_EQ(t->day, 5);
  EXPECT_EQ(t->activity, 3);
  const Json j = t->toJson();
  EXPECT_EQ(j.dump(),
            R"({"purchaseDate":"2025-03-05T21:30:00.000","year":2025,"month":3,"day":5,)"
            R"("customerID":"cust","companyID":"c1","branchID":"b1","branchName":"Downtown",)"
            R"("activity":3,"orderID":"order-1","invoiceNumber":"12 - 3","creditAdjustment":25.5})");
}

TEST_F(HouseAccountTransactionTest, PayOffKeepsWhatTheCallerSet) {
  auto t = std::make_shared<HouseAccountTransaction>(
      HouseAccountTransaction{.customerID = "cust", .orderID = "card-9", .creditAdjustment = 40});
  EXPECT_EQ(t->activity, 0);
  EXPECT_TRUE(t->toJson()["purchaseDate"].is_null());
  t->payOffTransaction(DateTime::fromFields(2024, 12, 31, 23, 59));
  EXPECT_EQ(t->activity, 1);
  EXPECT_EQ(t->orderID, "card-9");
  EXPECT_EQ(t->creditAdjustment, 40.0);
  EXPECT_EQ(t->invoiceNumber, "");
  EXPECT_EQ(t->day, 31);
  // Nothing stored: empty company, branch and name.
  EXPECT_EQ(t->companyID, "");
  EXPECT_EQ(t->branchName, "");
  EXPECT_EQ(t->toJson()["creditAdjustment"].dump(), "40.0");
}

TEST_F(HouseAccountTransactionTest, RefundAtTheCurrentTimeIsLocal) {
  const auto t = HouseAccountTransaction::refundTransaction("cust", "o", "1", 1.0);
  ASSERT_TRUE(t->purchaseDate);
  EXPECT_FALSE(t->purchaseDate->isUtc());
  EXPECT_EQ(t->year, t->purchaseDate->year());
}

// "Now" is the program's clock, so tests and the rest of the program agree on it.
TEST_F(HouseAccountTransactionTest, CurrentTimeComesFromTheProgramClock) {
  FakeClock clock(DateTime::fromFields(2031, 7, 4, 18, 5, 30, 250, 125, true).epochMicros());
  ScopedClock scope(clock);
  EXPECT_EQ(HouseAccountTransaction::localNow(), clock.now());
  EXPECT_EQ(HouseAccountTransaction::refundTransaction("cust", "o", "1", 1.0)->purchaseDate, clock.now());
  EXPECT_EQ(RewardTransaction::utcNow(), DateTime::fromFields(2031, 7, 4, 18, 5, 30, 250, 125, true));
}

}  // namespace
