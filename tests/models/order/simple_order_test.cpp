#include "models/order/simple_order.h"

#include <gtest/gtest.h>

#include "models/store_data/applied_store_data.h"
#include "utils/json.h"

namespace {

Json base() {
  return Json::parse(R"({"createdTimeForDisplay": "2024-03-14T10:00:00", "created": "2024-03-14T10:00:00"})");
}

SimpleOrder rowWith(const char* extra) {
  Json json = base();
  json.update(Json::parse(extra));
  return SimpleOrder::fromJson(json);
}

TEST(SimpleOrderJson, RequiredTimesAndRoundTrip) {
  EXPECT_THROW(SimpleOrder::fromJson(Json::parse(R"({"created": "2024-03-14T10:00:00"})")), RecordError);
  EXPECT_THROW(SimpleOrder::fromJson(Json::parse(R"({"createdTimeForDisplay": "2024-03-14T10:00:00"})")), RecordError);
  EXPECT_THROW(rowWith(R"({"created": null})"), RecordError);
  const SimpleOrder row = SimpleOrder::fromJson(base());
  EXPECT_FALSE(row.timeDue.has_value());
  EXPECT_EQ(row.sequenceNumber, 0);
  const Json written = row.toJson();
  EXPECT_EQ(written.size(), 23u);
  EXPECT_TRUE(written["timeDue"].is_null());
  EXPECT_TRUE(written["orderGroupID"].is_null());
  EXPECT_EQ(written["created"], "2024-03-14T10:00:00.000");

  const SimpleOrder full = rowWith(R"({"sequenceNumber": 7.8, "paymentList": [{"paymentType": "cash"}, {}],
      "timeDue": "2024-03-16T12:00:00Z", "totalAmount": 12})");
  EXPECT_EQ(full.sequenceNumber, 7);
  EXPECT_FALSE(full.paymentList[1].paymentType.has_value());
  EXPECT_EQ(SimpleOrder::fromJson(full.toJson()), full);
  EXPECT_EQ(SimpleOrder::fromJson(full.toJson()).hashValue(), full.hashValue());
  EXPECT_FALSE(full == rowWith(R"({"sequenceNumber": 7.8, "paymentList": [{}, {"paymentType": "cash"}],
      "timeDue": "2024-03-16T12:00:00Z", "totalAmount": 12})"));
}

TEST(SimpleOrderTexts, AdjustedOrderNumber) {
  struct Case {
    const char* json;
    const char* number;
  };
  const Case cases[] = {
      {R"({"orderNumber": "17"})", "17"},
      {R"({"orderNumber": "17", "orderGroupParent": "105", "orderGroupSequenceNumber": 2, "sequenceNumber": 7})", "105 - 2"},
      {R"({"orderNumber": "17", "orderGroupParent": "105", "orderGroupSequenceNumber": 0, "sequenceNumber": 7})", "105 - 7"},
      {R"({"orderNumber": "17", "orderGroupParent": ""})", "17"},
      {R"({"orderNumber": "17", "timeDue": "2024-03-16T09:00:00"})", "17 - 03/14"},
      {R"({"orderNumber": "17", "timeDue": "2024-03-14T23:59:00"})", "17"},
      {R"({"orderNumber": "17", "orderGroupParent": "105", "orderGroupSequenceNumber": 2,
           "timeDue": "2024-03-15T00:00:00"})", "105 - 2 - 03/14"},
  };
  for (const Case& c : cases) EXPECT_EQ(rowWith(c.json).getAdjustedOrderNumber(), c.number) << c.json;
}

class MarkReady : public ::testing::Test {
 protected:
  void TearDown() override { AppliedStoreData::apply(nullptr); }
  static void pickupScreen(std::optional<bool> on) {
    AppliedStoreData data;
    if (on) data.pickupScreenSetting = PickupScreenSetting{.usePickupScreen = *on};
    AppliedStoreData::apply(std::make_shared<AppliedStoreData>(data));
  }
};

TEST_F(MarkReady, NeedsThePickupScreenAndAnOpenCounterOrder) {
  const SimpleOrder ready = rowWith(R"({"orderStatus": "open", "orderType": "to go"})");
  EXPECT_FALSE(ready._canMarkReady());  // no store data yet
  pickupScreen(std::nullopt);
  EXPECT_FALSE(ready._canMarkReady());
  pickupScreen(false);
  EXPECT_FALSE(ready._canMarkReady());
  pickupScreen(true);
  EXPECT_TRUE(ready._canMarkReady());

  struct Case {
    const char* json;
    bool canMarkReady;
  };
  const Case cases[] = {
      {R"({"orderStatus": "paid", "orderType": "pickup", "originStatus": "inprogress"})", true},
      {R"({"orderStatus": "open", "orderType": "stay", "tableName": ""})", true},
      {R"({"orderStatus": "open", "orderType": "stay", "tableName": "T1"})", false},
      {R"({"orderStatus": "open", "orderType": "pickup", "originStatus": "ready"})", false},
      {R"({"orderStatus": "void", "orderType": "pickup"})", false},
      {R"({"orderStatus": "unpaid", "orderType": "pickup"})", false},
      {R"({"orderStatus": "open", "orderType": "delivery"})", false},
      {R"({"orderStatus": "open", "orderType": "bar"})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rowWith(c.json)._canMarkReady(), c.canMarkReady) << c.json;
}

TEST(SimpleOrderTexts, ShowCar) {
  struct Case {
    const char* json;
    bool car;
  };
  const Case cases[] = {
      {R"({"customerAddress": "12 Main St", "originPlatform": "DOORDASH"})", true},
      {R"({"customerAddress": "Main St", "originPlatform": "DOORDASH"})", false},
      {R"({"customerAddress": "12 Main St"})", false},
      {R"({"customerAddress": "12 Main St", "originPlatform": "brelmpos"})", false},
      {R"({"customerAddress": "12 Main St", "originPlatform": "QR Order"})", false},
      {R"({"customerAddress": "12 Main St", "originPlatform": "CATERING"})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rowWith(c.json).showCar(), c.car) << c.json;
}

}  // namespace
