/*
 * Covers SalesReceipt from reading to the two decisions it makes for printing. The first tests
 * send an empty object, a full fixture and odd values through fromJson and toJson. Later ones
 * build layouts directly with designated initializers, so barcodeOrderTypeList, dualPrices and
 * paidDualPrices can be varied without JSON. The last test covers the read-only list, equality and
 * the text form.
 */
#include "models/receipt/sales_receipt.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

using config_test::keysOf;

// A layout as the store data carries it.
const char* const kSalesReceiptFixture = R"({
  "id": "sr-1", "companyID": "c-9", "showHeader": true, "headerSpace": 20, "showLogo": true,
  "showStoreInfo": true, "showOrderType": true, "storeInfoSize": 24, "showCustomerInfo": true,
  "customerInfoSize": 22, "headerText": "Thank you", "showOrderNumber": true, "orderNumberSize": 40,
  "showTable": true, "tableSize": 22, "showNumberOfPpl": false, "showOrderTime": true,
  "orderTimeSize": 20, "showCashierInfo": true, "cashierInfoSize": 20, "showOrder": true,
  "showOneQty": false, "orderItemSize": 24, "showAbbreviate": false, "separateModification": true,
  "modificationSize": 20, "dividedLine": true, "splitSameItems": false, "showPaymentInfo": true,
  "subtotalSize": 22, "totalAmtSize": 30, "showPaymentType": true, "paymentTypeSize": 22,
  "showPaymentStatus": true, "paymentStatusSize": 22, "showFooter": true, "showPONumber": false,
  "showBarcode": true, "showTips": true, "unpaidShowTips": false, "orderRemark": true,
  "orderRemarkSize": 20, "tipsSize": 20, "footerTextSize": 20, "unpaidFooterTextSize": 18,
  "footerText": "See you soon", "unpaidFooterText": "Please pay at the counter", "showOffers": false,
  "footerSpace": 30, "unpaidFooterSpace": 10, "showModGroupName": true, "showModifier": true,
  "showModifierPrice": true, "showSpecialRequest": true, "showComboModifier": true,
  "showComboModifierPrice": false, "showComboSpecialRequest": true, "unpaidShowBarcode": false,
  "showSurchargePaymentInfo": true, "dualPrices": "detail", "paidShowSurchargePaymentInfo": false,
  "paidDualPrices": "simple", "barcodeOrderTypeList": [1, 3, 6]
})";

TEST(SalesReceipt, EmptyObjectGivesTheDefaultsAndWritesEveryKey) {
  const SalesReceipt layout = SalesReceipt::fromJson(Json::object());
  EXPECT_EQ(layout, SalesReceipt{});
  const Json written = layout.toJson();
  const auto keys = keysOf(written);
  ASSERT_EQ(keys.size(), 63u);
  // The first and last keys pin the written order, which is not alphabetical, so a field moved to
  // either end of the writer shows up here.
  EXPECT_EQ(keys.front(), "id");
  EXPECT_EQ(keys.back(), "barcodeOrderTypeList");
  // Walking the whole output means a newly added field is checked too: its default must be false,
  // zero, empty text or an empty list, or it needs its own branch like the two price modes.
  for (auto it = written.begin(); it != written.end(); ++it) {
    const Json& v = it.value();
    if (it.key() == "dualPrices" || it.key() == "paidDualPrices") {
      EXPECT_EQ(v, "simple") << it.key();
    } else {
      // Absent texts such as id are written as "" here, where PackerReceipt writes null for its
      // id.
      EXPECT_TRUE(v == false || v == 0 || v == "" || v == Json::array())
          << it.key() << " " << v.dump();
      EXPECT_FALSE(v.is_null()) << it.key();
    }
  }
}

TEST(SalesReceipt, FixtureReadsEveryKeyAndRoundTrips) {
  const Json fixture = Json::parse(kSalesReceiptFixture);
  const SalesReceipt layout = SalesReceipt::fromJson(fixture);
  EXPECT_EQ(layout.id, "sr-1");
  EXPECT_EQ(layout.headerText, "Thank you");
  EXPECT_EQ(layout.orderNumberSize, 40);
  EXPECT_EQ(layout.unpaidFooterText, "Please pay at the counter");
  // list() exposes the plain QList, and the numbers must come back in the order of the JSON.
  EXPECT_EQ(layout.barcodeOrderTypeList.list(), (QList<qint64>{1, 3, 6}));
  // Comparing the key lists catches a key that the writer adds, drops or moves, while
  // expectKeysKept below compares the values.
  EXPECT_EQ(keysOf(layout.toJson()), keysOf(fixture));
  config_test::expectKeysKept(fixture, layout.toJson());
  config_test::expectValueRoundTrip<SalesReceipt>(fixture);
}

