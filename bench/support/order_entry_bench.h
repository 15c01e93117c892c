#pragma once

// What the order-entry benchmarks of every front end share: the store server's answer for an order
// of 100 lines (each tap bringing one line the list has never shown), the demo store with one
// category of 500 items, the tap measures beside their baselines, and the ratios printed at the
// end. Each front end's benchmark brings its own line list and menu widgets (the menu's open is
// measured by menu_page_bench.h).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "models/order/order.h"
#include "providers/order_provider/taking_order.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/json_view.h"

namespace bench_support {

constexpr int kOrderLines = 100;
constexpr int kGridItems = 500;

// The newest line's name holds this mark, which each tap replaces with a number of its own:
// every answer brings one line the list has never shown, as a tap on the menu does.
constexpr std::string_view kNewestMark = "#000000";

inline std::string orderAnswer() {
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

// The demo store's data (the file at `demoData`), with one category of `items` items placed in the
// first menu.
inline Json demoStoreWithGrid(const std::filesystem::path& demoData, int items = kGridItems) {
  QFile file(QString::fromStdString(demoData.string()));
  file.open(QIODevice::ReadOnly);
  const QByteArray text = file.readAll();
  Json data = parseJsonText(text.constData(), text.constData() + text.size())["data"];
  Json& placed = data["menus"][0]["menuCategories"][0];
  const Json first = placed["items"][0];
  Json placedItems = Json::array();
  QList<qint64> ids;
  for (const Json& item : data["menuItems"]) ids.append(item["id"].get<qint64>());
  for (int i = 0; i < items; ++i) {
    Json entry = first;
    entry["menuItemId"] = ids[i % ids.size()];
    entry["orderIndex"] = i;
    placedItems.push_back(entry);
  }
  placed["items"] = placedItems;
  return data;
}

struct Timing {
  double seconds = 0;
  qint64 rounds = 0;
  double micros() const { return rounds ? seconds / double(rounds) * 1e6 : 0; }
};

template <class F>
void timed(Timing& t, F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++t.rounds;
}

// One front end's measures, printed as ratios when it goes (at exit, after the benchmark table).
struct OrderEntryTimings {
  const char* label;  // "" or "hand-held: "
  Timing tapToList, tapRead, tapState, tapList, readAlone, listAlone;

  ~OrderEntryTimings() {
    if (tapToList.rounds && tapRead.rounds)
      std::printf("%stap to redrawn line list (%d lines): %.1f us: answer read %.1f us, order state %.1f us, list rebuilt "
                  "%.1f us; the redraw's ratio %.2f to the read (goal <= 1.00)\n",
                  label, kOrderLines, tapToList.micros(), tapRead.micros(), tapState.micros(), tapList.micros(),
                  tapList.micros() / tapRead.micros());
    if (listAlone.rounds && readAlone.rounds)
      std::printf("%sline list rebuilt alone: %.1f us, ratio %.2f to the read\n", label, listAlone.micros(),
                  listAlone.micros() / readAlone.micros());
  }
};

// A tap: the answer read into an order, the order state taking it (with its mirror to the
// customer's screens), the list rebuilt; each step timed on the same answer.
template <class List>
void tapToRedrawnList(benchmark::State& state, OrderEntryTimings& t, Answers& answers, List* list) {
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  for (auto _ : state) {
    const std::string& answer = answers.next();
    timed(t.tapToList, [&] {
      Order::Ptr read;
      timed(t.tapRead, [&] { read = Order::fromJson(JsonDocument::parse(answer).root()); });
      timed(t.tapState, [&] { order->updateState(std::move(read), false, order->startCall()); });
      timed(t.tapList, [&] { list->rebuildNow(); });
    });
    benchmark::DoNotOptimize(list->rows().size());
    // The program's event loop runs between two taps (layout requests, deferred deletes).
    QCoreApplication::processEvents();
  }
}

inline void readTheAnswerAlone(benchmark::State& state, OrderEntryTimings& t, Answers& answers) {
  for (auto _ : state) {
    const std::string& answer = answers.next();
    timed(t.readAlone, [&] { benchmark::DoNotOptimize(Order::fromJson(JsonDocument::parse(answer).root())); });
  }
}

template <class List>
void listRebuildAlone(benchmark::State& state, OrderEntryTimings& t, List* list) {
  for (auto _ : state) {
    timed(t.listAlone, [&] { list->rebuildNow(); });
    QCoreApplication::processEvents();
  }
}

}  // namespace bench_support
