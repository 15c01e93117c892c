/*
 * Follows a value from its asynchronous load to the code that waits for it. A holder starts its
 * load when it is built, goes from loading to a value or an error, and announces the change;
 * others can await that, with or without a deadline. Providers build a new holder when
 * invalidated, and a general helper awaits one signal of an object. The loads sleep on the
 * installed fake clock, so a test decides to the millisecond when each one ends.
 */
#include "utils/async/async_value.h"
#include "utils/async/fake_clock.h"
#include "utils/async/future_holder.h"
#include "utils/async/providers.h"
#include "utils/async/signal_wait.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Asking for the value while loading or after an error throws, while the pointer and fallback
// forms stay quiet. Equality compares the state as well as the text, and a default-made object is
// in the loading state.
TEST(AsyncValue, ReportsEachOfItsThreeStates) {
  const auto loading = AsyncValue<QString>::loading();
  EXPECT_TRUE(loading.isLoading());
  EXPECT_FALSE(loading.hasValue());
  EXPECT_THROW(loading.value(), std::logic_error);
  EXPECT_EQ(loading.valueOrNull(), nullptr);
  EXPECT_EQ(loading.valueOr("none"), "none");
  EXPECT_TRUE(loading.errorMessage().isEmpty());

  const auto value = AsyncValue<QString>::data("80mm");
  EXPECT_TRUE(value.hasValue());
  EXPECT_FALSE(value.isLoading());
  EXPECT_EQ(value.value(), "80mm");
  EXPECT_EQ(value.valueOr("none"), "80mm");

  // An error whose message looks like a value is still an error.
  const auto error = AsyncValue<QString>::error("80mm");
  EXPECT_TRUE(error.hasError());
  EXPECT_FALSE(error.hasValue());
  EXPECT_EQ(error.errorMessage(), "80mm");
  EXPECT_THROW(error.value(), std::logic_error);
  EXPECT_NE(error, value);
  EXPECT_EQ(value, AsyncValue<QString>::data("80mm"));
  EXPECT_EQ(AsyncValue<QString>(), loading);
}

QCoro::Task<bool> _loadAfter(qint64 ms, bool result) {
  co_await Clock::instance().sleep(ms);
  co_return result;
}

QCoro::Task<bool> _failAfter(qint64 ms) {
  co_await Clock::instance().sleep(ms);
  throw std::runtime_error("Please set local server first.");
}

// Awaits in a task of its own so that the test can go on moving the clock; a blocking wait would
// never end, as nothing else moves the time. The output stays empty until the answer comes. Holder
// and output are references and must outlive the wait; a deadline of -1 means none.
template <typename T>
QCoro::Task<> _settleInto(FutureHolder<T>& holder, qint64 deadlineMs,
                          std::optional<AsyncValue<T>>& out) {
  out = co_await holder.settled(deadlineMs);
}

class FutureHolderTest : public ::testing::Test {
 protected:
  FakeClock clock;
  ScopedClock installed{clock};
};

TEST_F(FutureHolderTest, LoadsThenHoldsTheValue) {
  FutureHolder<bool> holder([] { return _loadAfter(300, true); });
  int changes = 0;
  QObject::connect(&holder, &StateHolder::changed, [&] { ++changes; });
  EXPECT_TRUE(holder.state().isLoading());
  clock.advance(299);
  EXPECT_TRUE(holder.state().isLoading());
  clock.advance(1);
  EXPECT_EQ(holder.state(), AsyncValue<bool>::data(true));
  EXPECT_EQ(changes, 1);
}

TEST_F(FutureHolderTest, AFailureBecomesTheErrorState) {
  FutureHolder<bool> holder([] { return _failAfter(10); });
  clock.advance(10);
  EXPECT_TRUE(holder.state().hasError());
  EXPECT_EQ(holder.state().errorMessage(), "Please set local server first.");
}

// The load is still asleep when its holder is deleted; when it wakes at 100 ms it must not write
// into the dead holder.
TEST_F(FutureHolderTest, AHolderDestroyedWhileLoadingIsNotTouched) {
  auto* holder = new FutureHolder<bool>([] { return _loadAfter(100, true); });
  delete holder;
  EXPECT_NO_THROW(clock.advance(100));
}

