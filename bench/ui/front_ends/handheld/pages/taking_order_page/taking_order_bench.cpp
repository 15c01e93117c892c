// The two costs a server feels on the hand-held's order taking. First, a tap to the redrawn line
// list for an order of 100 lines: the store server's answer read into the order on screen and
// the list of cards worked out and laid out again; beside reading the answer alone. Each answer
// brings one line the list has not shown before. Goal: the list's own part costs no more than
// the read. Beside it, the same tap up to the list painted (scrolled to the line that changed)
// and the whole list painted afresh, each beside the read. Second, the menu panel made anew in the
// themed root, shown and painted with the event loop running, beside as many plain QPushButtons
// in a QGridLayout opened alike; at 125, 500 and 2,000 items. Goal: at most 1.5x at 500 items.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLayout>
#include <QLoggingCategory>
#include <cstdio>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "support/bench_source_dir.h"
#include "support/menu_page_bench.h"
#include "support/order_entry_app.h"
#include "support/order_entry_bench.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace handheld_order_bench {

using namespace bench_support;

struct Setup : OrderEntryApp {
  handpos::OrderDetailList* list = nullptr;
  handpos::TakingOrderPageMenuContent* menu = nullptr;

  Setup() : OrderEntryApp(QSizeF(720, 1280), QSize(720, 1280), FrontEnd::handheld) {
    list = new handpos::OrderDetailList(true, window.get());
    list->setGeometry(0, 1000, 720, 280);
    menu = new handpos::TakingOrderPageMenuContent(nullptr, window.get());
    menu->setGeometry(0, 0, 720, 1000);
    showWithOrder();
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

OrderEntryTimings _timings{"hand-held: "};

void BM_HandheldTapToRedrawnLineList(benchmark::State& state) {
  tapToRedrawnList(state, _timings, setup().answers, setup().list);
}

void BM_HandheldReadTheAnswerAlone(benchmark::State& state) { readTheAnswerAlone(state, _timings, setup().answers); }

// The same tap up to the list painted, scrolled to its end where the changed line is: the rebuild
// and then the event loop's turn that paints the changed rows and lets go of what the rebuild
// replaced, beside the read of the answer. And the whole list painted afresh, as a scroll does.
struct PaintedTimings {
  Timing read, list, loop, full;
  ~PaintedTimings() {
    if (read.rounds && list.rounds)
      std::printf("hand-held: tap to painted line list (%d lines): answer read %.1f us, list rebuilt %.1f us, event loop "
                  "turn (paint, release) %.1f us; rebuilt and painted %.2f of the read\n",
                  kOrderLines, read.micros(), list.micros(), loop.micros(), (list.micros() + loop.micros()) / read.micros());
    if (read.rounds && full.rounds)
      std::printf("hand-held: the whole line list painted afresh: %.1f us, %.2f of the read\n", full.micros(),
                  full.micros() / read.micros());
  }
} _painted;

void BM_HandheldTapToPaintedLineList(benchmark::State& state) {
  Setup& s = setup();
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  s.list->rebuildNow();
  s.list->ensureVisible(QRect(0, s.list->contentHeight() - 1, 1, 1));
  QCoreApplication::processEvents();
  for (auto _ : state) {
    const std::string& answer = s.answers.next();
    Order::Ptr read;
    timed(_painted.read, [&] { read = Order::fromJson(JsonDocument::parse(answer).root()); });
    order->updateState(std::move(read), false, order->startCall());
    timed(_painted.list, [&] { s.list->rebuildNow(); });
    timed(_painted.loop, [&] { QCoreApplication::processEvents(); });
  }
}

void BM_HandheldLineListRebuildAlone(benchmark::State& state) { listRebuildAlone(state, _timings, setup().list); }

void BM_HandheldLineListPaintedAfresh(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    timed(_painted.full, [&] { s.list->viewport()->repaint(); });
    QCoreApplication::processEvents();
  }
}

MenuPageFigures _menuFigures{"hand-held menu panel"};

// The menu panel as the order taking holds it, made from nothing each round.
void BM_HandheldMenuOpenBesidePlainWidgets(benchmark::State& state) {
  Setup& s = setup();
  // The menu the tap benchmarks keep on screen makes way for the one made each round.
  s.menu->hide();
  menuPageRounds(
      state, _menuFigures, [&](int items) { s.placeItems(items); },
      [&] {
        auto* menu = new handpos::TakingOrderPageMenuContent(nullptr, s.window.get());
        menu->setGeometry(0, 0, 720, 1000);
        menu->show();
        runUntilPainted(menu);
        return menu;
      },
      plainIn(QRect(0, 0, 720, 1000)), s.window.get());
}

BENCHMARK(BM_HandheldTapToRedrawnLineList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldReadTheAnswerAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldTapToPaintedLineList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldLineListRebuildAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldLineListPaintedAfresh)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldMenuOpenBesidePlainWidgets)->Apply(menuSizes);

}  // namespace handheld_order_bench
