#include "utils/async/providers.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A small holder that counts how many of its kind exist.
class Counter : public ValueHolder<int> {
 public:
  static inline int made = 0;
  static inline int alive = 0;
  Counter() { ++made, ++alive; }
  ~Counter() override { --alive; }
};

class ProvidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counter::made = 0;
    Counter::alive = 0;
    Providers::define("counterProvider", [] { return std::make_shared<Counter>(); });
    Providers::define("closeOutReportProvider", [] { return std::make_shared<Counter>(); },
                      ProviderLifetime::autoDispose);
  }
  void TearDown() override {
    Providers::reset();
    EXPECT_EQ(Counter::alive, 0);
  }
};

TEST_F(ProvidersTest, MadeOnFirstReadAndKeptForTheRun) {
  EXPECT_FALSE(Providers::exists("counterProvider"));
  EXPECT_EQ(Counter::made, 0);
  auto first = Providers::read<Counter>("counterProvider");
  first->setState(5);
  first.reset();
  {
    auto watch = Providers::watch("counterProvider", nullptr, [] {});
  }
  EXPECT_TRUE(Providers::exists("counterProvider"));
  EXPECT_EQ(Providers::read<Counter>("counterProvider")->state(), 5);
  EXPECT_EQ(Counter::made, 1);
  // Reachable by any base it has.
  EXPECT_NE(Providers::read<StateHolder>("counterProvider"), nullptr);
}

TEST_F(ProvidersTest, AutoDisposeReleasesWhenTheLastWatcherGoes) {
  auto page1 = Providers::watch("closeOutReportProvider", nullptr, [] {});
  auto page2 = Providers::watch("closeOutReportProvider", nullptr, [] {});
  Providers::read<Counter>("closeOutReportProvider")->setState(3);
  page1.release();
  EXPECT_EQ(Providers::read<Counter>("closeOutReportProvider")->state(), 3);
  page2 = ProviderWatch();
  EXPECT_FALSE(Providers::exists("closeOutReportProvider"));
  EXPECT_EQ(Counter::alive, 0);
  // Made afresh, with its first state, the next time.
  EXPECT_EQ(Providers::read<Counter>("closeOutReportProvider")->state(), 0);
  EXPECT_EQ(Counter::made, 2);
}

TEST_F(ProvidersTest, AutoDisposeInstanceLivesWhileSomeoneHoldsIt) {
  auto held = Providers::read<Counter>("closeOutReportProvider");
  {
    auto watch = Providers::watch("closeOutReportProvider", nullptr, [] {});
  }
  EXPECT_EQ(Providers::read<Counter>("closeOutReportProvider"), held);
  held.reset();
  EXPECT_FALSE(Providers::exists("closeOutReportProvider"));
}

TEST_F(ProvidersTest, WatchersAreToldOfChangesUntilTheirTokenOrContextGoes) {
  int tokenCalls = 0;
  int contextCalls = 0;
  auto* page = new QObject;
  auto byToken = Providers::watch("counterProvider", nullptr, [&] { ++tokenCalls; });
  auto byContext = Providers::watch("counterProvider", page, [&] { ++contextCalls; });
  auto counter = Providers::read<Counter>("counterProvider");

  counter->setState(1);
  EXPECT_EQ(tokenCalls, 1);
  EXPECT_EQ(contextCalls, 1);
  delete page;
  counter->setState(2);
  EXPECT_EQ(contextCalls, 1);
  ProviderWatch moved = std::move(byToken);
  EXPECT_FALSE(byToken.isWatching());
  counter->setState(3);
  EXPECT_EQ(tokenCalls, 3);
  moved.release();
  counter->setState(4);
  EXPECT_EQ(tokenCalls, 3);
  EXPECT_EQ(Providers::watcherCount("counterProvider"), 1);
}

TEST_F(ProvidersTest, AWatcherMayStopWatchingWhileBeingTold) {
  ProviderWatch watch;
  int calls = 0;
  watch = Providers::watch("closeOutReportProvider", nullptr, [&] {
    ++calls;
    watch.release();  // the holder goes with it, mid-signal
  });
  Providers::read<Counter>("closeOutReportProvider")->setState(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Providers::exists("closeOutReportProvider"));
}

TEST_F(ProvidersTest, InvalidateRemakesTheHolderAndMovesItsWatchers) {
  auto before = Providers::read<Counter>("counterProvider");
  before->setState(9);
  int calls = 0;
  auto watch = Providers::watch("counterProvider", nullptr, [&] { ++calls; });

  Providers::invalidate("counterProvider");
  EXPECT_EQ(calls, 1);
  auto after = Providers::read<Counter>("counterProvider");
  EXPECT_NE(after, before);
  EXPECT_EQ(after->state(), 0);
  before->setState(10);  // the old one no longer reaches the watcher
  EXPECT_EQ(calls, 1);
  after->setState(1);
  EXPECT_EQ(calls, 2);

  watch.release();
  after.reset();
  before.reset();
  Providers::invalidate("counterProvider");
  EXPECT_FALSE(Providers::exists("counterProvider"));
  EXPECT_EQ(Counter::alive, 0);
}

TEST_F(ProvidersTest, ResetDropsInstancesWatchesAndOverrides) {
  Providers::override("counterProvider", [] {
    auto fake = std::make_shared<Counter>();
    fake->setState(42);
    return fake;
  });
  int calls = 0;
  auto watch = Providers::watch("counterProvider", nullptr, [&] { ++calls; });
  EXPECT_EQ(Providers::read<Counter>("counterProvider")->state(), 42);

  Providers::reset();
  EXPECT_FALSE(Providers::exists("counterProvider"));
  EXPECT_EQ(Counter::alive, 0);
  EXPECT_EQ(Providers::read<Counter>("counterProvider")->state(), 0);
  Providers::read<Counter>("counterProvider")->setState(1);
  EXPECT_EQ(calls, 0);
  watch.release();  // a token from before the reset is harmless
}

TEST_F(ProvidersTest, ProgrammingErrorsAreReportedNotHidden) {
  EXPECT_THROW(Providers::read<Counter>("noSuchProvider"), std::logic_error);
  EXPECT_THROW(Providers::read<ValueHolder<QString>>("counterProvider"), std::logic_error);
  Providers::define("selfProvider", [] { return Providers::read<Counter>("selfProvider"); });
  EXPECT_THROW(Providers::read<Counter>("selfProvider"), std::logic_error);
  Providers::define("emptyProvider", [] { return std::shared_ptr<QObject>(); });
  EXPECT_THROW(Providers::read<QObject>("emptyProvider"), std::logic_error);
  // A failed making leaves the provider usable once it is fixed.
  Providers::override("selfProvider", [] { return std::make_shared<Counter>(); });
  EXPECT_NO_THROW(Providers::read<Counter>("selfProvider"));
}

TEST_F(ProvidersTest, AFactoryMayReadOtherProviders) {
  Providers::define("doubledProvider", [] {
    auto doubled = std::make_shared<Counter>();
    doubled->setState(Providers::read<Counter>("counterProvider")->state() * 2);
    return doubled;
  });
  Providers::read<Counter>("counterProvider")->setState(21);
  EXPECT_EQ(Providers::read<Counter>("doubledProvider")->state(), 42);
}

}  // namespace
