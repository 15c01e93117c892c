/*
 * Tests the advertising images of the secondary screen: first the pager's timing alone, then the
 * widget driven by mouse events and checked by the colour of single pixels. The timing tests
 * replace the global clock and advance it by hand, so seconds of carousel pass at once and the
 * limits can be checked to the millisecond. The last test fetches an image from a local site and
 * waits in real time.
 */
#include "ui/front_ends/presentation_display/ad_images/ad_images.h"

#include <QBuffer>
#include <QTest>

#include "ui/front_ends/presentation_display/secondary_screen_test_support.h"
#include "support/fake_web_site.h"
#include "support/wait_for.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/fake_clock.h"

using namespace presentation;

namespace {

// Installs the fake clock for its own lifetime and then puts the former one back. The clock member
// must come first, since the next initialiser passes its address. Tests declare this object before
// the pager or window, so that those are destroyed while the fake clock is still in place.
struct CarouselClock {
  FakeClock clock;
  Clock* before = Clock::setInstance(&clock);
  ~CarouselClock() { Clock::setInstance(before); }
};

}  // namespace

TEST_F(SecondaryScreenTest, TheCarouselTurnsEveryFourSecondsEndlesslyWithAnEightHundredMillisecondSlide) {
  CarouselClock time;
  QObject context;
  AdCarouselPager pager(3);
  int told = 0;
  pager.start(&context, [&told] { ++told; });
  time.clock.advance(3999);
  EXPECT_EQ(pager.page(), 0);
  time.clock.advance(1);
  EXPECT_EQ(pager.page(), 1);
  EXPECT_TRUE(pager.isSliding());
  EXPECT_EQ(pager.previousPage(), 0);
  time.clock.advance(400);
  // Half of the 800 ms has passed but more than half of the way is done, so the slide is not
  // linear.
  EXPECT_GT(pager.slideProgress(), 0.5);
  EXPECT_LT(pager.slideProgress(), 1.0);
  time.clock.advance(400);
  EXPECT_FALSE(pager.isSliding());
  EXPECT_GT(told, 10) << "every step of the slide is drawn";
  // Turns are counted from turn to turn, not from the end of a slide: the first came at 4000, its
  // slide ended at 4800, and 3200 more reach the second at 8000.
  time.clock.advance(3200);
  EXPECT_EQ(pager.page(), 2);
  time.clock.advance(4000);
  EXPECT_EQ(pager.page(), 0) << "after the last image comes the first again";
}

TEST_F(SecondaryScreenTest, TheCarouselWaitsWhileTouchedAndAfterASwipeByHand) {
  CarouselClock time;
  QObject context;
  AdCarouselPager pager(4);
  pager.start(&context, [] {});
  time.clock.advance(3000);
  pager.touchDown();
  time.clock.advance(10000);
  EXPECT_EQ(pager.page(), 0) << "no turn while touched";
  pager.touchUp();
  // Letting go starts a full interval. The 3000 ms that passed before the touch don't count, or
  // the turn would come after 1000.
  time.clock.advance(3999);
  EXPECT_EQ(pager.page(), 0);
  time.clock.advance(1);
  EXPECT_EQ(pager.page(), 1);
  time.clock.advance(2000);
  pager.swipe(-1);
  EXPECT_EQ(pager.page(), 0) << "a swipe back";
  time.clock.advance(3999);
  EXPECT_EQ(pager.page(), 0) << "the next turn waits a full interval after the swipe";
  time.clock.advance(1);
  EXPECT_EQ(pager.page(), 1);
  // From page 1 the first swipe gives 0 and the second wraps round to 3, the last of four.
  pager.swipe(-1);
  pager.swipe(-1);
  EXPECT_EQ(pager.page(), 3) << "back from the first image is the last";
  time.clock.advance(20000);  // the clock runs the timers out
}

