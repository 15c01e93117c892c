/*
 * Checks the request body of an order line, from its own JSON to the `FullDetailRequest` built out
 * of it. The body holds more than it writes: totals, base prices and order indexes take part in
 * equality but stay out of the JSON. `fromReqBody` merges repeated modifiers and needs both menu
 * ids, while `plainFromReqBody` keeps the modifier entries as they are. Since bodies are compared
 * and copied as values, a change goes through `copyWith`, which leaves the source alone.
 */
#include "models/store/order_detail/order_detail_req_body.h"

#include <gtest/gtest.h>

#include <memory>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/store/json_expect.h"
#include "models/store/order_detail/full_detail_request.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;
using Mod = OrderDetailReqBodyModifier;
using Combo = OrderDetailReqBodyComboDetail;

TEST(OrderDetailReqBodyJson, WritesOnlyTheServerFieldsInOrder) {
  struct Case {
    const char* name;
    OrderDetailReqBody body;
    const char* expected;
  };
  // The first body sets `basePrice`, `total`, `menuId` and `menuItemId`, and none of them may
  // appear in the text. In the second, modifier and combo entries likewise lose `total` and
  // `orderIndex`. An unset weight is null on the body but 0.0 on a combo entry. Designated
  // initializers must keep the order in which the struct declares its fields.
  const Case cases[] = {
      {"only the given fields",
       {.variantId = 3, .quantity = 2, .basePrice = 4.5, .total = 4.5, .menuId = 1, .menuItemId = 9},
       R"({"seat":0,"modifiedBy":null,"orderType":null,"variantId":3,"quantity":2,"weight":null,
           "priceOverride":null,"note":null,"specialRequestList":[],"modifierList":[],
           "comboDetailsList":[],"discountList":[]})"},
      {"nested modifier and combo entries through their own writers",
       {.quantity = 1,
        .weight = 1.25,
        .note = QStringLiteral("no ice"),
        .modifierList = {Mod{.modifierId = 17, .quantity = 2, .total = 0.67, .orderIndex = 1}},
        .comboDetailsList = {Combo{.menuItemId = 88,
                                   .variantId = 4,
                                   .quantity = 1,
                                   .priceOverride = 1.5,
                                   .basePrice = 2.0,
                                   .total = 2.0,
                                   .modifierList = {Mod{.modifierId = 5, .quantity = 1, .total = 0.5}},
                                   .comboSectionId = QStringLiteral("sec-1"),
                                   .orderIndex = 2}}},
       R"({"seat":0,"modifiedBy":null,"orderType":null,"variantId":null,"quantity":1,"weight":1.25,
           "priceOverride":null,"note":"no ice","specialRequestList":[],
           "modifierList":[{"modifierId":17,"quantity":2,"priceOverride":null}],
           "comboDetailsList":[{"menuItemId":88,"variantId":4,"quantity":1,"weight":0.0,"priceOverride":1.5,
             "note":null,"specialRequestList":[],
             "modifierList":[{"modifierId":5,"quantity":1,"priceOverride":null}],"comboSectionId":"sec-1"}],
           "discountList":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectJsonText(c.body.toJson(), c.expected);
  }
}

TEST(OrderDetailReqBodyValue, EqualityCoversUnwrittenFieldsAndCopiesChangeOneField) {
  const OrderDetailReqBody body{.quantity = 1, .basePrice = 3.0, .total = 3.0, .menuItemId = 9};
  const auto changed = body.copyWith([](auto& b) { b.total = 3.5; });
  EXPECT_NE(body, changed);  // `total` is not written but is part of the value
  // Same JSON from unequal values: comparing the written text cannot replace comparing the bodies.
  EXPECT_EQ(body.toJson().dump(), changed.toJson().dump());
  EXPECT_EQ(body, body.copyWith([](auto&) {}));
  EXPECT_EQ(body.hashValue(), body.copyWith([](auto&) {}).hashValue());
  EXPECT_TRUE(body.toString().startsWith("OrderDetailReqBody(seat: 0, "));
  auto copy = body;
  // The list refuses changes in place even on a non-const copy. To change it, assign a whole new
  // list, as the last test does inside `copyWith`.
  EXPECT_THROW(copy.modifierList.append(Mod{}), UnsupportedOperationError);
}

