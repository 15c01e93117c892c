/*
 * Checks how a selected row of an order is described: its type, its own ids and the
 * comma-separated path of the rows above it. The factories derive the row type from the kind of
 * record and the depth of that path, and the first id in the path is the order line everything
 * hangs from. The second test sets parentPath by hand to pin down the path questions apart from
 * the factories.
 */
#include "models/dto/order/selected_order_item.h"

#include <gtest/gtest.h>

#include "models/order/order_combo_detail.h"
#include "models/order/order_detail.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_special_request.h"

namespace {

TEST(SelectedOrderItem, FactoriesNameTheRowTypeFromThePath) {
  OrderDetail line;
  line.id = "L1";
  line.menuID = 4;
  line.menuItemID = 31;
  const OrderModifierDetail modifier{.id = QStringLiteral("M1"), .modifierItemID = 42};
  OrderSpecialRequest request;
  request.id = QStringLiteral("R1");
  OrderModifierSpecialRequest modifierRequest;
  modifierRequest.id = QStringLiteral("R2");
  const OrderComboDetail combo{.id = QStringLiteral("C1"), .menuItemID = 77};

  // rowItemId is optional because special requests carry no item id, whereas modifiers and combo
  // lines do.
  struct Case {
    const char* name;
    SelectedOrderItem::Ptr item;
    const char* rowType;
    const char* rowId;
    std::optional<qint64> rowItemId;
  };
  // The path picks the combo variants: a modifier under "L1" is a "modifier", but under "L1,C1" it
  // is a "combo_modifier". A modifier's own request sits one level deeper, so "L1,M1" is still the
  // plain type and "L1,C1,M1" is the combo type.
  const Case cases[] = {
      {"line's modifier", SelectedOrderItem::fromModifier("L1", 31, modifier), "modifier", "M1", 42},
      {"combo line's modifier", SelectedOrderItem::fromModifier("L1,C1", 77, modifier), "combo_modifier", "M1", 42},
      {"line's request", SelectedOrderItem::fromDetailSpecialRequest("L1", 31, request), "special_request", "R1",
       std::nullopt},
      {"combo line's request", SelectedOrderItem::fromDetailSpecialRequest("L1,C1", 77, request),
       "combo_special_request", "R1", std::nullopt},
      {"modifier's request", SelectedOrderItem::fromModifierSpecialRequest("L1,M1", 31, modifierRequest),
       "modifier_special_request", "R2", std::nullopt},
      {"combo modifier's request", SelectedOrderItem::fromModifierSpecialRequest("L1,C1,M1", 77, modifierRequest),
       "combo_modifier_special_request", "R2", std::nullopt},
      {"combo line", SelectedOrderItem::fromOrderComboDetail("L1", 31, combo), "combo_detail", "C1", 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.item->rowType, c.rowType);
    EXPECT_EQ(c.item->rowId, c.rowId);
    EXPECT_EQ(c.item->rowItemId, c.rowItemId);
    // Seat and line menu belong to top-level lines only; nested rows carry the holder's menu item
    // id instead. The fromOrderDetail checks below show the reverse.
    EXPECT_FALSE(c.item->seatIndex.has_value());
    EXPECT_FALSE(c.item->lineMenuId.has_value());
    EXPECT_TRUE(c.item->holderMenuItemId.has_value());
    EXPECT_EQ(c.item->getTopLevelParent(), "L1");
  }

  const auto selected = SelectedOrderItem::fromOrderDetail(2, line);
  EXPECT_EQ(selected->rowType, "detail");
  EXPECT_EQ(selected->seatIndex, 2);
  EXPECT_EQ(selected->lineMenuId, 4);
  EXPECT_EQ(selected->rowItemId, 31);
  EXPECT_FALSE(selected->parentPath.has_value());
  EXPECT_FALSE(selected->holderMenuItemId.has_value());
  // The breakLine flag alone changes the row type; the id and menu fields of the line stay as they
  // were.
  line.breakLine = true;
  EXPECT_EQ(SelectedOrderItem::fromOrderDetail(0, line)->rowType, "breakline");

  // Two selections of the same row are different values.
  EXPECT_NE(SelectedOrderItem::fromOrderDetail(2, line), SelectedOrderItem::fromOrderDetail(2, line));
}

TEST(SelectedOrderItem, TopLevelParentAndPlainSubstringParentTest) {
  SelectedOrderItem item;
  EXPECT_FALSE(item.getTopLevelParent().has_value());
  EXPECT_FALSE(item.isParent("L1"));
  // An empty path counts as no parent, the same as an unset one, so no empty id is returned.
  item.parentPath = "";
  EXPECT_FALSE(item.getTopLevelParent().has_value());
  item.parentPath = "L1";
  EXPECT_EQ(item.getTopLevelParent(), "L1");
  item.parentPath = "L1,C1,M1";
  EXPECT_EQ(item.getTopLevelParent(), "L1");
  // isParent searches the whole path as text and does not compare id by id: "B12" matches inside
  // "AB12".
  item.parentPath = "AB12,C3";
  EXPECT_TRUE(item.isParent("B12"));
  EXPECT_TRUE(item.isParent("C3"));
  EXPECT_FALSE(item.isParent("C4"));
}

}  // namespace
