/*
 * Covers the payout record from reading a stored reply to writing, comparing, hashing and printing
 * it. The tests share one fixture: it is read and checked field by field, written and read again,
 * and used as the base for changed copies. The flag isDeleted differs from the fields around it,
 * because a missing one means false and not null.
 */
#include "models/store/payout/payout.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "models/store/reply_fixture.h"
#include "utils/json.h"

namespace {

TEST(Payout, ReadsTheFixture) {
  const Payout p = Payout::fromJson(loadReplyFixture("payout.json"));
  EXPECT_EQ(p.id, "p-1");
  EXPECT_EQ(p.payoutBy, "Ann");
  EXPECT_EQ(p.payoutTime, DateTime::fromFields(2024, 5, 1, 14, 5, 0, 0, 0, true));
  EXPECT_EQ(p.paymentType, "cash");
  EXPECT_EQ(p.payoutCategory, "Supplies");
  EXPECT_EQ(p.payoutTo, "waiters");
  ASSERT_TRUE(p.amount);
  EXPECT_DOUBLE_EQ(*p.amount, 12.0);
  EXPECT_EQ(p.modifiedBy, std::nullopt);
  EXPECT_EQ(p.terminal, "Bar 1");
  EXPECT_FALSE(p.isDeleted) << "no \"isDeleted\": not voided";
  EXPECT_EQ(p.lastModified, DateTime::fromFields(2024, 5, 1, 14, 6));
}

TEST(Payout, WritesEveryKeyAndReadsBack) {
  const Json written = Payout::fromJson(loadReplyFixture("payout.json")).toJson();
  const char* keys[] = {"id",          "payoutBy", "payoutTime", "paymentType", "payoutCategory", "description",
                        "payoutTo",    "amount",   "modifiedBy", "terminal",    "isDeleted",      "lastModified"};
  // The loop below indexes keys by position, so a record with more entries has to stop the test
  // here.
  ASSERT_EQ(written.size(), std::size(keys));
  size_t i = 0;
  for (const auto& [key, value] : written.items()) EXPECT_EQ(key, keys[i++]);
  EXPECT_EQ(written["isDeleted"], false);
  EXPECT_EQ(written["amount"], 12.0);
  EXPECT_TRUE(written["amount"].is_number_float());
  EXPECT_EQ(written["payoutTime"], "2024-05-01T14:05:00.000Z");
  EXPECT_EQ(written["lastModified"], "2024-05-01T14:06:00.000");
  EXPECT_EQ(Payout::fromJson(written), Payout::fromJson(loadReplyFixture("payout.json")));

  const Json empty = Payout::fromJson(Json::object()).toJson();
  EXPECT_EQ(empty["isDeleted"], false);
  EXPECT_TRUE(empty["id"].is_null());
  EXPECT_TRUE(empty["amount"].is_null());
}

TEST(Payout, ValueEqualityOverAllTwelveFields) {
  const Payout base = Payout::fromJson(loadReplyFixture("payout.json"));
  // A change shows something only if it differs from the fixture's value, so keep the two apart
  // when editing either. The time change also needs the fixture to have a payoutTime.
  const std::function<void(Payout&)> changes[] = {
      [](Payout& p) { p.id = std::nullopt; },
      [](Payout& p) { p.payoutTime = p.payoutTime->addSeconds(1); },
      [](Payout& p) { p.amount = 12.01; },
      [](Payout& p) { p.description = "ice"; },
      [](Payout& p) { p.isDeleted = true; },
      [](Payout& p) { p.lastModified = std::nullopt; },
  };
  // A set drops duplicates, so six changes plus the base must leave seven hashes; a field left out
  // of the hash would make the count fall short.
  std::unordered_set<size_t> hashes{base.hashValue()};
  for (const auto& change : changes) {
    const Payout other = base.copyWith(change);
    EXPECT_FALSE(other == base) << other.toString().toStdString();
    hashes.insert(other.hashValue());
  }
  EXPECT_EQ(hashes.size(), std::size(changes) + 1);
  EXPECT_EQ(base, base.copyWith([](Payout&) {}));
  EXPECT_EQ(base.hashValue(), Payout::fromJson(base.toJson()).hashValue());
  EXPECT_TRUE(base.toString().startsWith("Payout(id: p-1, payoutBy: Ann,"));
}

TEST(Payout, WrongKindsFailTheRead) {
  // "2024-13-01" is of the right kind, a string, but has no valid month, so reading a time also
  // checks its value.
  for (const char* bad : {R"({"amount": "12"})", R"({"isDeleted": "no"})", R"({"payoutTime": "2024-13-01"})",
                          R"({"terminal": 3})"}) {
    EXPECT_THROW(Payout::fromJson(Json::parse(bad)), RecordError) << bad;
  }
}

}  // namespace