TEST(FullDetailRequest, MergesModifierEntriesPerModifierAndRoundsTheirTotal) {
  // Modifier 17 appears twice with modifier 8 in between, so merging has to find entries that are
  // not neighbours. The combo entry repeats modifier 3, once without a total.
  const OrderDetailReqBody body{
      .variantId = 2,
      .quantity = 3,
      .weight = 0.8,
      .basePrice = 5.0,
      .menuId = 1,
      .menuItemId = 40,
      .note = QStringLiteral("well done"),
      .modifierList = {Mod{.modifierId = 17, .quantity = 1, .total = 0.335, .orderIndex = 4},
                       Mod{.modifierId = 8, .quantity = 1, .total = 1.0, .orderIndex = 0},
                       Mod{.modifierId = 17, .quantity = 1, .total = 0.335, .orderIndex = 5}},
      .comboDetailsList = {Combo{.menuItemId = 70,
                                 .quantity = 1,
                                 .modifierList = {Mod{.modifierId = 3, .quantity = 2, .total = 0.2},
                                                  Mod{.modifierId = 3, .quantity = 1, .total = std::nullopt}},
                                 .comboSectionId = QStringLiteral("s")}}};

  const auto request = FullDetailRequest::fromReqBody(body, 2, QStringLiteral("to go"), QStringLiteral("Ann"));
  ASSERT_TRUE(request.has_value());
  ASSERT_EQ(request->modifierList.size(), 2);
  // Quantities and totals add up, 1 + 1 = 2 and 0.335 + 0.335 = 0.67. The merged entry stays at
  // the place of the first one and keeps its `orderIndex` 4, not 5. This compares the doubles
  // exactly, so the total must be the rounded value.
  EXPECT_EQ(request->modifierList.at(0), (Mod{.modifierId = 17, .quantity = 2, .total = 0.67, .orderIndex = 4}));
  EXPECT_EQ(request->modifierList.at(1).total, 1.0);
  // Modifiers inside a combo entry are merged too: quantities 2 and 1 of modifier 3 give 3. Seat,
  // order type and staff come from the arguments, not the body. The body's weight of 0.8 is not
  // carried over, and the ids are spelled `menuItemID`, `variantID` and `menuID` here.
  expectJsonText(request->toJson(), R"({"menuItemID":40,"variantID":2,"quantity":3,"weight":null,
      "priceOverride":null,"note":"well done","specialRequestList":[],
      "modifierList":[{"modifierId":17,"quantity":2,"priceOverride":null},
                      {"modifierId":8,"quantity":1,"priceOverride":null}],
      "seat":2,"orderType":"to go","menuID":1,"addedBy":"Ann",
      "comboDetailsList":[{"menuItemId":70,"variantId":null,"quantity":1,"weight":0.0,"priceOverride":null,
        "note":null,"specialRequestList":[],"modifierList":[{"modifierId":3,"quantity":3,"priceOverride":null}],
        "comboSectionId":"s"}],
      "discountList":[]})");

  // The plain form keeps all three modifier entries unmerged and leaves the note out.
  const auto plain = FullDetailRequest::plainFromReqBody(body, 0, std::nullopt, std::nullopt);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->modifierList.size(), 3);
  EXPECT_FALSE(plain->note.has_value());

  // Without a menu id or a menu item id there is no request at all: the result is empty rather
  // than an object with null ids.
  EXPECT_FALSE(
      FullDetailRequest::fromReqBody(body.copyWith([](auto& b) { b.menuId.reset(); }), 0, {}, {}).has_value());
  EXPECT_FALSE(
      FullDetailRequest::fromReqBody(body.copyWith([](auto& b) { b.menuItemId.reset(); }), 0, {}, {}).has_value());
}

TEST(OrderDetailReqBody, ReplacingALineMergesModifiersAndKeepsEverythingElse) {
  const OrderDetailReqBody body{.quantity = 2,
                                .basePrice = 1.0,
                                .total = 2.0,
                                .menuItemId = 3,
                                .note = QStringLiteral("n"),
                                .modifierList = {Mod{.modifierId = 1, .quantity = 1, .total = 0.1},
                                                 Mod{.modifierId = 1, .quantity = 2, .total = 0.2}}};
  const OrderDetailReqBody merged = body.withMergedModifiers();
  ASSERT_EQ(merged.modifierList.size(), 1);
  EXPECT_EQ(merged.modifierList.at(0).quantity, 3);
  // Needs the tolerant comparison, since 0.1 + 0.2 in doubles is not exactly the literal 0.3.
  EXPECT_DOUBLE_EQ(*merged.modifierList.at(0).total, 0.3);
  // Putting the old modifier list back must give the original body, which proves that merging
  // touched no other field, unwritten ones included.
  EXPECT_EQ(merged.copyWith([&](auto& b) { b.modifierList = body.modifierList; }), body);
}

}  // namespace
