// Every value offered to the order state reaches the customer window over the local socket.
#include <gtest/gtest.h>


#include "order_road.h"
#include "platform/window_link.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/customer_window_pair.h"
#include "support/wait_for.h"
#include "utils/json.h"

class CustomerWindowMirrorTest : public order_road::OrderRoadTest {
 protected:
  void SetUp() override {
    OrderRoadTest::SetUp();
    openCustomerWindow(main, window, seen, "pos_mirror_test", [](auto&& task) { return run(std::move(task)); });
    if (HasFatalFailure()) return;
  }
  void TearDown() override {
    // The relay is reached through static calls and outlives the fixture, so its link and window
    // setting are put back before the fixture's links are destroyed.
    CustomerFacingDisplayRelay::setLink(nullptr);
    CustomerFacingDisplayRelay::setCustomerWindow(false, -1);
    OrderRoadTest::TearDown();
  }

  WindowLink main;
  WindowLink window;
  QList<std::pair<QString, QString>> seen;  // method, argument text
};

TEST_F(CustomerWindowMirrorTest, EditsFailuresAndReleaseAreMirrored) {
  openOrder(order_road::roadOrder("o1", Json::array({order_road::seat(0, Json::array({order_road::roadLine("d1")}))})));
  // Messages cross a socket, so the test waits for the count. Each step must add exactly one
  // message, or the next wait fails.
  ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].first, "order");

  Json answer = order_road::roadOrder(
      "o1", Json::array({order_road::seat(0, Json::array({order_road::roadLine("d1", "new", 0, 3)}))}));
  server->replyOnce("PATCH", "/v2/order/update/quantities", FakeReply::json(answer));
  run(holder->setItemQuantity({{item("d1", "detail"), 3}}));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1].first, "order");
  // Parsed values are compared, so the layout of the text does not matter.
  EXPECT_EQ(Json::parse(seen[1].second.toStdString()), holder->state()->toJson()) << "the whole order, as on screen";

  // a variant on a modifier sends nothing and mirrors the order again
  run(holder->setVariant(item("m1", "modifier", QStringLiteral("d1")), 5));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 3; }));
  // The order did not change, so the repeated message must match the last one character for
  // character.
  EXPECT_EQ(seen[2].second, seen[1].second);

  EXPECT_TRUE(run(holder->unsubscribeFromOrder()));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 4; }));
  // Releasing the order is sent as a method of its own, not as an empty order.
  EXPECT_EQ(seen[3].first, "reset");
}
