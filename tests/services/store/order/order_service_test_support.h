#pragma once

// What the order service tests share: the fixture against the fake store server and the order
// builders.
#include "services/store/order/order_service.h"

#include <gtest/gtest.h>

#include "order_service_fixture.h"
#include "services/store/lock/lock_service.h"
#include "utils/json.h"

using namespace order_service_fixture;
class OrderServiceTest : public OrderServiceTestBase {};

namespace {

inline MenuMenuItem::Ptr soup() {
  auto item = std::make_shared<MenuMenuItem>();
  item->menuId = 1;
  item->menuItemId = 11;
  return item;
}

// One order: seat 0 with d1 and d2, seat 1 with d3.
inline Json twoSeats() {
  return serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("d1", "new", 2), serviceLine("d2")})),
                                         seat(1, Json::array({serviceLine("d3")}))}));
}

}  // namespace
