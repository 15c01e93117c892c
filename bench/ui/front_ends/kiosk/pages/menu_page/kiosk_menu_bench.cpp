// The kiosk's menu page as the program opens it: the whole page (the top banner, the rail of
// categories, the grid of the first category's cards and the footer) made in the kiosk's themed
// root, shown, its spinner's frame painted, the menu loaded (what the page's own 10 ms pause
// then runs; the pause itself is not counted) and the page painted again, the event loop running
// throughout. First, for a store of 2,000 self-order items all in one category, beside the store
// record read from the same payload (its plain parse into the store record), in the same rounds;
// the page's load and its widgets are shown apart. Second, at 125, 500 and 2,000 items, beside
// as many plain widgets in a layout opened alike (goal: at most 1.5x at 500 items). The grid asks
// for a picture only for a card it paints, each at most once; the count is printed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "platform/front_end_metrics.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "support/median.h"
#include "support/menu_page_bench.h"
#include "support/synthetic_payload.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace {

using namespace bench_support;

constexpr int kItems = 2000;

struct Setup {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  std::string payload;
  int placed = 0;
  std::unique_ptr<QWidget> window;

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
    ScreenUtil::init({1080, 1920}, QSizeF(1080, 1920));
    place(kItems);
    window = std::make_unique<QWidget>();
    window->resize(1080, 1920);
    ThemeScope::set(window.get(), ThemeUtils::getKioskTheme(), FrontEnd::kiosk);
    window->show();
    QCoreApplication::processEvents();
  }

  // The self-order store of `items` items in force (as it is already, nothing).
  void place(int items) {
    if (items == placed) return;
    placed = items;
    payload = makeSelfOrderStore(items);
    DataService::applyNow(Data::fromJson(JsonDocument::parse(payload).root()), QStringLiteral("b0a7"));
    QCoreApplication::processEvents();
  }
};

// Kept to the end of the run: the picture requests of the last grid may still be under way.
Setup& setup() {
  static Setup* s = new Setup;
  return *s;
}

qsizetype _cards = 0, _asked = 0;

// The whole page opened; the load's own time into `loadMs`.
QWidget* openThePage(Setup& s, double* loadMs = nullptr) {
  auto* page = new kiosk::KioskMenuPage(s.window.get());
  page->setGeometry(s.window->rect());
  page->show();
  runUntilPainted(page);
  const auto t0 = std::chrono::steady_clock::now();
  page->loadMenu();
  if (loadMs) *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  runUntilPainted(page);
  if (auto* grid = page->findChild<kiosk::KioskMenuPageItemGrid*>()) {
    _cards = grid->items().size();
    _asked = grid->askedPictures().size();
  }
  return page;
}

double _msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The figures of the last run of the page beside its record read, printed at the end.
struct OverRead {
  double page = 0, load = 0, read = 0;
  ~OverRead() {
    if (read > 0)
      std::printf("kiosk menu page of %d items: the whole page opened and painted %.1f ms (the menu's load %.1f ms), "
                  "its store record read from the same payload %.1f ms, ratio %.2f; %lld cards, %lld pictures asked "
                  "for (at most one per card)\n",
                  kItems, page, load, read, page / read, static_cast<long long>(_cards), static_cast<long long>(_asked));
  }
} _overRead;

// The page and the record read one after the other in every round, so that the machine's load
// falls on both alike; the figures are the rounds' medians. The page comes first, as in the
// program, where it never follows the freeing of a whole parsed store: the allocator merges such
// a store's freed records at the next large allocation, which would charge the read's garbage to
// the page.
void BM_KioskMenuPageOverRecordRead(benchmark::State& state) {
  Setup& s = setup();
  s.place(kItems);
  std::vector<double> read, page, load;
  for (auto _ : state) {
    double loaded = 0;
    auto t0 = std::chrono::steady_clock::now();
    QWidget* opened = openThePage(s, &loaded);
    page.push_back(_msSince(t0));
    load.push_back(loaded);
    drop(opened);
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Data::fromJson(JsonDocument::parse(s.payload).root()));
    read.push_back(_msSince(t0));
    QCoreApplication::processEvents();
  }
  state.counters["page_ms"] = median(page);
  state.counters["load_ms"] = median(load);
  state.counters["read_ms"] = median(read);
  state.counters["ratio"] = median(page) / median(read);
  state.counters["cards"] = double(_cards);
  state.counters["pictures_asked"] = double(_asked);
  _overRead.page = median(page);
  _overRead.load = median(load);
  _overRead.read = median(read);
}

MenuPageFigures _figures{"kiosk menu page"};

void BM_KioskMenuPageBesidePlainWidgets(benchmark::State& state) {
  Setup& s = setup();
  menuPageRounds(
      state, _figures, [&](int items) { s.place(items); }, [&] { return openThePage(s); },
      plainIn(QRect(192, 0, 888, 1920)), s.window.get());
}

BENCHMARK(BM_KioskMenuPageOverRecordRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_KioskMenuPageBesidePlainWidgets)->Apply(menuSizes);

}  // namespace
