// Work that waits for the main window's first frame: it runs once, after the window's first paint
// (not at the show, not again on later paints), at the latest after its deadline for a window
// that is never painted, and never for a window that has gone.
#include "ui/app/first_paint.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class CountingWindow : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter(this).fillRect(rect(), Qt::white);
  }
};

TEST(FirstPaintTest, RunsOnceJustAfterTheFirstPaint) {
  CountingWindow window;
  window.resize(200, 100);
  int runs = 0, paintsBefore = -1;
  afterFirstPaint(&window, [&] {
    ++runs;
    paintsBefore = window.paints;
  }, 60000);
  window.show();
  EXPECT_EQ(runs, 0) << "not at the show";
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  EXPECT_EQ(paintsBefore, 1) << "after the window's first paint";
  window.repaint();
  window.update();
  QTest::qWait(50);
  EXPECT_EQ(runs, 1);
}

TEST(FirstPaintTest, AWindowNeverPaintedRunsItAtTheDeadlineAndAWindowGoneNever) {
  int runs = 0;
  {
    CountingWindow hidden;
    QElapsedTimer clock;
    clock.start();
    afterFirstPaint(&hidden, [&] { ++runs; }, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_EQ(hidden.paints, 0);
  }
  auto* gone = new CountingWindow;
  afterFirstPaint(gone, [&] { ++runs; }, 50);
  delete gone;
  QTest::qWait(150);
  EXPECT_EQ(runs, 1);
}

}  // namespace
