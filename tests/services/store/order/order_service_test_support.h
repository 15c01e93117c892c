#pragma once

// What the order service tests share: the fixture on the local store server and the order the
// tests start from.
#include "services/store/order/order_service.h"

#include <gtest/gtest.h>

#include "order_service_fixture.h"
#include "services/store/lock/lock_service.h"
#include "utils/json.h"

using namespace order_service_fixture;
using store_server_test::Answer;

namespace {

inline MenuMenuItem::Ptr edamame() {
  auto item = std::make_shared<MenuMenuItem>();
  item->menuId = 1;
  item->menuItemId = kEdamame;
  return item;
}

// The lines of the order most tests start from: on the shared seat two Spring Rolls and a
// Scallion Pancake, on seat 1 an Edamame.
inline QList<Take> twoSeats() { return {{kSpringRolls, 0, 2}, {kScallionPancake, 0, 1}, {kEdamame, 1, 1}}; }

class OrderServiceTest : public OrderServiceTestBase {
 protected:
  // The order of twoSeats(), its id and its lines' ids (d1, d2 on the shared seat, d3 on seat 1).
  void openTwoSeats() {
    o1 = textOf(openOrder(twoSeats())["id"]);
    d1 = lineAt(0, 0);
    d2 = lineAt(0, 1);
    d3 = lineAt(1, 0);
    ASSERT_FALSE(o1.isEmpty() || d1.isEmpty() || d2.isEmpty() || d3.isEmpty());
  }
  QString o1, d1, d2, d3;
};

}  // namespace
