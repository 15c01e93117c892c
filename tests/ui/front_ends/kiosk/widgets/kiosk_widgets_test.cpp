// The kiosk's shared parts: the advertisement bands, the large total and the new-order button.
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/new_order_button.h"

#include <QLabel>

#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/shared_widgets/ad_carousel.h"
#include "utils/async/fake_clock.h"
#include "utils/math_utils.h"

namespace {

using kiosk::KioskAdBanner;

// The parts on the kiosk against the local store server, which serves the store as chosen.
class KioskWidgetsTest : public KioskStoreTest {
 protected:
  // The scripted peer's request list is read before the base teardown runs, while the fixture is
  // still up. ADD_FAILURE does not stop the loop, so one run reports each stray request.
  void TearDown() override {
    // Every request went to the store server: the scripted peer heard none.
    for (const FakeRequest& r : server->requests())
      ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    KioskStoreTest::TearDown();
  }
  // A page that shows only the part, pushed on the kiosk at its attract page.
  template <class Make>
  QWidget* pushPart(Make make) {
    // The holder is given to make() as the parent, and whatever make() returns goes into the
    // column. The call happens inside pushPart, so a pointer the caller's lambda fills in is set
    // once pushPart returns.
    auto* holder = new QWidget;
    holder->setObjectName("KioskPartHolder");
    auto* column = new QVBoxLayout(holder);
    column->addWidget(make(holder));
    // The stretch takes the spare height below the part, so the part is not pulled to the page's
    // height and a test can measure its own.
    column->addStretch(1);
    nav()->pushWidget(holder, RouteSettings::named(QStringLiteral("/test-part")));
    // Pending layout and show events run here, so that callers can read sizes straight away.
    QCoreApplication::processEvents();
    return holder;
  }
};

// Pictures of kind 2 are dealt in turn, first to the top: a, b, c gives a and c to the top and b
// to the bottom. Those of kind 1 are left out before dealing, so in the last row b comes first and
// lands on top.
TEST_F(KioskWidgetsTest, TheBannerPicturesAreDealtBetweenTheTopAndTheBottomBands) {
  const std::string a = "http://127.0.0.1:1/a.png", b = "http://127.0.0.1:1/b.png", c = "http://127.0.0.1:1/c.png";
  const struct {
    Json ads;
    QStringList top, bottom;
    // The height depends on the whole list, not on a band's own share: with a alone the bottom
    // band has no picture and no carousel, yet keeps its height.
    bool sized;  // both bands 300 high (else none)
  } rows[] = {
      {Json::array({ad(a, 2), ad(b, 2), ad(c, 2)}), {QString::fromStdString(a), QString::fromStdString(c)}, {QString::fromStdString(b)}, true},
      {Json::array({ad(a, 2)}), {QString::fromStdString(a)}, {}, true},
      {Json::array({ad(a, 1), ad(b, 1)}), {}, {}, false},  // start-page pictures never show in the bands
      {Json::array(), {}, {}, false},
      {Json::array({ad(a, 1), ad(b, 2), ad(c, 1)}), {QString::fromStdString(b)}, {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ads.dump());
    // The fake clock is installed before the kiosk opens, so the bands' timing follows
    // clock.advance() rather than real time.
    FakeClock clock;
    ScopedClock installedClock(clock);
    serveStore(false, false, row.ads);
    // An ASSERT inside a helper only leaves that helper; this wrapper is what ends the test when
    // the store fails to start.
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    kiosk::TopAd* top = nullptr;
    kiosk::BottomAd* bottom = nullptr;
    pushPart([&](QWidget* parent) {
      auto* both = new QWidget(parent);
      auto* column = new QVBoxLayout(both);
      column->addWidget(top = new kiosk::TopAd(both));
      column->addWidget(bottom = new kiosk::BottomAd(both));
      return both;
    });
    EXPECT_EQ(top->urls(), row.top);
    EXPECT_EQ(bottom->urls(), row.bottom);
    EXPECT_EQ(top->height(), row.sized ? hi(KioskAdBanner::kHeight) : 0);
    EXPECT_EQ(bottom->height(), row.sized ? hi(KioskAdBanner::kHeight) : 0) << "the band follows the whole list";
    EXPECT_EQ(bottom->carousel() == nullptr, row.bottom.isEmpty());
    // Two or more of its own turn by themselves and loop; one stands still.
    for (kiosk::KioskAdBanner* band : {static_cast<KioskAdBanner*>(top), static_cast<KioskAdBanner*>(bottom)}) {
      if (!band->carousel()) continue;
      const bool turning = band->urls().size() >= 2;
      EXPECT_EQ(band->carousel()->isTurning(), turning);
      // One full period starts the first turn. The page number changes when the slide starts, not
      // when it ends, so page 1 and isSliding() hold together.
      clock.advance(KioskAdBanner::kTurnMs);
      EXPECT_EQ(band->carousel()->page(), turning ? 1 : 0);
      // Each turn slides the next picture in over 300 ms.
      EXPECT_EQ(band->carousel()->isSliding(), turning);
      if (turning) {
        clock.advance(KioskAdBanner::kSlideMs / 2);
        EXPECT_GT(band->carousel()->slideProgress(), 0.0);
        EXPECT_LT(band->carousel()->slideProgress(), 1.0);
        // The second half of the slide gets one frame more, so that a frame tick falls at or after
        // its end.
        clock.advance(KioskAdBanner::kSlideMs / 2 + AdCarousel::kFrameMs);
        EXPECT_FALSE(band->carousel()->isSliding());
        // The slide and the extra frame are taken off again, so the steps since the first turn add
        // up to exactly one period. The second turn is then due, and two pictures loop back to
        // page 0.
        clock.advance(KioskAdBanner::kTurnMs - KioskAdBanner::kSlideMs - AdCarousel::kFrameMs);
      } else {
        clock.advance(KioskAdBanner::kTurnMs);
      }
      EXPECT_EQ(band->carousel()->page(), 0);
    }
    // The window goes while this row's clock is still installed, because the clock ends with the
    // loop body and the next row opens a new kiosk.
    window.reset();
    settle(50);
  }
}

TEST_F(KioskWidgetsTest, TheTotalShowsTheTranslatedWordAndTheAmountAsCurrency) {
  serveStore(false, false);
  ASSERT_NO_FATAL_FAILURE(serveLocally());
  openAtHome({1080, 1920});
  kiosk::TopTotalView* total = nullptr;
  pushPart([&](QWidget* parent) { return total = new kiosk::TopTotalView(12.5, parent); });
  EXPECT_EQ(total->text(), i18n("total") + " " + MathUtils::currencyFormat(12.5));
  // The literal pins the two decimals, which the line above cannot do, as it takes its expected
  // text from the formatter itself.
  EXPECT_TRUE(total->text().contains("12.50")) << total->text().toStdString();
  EXPECT_EQ(total->width(), wi(672));
}

// The new-order button over the kiosk's order at the local store server, made there as the
// kiosk makes one (an Edamame to go), with an approved card payment on it when `cardPaid`.
class KioskNewOrderButtonTest : public KioskWidgetsTest {
 protected:
  void openButton(bool cardPaid = false) {
    serveStore(false, false);
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1006}));
    if (cardPaid) {
      // The payment is posted straight to the store server, not through the kiosk, so the order
      // has to be fetched again below for the kiosk to learn of it.
      ASSERT_EQ(local->call("POST", "/v2/payment/credit-card",
                            Json{{"totalAmount", 2.0}, {"saleAmount", 2.0}, {"tipAmount", 0}, {"POSReferenceNumber", "REF-N"}},
                            LocalStorage::deviceId())
                    .status,
                200);
      runTask(OrderService::read()->getOrderById(orderId));
    }
    pushPart([](QWidget* parent) { return new kiosk::NewOrderButton(parent); });
    // A language other than English is set last, so that a later "en_US" proves the reset
    // happened.
    Translations::instance().setLocale("zh-Hant");
    // Requests made while preparing the order are forgotten, so the tests count only what the
    // button causes.
    local->faults().clearRequests();
  }
  void answer(const char* button) {
    tap(window.get(), "NewOrderButtonStart");
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>(QString::fromLatin1(button)) != nullptr; }));
    tapShown(QString::fromLatin1(button));
  }
};

