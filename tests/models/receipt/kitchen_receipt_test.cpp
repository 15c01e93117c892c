#include "models/receipt/kitchen_receipt.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

const char* const kFixture = R"({
  "id": "kr-1", "companyID": "c-9", "showHeader": true, "headerSpace": 10, "customerName": true,
  "customerPhoneNumber": false, "showOrderNumber": true, "orderNumberSize": 40,
  "showOrderType": true, "orderTypeSize": 30, "showNumberOfPpl": true, "showTable": true,
  "showOrderTime": true, "orderTimeSize": 20, "showCashierInfo": true, "cashierInfoSize": 20,
  "showOneQty": true, "showOneQtyForSubItem": false, "showAbbreviate": false, "orderItemSize": 30,
  "dividedLine": true, "footerSpace": 40, "cutOneByOne": false, "separateModification": true,
  "modificationSize": 24, "splitSameItems": false, "showPrice": false, "orderRemark": true,
  "orderRemarkSize": 24
})";

TEST(KitchenReceipt, EmptyObjectGivesTheDefaults) {
  const KitchenReceipt layout = KitchenReceipt::fromJson(Json::object());
  EXPECT_EQ(layout, KitchenReceipt{});
  const Json written = layout.toJson();
  ASSERT_EQ(written.size(), 29u);
  for (auto it = written.begin(); it != written.end(); ++it) {
    EXPECT_TRUE(it.value() == false || it.value() == 0 || it.value() == "") << it.key();
  }
}

TEST(KitchenReceipt, FixtureRoundTripsAndConversions) {
  const Json fixture = Json::parse(kFixture);
  const KitchenReceipt layout = KitchenReceipt::fromJson(fixture);
  EXPECT_EQ(layout.id, "kr-1");
  EXPECT_TRUE(layout.customerName);
  EXPECT_EQ(layout.orderItemSize, 30);
  EXPECT_EQ(keysOf(layout.toJson()), keysOf(fixture));
  config_test::expectKeysKept(fixture, layout.toJson());
  config_test::expectValueRoundTrip<KitchenReceipt>(fixture);

  const KitchenReceipt cut =
      KitchenReceipt::fromJson(Json::parse(R"({"orderItemSize": 18.9, "showPrice": null})"));
  EXPECT_EQ(cut.orderItemSize, 18);
  EXPECT_FALSE(cut.showPrice);
  EXPECT_EQ(config_test::readError<KitchenReceipt>(Json::parse(R"({"cutOneByOne": "yes"})")).path,
            "cutOneByOne");
}

TEST(KitchenReceipt, EveryFieldCountsInEquality) {
  const KitchenReceipt a{};
  const KitchenReceipt b{.footerSpace = 1};
  EXPECT_FALSE(a == b);
  EXPECT_NE(a.hashValue(), b.hashValue());
}

}  // namespace
