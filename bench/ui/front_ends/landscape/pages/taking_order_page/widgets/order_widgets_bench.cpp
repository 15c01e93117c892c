// The two costs a cashier feels on the order-entry page. First, a tap to the redrawn line list
// for an order of 100 lines: the store server's answer read into the order on screen and the
// list of lines worked out and laid out again; beside reading the answer alone. Each answer
// brings one line the list has not shown before, as a tap on the menu does. Goal: the list's
// own part costs no more than the read. Second, the menu grid of 500 items built and
// laid out, beside 500 plain QPushButtons in a QGridLayout. Goal: at most 1.5x.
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
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace {

using namespace bench_support;

struct Setup : OrderEntryApp {
  landscape::OrderDetailList* list = nullptr;
  landscape::MenuViewWidget* menu = nullptr;

  Setup() : OrderEntryApp(QSizeF(1280, 800), QSize(2048, 1536)) {
    auto marker = std::make_shared<landscape::InvalidLineMarker>();
    list = new landscape::OrderDetailList(marker, window.get());
    list->setGeometry(0, 0, 380, 800);
    menu = new landscape::MenuViewWidget({}, marker, window.get());
    menu->setGeometry(464, 0, 816, 800);
    showWithOrder();
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

OrderEntryTimings _timings{"", "menu grid"};

void BM_TapToRedrawnLineList(benchmark::State& state) {
  tapToRedrawnList(state, _timings, setup().answers, setup().list);
}

void BM_ReadTheAnswerAlone(benchmark::State& state) { readTheAnswerAlone(state, _timings, setup().answers); }

void BM_LineListRebuildAlone(benchmark::State& state) { listRebuildAlone(state, _timings, setup().list); }

void BM_MenuGridOf500Items(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    timed(_timings.grid, [&] {
      s.menu->categoryOnSelected(0);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    benchmark::DoNotOptimize(s.menu->itemButtons().size());
  }
}

void BM_PlainGridOf500Buttons(benchmark::State& state) {
  plainGridOfButtons(state, _timings, setup().window.get(), QSize(116, 140), 6, QRect(464, 0, 816, 800));
}

BENCHMARK(BM_TapToRedrawnLineList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ReadTheAnswerAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LineListRebuildAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MenuGridOf500Items)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PlainGridOf500Buttons)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
