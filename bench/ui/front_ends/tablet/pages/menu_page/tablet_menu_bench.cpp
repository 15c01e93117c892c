// The tablet's two menu pages as the program opens them: the table-side tablet's menu page and
// the branded tablet's menu page, each made from nothing in the tablet's themed root (the
// branded one in its own colours) at the 2048 x 1536 design size, shown, and the event loop run
// until it has painted its first frame; for a self-order store of 125, 500 and 2,000 items all
// in one category, beside as many plain widgets in a layout opened alike. Goal: at most 1.5x at
// 500 items for each page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "models/store/data/data.h"
#include "platform/front_end_metrics.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/theme_service/theme_service.h"
#include "services/theme_service/theme_utils.h"
#include "support/menu_page_bench.h"
#include "support/synthetic_payload.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_item_card.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace tablet_menu_bench {

using namespace bench_support;

struct Setup {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  int placed = 0;
  // The root of both pages, under the theme of the one measured.
  std::unique_ptr<QWidget> root;

  Setup() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::getInstance();
    QLoggingCategory::setFilterRules(QStringLiteral("pos.*.info=false\npos.*.warning=false"));
    AppStartup::installSeams();
    Translations::instance().load();
    AppWideProviders::defineAll();
    TakingOrder::defineProviders();
    OrderService::defineProvider();
    LanguageCode::defineProvider();
    ResponsiveUtils::resetForTesting(QSizeF(2048, 1536));
    ScreenUtil::init({2048, 1536}, QSizeF(2048, 1536));
    root = std::make_unique<QWidget>();
    root->resize(2048, 1536);
    wear(false);
    root->show();
    QCoreApplication::processEvents();
  }
  ~Setup() {
    // Qt's statics may be gone at the process's end: the windows and the application stay.
    (void)root.release();
    (void)app.release();
  }

  // The table-side tablet's theme, or the branded tablet's own colours.
  void wear(bool branded) {
    ThemeScope::set(root.get(),
                    branded ? ThemeUtils::getTabletTheme(true, ThemeService::kSorvelTabletColor, std::nullopt)
                            : ThemeUtils::getTabletTheme(false, 0, std::nullopt),
                    FrontEnd::tablet);
    QCoreApplication::processEvents();
  }

  // The self-order store of `items` items in force (as it is already, nothing).
  void place(int items) {
    if (items == placed) return;
    placed = items;
    const std::string payload = makeSelfOrderStore(items);
    DataService::applyNow(Data::fromJson(JsonDocument::parse(payload).root()), QStringLiteral("b0a7"));
    QCoreApplication::processEvents();
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

qsizetype _cards = 0;

template <class Page, class Card>
QWidget* openPage(QWidget* root) {
  auto* page = new Page(root);
  page->setGeometry(root->rect());
  page->show();
  runUntilPainted(page);
  _cards = page->template findChildren<Card*>().size();
  return page;
}

// The plain widgets in the area of the tablet's grid, beside the menu column under the header.
const PlainShape kTabletPlain = plainIn(QRect(500, 170, 1548, 1366));
// The same in the area of the branded grid.
const PlainShape kBrandedPlain = plainIn(QRect(315, 80, 1733, 1456));

MenuPageFigures _tabletFigures{"tablet menu page"};
MenuPageFigures _brandedFigures{"branded tablet menu page"};

void BM_TabletMenuPageBesidePlainWidgets(benchmark::State& state) {
  Setup& s = setup();
  s.wear(false);
  menuPageRounds(
      state, _tabletFigures, [&](int items) { s.place(items); },
      [&] { return openPage<tablet::TabletOrderMenuPage, tablet::MenuPageMenuItemCard>(s.root.get()); }, kTabletPlain,
      s.root.get());
  state.counters["cards_made"] = double(_cards);
}

void BM_BrandedMenuPageBesidePlainWidgets(benchmark::State& state) {
  Setup& s = setup();
  s.wear(true);
  menuPageRounds(
      state, _brandedFigures, [&](int items) { s.place(items); },
      [&] { return openPage<tablet::VQTabletOrderMenuPage, tablet::VQTabletOrderMenuPageMenuItemCard>(s.root.get()); },
      kBrandedPlain, s.root.get());
  state.counters["cards_made"] = double(_cards);
}

BENCHMARK(BM_TabletMenuPageBesidePlainWidgets)->Apply(menuSizes);
BENCHMARK(BM_BrandedMenuPageBesidePlainWidgets)->Apply(menuSizes);

}  // namespace tablet_menu_bench
