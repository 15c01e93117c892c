// The order-type page by taps: the order type goes on to the membership page or makes the order
// and opens the menu, one order however often it is tapped; "back" leaves the attract page alone.
// The orders are made at the local store server (a refusal made by its faults).
#include "ui/front_ends/kiosk/pages/stay_togo_page/kiosk_stay_togo_page.h"

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

namespace {

class KioskStayTogoPageTest : public KioskStoreTest {
 protected:
  void openStayTogo(std::optional<bool> rewards) {
    serveStore(true, rewards);
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/stay-togo"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskStayTogoPageToGo") != nullptr; }));
    local->faults().clearRequests();
  }
  QList<store_server::HttpCall> created() const { return local->requests("POST", "/api/order"); }
  // The orders the store holds for this kiosk.
  QList<Json> orders() const {
    QList<Json> out;
    for (const Json& o : local->server->orders().orders()) out.append(o);
    return out;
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
    if (QString::fromLatin1(row.next) == "/membership") {
      EXPECT_TRUE(created().isEmpty()) << "no order before the membership page";
      EXPECT_TRUE(orders().isEmpty());
      const auto* args = nav()->topPage()->args<kiosk::KioskMembershipRouteArgs>();
      ASSERT_NE(args, nullptr);
      EXPECT_EQ(args->orderType, QString::fromLatin1(row.orderType));
    } else {
      ASSERT_EQ(created().size(), 1);
      ASSERT_EQ(orders().size(), 1) << "one order at the store";
      EXPECT_EQ(orders().first()["orderType"], row.orderType);
      EXPECT_EQ(local->lockedOrderId(LocalStorage::deviceId()), QString::fromStdString(orders().first()["id"].get<std::string>()))
          << "held by this kiosk";
      ASSERT_NE(OrderService::read()->state(), nullptr);
      EXPECT_EQ(OrderService::read()->state()->id, QString::fromStdString(orders().first()["id"].get<std::string>()));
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
  EXPECT_TRUE(created().isEmpty());
  EXPECT_TRUE(orders().isEmpty());
}

TEST_F(KioskStayTogoPageTest, ARefusedOrderKeepsTheGuestOnThePage) {
  openStayTogo(false);
  local->faults().refuseNext("POST", "/api/order", 500, QStringLiteral("no"));
  tap(window.get(), "KioskStayTogoPageStay");
  ASSERT_TRUE(local->waitForRequests("POST", "/api/order"));
  settle(300);
  EXPECT_EQ(path(), "/stay-togo");
  EXPECT_TRUE(orders().isEmpty());
  // The guard is free again: the next tap asks once more.
  tap(window.get(), "KioskStayTogoPageStay");
  EXPECT_TRUE(waitForPath("/menu"));
  EXPECT_EQ(orders().size(), 1);
}

}  // namespace
