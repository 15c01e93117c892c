// The two costs a cashier feels on the order-entry page. First, a tap to the redrawn line list
// for an order of 100 lines: the store server's answer read into the order on screen and the
// list of lines worked out and laid out again; beside reading the answer alone. Each answer
// brings one line the list has not shown before, as a tap on the menu does. Goal: the list's
// own part costs no more than the read. Second, the menu (its menus, categories and the grid of
// the first category's items) made anew in the themed root, shown and painted with the event
// loop running, beside as many plain QPushButtons in a QGridLayout opened alike; at 125, 500 and
// 2,000 items. Goal: at most 1.5x at 500 items.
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
#include "support/menu_page_bench.h"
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

OrderEntryTimings _timings{""};

void BM_TapToRedrawnLineList(benchmark::State& state) {
  tapToRedrawnList(state, _timings, setup().answers, setup().list);
}

void BM_ReadTheAnswerAlone(benchmark::State& state) { readTheAnswerAlone(state, _timings, setup().answers); }

void BM_LineListRebuildAlone(benchmark::State& state) { listRebuildAlone(state, _timings, setup().list); }

MenuPageFigures _menuFigures{"landscape menu grid"};

// The menu as the order-entry page holds it, made from nothing each round.
void BM_LandscapeMenuOpenBesidePlainWidgets(benchmark::State& state) {
  Setup& s = setup();
  // The menu the tap benchmarks keep on screen makes way for the one made each round.
  s.menu->hide();
  menuPageRounds(
      state, _menuFigures, [&](int items) { s.placeItems(items); },
      [&] {
        auto* menu = new landscape::MenuViewWidget({}, std::make_shared<landscape::InvalidLineMarker>(), s.window.get());
        menu->setGeometry(464, 0, 816, 800);
        menu->show();
        runUntilPainted(menu);
        return menu;
      },
      plainIn(QRect(464, 0, 816, 800)), s.window.get());
}

BENCHMARK(BM_TapToRedrawnLineList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ReadTheAnswerAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LineListRebuildAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LandscapeMenuOpenBesidePlainWidgets)->Apply(menuSizes);

}  // namespace
