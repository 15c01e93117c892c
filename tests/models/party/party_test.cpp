#include "models/party/party.h"

#include <gtest/gtest.h>

#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

Party party(const char* text) { return Party::fromJson(Json::parse(text)); }

TEST(PartyJson, ReadWriteAndEquality) {
  const Party empty = party("{}");
  EXPECT_TRUE(empty.tables.isEmpty());
  EXPECT_TRUE(empty.orders.isEmpty());
  const Json written = empty.toJson();
  EXPECT_EQ(written["tables"], Json::array());
  EXPECT_EQ(written["orders"], Json::array());
  EXPECT_EQ(written.size(), 12u);

  const char* full = R"({"id": "p", "name": "Smith", "seatTime": "2024-05-01T18:00:00", "partySize": 6.0,
      "seatDuration": 30, "tables": ["T1", null, "T3"],
      "orders": [{"orderNum": "12 A", "orderStatus": "sent", "amountDue": 5, "partySize": 2}]})";
  const Party a = party(full);
  EXPECT_EQ(a.partySize, 6);
  ASSERT_EQ(a.tables.size(), 3);
  EXPECT_FALSE(a.tables[1].has_value());
  EXPECT_EQ(a.toJson()["tables"], Json::parse(R"(["T1", null, "T3"])"));
  EXPECT_EQ(a, party(full));
  EXPECT_EQ(a.hashValue(), party(full).hashValue());
  EXPECT_EQ(Party::fromJson(a.toJson()), a);
  EXPECT_FALSE(a == party(R"({"id": "p", "name": "Smith", "seatTime": "2024-05-01T18:00:00", "partySize": 6.0,
      "seatDuration": 30, "tables": ["T3", null, "T1"],
      "orders": [{"orderNum": "12 A", "orderStatus": "sent", "amountDue": 5, "partySize": 2}]})"));
  Party changed = a;
  EXPECT_THROW(changed.tables.append(QStringLiteral("T9")), UnsupportedOperationError);

  EXPECT_THROW(party(R"({"tables": [1]})"), RecordError);
  EXPECT_THROW(party(R"({"orders": [null]})"), RecordError);
}

TEST(PartyTexts, StatusAndTitle) {
  struct Case {
    const char* orders;
    const char* status;
  };
  const Case cases[] = {
      {R"([{"orderStatus": "paid"}, {"orderStatus": "sent"}])", "sent"},
      {R"([{"orderStatus": "check"}, {"orderStatus": "seated"}])", "seated"},
      {R"([{"orderStatus": "paid"}, {"orderStatus": "check"}])", "check"},
      {R"([{"orderStatus": "paid"}])", "paid"},
      {R"([{}])", "share"},
      {R"([])", "share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orders);
    EXPECT_EQ(Party::fromJson(Json{{"orders", Json::parse(c.orders)}}).getStatus(), c.status) << c.orders;
  }

  EXPECT_EQ(party(R"({"partySize": 6, "orders": [{"orderNum": "105 B"}, {"orderNum": "9"}]})").getOrderNumber(), "105 (6)");
  EXPECT_EQ(party(R"({"partySize": 2, "orders": [{"orderNum": "105"}]})").getOrderNumber(), "105 (2)");
  EXPECT_EQ(party(R"({"partySize": 6})").getOrderNumber(), "");
  EXPECT_EQ(party(R"({"orders": [{}]})").getOrderNumber(), " ()");
}

TEST(PartyTexts, DurationOnTheTestClock) {
  FakeClock clock(DateTime::fromFields(2024, 5, 1, 20, 0).epochMicros());
  ScopedClock scope(clock);
  struct Case {
    qint64 secondsAgo;
    const char* text;
  };
  for (const Case& c : {Case{59 * 60 + 59, "0:59"}, Case{61 * 60, "1:01"}, Case{5 * 60, "0:05"},
                        Case{125 * 60 + 30, "2:05"}}) {
    const PartyOrder order{.seatTime = DateTime::fromFields(2024, 5, 1, 20, 0).addSeconds(-c.secondsAgo)};
    EXPECT_EQ(order.getDuration(), c.text) << c.secondsAgo;
  }
  // A UTC seat time counts from the same instant.
  const PartyOrder utc{.seatTime = DateTime::fromFields(2024, 5, 1, 20, 0).toUtc().addSeconds(-90 * 60)};
  EXPECT_EQ(utc.getDuration(), "1:30");
  EXPECT_EQ(PartyOrder{}.getDuration(), "");
}

}  // namespace
