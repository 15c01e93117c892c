/*
 * Checks two clocks behind one interface: a fake one whose time moves only when a test moves it,
 * and the system one, which runs on the event loop. Most tests install the fake clock as the
 * current instance, start timers or sleeps, advance by chosen amounts and compare what fired and
 * at which virtual time. Installing is scoped, so the clock that was there before comes back at
 * the end. Only the last test waits in real time.
 */
#include "utils/async/clock.h"
#include "utils/async/fake_clock.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The order of the members matters: the clock is built before it is installed and destroyed after
// it is uninstalled, so the current instance never points to a dead clock.
class FakeClockTest : public ::testing::Test {
 protected:
  FakeClock clock;
  ScopedClock installed{clock};
  QStringList fired;

  std::function<void()> record(const QString& name) {
    return [this, name] { fired << name; };
  }
  // Takes off the fake clock's starting time, so a fresh clock reads 0; the division turns
  // microseconds into whole milliseconds.
  qint64 elapsedMs() const { return (clock.nowMicrosUtc() - 1704067200000000) / 1000; }
};

// A timer fires once the time reaches its due time, that moment included. At 99 ms nothing is due;
// at 300 "a" and "b" have fired in the order they were started, then "c", although it was started
// first. The one due at 301 is the single timer left.
TEST_F(FakeClockTest, FiresDueTimersInTimeOrderAndThenStartOrder) {
  clock.singleShot(300, nullptr, record("c"));
  clock.singleShot(100, nullptr, record("a"));
  clock.singleShot(100, nullptr, record("b"));
  clock.singleShot(301, nullptr, record("late"));

  clock.advance(99);
  EXPECT_TRUE(fired.isEmpty());
  clock.advance(201);
  EXPECT_EQ(fired, QStringList({"a", "b", "c"}));
  EXPECT_EQ(elapsedMs(), 300);
  EXPECT_EQ(clock.pendingTimers(), 1);
}

// A callback runs with the clock set to its own due time, not to the end of the advance: the first
// one reads 100 although the advance goes to 200, and the timers it starts count from 100.
TEST_F(FakeClockTest, CallbacksSeeTheirOwnDueTimeAndMayStartTimers) {
  QList<qint64> seenAt;
  clock.singleShot(100, nullptr, [&] {
    seenAt << elapsedMs();
    // Due at 150 (inside this advance) and at 400 (outside it).
    clock.singleShot(50, nullptr, [&] { seenAt << elapsedMs(); });
    clock.singleShot(300, nullptr, [&] { seenAt << elapsedMs(); });
  });
  clock.advance(200);
  EXPECT_EQ(seenAt, QList<qint64>({100, 150}));
  EXPECT_EQ(elapsedMs(), 200);
  clock.advance(200);
  EXPECT_EQ(seenAt, QList<qint64>({100, 150, 400}));
}

