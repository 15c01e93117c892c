#include "models/printer/printer_setting.h"

#include <gtest/gtest.h>

#include "../record_checks.h"
#include "utils/json.h"

namespace {

TEST(PrinterSetting, EmptyObjectAndFixture) {
  const PrinterSetting empty = PrinterSetting::fromJson(Json::object());
  EXPECT_EQ(empty, PrinterSetting{});
  EXPECT_EQ(empty.toJson().dump(),
            R"({"branchID":null,"printerNumSlip":false,"reqGiftCardSignature":false,)"
            R"("autoSalesReceipt":false,"ccInSalesReceipt":false,"ccInCustomerSalesReceipt":false,)"
            R"("ccInMerchantSalesReceipt":false,"ccReceiptPrintAction":0})");

  const Json fixture = Json::parse(R"({"branchID": "b-1", "printerNumSlip": true,
      "reqGiftCardSignature": true, "autoSalesReceipt": true, "ccInSalesReceipt": false,
      "ccInCustomerSalesReceipt": true, "ccInMerchantSalesReceipt": false,
      "ccReceiptPrintAction": 1.8})");
  const PrinterSetting setting = PrinterSetting::fromJson(fixture);
  EXPECT_EQ(setting.ccReceiptPrintAction, 1);
  EXPECT_TRUE(setting.reqGiftCardSignature);
  config_test::expectValueRoundTrip<PrinterSetting>(fixture);
  EXPECT_EQ(
      config_test::readError<PrinterSetting>(Json::parse(R"({"ccReceiptPrintAction": "1"})")).path,
      "ccReceiptPrintAction");
}

TEST(PrinterSetting, CardReceiptCopies) {
  struct Case {
    qint64 action;
    bool customer;
    bool merchant;
  };
  for (const Case& c :
       {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
    const PrinterSetting setting{.ccReceiptPrintAction = c.action};
    EXPECT_EQ(setting.printsCustomerCardCopy(), c.customer) << c.action;
    EXPECT_EQ(setting.printsMerchantCardCopy(), c.merchant) << c.action;
  }
}

TEST(PrinterSetting, SeparateCardReceipts) {
  struct Case {
    qint64 action;
    bool autoSales;
    bool ccInSales;
    bool separate;
  };
  for (const Case& c :
       {Case{0, false, false, true}, Case{2, true, false, true}, Case{2, false, true, true},
        Case{0, true, true, false}, Case{3, false, false, false}}) {
    const PrinterSetting setting{.autoSalesReceipt = c.autoSales,
                                 .ccInSalesReceipt = c.ccInSales,
                                 .ccReceiptPrintAction = c.action};
    EXPECT_EQ(setting.printsSeparateCardReceipts(), c.separate)
        << c.action << " " << c.autoSales << " " << c.ccInSales;
  }
}

}  // namespace
