// The order-type page by taps: the order type goes on to the membership page or makes the order
// and opens the menu, one order however often it is tapped; "back" leaves the attract page alone.
#include "ui/front_ends/kiosk/pages/stay_togo_page/kiosk_stay_togo_page.h"

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

namespace {

class KioskStayTogoPageTest : public KioskStoreTest {
 protected:
  void openStayTogo(std::optional<bool> rewards) {
    serveStore(true, rewards);
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/stay-togo"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskStayTogoPageToGo") != nullptr; }));
    server->clearRequests();
  }
};

TEST_F(KioskStayTogoPageTest, TheChosenTypeGoesToTheMembershipPageOrMakesTheOrder) {
  const struct {
    std::optional<bool> rewards;
    const char* button;
    const char* orderType;
    const char* next;
  } rows[] = {{true, "KioskStayTogoPageStay", "stay", "/membership"},
              {true, "KioskStayTogoPageToGo", "to go", "/membership"},
              {false, "KioskStayTogoPageStay", "stay", "/menu"},
              {std::nullopt, "KioskStayTogoPageToGo", "to go", "/menu"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.button) + " " + row.next);
    openStayTogo(row.rewards);
    // Two quick taps: one order at most.
    tap(window.get(), QString::fromLatin1(row.button));
    tap(window.get(), QString::fromLatin1(row.button));
    ASSERT_TRUE(waitForPath(QString::fromLatin1(row.next)));
    settle(100);
    const QList<FakeRequest> created = server->requests("POST", "/api/order");
    if (QString::fromLatin1(row.next) == "/membership") {
      EXPECT_TRUE(created.isEmpty()) << "no order before the membership page";
      const auto* args = nav()->topPage()->args<kiosk::KioskMembershipRouteArgs>();
      ASSERT_NE(args, nullptr);
      EXPECT_EQ(args->orderType, QString::fromLatin1(row.orderType));
    } else {
      ASSERT_EQ(created.size(), 1);
      EXPECT_TRUE(requestText(created.first()).contains(QStringLiteral("order_type=") + row.orderType))
          << requestText(created.first()).toStdString();
    }
    window.reset();
    settle(50);
  }
}

TEST_F(KioskStayTogoPageTest, ToGoStandsLeftOfStayAndBackLeavesTheAttractPageAlone) {
  openStayTogo(false);
  screenshot(window.get(), "kiosk_stay_togo");
  QWidget* toGo = shown<QWidget>("KioskStayTogoPageToGo");
  QWidget* stay = shown<QWidget>("KioskStayTogoPageStay");
  ASSERT_TRUE(toGo && stay);
  EXPECT_LT(toGo->mapTo(window.get(), QPoint()).x(), stay->mapTo(window.get(), QPoint()).x());
  tap(window.get(), "KioskStayTogoPageBack");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(nav()->stack().size(), 1);
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
}

TEST_F(KioskStayTogoPageTest, ARefusedOrderKeepsTheGuestOnThePage) {
  openStayTogo(false);
  server->replyOnce("POST", "/api/order", FakeReply::text("no", 500));
  tap(window.get(), "KioskStayTogoPageStay");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order"));
  settle(300);
  EXPECT_EQ(path(), "/stay-togo");
  // The guard is free again: the next tap asks once more.
  tap(window.get(), "KioskStayTogoPageStay");
  EXPECT_TRUE(waitForPath("/menu"));
}

}  // namespace
