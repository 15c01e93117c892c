// The member profile of the branded menu by taps: the level band in the member's colour with
// its card picture, the level card opened at the member's level over three dots, the points
// card's marks and bar, back and sign-out (at once, whatever the store server answers), with
// the store's levels from the fake cloud.
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_test_base.h"

#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_profile.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "models/customer/qr_code_login_info.h"
#include "ui/front_ends/tablet/widgets/pulse_zoom/pulse_zoom.h"
#include "ui/runtime/clock_tween.h"
#include "utils/async/fake_clock.h"

namespace {

using tablet::VQTabletOrderMenuPage;
using tablet::VQTabletOrderMenuPageProfile;
using tablet::VQTabletOrderMenuPageProfileCard;
using tablet::VQTabletOrderMenuPageProfileProgress;

// Shared setup for the profile tests. The cloud is told to answer the reward-level request before
// any test opens the menu, because the profile asks for the levels when it is built. A test that
// needs other levels, or a failure, scripts the same path again before it opens the profile.
class VqProfileTest : public VqMenuTest {
 protected:
  void SetUp() override {
    VqMenuTest::SetUp();
    cloud->reply("GET", "/api/v1/reward-lv", FakeReply::json(rewardLevels()));
  }
  // Opens the profile through the header tap and polls for up to 8 seconds until the profile
  // exists, has its levels and holds the level card. Each poll looks the profile up afresh, so a
  // profile rebuilt meanwhile is not returned by a stale pointer. A timeout is recorded with
  // EXPECT and does not stop the test, and the result can then be null, which is why callers
  // assert on it.
  VQTabletOrderMenuPageProfile* openProfile(VQTabletOrderMenuPage* menu) {
    tap(menu, "VQTabletOrderMenuPageHeaderMember");
    VQTabletOrderMenuPageProfile* profile = nullptr;
    EXPECT_TRUE(waitFor([&] {
      return (profile = window->findChild<VQTabletOrderMenuPageProfile*>("VQTabletOrderMenuPageProfile")) &&
             profile->levelsArrived() && window->findChild<VQTabletOrderMenuPageProfileCard*>();
    }, 8000));
    return profile;
  }
  // Reads the three dots by their numbered object names, left to right. The list has three entries
  // whatever the card shows, and a dot that is not found reads as unfilled.
  QList<bool> dots() const {
    QList<bool> filled;
    for (int i = 0; i < 3; ++i) {
      auto* dot = window->findChild<QWidget*>(QStringLiteral("VQTabletOrderMenuPageProfileCardDot_%1").arg(i));
      filled << (dot && dot->property("filled").toBool());
    }
    return filled;
  }
};

TEST_F(VqProfileTest, AGoldMemberSeesTheGoldBandCardAndPointsTowardsPlatinum) {
  holdOrder(Json::array(), QStringLiteral("cu7"));
  // The member is set and awaited before the menu opens, so the first build of the profile already
  // has the level and the points.
  QCoro::waitFor(CustomerService::read()->setCustomer(goldMember()));
  VQTabletOrderMenuPage* menu = openMenu();
  VQTabletOrderMenuPageProfile* profile = openProfile(menu);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(cloud->requests("GET", "/api/v1/reward-lv").size(), 1);
  EXPECT_EQ(shown("VQTabletOrderMenuPageMenus"), nullptr) << "the profile takes the lists' place";
  auto* band = shown("VQTabletOrderMenuPageProfileHeader");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->property("levelColor").toString(), "#ffb8860b");
  EXPECT_EQ(shown("VQTabletOrderMenuPageProfileCardImage")->property("path").toString(),
            "assets/images/vq_tablet_order/card_gold.png");
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageProfileLevelName")->text(), "Gold");
  // The level card opens at Gold, the second level.
  auto* card = window->findChild<VQTabletOrderMenuPageProfileCard*>();
  // Pages count from 0, so Gold as the second level is page 1, and the dot with the same index is
  // the filled one.
  EXPECT_EQ(card->currentPage(), 1);
  EXPECT_EQ(dots(), (QList<bool>{false, true, false}));
  QStringList gold;
  // The search starts at page 1 of the card rather than at the window, since the benefit labels
  // are found by one shared object name and another level's lines could otherwise mix in. The
  // comparison below also fixes their order.
  for (auto* line : window->findChild<QWidget*>("VQTabletOrderMenuPageProfileCardPage_1")->findChildren<QLabel*>(
           "VQTabletOrderMenuPageProfileCardBenefit"))
    gold << line->text();
  EXPECT_EQ(gold, (QStringList{"· 10% off every visit", "· Member prices on the menu", "· A dessert on your birthday"}));
  // The points card: lifetime points, the marks and the fill towards Platinum.
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageProfileLifetimePoints")->text(), "620");
  auto* progress = window->findChild<tablet::VQTabletOrderMenuPageProfileProgress*>();
  ASSERT_NE(progress, nullptr);
  // The marks run from Gold's minimum of 500 to Platinum's 1500 in hundreds. 1400, the hundred
  // just before the end, is left out.
  EXPECT_EQ(progress->milestones(), (QList<qint64>{500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1500}));
  // The fill is the lifetime points' share of the way between the first and last mark: (620 - 500)
  // / (1500 - 500) = 0.12.
  EXPECT_NEAR(shown("VQTabletOrderMenuPageProfileProgressBar")->property("fill").toDouble(), 0.12, 1e-9);
  EXPECT_EQ(shown<QLabel>("VQTabletOrderMenuPageProfileRedemptionHint")->text(), "180 more points to the next level")
      << "from the points balance (320 of 500), not the lifetime points (which would give 880)";
  EXPECT_TRUE(shown<QLabel>("VQTabletOrderMenuPageProfileSpan")->text().startsWith("From 03/14, 2025 to "));
  // The stars pulse while the profile shows.
  ASSERT_TRUE(waitFor([&] {
    for (auto* star : window->findChildren<tablet::PulseZoom*>())
      if (star->isVisible() && star->scale() > 1.01) return true;
    return false;
  }, 3000));
  screenshot(window.get(), "vq_menu_profile");

