// The closing pages by taps: the order-complete page returns to the start by itself after 15 s
// in the guest's language, or at once on "done" in English (and its timer no longer fires);
// the cash-complete page shows the total less the cash discount and waits for "done". Both show
// the store's order number and let the order go.
#include "ui/front_ends/kiosk/pages/order_complete_page/kiosk_order_complete_page.h"

#include <QLabel>

#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "utils/async/fake_clock.h"

namespace {

class KioskOrderCompletePageTest : public KioskStoreTest {
 protected:
  void openOn(const QString& path, double cashDiscount = 0) {
    server->reply("GET", "/api/order/unlock", FakeReply::json(Json(true)));
    openAtHome({1080, 1920});
    Json order = FakeStoreServer::newOrder("o-done");
    order["totalAmount"] = 20.0;
    order["orderNumber"] = "K-0917";
    order["sequenceNumber"] = 5;
    OrderService::read()->setState(Order::fromJson(order));
    SurchargeDiscountNotifier::read()->setState({.cashDiscountAmount = cashDiscount, .cardSurchargeAmount = 0});
    nav()->pushRoute(RouteSettings::named(path));
    ASSERT_TRUE(waitForPath(path));
    server->clearRequests();
  }
  QString text(const QString& name) const {
    QCoreApplication::processEvents();  // a rebuilt page shows its new content on the next turn
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  QString total() const {
    QCoreApplication::processEvents();
    for (auto* v : window->findChildren<kiosk::TopTotalView*>())
      if (v->isVisible()) return v->text();
    return {};
  }
};

TEST_F(KioskOrderCompletePageTest, LeftAloneItReturnsAfterFifteenSecondsInTheGuestsLanguage) {
  FakeClock clock;
  ScopedClock installed(clock);
  openOn("/order-complete");
  Translations::instance().setLocale("es-MX");
  auto* number = find<QLabel>("KioskOrderCompletePageNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "K-0917") << "the store's number, not the sequence";
  screenshot(window.get(), "kiosk_order_complete");
  clock.advance(kiosk::KioskOrderCompletePage::kDismissMs - 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(path(), "/order-complete");
  clock.advance(1);
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(Translations::instance().locale(), "es-MX");
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
}

TEST_F(KioskOrderCompletePageTest, DoneReturnsAtOnceInEnglishAndTheTimerNoLongerFires) {
  FakeClock clock;
  ScopedClock installed(clock);
  openOn("/order-complete");
  Translations::instance().setLocale("es-MX");
  tapShown("KioskOrderCompletePageDone");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(Translations::instance().locale(), "en_US");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  // Something else on top: the old timer must not take the kiosk back again.
  nav()->pushRoute(RouteSettings::named("/stay-togo"));
  ASSERT_TRUE(waitForPath("/stay-togo"));
  clock.advance(kiosk::KioskOrderCompletePage::kDismissMs + 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(path(), "/stay-togo");
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
}

TEST_F(KioskOrderCompletePageTest, CashCompleteShowsTheTotalLessTheDiscountAndWaitsForDone) {
  const struct {
    double discount;
    const char* shows;
  } rows[] = {{0.6, "19.40"}, {0, "20.00"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shows);
    openOn("/cash-complete", row.discount);
    EXPECT_TRUE(total().contains(row.shows)) << total().toStdString();
    EXPECT_EQ(text("KioskCashOrderCompletePageNumber"), "K-0917");
    if (row.discount > 0) screenshot(window.get(), "kiosk_cash_complete");
    settle(200);
    EXPECT_EQ(path(), "/cash-complete");
    Translations::instance().setLocale("zh-Hans");
    tapShown("KioskCashOrderCompletePageDone");
    ASSERT_TRUE(waitForPath("/home"));
    EXPECT_EQ(Translations::instance().locale(), "en_US");
    EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    window.reset();
    settle(50);
  }
}

}  // namespace
