// The closing pages by taps: the order-complete page returns to the start by itself after 15 s
// in the guest's language, or at once on "done" in English (and its timer no longer fires);
// the cash-complete page, reached by the cash tile of the payment page, shows the total less the
// store's cash discount and waits for "done". Both show the store's order number and let the
// order go at the local store server, where the kiosk made it.
#include "ui/front_ends/kiosk/pages/order_complete_page/kiosk_order_complete_page.h"

#include <QLabel>

#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "utils/async/fake_clock.h"
#include "utils/math_utils.h"
#include "providers/language/language_code.h"

namespace {

class KioskOrderCompletePageTest : public KioskStoreTest {
 protected:
  // The kiosk's to-go order made at the local store server (an Edamame and a Cucumber Salad,
  // 13.07), then the page: the order-complete page as the receipt choice opens it, or the
  // cash-complete page by a tap on the cash tile, the store taking off `cashDiscount`.
  void openOn(const QString& path, double cashDiscount = 0) {
    serveStore(false, false, Json::array(), Json{{"acceptCashPmt", true}, {"directSendKitchen", false}},
               Json{{"tipsSetting", Json{{"paymentAdjustmentType", cashDiscount > 0 ? 1 : 2}, {"cashDiscountValue", cashDiscount},
                                         {"cashDiscountFlag", 1}, {"cashDiscountDisplayName", "Cash saving"}}}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1006, 1004}));
    number = keptText("orderNumber");
    if (path == QLatin1String("/cash-complete")) {
      nav()->pushRoute(RouteSettings::named("/payment"));
      ASSERT_TRUE(waitForPath("/payment"));
      // The guest taps once the tile shows what cash pays (with a discount, its amount).
      ASSERT_TRUE(waitFor([&] {
        auto* amount = shown<QLabel>("KioskPaymentPageCashTileAmount");
        if (cashDiscount <= 0) return shown<QWidget>("KioskPaymentPageCashTile") != nullptr;
        return amount && amount->text() == MathUtils::currencyFormat(13.07 - cashDiscount);
      })) << text("KioskPaymentPageCashTileAmount").toStdString();
      tapShown("KioskPaymentPageCashTile");
    } else {
      nav()->pushRoute(RouteSettings::named(path));
    }
    ASSERT_TRUE(waitForPath(path));
    local->faults().clearRequests();
  }
  QList<store_server::HttpCall> unlocks() const { return local->requests("GET", "/api/order/unlock"); }
  bool released() const {
    return waitFor([&] { return !unlocks().isEmpty() && local->lockedOrderId(LocalStorage::deviceId()).isEmpty(); });
  }
  QString number;  // the store's number of the order
  QString text(const QString& name) const {
    QCoreApplication::processEvents();  // a rebuilt page shows its new content on the next turn
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // On a smaller screen than the kiosk's canvas the page scales down whole: every named part
  // stands inside the window, one under the other.
  void fitsSmallerScreen(const QStringList& parts, const QString& shotName) {
    window->resize(540, 960);
    ASSERT_TRUE(waitFor([&] { return window->size() == QSize(540, 960) && shown<QWidget>(parts.first()) != nullptr; }));
    settle(100);
    screenshot(window.get(), shotName);
    expectLaidOutInside(window.get(), parts);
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
  EXPECT_EQ(number->text(), this->number) << "the store's number";
  screenshot(window.get(), "kiosk_order_complete");
  fitsSmallerScreen({"KioskOrderCompletePageAllSet", "KioskOrderCompletePageTitle", "KioskOrderCompletePageCaption",
                     "KioskOrderCompletePageCard", "KioskOrderCompletePageDone"},
                    "kiosk_order_complete_small");
  clock.advance(kiosk::KioskOrderCompletePage::kDismissMs - 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(path(), "/order-complete");
  clock.advance(1);
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(Translations::instance().locale(), "es-MX");
  EXPECT_TRUE(released()) << "the order is let go at the store";
}

TEST_F(KioskOrderCompletePageTest, DoneReturnsAtOnceInEnglishAndTheTimerNoLongerFires) {
  FakeClock clock;
  ScopedClock installed(clock);
  openOn("/order-complete");
  // The guest's second language, as the home page's choice sets it: texts and names.
  Translations::instance().setLocale("es-MX");
  LanguageCode::read()->setLanguageCode(2);
  tapShown("KioskOrderCompletePageDone");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(Translations::instance().locale(), "en_US");
  EXPECT_EQ(LanguageCode::read()->state(), 1) << "the names come back to English with the texts";
  ASSERT_TRUE(released());
  // Something else on top: the old timer must not take the kiosk back again.
  nav()->pushRoute(RouteSettings::named("/stay-togo"));
  ASSERT_TRUE(waitForPath("/stay-togo"));
  clock.advance(kiosk::KioskOrderCompletePage::kDismissMs + 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(path(), "/stay-togo");
  EXPECT_EQ(unlocks().size(), 1);
}

TEST_F(KioskOrderCompletePageTest, CashCompleteShowsTheTotalLessTheDiscountAndWaitsForDone) {
  const struct {
    double discount;
    const char* shows;
  } rows[] = {{0.6, "12.47"}, {0, "13.07"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shows);
    openOn("/cash-complete", row.discount);
    EXPECT_TRUE(total().contains(row.shows)) << total().toStdString();
    EXPECT_EQ(text("KioskCashOrderCompletePageNumber"), number);
    EXPECT_EQ(keptLineStatus(), "hold") << "the store holds the order for the counter";
    if (row.discount > 0) {
      screenshot(window.get(), "kiosk_cash_complete");
      fitsSmallerScreen({"KioskCashOrderCompletePageWarning", "KioskCashOrderCompletePageSlip", "KioskCashOrderCompletePageDone"},
                        "kiosk_cash_complete_small");
      EXPECT_EQ(text("KioskCashOrderCompletePageNumber"), number);
    }
    settle(200);
    EXPECT_EQ(path(), "/cash-complete");
    Translations::instance().setLocale("zh-Hans");
    LanguageCode::read()->setLanguageCode(2);
    tapShown("KioskCashOrderCompletePageDone");
    ASSERT_TRUE(waitForPath("/home"));
    EXPECT_EQ(Translations::instance().locale(), "en_US");
    EXPECT_EQ(LanguageCode::read()->state(), 1);
    EXPECT_TRUE(released());
    window.reset();
    settle(50);
  }
}

}  // namespace
