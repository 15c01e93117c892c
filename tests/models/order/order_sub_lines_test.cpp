/*
 * Checks the small records that make up an order line or an order, such as modifiers, special
 * requests, combo items, discounts and taxes. They are plain values: read builds one from JSON
 * text, and the tests compare it with ==, write it back or ask for its display text. Their lists
 * refuse changes in place, so a changed record is made through copyWith. The option texts need a
 * live FakeCatalogueNames at the moment they are computed.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "models/order/catalogue_names_fake.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_special_request.h"
#include "models/order/order_surcharge.h"
#include "models/order/order_tax.h"
#include "models/order/order_type.h"
#include "utils/json.h"

namespace {

// T cannot be deduced from the text, so callers name it. Any type with a static fromJson that
// takes a Json fits, and malformed text throws from Json::parse before the record is built.
template <class T>
T read(const char* text) {
  return T::fromJson(Json::parse(text));
}

TEST(OrderSubLinesJson, DefaultsOfEmptyObjects) {
  const auto modifier = read<OrderModifierDetail>("{}");
  EXPECT_EQ(modifier.quantity, 0);
  EXPECT_TRUE(modifier.specialRequestList.isEmpty());
  EXPECT_EQ(modifier.toJson()["specialRequestList"], Json::array());
  // A request without a quantity counts as one, whereas a modifier or a combo item without one
  // counts as zero.
  EXPECT_EQ(read<OrderModifierSpecialRequest>("{}").quantity, 1);
  EXPECT_EQ(read<OrderModifierSpecialRequest>("{}").prefix, "");
  const auto request = read<OrderSpecialRequest>("{}");
  EXPECT_EQ(request.quantity, 1);
  EXPECT_FALSE(request.totalAmount.has_value());
  EXPECT_EQ(read<OrderComboDetail>("{}").quantity, 0);

  const auto promotion = read<OrderPromotionDetail>("{}");
  EXPECT_EQ(promotion.name, "");
  EXPECT_EQ(promotion.amount, 0.0);
  const auto tax = read<OrderTax>("{}");
  EXPECT_FALSE(tax.taxID.has_value());
  EXPECT_FALSE(tax.name.has_value());
  EXPECT_EQ(tax.taxRate, 0.0);
  EXPECT_FALSE(tax.inclusiveTax);
  // The fallback "Tax" exists in getName alone; the name field itself stays unset, so it is not
  // written into the order as if it had been stored.
  EXPECT_EQ(tax.getName(), "Tax");
  // An explicit null is read like a missing key, so the default false is written back where null
  // stood.
  EXPECT_EQ(read<OrderTax>(R"({"inclusiveTax": null})").toJson()["inclusiveTax"], false);
  const auto type = read<OrderType>("{}");
  EXPECT_FALSE(type.id || type.name || type.color);

  // Discounts and surcharges share these defaults. The amount is compared as text because 0 and
  // 0.0 are equal as Json numbers, and just the dump shows that a floating value was written.
  for (const Json& line : {read<OrderDiscount>("{}").toJson(), read<OrderSurcharge>("{}").toJson()}) {
    EXPECT_EQ(line["name"], "");
    EXPECT_TRUE(line["rate"].is_null());
    EXPECT_EQ(line["amount"].dump(), "0.0");
  }
}

TEST(OrderSubLinesJson, KeysOfEachRecord) {
  // Each request record reads and writes only its own keys.
  const auto onLine = read<OrderSpecialRequest>(R"({"orderDetailsID": "l", "totalAmount": 2, "modifierID": 4, "totalAmt": 3})");
  EXPECT_EQ(onLine.orderDetailsID, "l");
  EXPECT_EQ(onLine.totalAmount, 2.0);
  // The dump pins key order and number form as well as values: the 2 read for totalAmount is
  // written as 2.0, a missing prefix becomes empty text while a missing name stays null, and the
  // two foreign keys are gone.
  EXPECT_EQ(onLine.toJson().dump(),
            R"({"orderDetailsID":"l","id":null,"name":null,"quantity":1,"totalAmount":2.0,"price":0.0,"prefix":"","requestID":0,"displayName":null})");
  const auto onModifier = read<OrderModifierSpecialRequest>(R"({"orderDetailsID": "l", "totalAmount": 2, "modifierID": 4, "totalAmt": 3})");
  EXPECT_EQ(onModifier.modifierID, 4);
  EXPECT_EQ(onModifier.totalAmt, 3.0);
  EXPECT_FALSE(onModifier.toJson().contains("totalAmount"));

  // The modifier's line id goes under "detailsID" and prints under its field name.
  const auto modifier = read<OrderModifierDetail>(R"({"detailsID": "line-7", "orderDetailsID": "ignored"})");
  EXPECT_EQ(modifier.orderDetailsID, "line-7");
  EXPECT_EQ(modifier.toJson()["detailsID"], "line-7");
  EXPECT_FALSE(modifier.toJson().contains("orderDetailsID"));
  EXPECT_TRUE(modifier.toString().contains("orderDetailsID: line-7"));

  const auto staff = read<OrderComboDetail>(R"({"addedBy": 7, "deletedBy": "Ann"})");
  // addedBy holds a number and deletedBy a text, so the same "Ann" that is fine in one makes the
  // other throw.
  EXPECT_EQ(staff.addedBy, 7);
  EXPECT_THROW(read<OrderComboDetail>(R"({"addedBy": "Ann"})"), RecordError);
  EXPECT_THROW(read<OrderComboDetail>(R"({"addedTime": "noon"})"), RecordError);
  // One list element of the wrong kind fails the whole record; it is not skipped.
  EXPECT_THROW(read<OrderModifierDetail>(R"({"specialRequestList": [3]})"), RecordError);
}

TEST(OrderSubLinesJson, ComboTaxListOfNoneAndReadOnlyLists) {
  // A record built in code has no tax list at all, which differs from an empty one and is written
  // as null. Reading that null back gives an empty list, so the difference does not survive a
  // round trip.
  const OrderComboDetail blank{};
  EXPECT_FALSE(blank.taxList.has_value());
  EXPECT_TRUE(blank.toJson()["taxList"].is_null());
  const auto read_back = OrderComboDetail::fromJson(blank.toJson());
  ASSERT_TRUE(read_back.taxList.has_value());
  EXPECT_TRUE(read_back.taxList->isEmpty());
  EXPECT_EQ(read<OrderComboDetail>("{}").toJson()["taxList"], Json::array());

  OrderComboDetail combo = read<OrderComboDetail>(R"({"modifierList": [{"modifierItemID": 1}]})");
  const OrderComboDetail before = combo;
  // Each call throws whatever the list holds: the special requests and taxes are empty here, so
  // clearing or sorting them would have changed nothing anyway. The comparison with the earlier
  // copy shows that the refused calls left no trace.
  EXPECT_THROW(combo.modifierList.append(OrderModifierDetail{}), UnsupportedOperationError);
  EXPECT_THROW(combo.specialRequestList.clear(), UnsupportedOperationError);
  EXPECT_THROW(combo.taxList->sort(), UnsupportedOperationError);
  EXPECT_EQ(combo, before);

  // A copy with re-ordered modifiers, as the secondary screen builds one.
  const OrderComboDetail two = read<OrderComboDetail>(R"({"modifierList": [{"modifierItemID": 1}, {"modifierItemID": 2}]})");
  // The callback works on a copy, so `two` keeps its order. Since the list cannot be rearranged in
  // place, a new one is assigned, and its elements are taken from the old list before the
  // assignment replaces it.
  const OrderComboDetail swapped = two.copyWith([](OrderComboDetail& c) {
    c.modifierList = QList<OrderModifierDetail>{c.modifierList[1], c.modifierList[0]};
  });
  EXPECT_EQ(swapped.modifierList[0].modifierItemID, 2);
  EXPECT_EQ(two.modifierList[0].modifierItemID, 1);
  EXPECT_FALSE(swapped == two);
}

TEST(OrderSubLinesEquality, ValueEqualityAndHash) {
  const char* taxJson = R"({"taxID": 1, "name": "VAT", "taxRate": 8, "amount": 0.8, "inclusiveTax": false})";
  EXPECT_EQ(read<OrderTax>(taxJson), read<OrderTax>(taxJson));
  // Equal records must have equal hashes, or the unordered_set below could store the same value
  // twice.
  EXPECT_EQ(read<OrderTax>(taxJson).hashValue(), read<OrderTax>(taxJson).hashValue());
  EXPECT_FALSE(read<OrderTax>(taxJson) ==
               read<OrderTax>(R"({"taxID": 1, "name": "VAT", "taxRate": 8, "amount": 0.8, "inclusiveTax": true})"));

  const auto ab = read<OrderModifierDetail>(R"({"specialRequestList": [{"requestID": 1}, {"requestID": 2}]})");
  const auto ba = read<OrderModifierDetail>(R"({"specialRequestList": [{"requestID": 2}, {"requestID": 1}]})");
  EXPECT_FALSE(ab == ba);
  // The order of nested requests is part of the value, so ab and ba are two entries. The third
  // record repeats ab, so three go in and two remain.
  std::unordered_set<OrderModifierDetail> set{ab, ba, read<OrderModifierDetail>(R"({"specialRequestList": [{"requestID": 1}, {"requestID": 2}]})")};
  EXPECT_EQ(set.size(), 2u);

  EXPECT_EQ(read<OrderType>(R"({"id": 1, "name": "Dine", "color": "#fff"})"),
            read<OrderType>(R"({"color": "#fff", "name": "Dine", "id": 1})"));
  // named fills in the name and the amount; the remaining eight keys are still written, as null.
  EXPECT_EQ(OrderDiscount::named("Member", 2.5).toJson().dump(),
            R"({"id":null,"discountID":null,"discountCategory":null,"maxDiscount":null,"amount":2.5,"discountBy":null,"name":"Member","rate":null,"discountType":null,"rateModifier":null})");
}

TEST(OrderSubLinesTexts, TaxNames) {
  struct Case {
    const char* json;
    const char* text;
  };
  // The asterisk marks a tax already included in the price and follows the fallback name too,
  // giving "Tax*".
  for (const Case& c : {Case{R"({"name": "VAT", "inclusiveTax": true})", "VAT*"},
                        Case{R"({"inclusiveTax": true})", "Tax*"}, Case{R"({"name": "VAT"})", "VAT"},
                        Case{R"({})", "Tax"}}) {
    EXPECT_EQ(read<OrderTax>(c.json).getName(), c.text) << c.json;
  }
}

// A special request is named by its prefix followed by the modifier name of its requestID. An
// unknown or missing prefix does not drop out; it shows the placeholder text from prefixName in
// front of "mod8".
TEST(OrderSubLinesTexts, OptionRows) {
  // Must stand before the table, because the rows look up their names while the table is being
  // built.
  const FakeCatalogueNames names;
  // Holds the finished text instead of JSON, since the rows come from different record types and
  // call different methods.
  struct Case {
    QString text;
    const char* expected;
  };
  // A row is the name, the price in brackets if there is one, then the count if it is above one. A
  // modifier shows its subtotalAmount undivided: 1.5 with quantity 3 gives "($1.50) x3". A combo
  // item shows the price of one piece: 10 ÷ 4 gives "($2.50) x4". With quantity 0 there is nothing
  // to divide by, and both price and count are left out. Combo weights print "lb" even for item 3,
  // for which weightUnit returns no unit.
  const Case cases[] = {
      {read<OrderModifierDetail>(R"({"modifierItemID": 4, "quantity": 1})").getDetailString(1), "mod4"},
      {read<OrderModifierDetail>(R"({"modifierItemID": 4, "quantity": 3, "subtotalAmount": 1.5})").getDetailString(1),
       "mod4 ($1.50) x3"},
      {read<OrderModifierDetail>(R"({"modifierItemID": 4, "quantity": 2})").getDetailString(2), "mod4/2 x2"},
      {read<OrderModifierDetail>(R"({"notePrice": 2})").getNoteString(), " (+$2.00)"},
      {read<OrderModifierDetail>(R"({"note": "dry", "notePrice": 0})").getNoteString(), "dry"},
      {read<OrderSpecialRequest>(R"({"prefix": "NO", "requestID": 8})").getDetailString(1), "No mod8"},
      {read<OrderSpecialRequest>(R"({"prefix": "NO", "requestID": 8, "price": 0.5, "quantity": 2})").getDetailString(2),
       "无 mod8/2 ($0.50) x2"},
      {read<OrderSpecialRequest>(R"({"prefix": "XX", "requestID": 8})").getName(1), "Not found Item mod8"},
      {read<OrderSpecialRequest>(R"({"requestID": 8})").getName(1), "Not found Item mod8"},
      {read<OrderModifierSpecialRequest>(R"({"prefix": "NO", "requestID": 8, "price": 1})").getDetailString(1),
       "No mod8 ($1.00)"},
      {read<OrderComboDetail>(R"({"menuItemID": 3, "subtotalAmount": 10, "quantity": 4})").getDetailString(1),
       "item3 ($2.50) x4"},
      {read<OrderComboDetail>(R"({"menuItemID": 3, "subtotalAmount": 10, "quantity": 0})").getDetailString(1), "item3"},
      {read<OrderComboDetail>(R"({"menuItemID": 3, "subtotalAmount": 10, "quantity": 1})").getDetailString(1),
       "item3 ($10.00)"},
      {read<OrderComboDetail>(R"({"menuItemID": 3, "variantID": 6, "weight": 0.5})").getName(1), "item3 (var6) (0.5lb)"},
      {read<OrderComboDetail>(R"({"menuItemID": 3, "weight": 2})").getName(1), "item3 (2.0lb)"},
      {read<OrderComboDetail>(R"({"menuItemID": 3, "weight": 0})").getName(1), "item3"},
      {read<OrderComboDetail>(R"({"note": "rare", "notePrice": 1})").getNoteString(), "rare (+$1.00)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
