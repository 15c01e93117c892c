#include "providers/order_provider/order_detail_request.h"

#include <gtest/gtest.h>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_modifier_detail.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

class OrderDetailRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { OrderDetailRequest::defineProvider(); }
  void TearDown() override { Providers::reset(); }
  static std::shared_ptr<OrderDetailRequest> holder() { return OrderDetailRequest::read(); }
};

// An order line with two modifier groups (their entries out of order) and two combo sections.
OrderDetail editedLine() {
  return *OrderDetail::fromJson(Json::parse(R"({
    "id": "d1", "price": 9.0, "quantity": 2, "variantID": 3, "subtotalAmount": 21.5, "note": "no ice",
    "modifierList": [
      {"modifierItemID": 11, "modifierGroupID": 1, "quantity": 3, "totalAmount": 1.5, "subtotalAmount": 1.2, "orderIndex": 1},
      {"modifierItemID": 21, "modifierGroupID": 2, "quantity": 0, "totalAmount": 0.8, "subtotalAmount": 0.8, "orderIndex": 0},
      {"modifierItemID": 12, "modifierGroupID": 1, "quantity": 1, "totalAmount": 0.4, "subtotalAmount": 0.3}
    ],
    "comboDetailsList": [
      {"menuItemID": 60, "comboSectionID": "drink", "quantity": 1, "price": 1.0, "variantID": 5, "orderIndex": 2,
       "modifierList": [{"modifierItemID": 31, "modifierGroupID": 3, "quantity": 2, "totalAmount": 0.6, "subtotalAmount": 0.5}]},
      {"menuItemID": 70, "comboSectionID": "side", "quantity": 1, "price": 2.0, "orderIndex": 0},
      {"menuItemID": 61, "comboSectionID": "drink", "quantity": 2, "price": 1.5}
    ]
  })"));
}

TEST_F(OrderDetailRequestTest, AnEditedLineIsCopiedGroupedOrSpreadOnePerUnit) {
  const OrderDetail line = editedLine();
  holder()->setReqBodyWithOrderDetail(line);
  ASSERT_TRUE(holder()->state());
  const OrderDetailReqBody grouped = *holder()->state();
  EXPECT_EQ(grouped.basePrice, 9.0);
  EXPECT_EQ(grouped.quantity, 2);
  EXPECT_EQ(grouped.variantId, 3);
  EXPECT_DOUBLE_EQ(grouped.total, 21.5);
  EXPECT_EQ(grouped.note, "no ice");
  EXPECT_EQ(grouped.seat, 0);
  EXPECT_EQ(grouped.menuId, std::nullopt);
  EXPECT_EQ(grouped.menuItemId, std::nullopt);
  EXPECT_EQ(grouped.weight, std::nullopt);
  EXPECT_EQ(grouped.priceOverride, std::nullopt);
  // Grouped: one entry per modifier and per combo line, in the line's order.
  ASSERT_EQ(grouped.modifierList.size(), 3);
  EXPECT_EQ(grouped.modifierList[0].modifierId, 11);
  EXPECT_EQ(grouped.modifierList[0].quantity, 3);
  EXPECT_EQ(grouped.modifierList[0].total, 1.5) << "the modifier's total amount";
  EXPECT_EQ(grouped.modifierList[0].orderIndex, std::nullopt);
  ASSERT_EQ(grouped.comboDetailsList.size(), 3);
  EXPECT_EQ(grouped.comboDetailsList[0].menuItemId, 60);
  EXPECT_EQ(grouped.comboDetailsList[0].basePrice, 1.0);
  EXPECT_EQ(grouped.comboDetailsList[0].priceOverride, 1.0);
  EXPECT_EQ(grouped.comboDetailsList[0].variantId, 5);
  EXPECT_EQ(grouped.comboDetailsList[0].comboSectionId, "drink");
  EXPECT_EQ(grouped.comboDetailsList[0].orderIndex, std::nullopt);
  ASSERT_EQ(grouped.comboDetailsList[0].modifierList.size(), 1);
  EXPECT_EQ(grouped.comboDetailsList[0].modifierList[0].quantity, 2);
  EXPECT_EQ(grouped.comboDetailsList[0].modifierList[0].total, 0.5) << "a combo modifier's subtotal, not its total";

  // Spread: the same as the two builders give with grouping off.
  holder()->setReqBodyWithOrderDetail(line, false);
  const OrderDetailReqBody spread = *holder()->state();
  EXPECT_TRUE(static_cast<const QList<OrderDetailReqBodyModifier>&>(spread.modifierList) ==
              OrderDetailRequest::buildModifiers(line.modifierList, false));
  EXPECT_TRUE(static_cast<const QList<OrderDetailReqBodyComboDetail>&>(spread.comboDetailsList) ==
              OrderDetailRequest::buildComboList(line.comboDetailsList, false));
  EXPECT_EQ(spread.modifierList.size(), 5);
  EXPECT_DOUBLE_EQ(spread.total, 21.5);

  // A line without modifiers or combo lines copies empty lists.
  holder()->setReqBodyWithOrderDetail(*OrderDetail::fromJson(Json::parse(R"({"id": "d2", "price": 3.0, "quantity": 1})")), false);
  EXPECT_TRUE(holder()->state()->modifierList.isEmpty());
  EXPECT_TRUE(holder()->state()->comboDetailsList.isEmpty());
}