// The deadline at 200 ms answers with the state of that moment, still loading, while the wait
// without a deadline lasts until the load ends at 500. The loaded value is false, so an answer
// cannot be mistaken for mere truth.
TEST_F(FutureHolderTest, SettledWaitsForTheFirstValueOrTheDeadline) {
  FutureHolder<bool> holder([] { return _loadAfter(500, false); });
  std::optional<AsyncValue<bool>> early;
  std::optional<AsyncValue<bool>> patient;
  auto a = _settleInto(holder, 200, early);
  auto b = _settleInto(holder, -1, patient);
  clock.advance(200);
  // The optional is dereferenced next, so an empty one has to end the test here.
  ASSERT_TRUE(early.has_value());
  EXPECT_TRUE(early->isLoading());
  EXPECT_FALSE(patient.has_value());
  clock.advance(300);
  ASSERT_TRUE(patient.has_value());
  EXPECT_EQ(*patient, AsyncValue<bool>::data(false));

  // Once settled it answers at once.
  std::optional<AsyncValue<bool>> later;
  auto c = _settleInto(holder, 0, later);
  EXPECT_EQ(later, AsyncValue<bool>::data(false));
}

TEST_F(FutureHolderTest, SettlingLeavesTheHeldValueInPlace) {
  FutureHolder<QString> holder([]() -> QCoro::Task<QString> {
    co_await Clock::instance().sleep(10);
    co_return QStringLiteral("80mm");
  });
  clock.advance(10);
  // Settled twice on purpose: if the first answer moved the string out of the holder, the second
  // would find it empty. A bool would not show this.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::optional<AsyncValue<QString>> settled;
    auto task = _settleInto(holder, 0, settled);
    EXPECT_EQ(settled, AsyncValue<QString>::data("80mm"));
    EXPECT_EQ(holder.state(), AsyncValue<QString>::data("80mm"));
  }
}

TEST_F(FutureHolderTest, InvalidatingItsProviderComputesAgain) {
  int loads = 0;
  Providers::define("kioskHomeInitialLoadProvider", [&loads] {
    ++loads;
    return std::make_shared<FutureHolder<bool>>([] { return _loadAfter(100, true); });
  });
  int changes = 0;
  auto watch = Providers::watch("kioskHomeInitialLoadProvider", nullptr, [&] { ++changes; });
  clock.advance(100);
  EXPECT_TRUE(Providers::read<FutureHolder<bool>>("kioskHomeInitialLoadProvider")->state().hasValue());

  // Drops the holder with its value; the next read gets a new one from the factory, loading again,
  // which makes two loads in all.
  Providers::invalidate("kioskHomeInitialLoadProvider");
  EXPECT_TRUE(Providers::read<FutureHolder<bool>>("kioskHomeInitialLoadProvider")->state().isLoading());
  clock.advance(100);
  EXPECT_TRUE(Providers::read<FutureHolder<bool>>("kioskHomeInitialLoadProvider")->state().hasValue());
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(changes, 3);  // value, invalidated, value again
  // The definition captures a local counter by reference, so it has to be dropped before the test
  // returns.
  Providers::reset();
}

QCoro::Task<> _waitInto(StateHolder* sender, qint64 deadlineMs, std::optional<bool>& out) {
  out = co_await waitForSignal(sender, &StateHolder::changed, deadlineMs);
}

// The wait gives true for the signal and false for the other endings: the deadline passed, the
// sender was destroyed, or there was no sender at all. Once a wait has ended, a later signal or
// deadline must not change its result.
TEST_F(FutureHolderTest, WaitForSignalEndsOnTheSignalTheDeadlineOrTheSenderGoing) {
  ValueHolder<int> holder;
  std::optional<bool> emitted, timedOut, senderGone, noSender;

  auto a = _waitInto(&holder, 1000, emitted);
  clock.advance(999);
  holder.setState(1);
  EXPECT_EQ(emitted, true);
  clock.advance(1);  // the cancelled deadline must not resume it again
  EXPECT_EQ(emitted, true);

  auto b = _waitInto(&holder, 1000, timedOut);
  clock.advance(1000);
  EXPECT_EQ(timedOut, false);
  holder.setState(2);
  EXPECT_EQ(timedOut, false);

  auto* doomed = new ValueHolder<int>;
  // Without a deadline, only the sender's destruction can end this wait.
  auto c = _waitInto(doomed, -1, senderGone);
  delete doomed;
  EXPECT_EQ(senderGone, false);

  auto d = _waitInto(nullptr, -1, noSender);
  EXPECT_EQ(noSender, false);
  // Each finished wait has to take its deadline timer with it.
  EXPECT_EQ(clock.pendingTimers(), 0);
}

}  // namespace