  // Swiping pages through the levels; back brings the lists again.
  card->setCurrentPage(2);
  EXPECT_EQ(dots(), (QList<bool>{false, false, true}));
  tap(window.get(), "VQTabletOrderMenuPageProfileBack");
  // The open flag must be down right after the tap, while the return of the lists and the removal
  // of the stars are waited for because the widgets may change in a later turn of the event loop.
  EXPECT_FALSE(menu->profileOpen());
  ASSERT_TRUE(waitFor([&] { return shown("VQTabletOrderMenuPageMenus") != nullptr; }));
  EXPECT_TRUE(waitFor([&] { return window->findChildren<tablet::PulseZoom*>().isEmpty(); })) << "the pulses go with it";
}

TEST_F(VqProfileTest, SignOutClosesAtOnceAndTakesTheMemberOffTheOrder) {
  holdOrder(Json::array(), QStringLiteral("cu7"));
  QCoro::waitFor(CustomerService::read()->setCustomer(goldMember()));
  // The store server takes its time to answer the sign-out.
  server->clearScripts();
  serveLineEdits();
  server->handle("POST", "/api/order/customer", [this](const FakeRequest&) {
    // The erase works on a copy, so the order held by the fake server keeps its customer and only
    // the reply shows it gone. The delay of 1500 ms leaves a gap in which the profile must already
    // be closed.
    Json order = *server->order("o-1");
    order.erase("customerID");
    FakeReply reply = FakeReply::json(order);
    reply.delayMs = 1500;
    return reply;
  });
  // The member came by the table's QR code, which holds its session still.
  const auto qrSession = AppWideProviders::holder<QRCodeLoginInfoState>(AppWideProviders::qRCodeLoginInfoState);
  QCoro::waitFor(qrSession->setQRCodeLoginInfo(QRCodeLoginInfo::create("b-1", "T5", Clock::instance().nowUtc())));
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(openProfile(menu), nullptr);
  tap(window.get(), "VQTabletOrderMenuPageProfileSignOut");
  // These two checks follow the tap without a wait: closing the profile and ending the QR session
  // must not depend on the reply. The request, the cleared customer and the header's sign-up
  // button are waited for below.
  EXPECT_FALSE(menu->profileOpen()) << "closed at once";
  EXPECT_FALSE(qrSession->state().has_value()) << "the sign-in's session ends with it: its code signs nobody in again";
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/customer", 1, 8000));
  EXPECT_FALSE(server->last("POST", "/api/order/customer")->query("customer_id").has_value()) << "no customer on the order";
  ASSERT_TRUE(waitFor([&] { return CustomerService::read()->state() == nullptr; }));
  ASSERT_TRUE(waitFor([&] { return shown("VQTabletOrderMenuPageHeaderSignUpLogin") != nullptr; }, 8000));
}

