/*
 * Checks that LabelFormat survives the trip from JSON to a value and back. One test pins what an
 * empty object reads as, and the other sends a full fixture through fromJson and toJson, then uses
 * objects with a single key to show which values are converted and which are refused.
 */
#include "models/receipt/label_format.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

const char* const kLabelFormatFixture = R"({
  "id": "lf-1", "companyId": "c-9", "showHeader": true, "orderNumberSize": 30, "showLogo": false,
  "showOrderTime": true, "orderTimeSize": 18, "showNumberOfOrder": true, "dividedLine": false,
  "showBody": true, "itemAbbreviate": true, "languageLayout": false, "showPrice": true,
  "modifierAbbreviate": false, "separateModifier": true, "showOrderType": true,
  "customerInfo": false, "showItemNotes": true
})";

TEST(LabelFormat, EmptyObjectGivesTheDefaults) {
  const LabelFormat layout = LabelFormat::fromJson(Json::object());
  EXPECT_EQ(layout, LabelFormat{});
  EXPECT_EQ(layout.id, std::nullopt);
  EXPECT_EQ(layout.companyId, std::nullopt);
  // The two ids without a value are still written, so an empty input produces the same 18 keys as
  // the full fixture.
  EXPECT_EQ(layout.toJson().size(), 18u);
}

TEST(LabelFormat, FixtureIsCarriedWhole) {
  const Json fixture = Json::parse(kLabelFormatFixture);
  const LabelFormat layout = LabelFormat::fromJson(fixture);
  EXPECT_EQ(keysOf(layout.toJson()), keysOf(fixture));
  config_test::expectKeysKept(fixture, layout.toJson());
  config_test::expectValueRoundTrip<LabelFormat>(fixture);

  // The company key of this layout is "companyId"; the other spelling is not read.
  EXPECT_EQ(LabelFormat::fromJson(Json::parse(R"({"companyID": "c-9"})")).companyId, std::nullopt);
  EXPECT_EQ(LabelFormat::fromJson(Json::parse(R"({"orderTimeSize": 18.5})")).orderTimeSize, 18);
  // A number is not taken for a flag, so 0 fails instead of reading as false.
  EXPECT_EQ(config_test::readError<LabelFormat>(Json::parse(R"({"showBody": 0})")).path,
            "showBody");
}

}  // namespace