TEST(SalesReceipt, ReaderConversions) {
  // One input mixes several conversions: a null mode falls back to "simple", and fractions are
  // cut, so 12.7 gives 12 and the list element 2.9 gives 2.
  const SalesReceipt a = SalesReceipt::fromJson(
      Json::parse(R"({"headerSpace": 12.7, "dualPrices": null, "paidDualPrices": "Detail",
                      "barcodeOrderTypeList": [2.9, 5]})"));
  EXPECT_EQ(a.headerSpace, 12);
  EXPECT_EQ(a.dualPrices, "simple");
  EXPECT_EQ(a.paidDualPrices, "Detail");  // kept as it comes
  EXPECT_EQ(a.barcodeOrderTypeList.list(), (QList<qint64>{2, 5}));

  struct Case {
    const char* json;
    const char* path;
  };
  // No conversion crosses kinds: 1 is not a flag, "24" is not a size and 5 is not text. A bad
  // element is reported with its index, as in barcodeOrderTypeList[1], while an object in place of
  // the list is reported under the bare key.
  for (const Case& c :
       {Case{R"({"showLogo": 1})", "showLogo"}, Case{R"({"storeInfoSize": "24"})", "storeInfoSize"},
        Case{R"({"footerText": 5})", "footerText"},
        Case{R"({"barcodeOrderTypeList": [1, "3"]})", "barcodeOrderTypeList[1]"},
        Case{R"({"barcodeOrderTypeList": {}})", "barcodeOrderTypeList"}}) {
    EXPECT_EQ(config_test::readError<SalesReceipt>(Json::parse(c.json)).path, c.path) << c.json;
  }
}

TEST(SalesReceipt, BarcodeByOrderType) {
  // The numbers 1 and 6 match "delivery" and "sale", so the other known order types must stay
  // without a barcode.
  const SalesReceipt layout{.barcodeOrderTypeList = {1, 6}};
  struct Case {
    const char* orderType;
    bool prints;
  };
  // Names are compared exactly: "Delivery" fails on its capital and " sale" on its leading space,
  // since nothing is trimmed or folded.
  for (const Case& c :
       {Case{"delivery", true}, Case{"sale", true}, Case{"stay", false}, Case{"to go", false},
        Case{"Delivery", false}, Case{"dinein", false}, Case{"", false}, Case{" sale", false}}) {
    EXPECT_EQ(layout.printBarcodeByOrderType(c.orderType), c.prints) << c.orderType;
  }
  // An empty list means no barcode for these order types; it does not mean that there is no
  // restriction.
  for (const char* code : {"delivery", "pickup", "to go", "bar", "stay", "sale"}) {
    EXPECT_FALSE(SalesReceipt{}.printBarcodeByOrderType(code)) << code;
  }
}

// The flag picks which field decides: true consults dualPrices and false consults paidDualPrices.
// Each row gives the two fields opposite or equal modes, so swapping them would fail on the first
// row, where "detail" and "simple" must give true and then false.
TEST(SalesReceipt, AdjustmentBreakdownFollowsTheChosenMode) {
  struct Case {
    const char* dualPrices;
    const char* paidDualPrices;
    bool forTrue;
    bool forFalse;
  };
  // Only the exact text "detail" turns the breakdown on. "Detail" does not, although the reader
  // keeps that spelling unchanged.
  for (const Case& c :
       {Case{"detail", "simple", true, false}, Case{"simple", "detail", false, true},
        Case{"Detail", "", false, false}, Case{"detail", "detail", true, true}}) {
    const SalesReceipt layout{.dualPrices = c.dualPrices, .paidDualPrices = c.paidDualPrices};
    EXPECT_EQ(layout.showPostPaymentAdjustmentBreakdown(true), c.forTrue) << c.dualPrices;
    EXPECT_EQ(layout.showPostPaymentAdjustmentBreakdown(false), c.forFalse) << c.paidDualPrices;
  }
}

TEST(SalesReceipt, BarcodeListIsReadOnlyAndCountsInEquality) {
  SalesReceipt layout = SalesReceipt::fromJson(Json::parse(R"({"barcodeOrderTypeList": [3, 5]})"));
  // The layout is deliberately not const, so these calls compile and the refusal happens at run
  // time. The list must still hold 3 and 5 afterwards.
  EXPECT_THROW(layout.barcodeOrderTypeList.append(1), UnsupportedOperationError);
  EXPECT_THROW(layout.barcodeOrderTypeList.sort(), UnsupportedOperationError);
  EXPECT_EQ(layout.barcodeOrderTypeList.list(), (QList<qint64>{3, 5}));
  const SalesReceipt swapped =
      SalesReceipt::fromJson(Json::parse(R"({"barcodeOrderTypeList": [5, 3]})"));
  // The same numbers in another order make a different layout, although the order has no effect on
  // whether a number is found in the list.
  EXPECT_FALSE(layout == swapped);
  EXPECT_TRUE(layout.toString().startsWith("SalesReceipt(id: , companyID: , showHeader: false"));
}

}  // namespace