TEST_F(VqProfileTest, WithoutAMemberOrTheirLevelTheBandKeepsTheBrandColourAndTheSecondDot) {
  holdOrder(Json::array());
  // A member whose level the store does not list, and five levels in the store.
  Json levels = rewardLevels();
  levels["data"].push_back({{"id", "lv-4"}, {"name", "Diamond"}, {"minPoints", 3000}});
  levels["data"].push_back({{"id", "lv-5"}, {"name", "Crown"}, {"minPoints", 6000}});
  // This replaces the three-level answer from SetUp and has to come before openMenu, so that the
  // profile's first lookup gets five levels.
  cloud->reply("GET", "/api/v1/reward-lv", FakeReply::json(levels));
  Customer::Ptr stranger = goldMember();
  auto changed = std::make_shared<Customer>(*stranger);
  // Each of the three changes drives its own fallback: an id not in the store's list opens the
  // card at page 1, a missing colour leaves the band in the brand colour, and the name Bronze has
  // no card picture.
  changed->customerMembership->rewardLv->id = QStringLiteral("lv-old");
  changed->customerMembership->rewardLv->color = std::nullopt;
  changed->customerMembership->rewardLv->name = QStringLiteral("Bronze");
  QCoro::waitFor(CustomerService::read()->setCustomer(changed));
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(openProfile(menu), nullptr);
  EXPECT_EQ(shown("VQTabletOrderMenuPageProfileHeader")->property("levelColor").toString(), "#ffaf0d21");
  EXPECT_EQ(shown("VQTabletOrderMenuPageProfileCardImage")->property("path").toString(), "") << "no picture for Bronze";
  auto* card = window->findChild<VQTabletOrderMenuPageProfileCard*>();
  EXPECT_EQ(card->currentPage(), 1);
  EXPECT_EQ(card->pageCount(), 5);
  EXPECT_EQ(dots(), (QList<bool>{false, true, false}));
  card->setCurrentPage(4);
  EXPECT_EQ(dots(), (QList<bool>{false, false, false})) << "three dots, none for the fifth page";

  // Nobody signed in: the band still shows, with its gap for the level, and the points card's
  // top is empty.
  menu->setProfileOpen(false);
  QCoro::waitFor(CustomerService::read()->resetCustomer());
  menu->setProfileOpen(true);
  ASSERT_TRUE(waitFor([&] {
    auto* profile = window->findChild<VQTabletOrderMenuPageProfile*>("VQTabletOrderMenuPageProfile");
    return profile && profile->levelsArrived() && window->findChild<tablet::VQTabletOrderMenuPageProfileProgress*>();
  }, 8000));
  EXPECT_NE(shown("VQTabletOrderMenuPageProfileRewardStatus"), nullptr);
  EXPECT_EQ(shown("VQTabletOrderMenuPageProfileLevelName"), nullptr);
  EXPECT_EQ(shown("VQTabletOrderMenuPageProfileHeader")->property("levelColor").toString(), "#ffaf0d21");
  EXPECT_EQ(shown("VQTabletOrderMenuPageProfileLifetimePoints"), nullptr);
  EXPECT_NE(shown("VQTabletOrderMenuPageProfileSignOut"), nullptr);
}

TEST_F(VqProfileTest, AFailedLevelLookupShowsNoPageAndTheSecondDot) {
  holdOrder(Json::array(), QStringLiteral("cu7"));
  cloud->reply("GET", "/api/v1/reward-lv", FakeReply::text("down", 503));
  QCoro::waitFor(CustomerService::read()->setCustomer(goldMember()));
  VQTabletOrderMenuPage* menu = openMenu();
  // openProfile waits for levelsArrived, so this also shows that a failed lookup counts as
  // arrived. Otherwise the profile would wait for ever on a 503.
  ASSERT_NE(openProfile(menu), nullptr);
  auto* card = window->findChild<VQTabletOrderMenuPageProfileCard*>();
  EXPECT_EQ(card->pageCount(), 0);
  EXPECT_EQ(dots(), (QList<bool>{false, true, false}));
}

