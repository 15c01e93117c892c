/*
 * Checks VirtualReceipt, a record that refers to other layouts by id, by reading it from JSON,
 * writing it back and comparing it by value.
 */
#include "models/receipt/virtual_receipt.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(VirtualReceipt, EmptyObjectHasEveryFieldNone) {
  const VirtualReceipt binding = VirtualReceipt::fromJson(Json::object());
  EXPECT_EQ(binding, VirtualReceipt{});
  const Json written = binding.toJson();
  // Every field is optional, and one without a value is still written, as null, so the ten keys
  // are present for any input that reads.
  ASSERT_EQ(written.size(), 10u);
  for (auto it = written.begin(); it != written.end(); ++it)
    EXPECT_TRUE(it.value().is_null()) << it.key();
}

TEST(VirtualReceipt, FixtureRoundTripsAndComparesByValue) {
  const Json fixture = Json::parse(R"({
    "id": "vr-1", "companyID": "c-9", "name": "Front sales", "salesReceiptID": "sr-1",
    "kitchenReceiptID": null, "closeOutReportID": "co-1", "labelFormatID": null,
    "packerReceiptID": null, "receiptTypeID": 1.0, "orderIndex": 2})");
  const VirtualReceipt binding = VirtualReceipt::fromJson(fixture);
  // The type arrives as 1.0 and still maps to ReceiptType::sales. The number written back must
  // equal 1.0 under rec::jsonEquals, which expectKeysKept uses below.
  EXPECT_EQ(binding.receiptTypeID, ReceiptType::sales);
  EXPECT_EQ(binding.salesReceiptID, "sr-1");
  EXPECT_EQ(binding.kitchenReceiptID, std::nullopt);
  config_test::expectKeysKept(fixture, binding.toJson());
  config_test::expectValueRoundTrip<VirtualReceipt>(fixture);
  EXPECT_EQ(VirtualReceipt::fromJson(fixture), binding);  // value equality, unlike printers
}

}  // namespace