TEST_F(SecondaryScreenTest, TheCarouselIsDrivenByDragsAndDrawsThePageShown) {
  CarouselClock time;
  QWidget window;
  window.resize(1280, 720);
  auto* ads = new AdImages({"ads/1.png", "ads/2.png"}, &window);
  ads->setGeometry(window.rect());
  window.show();
  pump();
  ASSERT_TRUE(ads->isCarousel());
  const QColor colours[] = {QColor(0xC0, 0x30, 0x30), QColor(0x30, 0xA0, 0x40)};
  for (int i = 0; i < 2; ++i) {
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(colours[i]);
    // The pictures are handed in directly, so the test doesn't depend on the addresses above being
    // loaded.
    ads->setImage(i, picture);
  }
  EXPECT_EQ(ads->grab().toImage().pixelColor(640, 360), colours[0]);
  // A press holds the turn; a drag to the left turns to the next image.
  QTest::mousePress(ads, Qt::LeftButton, {}, QPoint(900, 360));
  EXPECT_TRUE(ads->pager()->isTouched());
  time.clock.advance(5000);
  EXPECT_EQ(ads->pager()->page(), 0);
  // Released 300 pixels to the left of the press, which counts as a drag to the next image.
  QTest::mouseRelease(ads, Qt::LeftButton, {}, QPoint(600, 360));
  EXPECT_EQ(ads->pager()->page(), 1);
  // Lets the slide finish; until then the middle of the widget could still show the former image.
  time.clock.advance(800);
  EXPECT_EQ(ads->grab().toImage().pixelColor(640, 360), colours[1]);
  screenshot(ads, "secondary_screen_carousel");
  // A tap without a drag turns nothing.
  QTest::mouseClick(ads, Qt::LeftButton, {}, QPoint(600, 360));
  EXPECT_EQ(ads->pager()->page(), 1);
  time.clock.advance(20000);
}

TEST_F(SecondaryScreenTest, OneImageCoversTheWidthWithoutTurning) {
  CarouselClock time;
  QWidget window;
  window.resize(1280, 720);
  auto* ads = new AdImages({"ads/one.png"}, &window);
  ads->setGeometry(window.rect());
  window.show();
  EXPECT_FALSE(ads->isCarousel());
  QImage picture(320, 90, QImage::Format_RGB32);
  picture.fill(QColor(0x20, 0x40, 0x90));
  ads->setImage(0, picture);
  const QImage shot = ads->grab().toImage();
  // 320 × 90 scaled to 1280 wide is 360 high, centred: rows 180 to 540.
  EXPECT_EQ(shot.pixelColor(5, 360), QColor(0x20, 0x40, 0x90));
  EXPECT_EQ(shot.pixelColor(1275, 360), QColor(0x20, 0x40, 0x90));
  EXPECT_NE(shot.pixelColor(640, 100), QColor(0x20, 0x40, 0x90));
  time.clock.advance(10000);
  // A single image gets no pager at all, so callers must expect null here.
  EXPECT_EQ(ads->pager(), nullptr);
}

TEST_F(SecondaryScreenTest, TheImagesAreFetchedFromTheirAddresses) {
  FakeWebSite site;
  // Has the 16:9 shape of the window, so it covers it completely, and PNG is lossless, so the
  // colour can be compared exactly.
  QImage picture(160, 90, QImage::Format_RGB32);
  picture.fill(QColor(0xE0, 0x90, 0x20));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  site.page("/ads/summer.png", png);
  QWidget window;
  window.resize(1280, 720);
  auto* ads = new AdImages({site.origin() + "/ads/summer.png"}, &window);
  ads->setGeometry(window.rect());
  window.show();
  ASSERT_TRUE(waitFor([ads] { return !ads->image(0).isNull(); }, 15000));
  EXPECT_TRUE(site.paths().contains("/ads/summer.png"));
  EXPECT_EQ(ads->grab().toImage().pixelColor(640, 360), QColor(0xE0, 0x90, 0x20));
}