// Puts the profile on a clock that the test moves by hand. The fake clock is installed before the
// base SetUp, so what that builds reads it from the start, and removed after the base TearDown, so
// nothing is torn down on a different clock. The guard is declared after the clock it refers to
// and is therefore destroyed before it.
class VqProfileClockTest : public VqProfileTest {
 protected:
  void SetUp() override {
    clockGuard = std::make_unique<ScopedClock>(clock);
    VqProfileTest::SetUp();
  }
  void TearDown() override {
    VqProfileTest::TearDown();
    clockGuard.reset();
  }
  // Moving the clock alone may leave work queued, so the event loop is run once to deliver it
  // before the test reads a value.
  void advance(qint64 ms) {
    clock.advance(ms);
    QCoreApplication::processEvents();
  }
  // The Gold member with other lifetime points.
  static Customer::Ptr goldWith(int lifetimePoints) {
    Customer::Ptr member = goldMember();
    member->customerMembership->lifetimePoints = lifetimePoints;
    return member;
  }
  // The bar's property holds the share it is heading for, while the tween's value is where the
  // fill stands now. During a move the two differ.
  double target() const { return shown("VQTabletOrderMenuPageProfileProgressBar")->property("fill").toDouble(); }
  FakeClock clock;
  std::unique_ptr<ScopedClock> clockGuard;
};

TEST_F(VqProfileClockTest, TheBarFillsToNewPointsOverItsTimeAndANewChangeMidWayEndsAtTheNewest) {
  holdOrder(Json::array(), QStringLiteral("cu7"));
  QCoro::waitFor(CustomerService::read()->setCustomer(goldMember()));
  VQTabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(openProfile(menu), nullptr);
  ClockTween* fill = menu->profileFill();
  auto* progress = window->findChild<tablet::VQTabletOrderMenuPageProfileProgress*>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->fill(), fill) << "the page's, which outlives the profile made anew for each change";
  EXPECT_NEAR(fill->value(), 0.12, 1e-9) << "the first build stands at the member's share";
  EXPECT_FALSE(fill->isRunning());

  // Each change of the member draws the profile anew once the levels are in again.
  const auto change = [&](int points) {
    // The request count is taken before the change. The old profile also has its levels, so only a
    // count above this one proves that the wait below sees the rebuilt profile.
    const qsizetype asked = cloud->requests("GET", "/api/v1/reward-lv").size();
    QCoro::waitFor(CustomerService::read()->setCustomer(goldWith(points)));
    EXPECT_TRUE(waitFor([&] {
      auto* bar = shown("VQTabletOrderMenuPageProfileProgressBar");
      return cloud->requests("GET", "/api/v1/reward-lv").size() > asked && bar && bar->isVisible() &&
             window->findChild<VQTabletOrderMenuPageProfile*>("VQTabletOrderMenuPageProfile")->levelsArrived();
    }, 8000));
    QCoreApplication::processEvents();
  };
  change(1000);
  // With 1000 points the target is (1000 - 500) / 1000 = 0.5, and with 700 it is 0.2. The second
  // change therefore comes while the bar stands above its new target, and it has to turn back.
  const double far = target();
  ASSERT_GT(far, 0.4);
  EXPECT_NEAR(fill->value(), 0.12, 1e-9) << "it moves from where it stood";
  advance(20 * ClockTween::kFrameMs);
  const double midway = fill->value();
  EXPECT_GT(midway, 0.12);
  EXPECT_LT(midway, far);
  // The points change again while it moves: it ends at the newest share after a whole move.
  change(700);
  const double near = target();
  ASSERT_LT(near, midway);
  // The second move gets the full kProfileFillMs counted from the change, not what was left of the
  // first: one millisecond before the end it still runs, and at the end it stands exactly on the
  // new share.
  advance(VQTabletOrderMenuPage::kProfileFillMs - 1);
  EXPECT_TRUE(fill->isRunning());
  advance(1);
  EXPECT_DOUBLE_EQ(fill->value(), near);
  EXPECT_FALSE(fill->isRunning());
}

}  // namespace