// In 500 ms an interval of 120 fits four times, the last at 480. The handle stays active between
// firings, and cancelling takes the timer out of the pending ones.
TEST_F(FakeClockTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
  QList<qint64> seenAt;
  TimerHandle timer = clock.repeating(120, nullptr, [&] { seenAt << elapsedMs(); });
  clock.advance(500);
  EXPECT_EQ(seenAt, QList<qint64>({120, 240, 360, 480}));
  EXPECT_TRUE(timer.isActive());
  timer.cancel();
  EXPECT_FALSE(timer.isActive());
  clock.advance(500);
  EXPECT_EQ(seenAt.size(), 4);
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(FakeClockTest, RepeatingTimerCanCancelItselfFromItsCallback) {
  int calls = 0;
  // Declared before the timer starts, because the callback captures by reference the handle that
  // repeating() has yet to return.
  TimerHandle timer;
  timer = clock.repeating(10, nullptr, [&] {
    if (++calls == 3) timer.cancel();
  });
  clock.advance(1000);
  EXPECT_EQ(calls, 3);
}

// The repeating timer fires at 30 and 60; deleting the context then ends both timers, so the
// single one due at 100 never runs.
TEST_F(FakeClockTest, TimersDieWithTheirContext) {
  auto* context = new QObject;
  TimerHandle once = clock.singleShot(100, context, record("once"));
  TimerHandle every = clock.repeating(30, context, record("every"));
  clock.advance(60);
  EXPECT_EQ(fired, QStringList({"every", "every"}));
  delete context;
  EXPECT_FALSE(once.isActive());
  EXPECT_FALSE(every.isActive());
  clock.advance(1000);
  EXPECT_EQ(fired.size(), 2);
}

TEST_F(FakeClockTest, CancelledAndFinishedHandlesAreInert) {
  TimerHandle empty;
  empty.cancel();
  EXPECT_FALSE(empty.isActive());

  TimerHandle cancelled = clock.singleShot(10, nullptr, record("cancelled"));
  cancelled.cancel();
  TimerHandle done = clock.singleShot(10, nullptr, record("done"));
  clock.advance(10);
  EXPECT_EQ(fired, QStringList({"done"}));
  EXPECT_FALSE(done.isActive());
  // Cancelling a handle whose timer has already fired must do nothing, just as for the empty
  // handle above.
  done.cancel();
}

TEST_F(FakeClockTest, AnEscapingExceptionIsContainedAndLaterTimersStillFire) {
  clock.singleShot(10, nullptr, [] { throw std::runtime_error("boom"); });
  clock.singleShot(20, nullptr, record("after"));
  EXPECT_NO_THROW(clock.advance(30));
  EXPECT_EQ(fired, QStringList({"after"}));
}

// A QCoro task starts at once and runs to its first real wait, so the sleep is already counting
// when the caller gets the task back. The flag is held by reference and must outlive the task.
QCoro::Task<> _sleepThenMark(qint64 ms, bool& done) {
  co_await Clock::instance().sleep(ms);
  done = true;
}

TEST_F(FakeClockTest, SleepResumesOnlyWhenVirtualTimeReachesIt) {
  bool done = false;
  auto task = _sleepThenMark(250, done);
  clock.advance(249);
  EXPECT_FALSE(done);
  clock.advance(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(task.isReady());

  // A sleep of 0 does not suspend at all: the flag is set before the call returns, without any
  // advance.
  bool immediate = false;
  auto zero = _sleepThenMark(0, immediate);
  EXPECT_TRUE(immediate);
}

TEST_F(FakeClockTest, GivesTheCurrentTimeAsLocalAndUtcDateTimes) {
  clock.setNowMicrosUtc(DateTime::parse("2024-05-01T13:45:00.250391Z").epochMicros());
  EXPECT_EQ(clock.nowUtc().toIso(), "2024-05-01T13:45:00.250391Z");
  EXPECT_FALSE(clock.now().isUtc());
  EXPECT_EQ(clock.now(), DateTime::parse("2024-05-01T13:45:00.250391Z").toLocal());
  // The 1500 ms are added to the full microsecond time: 00.250391 becomes 01.750391, with the last
  // three digits kept.
  clock.advance(1500);
  EXPECT_EQ(clock.nowUtc().toIso(), "2024-05-01T13:45:01.750391Z");
}

TEST(ClockInstance, DefaultsToTheSystemClockAndRestoresAfterOverrides) {
  Clock* system = &Clock::instance();
  EXPECT_NE(dynamic_cast<SystemClock*>(system), nullptr);
  {
    FakeClock outer;
    ScopedClock a(outer);
    {
      FakeClock inner(42);
      ScopedClock b(inner);
      EXPECT_EQ(Clock::instance().nowMicrosUtc(), 42);
    }
    EXPECT_EQ(&Clock::instance(), &outer);
  }
  EXPECT_EQ(&Clock::instance(), system);

  // A clock destroyed while installed must not be left dangling.
  {
    FakeClock forgotten;
    Clock::setInstance(&forgotten);
  }
  EXPECT_EQ(&Clock::instance(), system);
}

TEST(SystemClock, ReadsWallTimeAndFiresThroughTheEventLoop) {
  SystemClock clock;
  const qint64 wallMs = QDateTime::currentMSecsSinceEpoch();
  EXPECT_NEAR(static_cast<double>(clock.nowMicrosUtc() / 1000), static_cast<double>(wallMs), 1000.0);

  QElapsedTimer elapsed;
  elapsed.start();
  QCoro::waitFor(clock.sleep(30));
  // One millisecond of slack, since elapsed() counts whole milliseconds and a timer may end
  // slightly early.
  EXPECT_GE(elapsed.elapsed(), 29);

  QEventLoop loop;
  int repeats = 0;
  bool deadFired = false;
  auto* context = new QObject;
  // This timer and the cancelled one below have the same 5 ms as the repeating one, so by its
  // third firing either would have shown itself.
  clock.singleShot(5, context, [&] { deadFired = true; });
  delete context;
  TimerHandle cancelled = clock.singleShot(5, nullptr, [&] { deadFired = true; });
  cancelled.cancel();
  TimerHandle every;
  every = clock.repeating(5, nullptr, [&] {
    if (++repeats == 3) {
      every.cancel();
      loop.quit();
    }
  });
  // A limit for the failing case: if the third repeat never comes, the loop ends after five
  // seconds and the checks fail instead of the test hanging.
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(repeats, 3);
  EXPECT_FALSE(every.isActive());
  EXPECT_FALSE(deadFired);
}

}  // namespace
