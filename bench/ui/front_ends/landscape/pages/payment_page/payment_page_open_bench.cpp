// The landscape payment page opened from an order on screen, to its first paint: the page made
// as its route makes it, shown in the window, and the event loop run until the page has been
// painted. Orders of 10 and of 100 lines (each line with a modifier, every fourth with a special
// request). Baseline ("plain rows and buttons"): the same lines as plain widgets in a layout (a
// row of three labels per line, a label per modifier and request) beside as many plain buttons
// as the page shows, made, shown and painted the same way. Goal: at most 1.5x the baseline with
// 100 lines; the 10-line order shows what the page costs whatever its length (no goal).
// The event loop runs between rounds, and what a round leaves is deleted before the next.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "models/order/order.h"
#include "providers/order_provider/taking_order.h"
#include "support/order_entry_app.h"
#include "support/order_entry_bench.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"
#include "utils/json.h"
#include "utils/json_view.h"

namespace {

using namespace bench_support;

// The order answer of the order-entry benchmarks, cut to `lines` lines.
Json orderOf(int lines) {
  Json order = Json::parse(orderAnswer());
  Json& details = order["seatList"][0]["detailsList"];
  Json kept = Json::array();
  for (int i = 0; i < lines && i < int(details.size()); ++i) kept.push_back(details[std::size_t(i)]);
  details = kept;
  return order;
}

// Sees the first paint of a widget.
class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Shows `widget` (made by the caller inside the timing) and runs the event loop until it has
// been painted; false when no paint came within a second.
bool showUntilPainted(QWidget* widget) {
  FirstPaint seen;
  widget->installEventFilter(&seen);
  widget->show();
  QElapsedTimer waited;
  waited.start();
  while (!seen.painted && waited.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  widget->removeEventFilter(&seen);
  return seen.painted;
}

// What a round made goes, and the event loop runs, before the next round.
void clearRound(QWidget* widget) {
  delete widget;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

struct Setup : OrderEntryApp {
  Setup() : OrderEntryApp(QSizeF(1280, 800), QSize(1280, 800)) {
    window->show();
    QCoreApplication::processEvents();
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

struct Timings {
  std::map<int, Timing> page, plain;
  std::map<int, int> buttons;
  ~Timings() {
    for (const auto& [lines, t] : page) {
      const auto other = plain.find(lines);
      if (other == plain.end() || !other->second.rounds || !t.rounds) continue;
      std::printf("payment page of %d lines to its first paint: %.0f us; baseline plain rows and buttons (%d buttons) "
                  "%.0f us; ratio %.2f%s\n",
                  lines, t.micros(), buttons[lines], other->second.micros(), t.micros() / other->second.micros(),
                  lines >= 100 ? " (goal <= 1.50)" : " (no goal: the page's fixed part)");
    }
  }
};

Timings _timings;

void putOrderOnScreen(int lines) {
  TakingOrder::read()->updateState(Order::fromJson(orderOf(lines)));
  QCoreApplication::processEvents();
}

void BM_PaymentPageToFirstPaint(benchmark::State& state) {
  Setup& s = setup();
  const int lines = int(state.range(0));
  putOrderOnScreen(lines);
  Timing& t = _timings.page[lines];
  int buttons = 0;
  // One open before the timed ones: the program opens the page many times a session, and only
  // its first open in a run pays the fonts, glyphs and icons made once (the baseline warms up
  // the same way).
  {
    auto* page = new landscape::PaymentPage(s.window.get());
    page->setGeometry(QRect(QPoint(0, 0), s.window->size()));
    showUntilPainted(page);
    clearRound(page);
  }
  for (auto _ : state) {
    landscape::PaymentPage* page = nullptr;
    bool painted = false;
    timed(t, [&] {
      page = new landscape::PaymentPage(s.window.get());
      page->setGeometry(QRect(QPoint(0, 0), s.window->size()));
      painted = showUntilPainted(page);
    });
    if (!painted) state.SkipWithError("the page was not painted");
    buttons = int(page->findChildren<QAbstractButton*>().size());
    clearRound(page);
  }
  _timings.buttons[lines] = buttons;
  state.counters["lines"] = lines;
  state.counters["buttons"] = buttons;
}

// The same lines as plain rows in a scrolled column, and as many plain buttons in a grid beside.
void BM_PlainRowsAndButtonsToFirstPaint(benchmark::State& state) {
  Setup& s = setup();
  const int lines = int(state.range(0));
  const Order::Ptr order = Order::fromJson(orderOf(lines));
  const int buttons = std::max(1, _timings.buttons[lines]);
  Timing& t = _timings.plain[lines];
  const auto open = [&](bool* painted) {
    auto* page = new QWidget(s.window.get());
    auto* row = new QHBoxLayout(page);
    auto* scroll = new QScrollArea;
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    for (const OrderDetail::Ptr& line : order->detailList()) {
      auto* cells = new QHBoxLayout;
      cells->addWidget(new QLabel(QString::number(line->quantity)));
      cells->addWidget(new QLabel(line->menuItemName.value_or(QString())), 1);
      cells->addWidget(new QLabel(QString::number(line->subtotalAmount, 'f', 2)));
      column->addLayout(cells);
      for (const auto& modifier : line->modifierList) column->addWidget(new QLabel(modifier.name.value_or(QString())));
      for (const auto& request : line->specialRequestList) column->addWidget(new QLabel(request.name.value_or(QString())));
    }
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(420);
    row->addWidget(scroll);
    auto* grid = new QGridLayout;
    for (int i = 0; i < buttons; ++i) grid->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i)), i / 4, i % 4);
    row->addLayout(grid, 1);
    page->setGeometry(QRect(QPoint(0, 0), s.window->size()));
    *painted = showUntilPainted(page);
    return page;
  };
  {
    bool painted = false;
    clearRound(open(&painted));  // warmed up as the page is
  }
  for (auto _ : state) {
    QWidget* page = nullptr;
    bool painted = false;
    timed(t, [&] { page = open(&painted); });
    if (!painted) state.SkipWithError("the plain widgets were not painted");
    clearRound(page);
  }
  state.counters["lines"] = lines;
  state.counters["buttons"] = buttons;
}

}  // namespace

BENCHMARK(BM_PaymentPageToFirstPaint)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainRowsAndButtonsToFirstPaint)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);
