/*
 * Checks the customer window's two header bars and its card error alert by their texts, by pixels
 * of their pictures and by a clock the test moves by hand. The fake clock makes the one-second
 * redraw and the alert's time on screen exact without real waiting. Both headers are also given a
 * second theme after they are built, and pixels at the same spots must then have the new colours.
 */
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/shared_widgets/secondary_screen_credit_card_error_alert.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/fake_clock.h"
#include "utils/async/spawn.h"

namespace {

// The customer window's canvas at its own size: one design unit is one pixel.
struct CustomerCanvas : KitFrame {
  CustomerCanvas() : KitFrame(QSize(1920, 1080), QSizeF(1920, 1080)) {}
};

// The local wall time of a clock reading, written by Qt's own formatter as the header's
// pattern asks ("MM/dd EEE h:mm aa"), for comparison.
QString _expectedClock(qint64 micros) {
  // The clock counts in microseconds and Qt takes milliseconds, hence the division.
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000, QTimeZone::systemTimeZone());
  // The C locale keeps day names and AM/PM in English whatever the machine's settings; "ddd" and
  // "AP" are Qt's spellings for "EEE" and "aa".
  return QLocale::c().toString(local, "MM/dd ddd h:mm AP");
}

TEST(SecondaryScreenHeader, ABarInThePrimaryColourWithTheMarkAndTheClockInAWhitePill) {
  FakeClock clock;
  // The fake clock is in place before the header is built, and being declared ahead of the frame
  // it also outlives the header.
  ScopedClock scoped(clock);
  // 59 s into a minute: the next tick shows the next minute.
  const qint64 start = 1'700'000'000'000'000 - (1'700'000'000'000'000 % 60'000'000) + 59'000'000;
  // 1,700,000,000 s lies 20 s past a whole minute, so start is 1,700,000,039 s, and one second
  // later the minute changes.
  clock.setNowMicrosUtc(start);
  CustomerCanvas frame;
  const AppTheme theme = kitTheme();
  auto* header = frame.place(new SecondaryScreenHeader(theme), QPoint(0, 0), QSize(1920, 64));
  EXPECT_EQ(header->height(), SecondaryScreenHeader::kHeight);
  EXPECT_EQ(header->clock()->text(), _expectedClock(start));
  clock.advance(SecondaryScreenHeaderTitle::kTickMs);
  EXPECT_EQ(header->clock()->text(), _expectedClock(start + 1'000'000)) << "redrawn after one second";
  // Guards the check above: if both texts were equal, a header that never redrew would pass too.
  EXPECT_NE(_expectedClock(start), _expectedClock(start + 1'000'000));

  const QImage shot = screenshot(header, "secondary_screen_header");
  EXPECT_EQ(shot.pixelColor(5, 5), AppTheme::color(theme.primaryColor));
  EXPECT_EQ(shot.pixelColor(1900, 60), AppTheme::color(theme.primaryColor));
  // The pill's middle, left of the clock text, is white; the bar beside the pill is not.
  EXPECT_EQ(shot.pixelColor(960 - 170, 32), QColor(Qt::white));
  // White at 170 left of the middle and bar colour at 200 put the pill's left edge between the
  // two.
  EXPECT_EQ(shot.pixelColor(960 - 200, 32), AppTheme::color(theme.primaryColor));
  // The brand mark, white, in the leading 200.
  QImage leading = shot.copy(0, 0, 200, 64);
  EXPECT_GT(pixelsNear(leading, Qt::white, 30), 100);
  // The clock text in the text-selection colour.
  EXPECT_GT(pixelsNear(shot.copy(960 - 180, 0, 360, 64), AppTheme::color(theme.selectionColor), 60), 30);

  AppTheme other = theme;
  other.primaryColor = 0xFFB04020;
  other.cardFillColor = 0xFFFFF3E0;
  other.colorScheme.onPrimary = 0xFFFFEB3B;
  header->setTheme(other);
  const QImage recoloured = header->grab().toImage();
  EXPECT_EQ(recoloured.pixelColor(5, 5), AppTheme::color(other.primaryColor));
  EXPECT_EQ(recoloured.pixelColor(960 - 170, 32), AppTheme::color(other.cardFillColor)) << "the pill";
  EXPECT_GT(pixelsNear(recoloured.copy(0, 0, 200, 64), AppTheme::color(other.colorScheme.onPrimary), 30), 100)
      << "the brand mark";
  // No white may be left in the leading area, so the whole mark was recoloured and not just part
  // of it.
  EXPECT_EQ(pixelsNear(recoloured.copy(0, 0, 200, 64), Qt::white, 30), 0);
}

