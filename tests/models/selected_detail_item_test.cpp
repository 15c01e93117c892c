/*
 * Tests that a selected order line can outlive its order and be found again in a newer one. The
 * selection is made in an inner scope, the order is dropped, and the lookups then run against
 * fresh orders read from the same fixture.
 */
#include "models/selected_detail_item.h"

#include <gtest/gtest.h>

#include "models/order/order_fixture.h"
#include "utils/json.h"

namespace {

TEST(SelectedDetailItem, LinesAndComboChoicesAreFoundAgainInANewerOrder) {
  // A weak pointer watches the order without keeping it alive, so it can show that the selections
  // do not hold on to it.
  std::weak_ptr<Order> firstOrder;
  SelectedDetailItem line;
  SelectedDetailItem choice;
  {
    const Order::Ptr order = Order::fromJson(loadOrderFixture());
    firstOrder = order;
    const OrderDetail::Ptr detail = order->seatList[0]->detailsList[0];
    line = SelectedDetailItem::forLine(detail);
    choice = SelectedDetailItem::forComboChoice(detail, detail->comboDetailsList[0]);
    // The quantity is filled in on request; line, made without the flag, has none.
    EXPECT_EQ(SelectedDetailItem::forLine(detail, true).quantity, detail->quantity);
  }
  // The selection keeps its line readable after the order it came from is gone.
  EXPECT_TRUE(firstOrder.expired());
  ASSERT_TRUE(line.detail);
  EXPECT_EQ(line.detailId, line.detail->id);
  EXPECT_FALSE(line.quantity.has_value());
  EXPECT_EQ(line.type, "detail");
  EXPECT_FALSE(line.isComboChoice());
  EXPECT_EQ(choice.type, "combo_detail");
  EXPECT_EQ(choice.detailId, line.detailId);
  EXPECT_EQ(choice.comboDetailId, line.detail->comboDetailsList[0].id);
  EXPECT_EQ(choice.quantity, line.detail->comboDetailsList[0].quantity);

  const Order::Ptr newer = Order::fromJson(loadOrderFixture());
  const OrderDetail::Ptr again = line.lineIn(*newer);
  ASSERT_TRUE(again);
  // These are different objects with the same id, so the lookup goes by id and not by pointer.
  EXPECT_NE(again, line.detail);
  EXPECT_EQ(again->id, line.detailId);
  ASSERT_TRUE(choice.comboChoiceIn(*newer).has_value());
  EXPECT_EQ(choice.comboChoiceIn(*newer)->id, choice.comboDetailId);

  // A line the newer order no longer has is not found.
  Json without = loadOrderFixture();
  // Removing the line takes its combo choices with it, so both lookups must come back empty.
  without["seatList"][0]["detailsList"].erase(0);
  const Order::Ptr after = Order::fromJson(without);
  EXPECT_EQ(line.lineIn(*after), nullptr);
  EXPECT_FALSE(choice.comboChoiceIn(*after).has_value());
  EXPECT_EQ(SelectedDetailItem{}.lineIn(*newer), nullptr);
}

}  // namespace
