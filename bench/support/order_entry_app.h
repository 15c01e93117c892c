#pragma once

// The program as the order-entry benchmarks start it: one application offscreen, a throw-away
// data folder, the program's seams and texts, the screen scaled for a front end's canvas, the
// demo store with its large category applied, and a window for the front end's own widgets, a
// root under the front end's theme as the program's is (its palette, its font and the program's
// own scroll bars). `showWithOrder` shows the window and puts the order of 100 lines on screen.

#include <QApplication>
#include <QLoggingCategory>
#include <QSize>
#include <QSizeF>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "platform/front_end_metrics.h"
#include "providers/order_provider/taking_order.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "support/bench_source_dir.h"
#include "support/order_entry_bench.h"
#include "ui/app/app_startup.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace bench_support {

struct OrderEntryApp {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  std::string answer = orderAnswer();
  Answers answers{answer};
  std::unique_ptr<QWidget> window;
  int _placed = kGridItems;

  // `design` is the front end's design canvas, `screen` the screen it is drawn on.
  OrderEntryApp(QSizeF design, QSize screen, FrontEnd frontEnd = FrontEnd::landscape) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::getInstance();
    QLoggingCategory::setFilterRules(QStringLiteral("pos.*.info=false"));
    AppStartup::installSeams();
    Translations::instance().load();
    ResponsiveUtils::resetForTesting(design);
    ScreenUtil::init(screen, design);
    DataService::applyNow(Data::fromJson(demoStoreWithGrid(benchSourceDir() / DemoStore::dataAsset)),
                          QStringLiteral("d3a0b4a9c7e14f28b5d6a3e9c2f18b47"));
    window = std::make_unique<QWidget>();
    window->resize(design.toSize());
    ThemeScope::set(window.get(),
                    frontEnd == FrontEnd::handheld ? ThemeUtils::getHandposTheme() : ThemeUtils::getPosTheme(), frontEnd);
  }
  // At the process's end Qt's own statics, and those of any other benchmark of this program
  // kept after this one, may be gone already: the window and the application are left to the
  // end of the process (only the data folder is removed).
  ~OrderEntryApp() {
    (void)window.release();
    (void)app.release();
  }

  // The demo store with `items` items in its first category in force (as it is already, nothing).
  void placeItems(int items) {
    if (items == _placed) return;
    _placed = items;
    DataService::applyNow(Data::fromJson(demoStoreWithGrid(benchSourceDir() / DemoStore::dataAsset, items)),
                          QStringLiteral("d3a0b4a9c7e14f28b5d6a3e9c2f18b47"));
    QCoreApplication::processEvents();
  }

  void showWithOrder() {
    window->show();
    QCoreApplication::processEvents();
    TakingOrder::read()->updateState(Order::fromJson(JsonDocument::parse(answer).root()));
    QCoreApplication::processEvents();
  }
};

}  // namespace bench_support