TEST(SecondaryScreenHeader, TheSecondaryHeaderIsWhiteWithItsTitleAndAGreyLineUnderIt) {
  CustomerCanvas frame;
  const AppTheme theme = kitTheme();
  auto* header = frame.place(new SecondaryScreenSecondaryHeader(theme, "Credit Card"), QPoint(0, 0), QSize(1920, 66));
  EXPECT_EQ(header->title(), "Credit Card");
  EXPECT_EQ(header->height(), SecondaryScreenSecondaryHeader::kHeight + SecondaryScreenSecondaryHeader::kLineHeight);
  auto* title = byName<QLabel>(header, "SecondaryScreenSecondaryHeaderTitle");
  EXPECT_TRUE(title->font().bold());
  const QImage shot = screenshot(header, "secondary_screen_secondary_header");
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::white));
  // The two lowest pixel rows are grey and the third from the bottom is white again, so the line
  // is two pixels high.
  EXPECT_EQ(shot.pixelColor(5, header->height() - 1), AppTheme::color(theme.mutedTextColor));
  EXPECT_EQ(shot.pixelColor(5, header->height() - 2), AppTheme::color(theme.mutedTextColor));
  EXPECT_EQ(shot.pixelColor(5, header->height() - 3), QColor(Qt::white));
  EXPECT_GT(pixelsNear(shot, AppTheme::color(theme.primaryColor), 40), 50) << "the title in the primary colour";
  header->setTitle("Signature");
  EXPECT_EQ(header->title(), "Signature");
  AppTheme other = theme;
  other.cardFillColor = 0xFFFFF3E0;
  header->setTheme(other);
  EXPECT_EQ(header->grab().toImage().pixelColor(5, 5), AppTheme::color(other.cardFillColor)) << "a new theme's card fill";
}

// The alert shows the warning picture over its message, cannot be tapped away and closes
// itself 5 seconds after it opened; whoever showed it waits until then.
TEST(SecondaryScreenCreditCardErrorAlert, ShowsItsMessageForFiveSecondsAndCannotBeTappedAway) {
  FakeClock clock;
  ScopedClock scoped(clock);
  CustomerCanvas frame;
  bool closed = false;
  // The coroutine uses the lambda's captures after it resumes, so the lambda needs a name and must
  // live until then. Calling a temporary lambda here would leave it with dangling references.
  auto wait = [&]() -> QCoro::Task<> {
    co_await SecondaryScreenCreditCardErrorAlert::show(frame.parent(), kitTheme(), "Card declined");
    closed = true;
  };
  // The coroutine waits inside show() until the alert closes, so it is started on its own and the
  // test body goes on.
  spawn(wait(), &frame.window);
  QCoreApplication::processEvents();
  auto* alert = frame.window.findChild<SecondaryScreenCreditCardErrorAlert*>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text(), "Card declined") << "a text that is no key shows as it is";
  auto* picture = byName<QLabel>(alert, "SecondaryScreenCreditCardErrorAlertPicture");
  EXPECT_FALSE(picture->pixmap().isNull()) << "the warning picture is an asset";
  const QImage shot = screenshot(&frame.window, "secondary_screen_credit_card_error_alert");
  EXPECT_GT(pixelsNear(shot.copy(alert->geometry()), QColor(0xF5, 0xA6, 0x23), 20), 500) << "the amber triangle";

  // The click lands on the navigator near its corner; a dialog that closes on outside taps would
  // be gone after it.
  QTest::mouseClick(frame.nav, Qt::LeftButton, {}, QPoint(10, 10));  // beside the alert
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame.nav->top()->isPage()) << "still shown";
  // Stops 10 ms short of the limit, then the 20 ms step below ends 10 ms past it, so closing too
  // early and not closing both fail.
  clock.advance(SecondaryScreenCreditCardErrorAlert::kShownMs - 10);
  QCoreApplication::processEvents();
  EXPECT_FALSE(closed);
  clock.advance(20);
  EXPECT_TRUE(waitFor([&] { return closed; }));
  EXPECT_TRUE(frame.nav->top()->isPage()) << "the dialog is gone";
}

TEST(SecondaryScreenCreditCardErrorAlert, ItsMessageIsLookedUpInTheTranslationTables) {
  CustomerCanvas frame;
  SecondaryScreenCreditCardErrorAlert alert(kitTheme(), "kiosk.orderComplete.thankYou");
  EXPECT_EQ(alert.text(), i18n("kiosk.orderComplete.thankYou"));
  // Without this the test would also pass if the lookup found nothing and returned the key on both
  // sides.
  EXPECT_NE(alert.text(), "kiosk.orderComplete.thankYou");
}

}  // namespace
