/*
 * Checks two ways of holding back calls that share a string tag: the debouncer runs the last call
 * after a quiet spell, while the throttle runs the first and drops the rest until its window
 * closes. Both keep their state by tag outside any object, so the fixture clears it after each
 * test. Time comes from a fake clock, and the list of recorded names shows which calls ran and in
 * what order.
 */
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"
#include "utils/async/throttle.h"

#include <gtest/gtest.h>

namespace {

class KeyedTimingTest : public ::testing::Test {
 protected:
  FakeClock clock;
  ScopedClock installed{clock};
  QStringList ran;

  // The body of the destructor runs before the members go, so waiting calls, which capture this
  // fixture, are dropped while the list and the clock still exist.
  ~KeyedTimingTest() override {
    Debouncer::reset();
    Throttle::reset();
  }
  std::function<void()> record(const QString& name) {
    return [this, name] { ran << name; };
  }
};

// The second call, at 200 ms, starts the wait afresh: nothing has run at 699, and at 700 only the
// second call runs. The first would have been due at 500.
TEST_F(KeyedTimingTest, DebounceRunsOnlyTheLastCallAfterAQuietSpell) {
  Debouncer::debounce("setIp", 500, record("10.0.0.1"));
  clock.advance(200);
  Debouncer::debounce("setIp", 500, record("10.0.0.2"));
  clock.advance(499);
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_TRUE(Debouncer::isPending("setIp"));
  clock.advance(1);
  EXPECT_EQ(ran, QStringList({"10.0.0.2"}));
  EXPECT_FALSE(Debouncer::isPending("setIp"));
  clock.advance(5000);
  EXPECT_EQ(ran.size(), 1);
}

TEST_F(KeyedTimingTest, DebounceTagsAreSharedAcrossCallersButIndependentOfEachOther) {
  // Two widgets using the same tag: the second press replaces the first.
  Debouncer::debounce("addToCart", 300, record("first widget"));
  Debouncer::debounce("addToCart", 300, record("second widget"));
  Debouncer::debounce("googleAPIKey", 1000, record("key"));
  clock.advance(300);
  EXPECT_EQ(ran, QStringList({"second widget"}));
  Debouncer::cancel("googleAPIKey");
  // Cancelling a tag that was never used is harmless.
  Debouncer::cancel("never used");
  clock.advance(1000);
  EXPECT_EQ(ran, QStringList({"second widget"}));
}

TEST_F(KeyedTimingTest, DebouncedCallIsDroppedWhenItsContextGoes) {
  auto* widget = new QObject;
  Debouncer::debounce("googleAPIKey", 1000, widget, record("save"));
  delete widget;
  clock.advance(1000);
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_FALSE(Debouncer::isPending("googleAPIKey"));
}

TEST_F(KeyedTimingTest, DebouncedCallMayDebounceItsOwnTagAgain) {
  int runs = 0;
  // A named std::function, because the lambda has to pass itself on; it is captured by reference
  // and must outlive the waiting calls. It runs at 100, 200 and 300 ms and then stops asking. The
  // tag has to be free before the function runs, or the new call made inside it would be lost.
  std::function<void()> again = [&] {
    if (++runs < 3) Debouncer::debounce("poll", 100, again);
  };
  Debouncer::debounce("poll", 100, again);
  clock.advance(1000);
  EXPECT_EQ(runs, 3);
}

TEST_F(KeyedTimingTest, AFlushRunsTheWaitingCallsOfItsTagsOnceAndAtOnce) {
  Debouncer::debounce("form/name", 1000, record("name"));
  Debouncer::debounce("form/ip", 1000, record("ip"));
  Debouncer::debounce("other", 1000, record("other"));
  EXPECT_EQ(Debouncer::flushPrefixed("form/"), 2);
  // The order in which flushed calls run is not part of the check, so the names are sorted first.
  ran.sort();
  EXPECT_EQ(ran, QStringList({"ip", "name"}));
  EXPECT_FALSE(Debouncer::isPending("form/name"));
  EXPECT_TRUE(Debouncer::isPending("other"));
  clock.advance(1000);  // the flushed calls do not run a second time
  // Three in all: the two flushed calls and "other", which has now run at its own time.
  EXPECT_EQ(ran.size(), 3);
  EXPECT_FALSE(Debouncer::flush("form/name"));
  Debouncer::debounce("form/name", 1000, record("again"));
  EXPECT_TRUE(Debouncer::flush("form/name"));
  EXPECT_EQ(ran.last(), "again");
}

// The slash is part of the prefix: it takes in deeper tags such as "form/address/0/street" but
// leaves "formless" alone.
TEST_F(KeyedTimingTest, CancelPrefixedDropsOnlyTheTagsUnderThePrefix) {
  Debouncer::debounce("form/name", 1000, record("name"));
  Debouncer::debounce("form/address/0/street", 1000, record("street"));
  Debouncer::debounce("formless", 1000, record("formless"));
  EXPECT_EQ(Debouncer::cancelPrefixed("form/"), 2);
  clock.advance(1000);
  EXPECT_EQ(ran, QStringList({"formless"}));
  EXPECT_EQ(Debouncer::cancelPrefixed("form/"), 0);
}

// An open window means that calls are dropped. The first call opens it from 0 to 2000 ms, so a
// call at 1999 is refused and one at 2000 runs; another tag has a window of its own.
TEST_F(KeyedTimingTest, ThrottleRunsTheFirstCallAndDropsOthersUntilTheWindowCloses) {
  EXPECT_TRUE(Throttle::run("send", 2000, record("send 1")));
  clock.advance(1999);
  EXPECT_FALSE(Throttle::run("send", 2000, record("send 2")));
  EXPECT_TRUE(Throttle::isOpen("send"));
  EXPECT_TRUE(Throttle::run("goToDineIn", 1000, record("dine in")));
  clock.advance(1);
  // The window counts from the first call, not from the dropped one.
  EXPECT_FALSE(Throttle::isOpen("send"));
  EXPECT_TRUE(Throttle::run("send", 2000, record("send 3")));
  EXPECT_EQ(ran, QStringList({"send 1", "dine in", "send 3"}));
}

TEST_F(KeyedTimingTest, ThrottleWindowIsOpenWhileTheFunctionRuns) {
  // Starts as true, so only a refused inner call can make it false. The window must therefore open
  // before the function is called, not after it returns.
  bool nestedRan = true;
  Throttle::run("send", 2000, [&] { nestedRan = Throttle::run("send", 2000, [] {}); });
  EXPECT_FALSE(nestedRan);
}

TEST_F(KeyedTimingTest, ThrottleWindowIsCountedByTimerNotWallTime) {
  Throttle::run("send", 2000, record("send 1"));
  // The wall clock is set back by an hour: the window still ends after 2 s.
  clock.setNowMicrosUtc(clock.nowMicrosUtc() - 3600LL * 1000000);
  clock.advance(2000);
  EXPECT_TRUE(Throttle::run("send", 2000, record("send 2")));
  EXPECT_EQ(ran.size(), 2);
}

}  // namespace
