/*
 * Tests the parts of a closeout report one at a time, outside the full report. Short JSON texts go
 * through a section's fromJson, and the result is checked as a value, as written JSON or as text.
 * This pins defaults, exact key spelling, kinds of order numbers and the order of rows, which a
 * test on the full reply would show less directly.
 */
#include <gtest/gtest.h>

#include "models/report/cake_summary.h"
#include "models/report/close_out_summary.h"
#include "models/report/credit_card_payment_summary.h"
#include "models/report/discount_detail.h"
#include "models/report/food_sales.h"
#include "models/report/payout_summary_detail.h"
#include "models/report/retired_summary.h"
#include "models/report/tax_summary.h"
#include "models/report/unpaid_summary.h"
#include "models/report/void_payout_summary_detail.h"
#include "utils/json.h"

namespace {

// Joins the keys with commas so that one string comparison covers their spelling, number and
// order.
std::string keys(const Json& j) {
  std::string out;
  // The parentheses matter: without them the condition would choose between "" and the comma with
  // its key, and the first key would be lost.
  for (auto it = j.begin(); it != j.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
  return out;
}

// Reads the text and writes it once, so the result shows both the defaults filled in by the reader
// and the form used by the writer.
template <class R>
Json roundTrip(const char* text) {
  return R::fromJson(Json::parse(text)).toJson();
}

TEST(CloseoutSections, EmptyObjectsWriteEveryKeyWithDefaults) {
  EXPECT_EQ(roundTrip<TaxSummary>("{}").dump(), R"({"count":0,"total":0.0,"details":[]})");
  EXPECT_EQ(roundTrip<UnpaidSummary>("{}").dump(), R"({"total":0.0,"unpaid":0.0,"details":[]})");
  // 105.0 is accepted as a whole number and written as 105, and the unknown key "extra" is
  // dropped.
  EXPECT_EQ(roundTrip<CakeDetail>(R"({"orderNum": 105.0, "extra": 1})").dump(),
            R"({"orderNum":105,"item":"","amount":0.0,"deposit":0.0})");
  // Here details is null and onlineDetails is absent; the check after this one shows that the
  // absent list is written as an empty one.
  EXPECT_EQ(keys(roundTrip<CreditCardPaymentSummary>(R"({"details": null})")),
            "count,onlineCount,amount,totalAmt,tips,tax,creditCardFees,deliveryFee,creditCardSale,"
            "giftCardCC,certificateCC,totalCC,totalRefund,details,onlineDetails");
  EXPECT_EQ(roundTrip<CreditCardPaymentSummary>(R"({"details": null})")["onlineDetails"], Json::array());
}

TEST(CloseoutSections, KeysAreSpeltAsTheServerSpellsThem) {
  // "Return" with a capital R, "orderDisount", "Amount" in voided payouts only.
  const CloseOutSummary lower = CloseOutSummary::fromJson(Json::parse(R"({"return": 3, "orderTypeSales": {}})"));
  EXPECT_EQ(lower.Return, 0.0);
  EXPECT_EQ(lower.toJson()["Return"], 0.0);
  EXPECT_FALSE(lower.toJson().contains("return"));
  EXPECT_EQ(CloseOutSummary::fromJson(Json::parse(R"({"Return": 3, "orderTypeSales": {}})")).Return, 3.0);
  EXPECT_TRUE(lower.orderTypeSales.details.isEmpty());
  // An empty object is not enough for this section: orderTypeSales has no default, which is why
  // the inputs above supply it as {}.
  EXPECT_THROW(CloseOutSummary::fromJson(Json::object()), RecordError);

  // The usual spelling is treated as an unknown key, so its 5 is ignored and orderDisount stays
  // 0.0. Correcting the name in the record would lose the value sent under the existing key.
  const FoodSales fixed = FoodSales::fromJson(Json::parse(R"({"orderDiscount": 5})"));
  EXPECT_EQ(fixed.orderDisount, 0.0);
  EXPECT_TRUE(fixed.toJson().contains("orderDisount"));
  EXPECT_EQ(keys(fixed.toJson()), "count,subtotal,itemDiscount,orderDisount,total,tax,tips,totalNetSales,details");
  EXPECT_EQ(keys(FoodSaleDetail{}.toJson()), "name,count,tax,subtotal,itemDiscount,total");

  // The two payout rows differ in the case of one letter, and neither accepts the other's key: a
  // mismatch gives 0.0 without an error.
  EXPECT_EQ(VoidPayoutSummaryDetail::fromJson(Json::parse(R"({"amount": 4})")).Amount, 0.0);
  EXPECT_EQ(VoidPayoutSummaryDetail::fromJson(Json::parse(R"({"Amount": 4})")).Amount, 4.0);
  EXPECT_EQ(keys(VoidPayoutSummaryDetail{}.toJson()), "staff,category,deletedBy,Amount");
  EXPECT_EQ(PayoutSummaryDetail::fromJson(Json::parse(R"({"Amount": 4})")).amount, 0.0);
  EXPECT_EQ(keys(RetiredSummary{}.toJson()), "seq,name,name2,comment,amount");
}

TEST(CloseoutSections, OrderNumbersAreTextInDiscountsAndWholeInCakes) {
  // The two kinds are not converted into each other: 105 fails where text is expected, and "105"
  // fails where a whole number is expected.
  EXPECT_THROW(DiscountDetail::fromJson(Json::parse(R"({"orderNum": 105})")), RecordError);
  EXPECT_EQ(DiscountDetail::fromJson(Json::parse(R"({"orderNum": "105"})")).orderNum, "105");
  EXPECT_THROW(CakeDetail::fromJson(Json::parse(R"({"orderNum": "105"})")), RecordError);
  // Cut toward zero, so -2.9 becomes -2.
  EXPECT_EQ(CakeDetail::fromJson(Json::parse(R"({"orderNum": -2.9})")).orderNum, -2);
}

TEST(CloseoutSections, RowsMustBeObjects) {
  // The first three inputs are lists with a bad row, the last two are not lists at all. A null row
  // is refused, although a null list is accepted in CreditCardPaymentSummary.
  for (const char* rows : {"[1]", R"(["a"])", "[null]", "{}", R"("x")"}) {
    const std::string text = std::string(R"({"details": )") + rows + "}";
    EXPECT_THROW(CakeSummary::fromJson(Json::parse(text)), RecordError) << text;
    EXPECT_THROW(TaxSummary::fromJson(Json::parse(text)), RecordError) << text;
  }
}

// Rows are compared by position, so the same rows swapped make an unequal summary. Equal summaries
// must also have equal hashes.
TEST(CloseoutSections, OrderOfRowsMatters) {
  const char* ab = R"({"details": [{"orderNum": 1}, {"orderNum": 2}]})";
  const char* ba = R"({"details": [{"orderNum": 2}, {"orderNum": 1}]})";
  EXPECT_EQ(CakeSummary::fromJson(Json::parse(ab)), CakeSummary::fromJson(Json::parse(ab)));
  EXPECT_EQ(CakeSummary::fromJson(Json::parse(ab)).hashValue(), CakeSummary::fromJson(Json::parse(ab)).hashValue());
  EXPECT_FALSE(CakeSummary::fromJson(Json::parse(ab)) == CakeSummary::fromJson(Json::parse(ba)));
  const OrderSummary one = OrderSummary::fromJson(Json::parse(R"({"count": 2, "details": [{"name": "a"}, {"name": "b"}]})"));
  const OrderSummary other = OrderSummary::fromJson(Json::parse(R"({"count": 2, "details": [{"name": "b"}, {"name": "a"}]})"));
  EXPECT_FALSE(one == other);
}

// The match is on the exact text, so a capital letter or a trailing space makes the order type
// something else.
TEST(CloseoutSections, IsStayIsExact) {
  for (const auto& [name, stay] : std::vector<std::pair<QString, bool>>{
           {"stay", true}, {"Stay", false}, {"stay ", false}, {"dine-in", false}, {"", false}}) {
    EXPECT_EQ(OrderSummary{.name = name}.isStay(), stay) << name.toStdString();
  }
}

TEST(CloseoutSections, TextForms) {
  EXPECT_EQ((BasicSummary{.name = "Sales Tax", .count = 3, .amount = 4.5}.toString()),
            "BasicSummary(name: Sales Tax, count: 3, amount: 4.5)");
  // Amounts set from whole numbers still print with a decimal, 40 as 40.0, while orderNum prints
  // as 12 without one.
  EXPECT_EQ((CakeDetail{.orderNum = 12, .item = "Cake", .amount = 40, .deposit = 10}.toString()),
            "CakeDetail(orderNum: 12, item: Cake, amount: 40.0, deposit: 10.0)");
  // Rows are printed in full inside the brackets, with their own type name and the defaults of the
  // fields they lack.
  EXPECT_EQ(TaxSummary::fromJson(Json::parse(R"({"details": [{"name": "T"}]})")).toString(),
            "TaxSummary(count: 0, total: 0.0, details: [BasicSummary(name: T, count: 0, amount: 0.0)])");
  EXPECT_TRUE(CloseOutSummary::fromJson(Json::parse(R"({"orderTypeSales": {}})"))
                  .toString().contains(", Return: 0.0, "));
}

}  // namespace
