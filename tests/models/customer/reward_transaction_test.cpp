#include "models/customer/reward_transaction.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "models/stored_prefs_fixture.h"
#include "utils/json.h"

namespace {

TEST(RewardTransaction, ReadFromAnEmptyObject) {
  const auto t = RewardTransaction::fromJson(Json::object());
  EXPECT_EQ(t->customerID, "");
  EXPECT_EQ(t->points, 0);
  EXPECT_EQ(t->prepaidAmt, 0.0);
  const Json j = t->toJson();
  EXPECT_TRUE(j["id"].is_null());
  EXPECT_TRUE(j["orderID"].is_null());
  EXPECT_EQ(j["creationDate"], "");
  EXPECT_FALSE(j.contains("creationDateTime"));
  EXPECT_EQ(j.size(), 14u);

  const auto dated = RewardTransaction::fromJson(Json::parse(
      R"({"customerID": null, "points": 5.9, "creationDate": "05/01/2024 13:45:00", "creationDateTime": "2024-05-01T13:45:00.000002Z"})"));
  EXPECT_EQ(dated->customerID, "");
  EXPECT_EQ(dated->points, 5);
  EXPECT_EQ(dated->toJson()["creationDateTime"], "2024-05-01T13:45:00.000002Z");
  EXPECT_THROW(RewardTransaction::fromJson(Json::parse(R"({"creationDateTime": "05/01/2024"})")), RecordError);
  EXPECT_THROW(RewardTransaction::fromJson(Json::parse(R"({"staffID": "3"})")), RecordError);
}

TEST(RewardTransaction, RedeemNeedsAMember) {
  RewardTransaction t{.activityTypeID = 5, .points = 100};
  EXPECT_FALSE(t.setAsProcessRedeem());
  EXPECT_EQ(t.activityTypeID, 5);
  t.customerID = "c1";
  EXPECT_TRUE(t.setAsProcessRedeem());
  EXPECT_EQ(t.activityTypeID, 1);
  EXPECT_FALSE(t.id.has_value());
  EXPECT_EQ(t.points, 100);
}

TEST(RewardTransaction, ActivityNames) {
  const char* names[] = {"None", "Redemption", "Earned", "Payment", "Reload", "Adjustment", "None"};
  for (qint64 i = 0; i <= 6; ++i) {
    EXPECT_EQ(RewardTransaction{.activityTypeID = i}.getActivityName(), names[i]);
  }
}

using RewardTransactionStored = StoredPrefsTest;

TEST_F(RewardTransactionStored, FillCompletesAReloadAndKeepsTheAmounts) {
  storeBranch("c1", "b1", "Downtown");
  RewardTransaction t{.id = "old", .companyID = "x", .branchName = "y", .activityTypeID = 2,
                      .deviceTypeID = 9, .points = 3, .prepaidAmt = 20, .creationDate = "z",
                      .staffID = 4, .orderID = "card-1"};
  EXPECT_FALSE(t.setAsProcessFill());
  EXPECT_EQ(t.id, "old");
  EXPECT_EQ(t.activityTypeID, 2);

  t.customerID = "m1";
  const DateTime now = DateTime::fromFields(2024, 5, 1, 13, 45, 0, 250, 391, true);
  ASSERT_TRUE(t.setAsProcessFill(now));
  const QRegularExpression v4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"));
  EXPECT_TRUE(v4.match(*t.id).hasMatch());
  EXPECT_EQ(t.companyID, "c1");
  EXPECT_EQ(t.branchID, "b1");
  EXPECT_EQ(t.branchName, "Downtown");
  EXPECT_EQ(t.deviceTypeID, 1);
  EXPECT_EQ(t.creationDate, "2024-05-01T13:45:00.250391Z");
  EXPECT_EQ(t.activityTypeID, 4);
  EXPECT_EQ(t.points, 3);
  EXPECT_EQ(t.prepaidAmt, 20.0);
  EXPECT_EQ(t.staffID, 4);
  EXPECT_EQ(t.orderID, "card-1");

  // A local time is written as its UTC instant.
  ASSERT_TRUE(t.setAsProcessFill(now.toLocal()));
  EXPECT_EQ(t.creationDate, "2024-05-01T13:45:00.250391Z");
}

TEST_F(RewardTransactionStored, NewRedemptionCarriesTheTerminalsFields) {
  storeBranch("c1", "b1", "Downtown");
  const auto a = RewardTransaction::newRedemption(DateTime::fromFields(2024, 5, 1, 13, 45, 0, 0, 0, true));
  const auto b = RewardTransaction::newRedemption();
  EXPECT_NE(a->id, b->id);
  EXPECT_EQ(a->branchName, "Downtown");
  EXPECT_EQ(a->deviceTypeID, 1);
  EXPECT_EQ(a->creationDate, "2024-05-01T13:45:00.000Z");
  EXPECT_TRUE(b->creationDate.endsWith('Z'));
  EXPECT_EQ(a->activityTypeID, 0);
  EXPECT_EQ(a->customerID, "");
}

TEST(RewardTransactionHistory, CountAndIdentityOfItsRows) {
  const Json in = Json::parse(R"({"Count": 3.7, "rewardTransactions": [{"id": "t1"}, {"id": "t2"}]})");
  const RewardTransactionHistory h = RewardTransactionHistory::fromJson(in);
  EXPECT_EQ(h.Count, 3);
  ASSERT_EQ(h.rewardTransactions.size(), 2);
  EXPECT_EQ(h.rewardTransactions[1]->id, "t2");
  EXPECT_EQ(h, h);
  EXPECT_EQ(h, RewardTransactionHistory{h});
  EXPECT_FALSE(h == RewardTransactionHistory::fromJson(in));  // rows compare by identity
  EXPECT_EQ(h.toJson()["Count"], 3);
  EXPECT_TRUE(h.toString().startsWith("RewardTransactionHistory(Count: 3, rewardTransactions: [RewardTransaction(id: t1"));

  const RewardTransactionHistory empty = RewardTransactionHistory::fromJson(Json::object());
  EXPECT_TRUE(empty.rewardTransactions.isEmpty());
  EXPECT_EQ(empty.toJson().dump(), R"({"Count":0,"rewardTransactions":[]})");
  EXPECT_THROW(RewardTransactionHistory::fromJson(Json::parse(R"({"rewardTransactions": [null]})")), RecordError);
}

}  // namespace
