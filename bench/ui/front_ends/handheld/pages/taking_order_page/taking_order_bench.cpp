// The two costs a server feels on the hand-held's order taking. First, a tap to the redrawn line
// list for an order of 100 lines: the store server's answer read into the order on screen and
// the list of cards worked out and laid out again; beside reading the answer alone. Each answer
// brings one line the list has not shown before. Goal: the list's own part costs no more than
// the read. Second, the menu panel of 500 items built and laid out, beside 500 plain
// QPushButtons in a QGridLayout. Goal: at most 1.5x.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "support/bench_source_dir.h"
#include "ui/app/app_startup.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace handheld_order_bench {

constexpr int kOrderLines = 100;
constexpr int kGridItems = 500;

// The newest line's name holds this mark, which each tap replaces with a number of its own:
// every answer brings one line the list has never shown, as a tap on the menu does.
constexpr std::string_view kNewestMark = "#000000";

std::string orderAnswer() {
  Json lines = Json::array();
  for (int i = 0; i < kOrderLines; ++i) {
    const std::string name = "Item number " + std::to_string(i) + (i == kOrderLines - 1 ? " " + std::string(kNewestMark) : "");
    Json line{{"id", "line-" + std::to_string(i)},
              {"orderType", "to go"},
              {"menuID", 1},
              {"menuItemID", 1001 + i % 8},
              {"menuItemName", name},
              {"quantity", 1 + i % 3},
              {"price", 4.25 + i % 7},
              {"subtotalAmount", 8.5},
              {"taxAmount", 0.75},
              {"totalAmount", 9.25},
              {"addedBy", "Ann"},
              {"sendStatus", i % 2 ? "sent" : "new"},
              {"addedTime", "2026-12-15T10:00:00"},
              {"modifierList", Json::array({Json{{"id", "mod-" + std::to_string(i)},
                                                 {"name", "Extra sauce"},
                                                 {"modifierItemID", 301},
                                                 {"quantity", 1},
                                                 {"subtotalAmount", 0.5}}})},
              {"comboDetailsList", Json::array()}};
    if (i % 4 == 0)
      line["specialRequestList"] = Json::array({Json{{"id", "sr-" + std::to_string(i)}, {"name", "No onions"}, {"quantity", 1}}});
    lines.push_back(std::move(line));
  }
  Json order{{"id", "o1"},           {"orderNumber", "17"}, {"numOfGuest", 2},      {"orderType", "to go"},
             {"orderStatus", "open"}, {"serverName", "Ann"}, {"terminal", "5"},      {"totalAmount", 925.0},
             {"subtotalAmount", 850.0}, {"balanceAmount", 925.0},
             {"seatList", Json::array({Json{{"seat", 0}, {"detailsList", lines}}})}, {"paymentList", Json::array()}};
  return order.dump();
}

// The answer to the next tap: the template with a mark never used before.
class Answers {
 public:
  explicit Answers(std::string text) : _text(std::move(text)), _at(_text.find(kNewestMark)) {}
  const std::string& next() {
    char mark[16];
    std::snprintf(mark, sizeof mark, "#%06u", unsigned(++_taps % 1000000));
    _text.replace(_at, kNewestMark.size(), mark, kNewestMark.size());
    return _text;
  }

 private:
  std::string _text;
  std::size_t _at;
  unsigned _taps = 0;
};

struct Setup {
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  std::string answer = orderAnswer();
  Answers answers{answer};
  std::unique_ptr<QWidget> window;
  handpos::OrderDetailList* list = nullptr;
  handpos::TakingOrderPageMenuContent* menu = nullptr;

