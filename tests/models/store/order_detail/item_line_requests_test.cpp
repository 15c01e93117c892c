// The small item-line requests: each writer against the JSON its call carries.

#include <gtest/gtest.h>

#include "models/order/order_combo_detail.h"
#include "models/store/combo_detail/add_combo_item_request.h"
#include "models/store/json_expect.h"
#include "models/store/modifier/modifier_request.h"
#include "models/store/order_detail/add_item_request.h"
#include "models/store/order_detail/break_line_request.h"
#include "models/store/order_detail/delete_item_request.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;

// Each case builds a request from a few fields and compares the whole JSON text, so a key that is
// missing, extra or out of order fails just like a wrong value.
TEST(ItemLineRequests, WritersGiveEveryKeyInOrderWithNulls) {
  struct Case {
    const char* name;
    // Holds the finished JSON rather than the request, which lets one table mix request types that
    // share no base.
    Json written;
    const char* expected;
  };
  // Fields left out show the defaults: optional ones are written as null, a break line's `seat` as
  // 0 and a modifier's `isCombo` as false. Seat 0 and `ignoreGrouping` false are given values in
  // the second case and must survive as such. The toggle carries a `price` key while the quantity
  // request has `quantity` in its place, so the two shapes cannot be swapped.
  const Case cases[] = {
      {"add item, every field",
       AddItemRequest{.staffName = QStringLiteral("Ann"), .menuId = 2, .menuItemId = 31, .openFoodPrice = 4.5,
                      .seatNumber = 1, .ignoreGrouping = true, .name = QStringLiteral("Open food"),
                      .quantity = 2, .weight = 0.75, .index = 3}
           .toJson(),
       R"({"staffName":"Ann","menuId":2,"menuItemId":31,"openFoodPrice":4.5,"seatNumber":1,
           "ignoreGrouping":true,"name":"Open food","quantity":2,"weight":0.75,"index":3})"},
      {"add item, only the service's fields",
       AddItemRequest{.menuId = 2, .menuItemId = 31, .seatNumber = 0, .ignoreGrouping = false}.toJson(),
       R"({"staffName":null,"menuId":2,"menuItemId":31,"openFoodPrice":null,"seatNumber":0,
           "ignoreGrouping":false,"name":null,"quantity":null,"weight":null,"index":null})"},
      {"break line", BreakLineRequest{.detailId = QStringLiteral("L1"), .seat = 2}.toJson(),
       R"({"detailId":"L1","seat":2})"},
      {"break line without a line", BreakLineRequest{}.toJson(), R"({"detailId":null,"seat":0})"},
      {"delete items",
       DeleteItemRequest{.detailIDs = {QStringLiteral("L1"), QStringLiteral("L2")},
                         .deleteReason = QStringLiteral("Not a right one")}
           .toJson(),
       R"({"detailIDs":["L1","L2"],"deletedBy":null,"deleteReason":"Not a right one"})"},
      {"modifier toggle", ModifierRequest{.detailId = QStringLiteral("C1"), .modifierId = 7, .isCombo = true}.toJson(),
       R"({"detailId":"C1","modifierId":7,"isCombo":true,"price":null})"},
      {"modifier quantity",
       ModifierQuantityRequest{.detailId = QStringLiteral("L1"), .modifierId = 7, .quantity = 3}.toJson(),
       R"({"detailId":"L1","modifierId":7,"isCombo":false,"quantity":3})"},
      {"combo item",
       AddComboItemRequest{.detailId = QStringLiteral("L1"), .comboSectionId = QStringLiteral("s1"),
                           .menuItemId = 12}
           .toJson(),
       R"({"detailId":"L1","comboSectionId":"s1","menuItemId":12,"price":null})"},
      {"combo modifier deletion",
       DeleteComboModifierItemRequest{.deleteReason = QStringLiteral("r"), .itemID = QStringLiteral("9"),
                                      .itemType = QStringLiteral("combo_modifier"),
                                      .detailParentID = QStringLiteral("L1,C1")}
           .toJson(),
       R"({"deletedBy":null,"deleteReason":"r","itemID":"9","itemType":"combo_modifier","detailParentID":"L1,C1"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectJsonText(c.written, c.expected);
  }
}

// `forComboModifier` has to name three things from two records: the modifier by its item id, the
// combo item by its own id, and the order line above it. The two calls differ only in the staff
// name.
TEST(ItemLineRequests, ComboModifierDeletionNamesTheModifierItemAndTheComboPath) {
  // Both ids go into the parent path, order line first: L3 and C7 become "L3,C7".
  OrderComboDetail combo{.id = QStringLiteral("C7"), .orderDetailsID = QStringLiteral("L3")};
  // Row id M1 must not show up in the JSON. The modifier is named by 42, written as text because
  // `itemID` is a string key.
  const OrderModifierDetail modifier{.id = QStringLiteral("M1"), .modifierItemID = 42};
  // With no staff name `deletedBy` is null, while the reason is filled in by the factory since the
  // caller passes none.
  expectJsonText(DeleteComboModifierItemRequest::forComboModifier(combo, modifier, std::nullopt).toJson(),
                 R"({"deletedBy":null,"deleteReason":"Not a right one","itemID":"42",
                     "itemType":"combo_modifier","detailParentID":"L3,C7"})");
  // A given staff name changes `deletedBy` and leaves every other key as before.
  expectJsonText(DeleteComboModifierItemRequest::forComboModifier(combo, modifier, QStringLiteral("Bo")).toJson(),
                 R"({"deletedBy":"Bo","deleteReason":"Not a right one","itemID":"42",
                     "itemType":"combo_modifier","detailParentID":"L3,C7"})");
}

}  // namespace
