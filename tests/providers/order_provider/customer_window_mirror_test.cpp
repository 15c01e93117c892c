// Every value offered to the order state reaches the customer window over the local socket.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QSignalSpy>

#include "order_road.h"
#include "platform/window_link.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "support/wait_for.h"

class CustomerWindowMirrorTest : public order_road::OrderRoadTest {
 protected:
  void SetUp() override {
    OrderRoadTest::SetUp();
    ASSERT_TRUE(main.listen(QStringLiteral("pos_mirror_test_%1").arg(QCoreApplication::applicationPid())));
    QProcessEnvironment env;
    main.setLauncher([&](const QString&, const QStringList&, const QProcessEnvironment& e) {
      env = e;
      return true;
    });
    const int id = main.createWindow(Json::object());
    window.setMethodHandler([this](int, const QString& method, const Json& argument) {
      seen.append({method, argument.is_string() ? QString::fromStdString(argument.get<std::string>()) : QString()});
    });
    QSignalSpy connected(&main, &WindowLink::windowConnected);
    ASSERT_TRUE(run(window.connectToMain(id, env.value(WindowLink::kServerEnv), env.value(WindowLink::kTokenEnv))));
    ASSERT_TRUE(connected.count() > 0 || connected.wait(2000));
    CustomerFacingDisplayRelay::setLink(&main);
    CustomerFacingDisplayRelay::setCustomerWindow(true, id);
  }
  void TearDown() override {
    CustomerFacingDisplayRelay::setLink(nullptr);
    CustomerFacingDisplayRelay::setCustomerWindow(false, -1);
    OrderRoadTest::TearDown();
  }

  WindowLink main;
  WindowLink window;
  QList<std::pair<QString, QString>> seen;  // method, argument text
};

TEST_F(CustomerWindowMirrorTest, EditsFailuresAndReleaseAreMirrored) {
  openOrder(order_road::order("o1", Json::array({order_road::seat(0, Json::array({order_road::line("d1")}))})));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].first, "order");

  Json answer = order_road::order("o1", Json::array({order_road::seat(0, Json::array({order_road::line("d1", "new", 0, 3)}))}));
  server->replyOnce("PATCH", "/v2/order/update/quantities", FakeReply::json(answer));
  run(holder->setItemQuantity({{item("d1", "detail"), 3}}));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1].first, "order");
  EXPECT_EQ(Json::parse(seen[1].second.toStdString()), holder->state()->toJson()) << "the whole order, as on screen";

  // a variant on a modifier sends nothing and mirrors the order again
  run(holder->setVariant(item("m1", "modifier", QStringLiteral("d1")), 5));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 3; }));
  EXPECT_EQ(seen[2].second, seen[1].second);

  EXPECT_TRUE(run(holder->unsubscribeFromOrder()));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen[3].first, "reset");
}
