/*
 * Checks the starting filters of the orders overview state and its questions about which kinds of
 * orders are loaded.
 */
#include "models/dto/orders_overview/orders_overview_dto.h"

#include <gtest/gtest.h>

namespace {

TEST(OrdersOverviewDTO, StartStateAndQuestionsOverAllLoadedOrders) {
  OrdersOverviewDTO state;
  EXPECT_EQ(state.orderType, "all");
  EXPECT_EQ(state.orderStatus, "all");
  EXPECT_EQ(state.dateRange, "now");
  EXPECT_TRUE(state.isDescending);
  EXPECT_FALSE(state.hasOnlineOrder());
  EXPECT_FALSE(state.hasOrderOfType("pickup"));

  SimpleOrder pickup;
  pickup.orderType = "pickup";
  SimpleOrder online;
  online.orderType = "to go";
  online.origin = "Online Order";
  state.newOrders = {pickup, online};
  state.filteredOrders = {online};  // the pickup order is hidden by a filter
  // Both questions read newOrders, so the pickup order is found although filteredOrders lacks it.
  EXPECT_TRUE(state.hasOrderOfType("pickup"));
  EXPECT_FALSE(state.hasOrderOfType("bar"));
  EXPECT_TRUE(state.hasOnlineOrder());
  // filteredOrders still holds the online order here, yet the answer turns false.
  state.newOrders = {pickup};
  EXPECT_FALSE(state.hasOnlineOrder());
}

}  // namespace