// Without grouping, modifiers go by group in order of first appearance, sorted by their index
// within it, one entry per unit with an even share of the total and a running index.
TEST_F(OrderDetailRequestTest, ModifiersSpreadOnePerUnitWithinTheirGroup) {
  const QList<OrderDetailReqBodyModifier> spread = OrderDetailRequest::buildModifiers(editedLine().modifierList, false);
  const struct {
    qint64 id;
    double total;
    qint64 index;
  } expected[] = {
      {12, 0.4, 0},  // group 1, no index: first
      {11, 0.5, 1},  {11, 0.5, 2}, {11, 0.5, 3},  // quantity 3 of 1.50: three of 0.50
      {21, 0.8, 0},  // group 2, quantity 0: one entry with the whole total; its own counter
  };
  ASSERT_EQ(spread.size(), qsizetype(std::size(expected)));
  for (qsizetype i = 0; i < spread.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spread[i].modifierId, expected[i].id);
    EXPECT_EQ(spread[i].quantity, 1);
    EXPECT_DOUBLE_EQ(spread[i].total.value_or(-1), expected[i].total);
    EXPECT_EQ(spread[i].orderIndex, expected[i].index);
  }
  EXPECT_TRUE(OrderDetailRequest::buildModifiers({}, false).isEmpty());
}

// Without grouping, combo lines go by section in order of first appearance, sorted by index,
// each numbered within its section, with their modifiers spread one per unit.
TEST_F(OrderDetailRequestTest, ComboLinesGoBySectionWithoutGrouping) {
  const OrderDetail line = editedLine();
  const QList<OrderDetailReqBodyComboDetail> spread = OrderDetailRequest::buildComboList(line.comboDetailsList, false);
  ASSERT_EQ(spread.size(), 3);
  const struct {
    qint64 item;
    const char* section;
    qint64 index;
    double price;
    qint64 quantity;
  } expected[] = {{61, "drink", 0, 1.5, 2}, {60, "drink", 1, 1.0, 1}, {70, "side", 0, 2.0, 1}};
  for (qsizetype i = 0; i < spread.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spread[i].menuItemId, expected[i].item);
    EXPECT_EQ(spread[i].comboSectionId, QString::fromLatin1(expected[i].section));
    EXPECT_EQ(spread[i].orderIndex, expected[i].index);
    EXPECT_EQ(spread[i].basePrice, expected[i].price);
    EXPECT_EQ(spread[i].priceOverride, expected[i].price);
    EXPECT_EQ(spread[i].quantity, expected[i].quantity);
    EXPECT_EQ(spread[i].weight, 0);
  }
  ASSERT_EQ(spread[1].modifierList.size(), 2) << "quantity 2: two entries";
  EXPECT_EQ(spread[1].modifierList[0].quantity, 1);
  EXPECT_DOUBLE_EQ(spread[1].modifierList[0].total.value_or(-1), 0.3) << "the total amount, shared";
  EXPECT_EQ(spread[1].modifierList[1].orderIndex, 1);
  EXPECT_TRUE(spread[0].modifierList.isEmpty());
}

}  // namespace
