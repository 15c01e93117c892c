// The kiosk menu's open for a store of 2,000 self-order items all in one category: the load
// (self-order menus open now, their categories and items linked and sorted, the self-order
// modifier groups narrowed) and the grid of the 2,000 cards built, laid out and painted, the
// event loop run between rounds; beside a plain parse of the same payload into the store
// record, in the same rounds. Goal: the load and grid cost at most the parse (ratio <= 1.00). The grid asks for a
// picture only for a card it paints, each at most once; the count is printed.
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
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "support/median.h"
#include "support/synthetic_payload.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace {

constexpr int kItems = 2000;

// The synthetic store made a self-order store: both menus and every category for self order,
// the first menu's items all in its first category, and a picture for every item.
std::string kioskPayload() {
  const std::string text = bench_support::makeSynthetic(kItems);
  Json data = parseJsonText(text.data(), text.data() + text.size());
  for (Json& menu : data["menus"]) menu["isForSelfOrder"] = true;
  for (Json& category : data["menuCategories"]) category["isForSelfOrder"] = true;
  Json images = Json::array();
  for (Json& item : data["menuItems"]) {
    const qint64 id = item["id"].get<qint64>();
    item["imageID"] = id;  // linked to the store's pictures by id
    images.push_back(Json{{"id", id}, {"imageUrl", "http://127.0.0.1:9/items/" + std::to_string(id) + ".png"}});
  }
  data["images"] = images;
  Json& first = data["menus"][0]["menuCategories"];
  Json all = Json::array();
  for (Json& placed : first)
    for (Json& entry : placed["items"]) {
      entry["menuCategoryId"] = first[0]["menuCategoryID"];
      all.push_back(entry);
    }
  first[0]["items"] = all;
  for (std::size_t i = 1; i < first.size(); ++i) first[i]["items"] = Json::array();
  return data.dump();
}

struct Setup {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  std::string payload;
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
    OrderService::defineProvider();
    LanguageCode::defineProvider();
    ScreenUtil::init({1080, 1920}, QSizeF(1080, 1920));
    payload = kioskPayload();
    DataService::applyNow(Data::fromJson(JsonDocument::parse(payload).root()), QStringLiteral("b0a7"));
    window = std::make_unique<QWidget>();
    window->resize(888, 1500);
    window->show();
    QCoreApplication::processEvents();
  }
};

// Kept to the end of the run: the picture requests of the last grid may still be under way.
Setup& setup() {
  static Setup* s = new Setup;
  return *s;
}

struct Timing {
  double seconds = 0;
  qint64 rounds = 0;
  double micros() const { return rounds ? seconds / double(rounds) * 1e6 : 0; }
};
Timing _parse, _loadAndGrid, _load, _make, _lay, _paint;
qsizetype _cards = 0, _asked = 0;

template <class F>
void timed(Timing& t, F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++t.rounds;
}

void parseThePayload(Setup& s, Timing& t) {
  timed(t, [&] { benchmark::DoNotOptimize(Data::fromJson(JsonDocument::parse(s.payload).root())); });
  QCoreApplication::processEvents();
}

// The menu's open, as a whole into `open` and by its phases, then the grid dropped (untimed).
void openTheMenu(Setup& s, Timing& open, Timing& load, Timing& make, Timing& lay, Timing& paint) {
  kiosk::KioskMenuPageItemGrid* grid = nullptr;
  timed(open, [&] {
    kiosk::KioskMenuLoad menu;
    timed(load, [&] { menu = kiosk::KioskMenuLoad::load(*DataService::storeData()); });
    timed(make, [&] { grid = new kiosk::KioskMenuPageItemGrid(menu.itemsOf(0), menu.categories.value(0).get(), {}, s.window.get()); });
    timed(lay, [&] {
      grid->setGeometry(0, 0, 888, 1500);
      grid->show();
      grid->layout()->activate();
    });
    timed(paint, [&] { grid->cards()->repaint(); });
  });
  _cards = grid->items().size();
  _asked = grid->askedPictures().size();
  grid->deleteLater();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_PlainParseOfThePayload(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) parseThePayload(s, _parse);
}

void BM_KioskMenuLoadAndGrid(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) openTheMenu(s, _loadAndGrid, _load, _make, _lay, _paint);
  state.counters["load_us"] = _load.micros();
  state.counters["make_us"] = _make.micros();
  state.counters["layout_us"] = _lay.micros();
  state.counters["paint_us"] = _paint.micros();
  state.counters["cards"] = double(_cards);
  state.counters["pictures_asked"] = double(_asked);
}

// The menu's open and the plain parse one after the other in every round, so that the machine's
// load falls on both alike (timed in benchmarks of their own, a loaded machine's swings between
// the two made the ratio read 1.7 where it reads 0.9 idle); the figures are the rounds' medians.
// The open comes first, as in the program, where it never follows the freeing of a whole parsed
// store: the allocator merges such a store's freed records at the next large allocation, which
// would charge the parse's garbage to the open.
void BM_KioskMenuOverParseRatio(benchmark::State& state) {
  Setup& s = setup();
  std::vector<double> parse, open;
  for (auto _ : state) {
    Timing parsed, opened, phases[4];
    openTheMenu(s, opened, phases[0], phases[1], phases[2], phases[3]);
    parseThePayload(s, parsed);
    parse.push_back(parsed.micros());
    open.push_back(opened.micros());
  }
  using bench_support::median;
  state.counters["open_us"] = median(open);
  state.counters["parse_us"] = median(parse);
  state.counters["ratio"] = median(open) / median(parse);
  if (state.iterations() >= 10)
    std::printf("kiosk menu of %d items: load and grid %.1f us, plain parse %.1f us, ratio %.2f (goal <= 1.00); "
                "%lld cards, %lld pictures asked for (at most one per card)\n",
                kItems, median(open), median(parse), median(open) / median(parse), static_cast<long long>(_cards),
                static_cast<long long>(_asked));
}

BENCHMARK(BM_PlainParseOfThePayload)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_KioskMenuLoadAndGrid)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_KioskMenuOverParseRatio)->Unit(benchmark::kMicrosecond)->MinTime(2.0);


}  // namespace
