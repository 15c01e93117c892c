/*
 * Checks how an order history record is read from JSON, written back, compared and shown as text.
 * A stored reply is the main input, and short literals cover the failing reads. The round trip
 * feeds the written form back into the reader, so both directions are checked against each other
 * as well as against fixed values.
 */
#include "models/store/order_history/order_history.h"

#include <gtest/gtest.h>

#include "models/store/reply_fixture.h"
#include "utils/json.h"

namespace {

TEST(OrderHistory, ReadsTheFixture) {
  const OrderHistory h = OrderHistory::fromJson(loadReplyFixture("order_history.json"));
  EXPECT_EQ(h.id, "o-1");
  EXPECT_EQ(h.orderGroupSequenceNumber, 2);
  EXPECT_EQ(h.orderStatus, "paid");
  EXPECT_EQ(h.sequenceNumber, 12);
  // The stored fraction holds 250 milliseconds and 391 microseconds, and the final true marks UTC.
  // The display time below is built without that mark and so stays a time without a zone.
  EXPECT_EQ(h.created, DateTime::fromFields(2024, 5, 1, 18, 30, 0, 250, 391, true));
  EXPECT_EQ(h.createdTimeForDisplay, DateTime::fromFields(2024, 5, 1, 14, 30));
  EXPECT_EQ(h.customerPhone, "5551234567");
  ASSERT_TRUE(h.totalAmount);
  EXPECT_DOUBLE_EQ(*h.totalAmount, 15.0);
  EXPECT_EQ(h.tableName, "T4");
  EXPECT_EQ(h.timeDue, std::nullopt);
}

TEST(OrderHistory, EmptyRowHasOnlyNulls) {
  const OrderHistory empty = OrderHistory::fromJson(Json::object());
  EXPECT_EQ(empty, OrderHistory{});
  const Json written = empty.toJson();
  EXPECT_EQ(written.size(), 21u);
  for (const auto& [key, value] : written.items()) EXPECT_TRUE(value.is_null()) << key;
}

TEST(OrderHistory, RoundTripKeepsNumbersAndZones) {
  const Json source = loadReplyFixture("order_history.json");
  const Json written = OrderHistory::fromJson(source).toJson();
  // The fixture lists the 21 keys in field order.
  ASSERT_EQ(written.size(), source.size());
  // Only w is tested against its end, so the equal sizes asserted above are what keeps s inside
  // the source.
  for (auto w = written.begin(), s = source.begin(); w != written.end(); ++w, ++s) EXPECT_EQ(w.key(), s.key());
  EXPECT_EQ(written["sequenceNumber"], 12);
  // JSON numbers compare by value, so 12 would also equal 12.0; the kind needs its own check.
  EXPECT_TRUE(written["sequenceNumber"].is_number_integer());
  EXPECT_EQ(written["totalAmount"], 15.0);
  EXPECT_TRUE(written["totalAmount"].is_number_float());
  EXPECT_EQ(written["created"], "2024-05-01T18:30:00.250391Z");
  EXPECT_EQ(written["createdTimeForDisplay"], "2024-05-01T14:30:00.000");
  EXPECT_TRUE(written["timeDue"].is_null());
  const OrderHistory a = OrderHistory::fromJson(source);
  const OrderHistory b = OrderHistory::fromJson(written);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hashValue(), b.hashValue());
  EXPECT_FALSE(a == a.copyWith([](OrderHistory& h) { h.paidAmount = 15.0; }));
  EXPECT_TRUE(a.toString().startsWith("OrderHistory(id: o-1, orderGroupID: g-1,"));
}

TEST(OrderHistory, WrongKindsFailTheRead) {
  // Nothing is converted: digits in a string are no number, and a number is no time.
  for (const char* bad : {R"({"id": 5})", R"({"sequenceNumber": "12"})", R"({"totalAmount": "15"})",
                          R"({"created": "yesterday"})", R"({"timeDue": 1714588200})", R"({"tableName": ["T4"]})"}) {
    EXPECT_THROW(OrderHistory::fromJson(Json::parse(bad)), RecordError) << bad;
  }
}

}  // namespace
