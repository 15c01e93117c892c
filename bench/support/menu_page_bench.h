#pragma once

// What the menu-page benchmarks of every front end share: a page opened as the program opens it
// (made from nothing in its front end's themed root, shown, the event loop run until the page
// has painted its first frame), beside the same number of plain widgets in a layout opened the
// same way in the same root, one after the other in every round so that a loaded machine falls
// on both alike. Each round makes the page and the plain widgets anew and drops them untimed.
// At 125, 500 and 2,000 items; the figures are the rounds' medians, printed at the end with the
// ratio of the page to the plain widgets (goal: at most 1.5 at 500 items).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/median.h"

namespace bench_support {

// The item counts of every menu-page benchmark.
inline void menuSizes(benchmark::internal::Benchmark* b) {
  b->Arg(125)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}
constexpr int kGoalItems = 500;
constexpr double kMenuGoal = 1.5;

// Notes the first paint event a widget gets.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// The event loop run until `widget` has painted (at most 30 s): the turn that paints it also runs
// whatever was queued before the frame.
inline void runUntilPainted(QWidget* widget) {
  PaintWatch watch(widget);
  QElapsedTimer waited;
  waited.start();
  while (!watch.painted && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A widget dropped as the program drops a page: deleted, what it left for later let go, and the
// event loop run a further 100 ms, so that what the page set going (a picture request answered
// later) ends before the next measure.
inline void drop(QWidget* widget) {
  delete widget;
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QEventLoop settle;
  QTimer::singleShot(100, &settle, &QEventLoop::quit);
  settle.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The plain baseline: `count` QPushButtons of `cell` size in `columns` columns of a QGridLayout on
// a plain QWidget at `area` of `parent`, shown, painted (`cell` is the same for every front end:
// larger buttons cost the plain widgets more and would lower every page's ratio).
inline QWidget* openPlainWidgets(QWidget* parent, int count, QSize cell, int columns, QRect area) {
  auto* widget = new QWidget(parent);
  auto* grid = new QGridLayout(widget);
  grid->setSpacing(8);
  for (int i = 0; i < count; ++i) {
    auto* b = new QPushButton(QStringLiteral("Item %1").arg(i));
    b->setFixedSize(cell);
    grid->addWidget(b, i / columns, i % columns);
  }
  widget->setGeometry(area);
  widget->show();
  runUntilPainted(widget);
  return widget;
}

// The plain widgets' shape: every front end's baseline is the same buttons (the size of the
// landscape's item buttons, six to a row), laid out in the area of that front end's grid.
struct PlainShape {
  QSize cell;
  int columns;
  QRect area;
};
inline PlainShape plainIn(QRect area) { return {QSize(116, 140), 6, area}; }

// One front end's menu page: the medians per item count, printed when it goes (at exit).
class MenuPageFigures {
 public:
  explicit MenuPageFigures(const char* name) : _name(name) {}
  ~MenuPageFigures() {
    if (_page.empty()) return;
    std::string line;
    for (auto& [items, page] : _page) {
      const double p = median(page), plain = median(_plain[items]);
      std::printf("%s of %d items: opened and painted %.2f ms, plain widgets in a layout %.2f ms, ratio %.2f\n", _name,
                  items, p, plain, p / plain);
      char figure[64];
      std::snprintf(figure, sizeof figure, "%s%d: %.2f", line.empty() ? "" : ", ", items, p / plain);
      line += figure;
      if (items == kGoalItems) _atGoal = p / plain;
    }
    std::printf("%s, ratio to plain widgets by items (%s); at %d items %.2f (goal <= %.2f)\n", _name, line.c_str(),
                kGoalItems, _atGoal, kMenuGoal);
  }

  // A round: the page opened by `open` (made, shown, painted; it returns the widget to drop), then
  // the plain widgets, each timed, each dropped untimed.
  void round(int items, const std::function<QWidget*()>& open, const PlainShape& plain, QWidget* parent) {
    const auto t0 = std::chrono::steady_clock::now();
    QWidget* page = open();
    const auto t1 = std::chrono::steady_clock::now();
    drop(page);
    const auto t2 = std::chrono::steady_clock::now();
    QWidget* widgets = openPlainWidgets(parent, items, plain.cell, plain.columns, plain.area);
    const auto t3 = std::chrono::steady_clock::now();
    drop(widgets);
    _page[items].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    _plain[items].push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
  }

  void count(benchmark::State& state, int items) {
    state.counters["page_ms"] = median(_page[items]);
    state.counters["plain_ms"] = median(_plain[items]);
    state.counters["ratio"] = median(_page[items]) / median(_plain[items]);
  }

 private:
  const char* _name;
  std::map<int, std::vector<double>> _page, _plain;
  double _atGoal = 0;
};

// The benchmark body: `prepare(items)` puts the store of that many items in force (untimed), then
// the rounds.
inline void menuPageRounds(benchmark::State& state, MenuPageFigures& figures, const std::function<void(int)>& prepare,
                           const std::function<QWidget*()>& open, const PlainShape& plain, QWidget* parent) {
  const int items = int(state.range(0));
  prepare(items);
  for (auto _ : state) figures.round(items, open, plain, parent);
  figures.count(state, items);
}

}  // namespace bench_support
