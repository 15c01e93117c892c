/*
 * Exercises PackerReceipt as a JSON record and as the rule for when a barcode prints. The record
 * tests read an empty object and a full fixture, write them back and compare keys and values. The
 * barcode test reuses the same fixture, so its expected answers depend on the barcodeOrderTypeList
 * at the fixture's end.
 */
#include "models/receipt/packer_receipt.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

const char* const kPackerReceiptFixture = R"({
  "id": "pk-1", "companyID": "c-9", "showHeader": true, "headerSpace": 10, "showLogo": false,
  "showStoreInfo": true, "storeInfoSize": 20, "showCustomerInfo": true, "customerInfoSize": 20,
  "headerText": "Packing", "showOrderNumber": true, "orderNumberSize": 40, "showTable": false,
  "tableSize": 0, "showNumberOfPpl": false, "showOrderTime": true, "orderTimeSize": 20,
  "showCashierInfo": true, "cashierInfoSize": 20, "showOrder": true, "orderRemark": true,
  "orderRemarkSize": 20, "showOneQty": true, "orderItemSize": 24, "showAbbreviate": false,
  "showItemPrice": true, "showSidesPrice": false, "showModGroupName": true,
  "separateModification": true, "modificationSize": 20, "dividedLine": false,
  "splitSameItems": true, "showPaymentInfo": true, "showPaymentType": true, "paymentTypeSize": 20,
  "subtotalSize": 20, "totalAmtSize": 28, "showPaymentStatus": true, "paymentStatusSize": 20,
  "showFooter": false, "showPONumber": false, "footerTextSize": 18, "footerText": "Enjoy",
  "showOffers": false, "footerSpace": 20, "showTips": false, "tipsSize": 0,
  "showComboModifier": true, "showComboModifierPrice": false, "showComboSpecialRequest": true,
  "showBarcode": true, "printQRCodeUnpaidOrder": false, "showSurchargePaymentInfo": true,
  "dualPrices": "detail", "barcodeOrderTypeList": [3, 5]
})";

TEST(PackerReceipt, EmptyObjectGivesTheDefaults) {
  const PackerReceipt layout = PackerReceipt::fromJson(Json::object());
  EXPECT_EQ(layout, PackerReceipt{});
  EXPECT_EQ(layout.id, std::nullopt);
  EXPECT_EQ(layout.companyID, std::nullopt);
  EXPECT_EQ(layout.headerText, std::nullopt);
  EXPECT_EQ(layout.footerText, std::nullopt);
  EXPECT_EQ(layout.dualPrices, "simple");
  EXPECT_TRUE(layout.barcodeOrderTypeList.isEmpty());
  const Json written = layout.toJson();
  // The size is asserted fatally because the loop below looks keys up with at(), which throws on a
  // missing key.
  ASSERT_EQ(written.size(), 55u);
  // These four texts have no value by default and are written as null, not left out and not turned
  // into empty text.
  for (const char* key : {"id", "companyID", "headerText", "footerText"}) {
    EXPECT_TRUE(written.at(key).is_null()) << key;
  }
}

TEST(PackerReceipt, FixtureRoundTripsAndConversions) {
  const Json fixture = Json::parse(kPackerReceiptFixture);
  const PackerReceipt layout = PackerReceipt::fromJson(fixture);
  EXPECT_EQ(layout.headerText, "Packing");
  EXPECT_TRUE(layout.showBarcode);
  EXPECT_EQ(keysOf(layout.toJson()), keysOf(fixture));
  config_test::expectKeysKept(fixture, layout.toJson());
  config_test::expectValueRoundTrip<PackerReceipt>(fixture);

  // Fractions are cut, not rounded: 12.7 becomes 12.
  EXPECT_EQ(PackerReceipt::fromJson(Json::parse(R"({"headerSpace": 12.7})")).headerSpace, 12);
  // An error inside a list names the element by its index from zero, so the maintainer can tell a
  // bad element from a bad list.
  EXPECT_EQ(
      config_test::readError<PackerReceipt>(Json::parse(R"({"barcodeOrderTypeList": [true]})"))
          .path,
      "barcodeOrderTypeList[0]");
  EXPECT_EQ(config_test::readError<PackerReceipt>(Json::parse(R"({"headerText": 3})")).path,
            "headerText");
}

TEST(PackerReceipt, BarcodeByOrderType) {
  const PackerReceipt layout = PackerReceipt::fromJson(Json::parse(kPackerReceiptFixture));
  struct Case {
    const char* orderType;
    bool prints;
  };
  // The fixture lists 3 and 5, which match "to go" and "stay". "To Go" fails because the match is
  // case-sensitive, and unknown or empty names print nothing.
  for (const Case& c : {Case{"to go", true}, Case{"stay", true}, Case{"delivery", false},
                        Case{"To Go", false}, Case{"dinein", false}, Case{"", false}}) {
    EXPECT_EQ(layout.printBarcodeByOrderType(c.orderType), c.prints) << c.orderType;
  }
  // With the default empty list no number can match, so even "stay" prints no barcode.
  EXPECT_FALSE(PackerReceipt{}.printBarcodeByOrderType("stay"));
}

}  // namespace
