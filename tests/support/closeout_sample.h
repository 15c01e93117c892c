/*
 * Supplies one fixed close-out report as parsed JSON, so that tests of different layers check
 * against the same figures. The text is parsed anew on each call and the result is returned by
 * value, so a test may change its copy, for instance by removing a section, without touching what
 * another test gets.
 */
#pragma once

// One close-out report answer with every section and every list present, as the store server
// sends it: the report record, its holder and the close-out page read the same text.

#include "utils/json.h"

namespace CloseoutSample {

// The JSON is checked when the function runs, not when it compiles, so a slip in the text shows up
// as a failing parse in the tests that call it. The text is a raw string: a C++ comment placed
// inside it would become part of the JSON.
inline Json fullReply() {
  // The shapes differ on purpose of coverage: staff is empty while terminal is null, some sections
  // carry only a count, salesCategory has an empty details list, and orderNum is a number in the
  // cake details but a string in the discounts. Keys are case-sensitive, so Return and Amount keep
  // their capitals. Linked figures should move together when edited: card details 60 + 30 make the
  // 90 of totalAmt, and 3 % of the 9 in card tips is 0.27, which leaves 8.73.
  return Json::parse(R"({
    "from": "2024-05-01T06:00:00", "to": "2024-05-02T05:59:59.999999",
    "branchName": "Downtown", "branchPhone": "5551234", "branchAddress": "12 Main St",
    "staff": "", "terminal": null, "closeOutBy": "Ann",
    "closeOutSummary": {"grossSales": 120, "netSales": 110.5, "Return": 2, "total": 130,
      "orderTypeSales": {"name": "all", "count": 4, "details": [{"name": "stay", "count": 3, "total": 90}]}},
    "cashPaymentSummary": {"count": 2, "cashIn": 40, "cashRemain": 38.25},
    "creditCardPaymentSummary": {"count": 3, "totalAmt": 90,
      "details": [{"name": "VISA", "count": 2, "fees": 1.5, "total": 60}],
      "onlineDetails": [{"name": "Online", "count": 1, "total": 30}]},
    "otherPaymentSummary": {"name": "other", "count": 0},
    "customPaymentSummary": {"name": "custom", "count": 1, "deliveryFee": 3},
    "giftCardPurchaseSummary": {"name": "gift", "count": 1, "total": 25, "details": [{"name": "$25", "count": 1, "total": 25}]},
    "certificatePurchaseSummary": {"count": 0},
    "membershipPurchaseSummary": {"voidedCount": 1, "voidedTotal": 10},
    "averageSales": {"orderCount": 4, "perOrder": 27.5, "dineinCount": 6, "perDinein": 15},
    "foodSales": {"count": 9, "subtotal": 100, "orderDisount": 5,
      "details": [{"name": "Noodles", "count": 5, "tax": 4, "subtotal": 60}]},
    "surchargeSummary": {"count": 1, "total": 2, "details": [{"name": "Card", "count": 1, "amount": 2}]},
    "salesCategory": {"count": 2, "details": []},
    "taxSummary": {"count": 3, "total": 4.5, "details": [{"name": "Sales Tax", "count": 3, "amount": 4.5}]},
    "orderSummaries": [{"name": "stay", "count": 3}, {"name": "to go", "count": 1}],
    "originSummaries": [{"name": "pos", "count": 4}],
    "payoutSummary": [{"staff": "Ann", "name": "Ice", "description": "bags", "amount": 12}],
    "voidPayoutSummary": [{"staff": "Ann", "category": "Ice", "deletedBy": "Bo", "Amount": 12}],
    "tipsSummary": {"tips": 9, "details": [{"name": "Ann", "tips": 9, "total": 90}]},
    "voidOrders": [{"seq": "12", "name": "Bo", "name2": "Ann", "comment": "wrong", "amount": 20}],
    "voidCardOrders": [{"seq": "09:15 AM", "name": "Bo"}],
    "combinedOrders": [{"seq": "13", "name": "Ann", "name2": "Bo", "amount": 15}],
    "deletedDishes": [{"seq": "14", "name": "Ann", "name2": "Pho", "comment": "cold"}],
    "unpaidOrder": {"total": 30, "unpaid": 10, "details": [{"seq": "15", "name": "Ann", "total": 30, "unpaid": 10}]},
    "cakeSummary": {"count": 1, "total": 40, "deposit": 10, "details": [{"orderNum": 105.0, "item": "Cake", "amount": 40, "deposit": 10}]},
    "pickUpCakeSummary": {"count": 0},
    "discountSummary": [{"type": "10%", "orderNum": "12", "subtotal": 50, "discount": 5},
                        {"type": "$5", "orderNum": "13", "subtotal": 30, "discount": 5}],
    "taxInfo": {"taxableCount": 8, "taxableAmount": 90, "nonTaxableCount": 1, "nonTaxableAmount": 10},
    "creditCardTips": {"count": 2, "processingFeePercentage": 3, "processingFee": 0.27, "total": 9, "tips": 8.73,
      "details": [{"name": "VISA", "count": 2, "amount": 9}]}
  })");
}

}  // namespace CloseoutSample
