// The two costs a server feels on the hand-held's order taking. First, a tap to the redrawn line
// list for an order of 100 lines: the store server's answer read into the order on screen and
// the list of cards worked out and laid out again; beside reading the answer alone. Each answer
// brings one line the list has not shown before. Goal: the list's own part costs no more than
// the read. Second, the menu panel of 500 items built and laid out, beside 500 plain
// QPushButtons in a QGridLayout. Goal: at most 1.5x.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLayout>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "support/bench_source_dir.h"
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

  Setup() : OrderEntryApp(QSizeF(720, 1280), QSize(720, 1280)) {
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

OrderEntryTimings _timings{"hand-held: ", "menu panel"};

void BM_HandheldTapToRedrawnLineList(benchmark::State& state) {
  tapToRedrawnList(state, _timings, setup().answers, setup().list);
}

void BM_HandheldReadTheAnswerAlone(benchmark::State& state) { readTheAnswerAlone(state, _timings, setup().answers); }

void BM_HandheldLineListRebuildAlone(benchmark::State& state) { listRebuildAlone(state, _timings, setup().list); }

void BM_HandheldMenuGridOf500Items(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    timed(_timings.grid, [&] {
      s.menu->categoryOnSelected(0);
      if (QWidget* grid = s.menu->tiles().value(0) ? s.menu->tiles().value(0)->parentWidget() : nullptr)
        if (grid->layout()) grid->layout()->activate();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    benchmark::DoNotOptimize(s.menu->tiles().size());
  }
}

void BM_HandheldPlainGridOf500Buttons(benchmark::State& state) {
  plainGridOfButtons(state, _timings, setup().window.get(), QSize(228, 110), 3, QRect(0, 0, 720, 1000));
}

BENCHMARK(BM_HandheldTapToRedrawnLineList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldReadTheAnswerAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldLineListRebuildAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldMenuGridOf500Items)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldPlainGridOf500Buttons)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace handheld_order_bench