  Setup() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::getInstance();
    QLoggingCategory::setFilterRules(QStringLiteral("pos.*.info=false"));
    AppStartup::installSeams();
    Translations::instance().load();
    ResponsiveUtils::resetForTesting(QSizeF(720, 1280));
    ScreenUtil::init({720, 1280}, QSizeF(720, 1280));
    // The demo store, with one category of 500 items placed in the first menu.
    QFile file(QString::fromStdString((benchSourceDir() / DemoStore::dataAsset).string()));
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    Json data = parseJsonText(text.constData(), text.constData() + text.size())["data"];
    Json& placed = data["menus"][0]["menuCategories"][0];
    const Json first = placed["items"][0];
    Json items = Json::array();
    QList<qint64> ids;
    for (const Json& item : data["menuItems"]) ids.append(item["id"].get<qint64>());
    for (int i = 0; i < kGridItems; ++i) {
      Json entry = first;
      entry["menuItemId"] = ids[i % ids.size()];
      entry["orderIndex"] = i;
      items.push_back(entry);
    }
    placed["items"] = items;
    DataService::applyNow(Data::fromJson(data), QStringLiteral("d3a0b4a9c7e14f28b5d6a3e9c2f18b47"));
    window = std::make_unique<QWidget>();
    window->resize(720, 1280);
    list = new handpos::OrderDetailList(true, window.get());
    list->setGeometry(0, 1000, 720, 280);
    menu = new handpos::TakingOrderPageMenuContent(nullptr, window.get());
    menu->setGeometry(0, 0, 720, 1000);
    window->show();
    QCoreApplication::processEvents();
    TakingOrder::read()->updateState(Order::fromJson(JsonDocument::parse(answer).root()));
    QCoreApplication::processEvents();
  }
  // At the process's end Qt's own statics, and those of any other benchmark of this program
  // kept after this one, may be gone already: the window and the application are left to the
  // end of the process (only the data folder is removed).
  ~Setup() {
    (void)window.release();
    (void)app.release();
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

struct Timing {
  double seconds = 0;
  qint64 rounds = 0;
  double micros() const { return rounds ? seconds / double(rounds) * 1e6 : 0; }
};
Timing _tapToList, _tapRead, _tapState, _tapList, _readAlone, _listAlone, _grid, _plainGrid;

template <class F>
void timed(Timing& t, F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++t.rounds;
}

void BM_HandheldTapToRedrawnLineList(benchmark::State& state) {
  Setup& s = setup();
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  for (auto _ : state) {
    const std::string& answer = s.answers.next();
    // The whole tap, and its three steps on the same answer: the read, the order state taking
    // the order (with its mirror to the customer's screens), the list rebuilt.
    timed(_tapToList, [&] {
      Order::Ptr read;
      timed(_tapRead, [&] { read = Order::fromJson(JsonDocument::parse(answer).root()); });
      timed(_tapState, [&] { order->updateState(std::move(read), false, order->startCall()); });
      timed(_tapList, [&] { s.list->rebuildNow(); });
    });
    benchmark::DoNotOptimize(s.list->rows().size());
  }
}

void BM_HandheldReadTheAnswerAlone(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    const std::string& answer = s.answers.next();
    timed(_readAlone, [&] { benchmark::DoNotOptimize(Order::fromJson(JsonDocument::parse(answer).root())); });
  }
}

void BM_HandheldLineListRebuildAlone(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) timed(_listAlone, [&] { s.list->rebuildNow(); });
}

void BM_HandheldMenuGridOf500Items(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    timed(_grid, [&] {
      s.menu->categoryOnSelected(0);
      if (QWidget* grid = s.menu->tiles().value(0) ? s.menu->tiles().value(0)->parentWidget() : nullptr)
        if (grid->layout()) grid->layout()->activate();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    benchmark::DoNotOptimize(s.menu->tiles().size());
  }
}

void BM_HandheldPlainGridOf500Buttons(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    timed(_plainGrid, [&] {
      auto* area = new QWidget(s.window.get());
      auto* grid = new QGridLayout(area);
      grid->setSpacing(8);
      for (int i = 0; i < kGridItems; ++i) {
        auto* button = new QPushButton(QStringLiteral("Item %1").arg(i));
        button->setFixedSize(228, 110);
        grid->addWidget(button, i / 3, i % 3);
      }
      area->setGeometry(0, 0, 720, 1000);
      grid->activate();
      area->show();
      area->deleteLater();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
  }
}

BENCHMARK(BM_HandheldTapToRedrawnLineList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldReadTheAnswerAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldLineListRebuildAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldMenuGridOf500Items)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HandheldPlainGridOf500Buttons)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Prints the ratios once everything has run (at exit, after the benchmark table).
struct Ratios {
  ~Ratios() {
    if (_tapToList.rounds && _tapRead.rounds) {
      std::printf("hand-held: tap to redrawn line list (%d lines): %.1f us: answer read %.1f us, order state %.1f us, list rebuilt "
                  "%.1f us; the redraw's ratio %.2f to the read (goal <= 1.00)\n",
                  kOrderLines, _tapToList.micros(), _tapRead.micros(), _tapState.micros(), _tapList.micros(),
                  _tapList.micros() / _tapRead.micros());
    }
    if (_listAlone.rounds && _readAlone.rounds)
      std::printf("hand-held: line list rebuilt alone: %.1f us, ratio %.2f to the read\n", _listAlone.micros(),
                  _listAlone.micros() / _readAlone.micros());
    if (_grid.rounds && _plainGrid.rounds)
      std::printf("hand-held: menu panel of %d items: %.1f us, plain buttons in a grid %.1f us, ratio %.2f (goal <= 1.50)\n",
                  kGridItems, _grid.micros(), _plainGrid.micros(), _grid.micros() / _plainGrid.micros());
  }
} _ratios;

}  // namespace handheld_order_bench