TEST_F(KioskNewOrderButtonTest, NoKeepsTheOrderAndYesVoidsItAndGoesBackToTheStartInEnglish) {
  ASSERT_NO_FATAL_FAILURE(openButton());
  answer("NewOrderQuestionNo");
  // A void that should not come cannot be waited for, so some time is given for one to arrive
  // before the list is checked.
  settle(200);
  EXPECT_EQ(exclusiveDialog(), nullptr);
  EXPECT_TRUE(local->requests("POST", "/api/order/void").isEmpty());
  EXPECT_EQ(keptText("orderStatus"), "open");
  EXPECT_EQ(Translations::instance().locale(), "zh-Hant");
  EXPECT_NE(shown<QWidget>("NewOrderButton"), nullptr) << "the page stays";

  // The second answer goes through the same button, which also shows that No leaves it usable.
  answer("NewOrderQuestionYes");
  ASSERT_TRUE(waitForPath("/home"));
  EXPECT_EQ(nav()->stack().size(), 1);
  EXPECT_EQ(Translations::instance().locale(), "en_US");
  ASSERT_TRUE(local->waitForRequests("POST", "/api/order/void"));
  // The request arriving does not mean the kept order has changed yet, so the status gets a wait
  // of its own.
  ASSERT_TRUE(waitFor([&] { return keptText("orderStatus") == "void"; }));
  EXPECT_TRUE(keptText("voidReason").contains("Customer left")) << keptText("voidReason").toStdString();
}

TEST_F(KioskNewOrderButtonTest, AnOrderHoldingAPaymentIsLetGoButNeverVoided) {
  ASSERT_NO_FATAL_FAILURE(openButton(true));
  answer("NewOrderQuestionYes");
  ASSERT_TRUE(waitForPath("/home"));
  // The unlock request is the sign that the order was let go; only after it does an empty list of
  // voids mean anything.
  ASSERT_TRUE(local->waitForRequests("GET", "/api/order/unlock"));
  settle(200);
  EXPECT_TRUE(local->requests("POST", "/api/order/void").isEmpty());
  EXPECT_EQ(keptText("orderStatus"), "open") << "the order keeps its payment";
  EXPECT_TRUE(local->lockedOrderId(LocalStorage::deviceId()).isEmpty()) << "and is let go";
}

TEST_F(KioskNewOrderButtonTest, AnotherExclusiveDialogClosesTheQuestionAsNo) {
  ASSERT_NO_FATAL_FAILURE(openButton());
  // The question is opened but not answered, so answer() does not fit here: the dismissal must
  // find it still showing.
  tap(window.get(), "NewOrderButtonStart");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("NewOrderQuestionYes") != nullptr; }));
  kiosk::dismissPortraitKioskExclusiveDialog();
  settle(200);
  EXPECT_NE(shown<QWidget>("NewOrderButton"), nullptr);
  EXPECT_TRUE(local->requests("POST", "/api/order/void").isEmpty());
  EXPECT_EQ(keptText("orderStatus"), "open");
  EXPECT_FALSE(kiosk::portraitKioskExclusiveDialog());
}

}  // namespace
