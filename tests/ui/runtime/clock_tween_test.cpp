/*
 * Runs a ClockTween on a fake clock and checks its value, its running state and the timers it
 * leaves behind. Each case gives a 200 ms tween a target, advances the fixture's clock by hand and
 * reads the value back, so no case waits for real time. Between them they cover a full move, a
 * change of target on the way, a first followed value, a jump and a clock set back.
 */
#include "ui/runtime/clock_tween.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "utils/async/fake_clock.h"

namespace {

class ClockTweenTest : public ::testing::Test {
 protected:
  FakeClock clock;
  // Declared after the clock so that it is destroyed first, while the clock it refers to still
  // exists.
  ScopedClock onFakeTime{clock};
};

TEST_F(ClockTweenTest, AMoveEndsExactlyAtItsTargetAndItsFramesStop) {
  ClockTween tween(200, QEasingCurve::OutCubic, 0);
  QSignalSpy finished(&tween, &ClockTween::finished);
  tween.animateTo(100);
  EXPECT_TRUE(tween.isRunning());
  EXPECT_EQ(tween.value(), 0) << "it starts where it stood";
  double before = 0;
  // Nine steps, to 180 ms; the last 20 ms are advanced apart, because only there must the value
  // equal the target.
  for (int ms = 20; ms < 200; ms += 20) {
    clock.advance(20);
    const double now = tween.value();
    EXPECT_GT(now, before) << ms << " ms: moving on";
    EXPECT_LT(now, 100) << ms << " ms: not there yet";
    before = now;
  }
  clock.advance(20);
  EXPECT_EQ(tween.value(), 100);
  EXPECT_FALSE(tween.isRunning());
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(clock.pendingTimers(), 0) << "no frames once it stands";
  tween.animateTo(100);
  EXPECT_FALSE(tween.isRunning()) << "already there: nothing moves";
}

TEST_F(ClockTweenTest, ASecondTargetMidWayStartsFromWhereTheValueStandsAndEndsAtTheNewest) {
  const struct {
    const char* name;
    double second;
    qint64 atMs;
  } rows[] = {{"back to the start", 0, 100}, {"further on", 250, 100}, {"just before the end", 0, 190}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ClockTween tween(200, QEasingCurve::InOutQuad, 0);
    tween.animateTo(100);
    clock.advance(row.atMs);
    const double mid = tween.value();
    tween.animateTo(row.second);
    EXPECT_DOUBLE_EQ(tween.value(), mid) << "no jump";
    // In the last row the second move starts at 190 ms, so it must still run at 389 and stop at
    // 390; the 10 ms left of the first move do not count.
    clock.advance(199);
    EXPECT_TRUE(tween.isRunning()) << "the second move takes its whole time";
    clock.advance(1);
    EXPECT_EQ(tween.value(), row.second);
    EXPECT_FALSE(tween.isRunning());
    EXPECT_EQ(clock.pendingTimers(), 0);
  }
}

TEST_F(ClockTweenTest, AFollowedValueStandsAtItsFirstTargetAndMovesToTheNext) {
  ClockTween tween(200, QEasingCurve::OutCubic, 0);
  tween.follow(40);
  EXPECT_EQ(tween.value(), 40);
  EXPECT_FALSE(tween.isRunning());
  tween.follow(90);
  EXPECT_TRUE(tween.isRunning());
  EXPECT_EQ(tween.value(), 40);
  clock.advance(200);
  EXPECT_EQ(tween.value(), 90);
}

TEST_F(ClockTweenTest, AJumpOrAClockSetBackEndsTheMoveAtOnce) {
  ClockTween tween(200, QEasingCurve::OutCubic, 0);
  tween.animateTo(100);
  clock.advance(50);
  tween.jumpTo(30);
  EXPECT_EQ(tween.value(), 30);
  EXPECT_FALSE(tween.isRunning());
  EXPECT_EQ(clock.pendingTimers(), 0);

  tween.animateTo(80);
  clock.advance(50);
  // An hour is 3,600,000,000 microseconds, more than a 32-bit int holds, hence the LL. The move is
  // 50 ms in when the clock goes back, and one frame later it must stand at its target.
  clock.setNowMicrosUtc(clock.nowMicrosUtc() - 3600LL * 1000 * 1000);
  clock.advance(ClockTween::kFrameMs);
  EXPECT_EQ(tween.value(), 80) << "a clock an hour back does not hold the move for an hour";
  EXPECT_FALSE(tween.isRunning());
}

}  // namespace
