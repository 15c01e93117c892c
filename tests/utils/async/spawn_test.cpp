#include "utils/async/fake_clock.h"
#include "utils/async/spawn.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QStringList _warnings;

void _captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) _warnings << text;
}

// Counts live coroutine frames that hold one.
struct FrameProbe {
  static inline int alive = 0;
  FrameProbe() { ++alive; }
  FrameProbe(const FrameProbe&) { ++alive; }
  ~FrameProbe() { --alive; }
};

QCoro::Task<int> _waitThen(qint64 ms, int value) {
  FrameProbe probe;
  co_await Clock::instance().sleep(ms);
  co_return value;
}

QCoro::Task<> _waitThenThrow(qint64 ms, const char* what) {
  FrameProbe probe;
  co_await Clock::instance().sleep(ms);
  throw std::runtime_error(what);
}

QCoro::Task<> _throwAtOnce() {
  throw std::invalid_argument("bad order id");
  co_return;
}

// A step written as steps must be: it checks its object after the wait.
QCoro::Task<> _touchAfterWait(QObject* owner, int& touched) {
  QPointer<QObject> guard(owner);
  co_await Clock::instance().sleep(100);
  if (!guard) co_return;
  ++touched;
}

class SpawnTest : public ::testing::Test {
 protected:
  FakeClock clock;
  ScopedClock installed{clock};
  QtMessageHandler previous = nullptr;

  void SetUp() override {
    _warnings.clear();
    FrameProbe::alive = 0;
    previous = qInstallMessageHandler(_captureWarnings);
  }
  void TearDown() override { qInstallMessageHandler(previous); }
};

TEST_F(SpawnTest, KeepsTheStepRunningAndHandsItsResultOver) {
  QObject owner;
  std::optional<int> result;
  spawn(_waitThen(100, 7), &owner, [&](int value) { result = value; });
  EXPECT_EQ(FrameProbe::alive, 1);
  clock.advance(100);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(FrameProbe::alive, 0);
  EXPECT_TRUE(_warnings.isEmpty());
}

TEST_F(SpawnTest, LogsAnExceptionThatEscapesTheStep) {
  QObject owner;
  owner.setObjectName("payPage");
  bool done = false;
  spawn(_waitThenThrow(50, "printer offline"), &owner, [&] { done = true; });
  spawn(_throwAtOnce(), nullptr);
  ASSERT_EQ(_warnings.size(), 1);
  EXPECT_TRUE(_warnings[0].contains("bad order id")) << _warnings[0].toStdString();
  clock.advance(50);
  ASSERT_EQ(_warnings.size(), 2);
  EXPECT_TRUE(_warnings[1].contains("printer offline")) << _warnings[1].toStdString();
  EXPECT_TRUE(_warnings[1].contains("payPage"));
  EXPECT_FALSE(done);
  EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(SpawnTest, NothingTouchesAContextThatWasDestroyedMeanwhile) {
  auto* owner = new QObject;
  int touched = 0;
  bool done = false;
  spawn(_touchAfterWait(owner, touched), owner, [&] { done = true; });
  spawn(_waitThen(100, 1), owner, [&](int) { done = true; });
  delete owner;
  clock.advance(100);
  EXPECT_EQ(touched, 0);
  EXPECT_FALSE(done);
  EXPECT_EQ(FrameProbe::alive, 0);
  EXPECT_TRUE(_warnings.isEmpty());
}

TEST_F(SpawnTest, WithoutAContextTheContinuationAlwaysRuns) {
  std::optional<int> result;
  spawn(_waitThen(10, 3), nullptr, [&](int value) { result = value; });
  spawn(_waitThen(10, 4), nullptr);
  clock.advance(10);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(FrameProbe::alive, 0);
}

TEST_F(SpawnTest, AnExceptionFromTheContinuationIsLoggedToo) {
  QObject owner;
  spawn(_waitThen(0, 1), &owner, [](int) { throw std::runtime_error("redraw failed"); });
  ASSERT_EQ(_warnings.size(), 1);
  EXPECT_TRUE(_warnings[0].contains("redraw failed"));
}

}  // namespace
