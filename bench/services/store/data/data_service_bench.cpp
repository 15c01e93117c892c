// Reading and linking a synthetic store payload (menus × placed items × modifier groups) through
// the catalogue records and DataService::saveMenu, beside a plain nlohmann parse of the same
// text. Two sizes, half and full, show how the linking grows. Counters: the payload's size,
// placements, and the peak memory a phase adds above the memory it started with.
#include <benchmark/benchmark.h>

#include "support/peak_memory.h"
#include "support/synthetic_payload.h"
#include "data_service_bench_payload.h"

#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "local_storage/store_data_cache.h"
#include "models/store/data/data.h"
#include "models/store/data/data_compare.h"
#include "services/store/data/data_service.h"
#include "utils/json.h"
#include "utils/json_view.h"

namespace {

using Size = DataServiceBenchSize;

// Full size: 50 menus, each placing all 2,000 items in 20 categories; 500 modifier groups of
// 10 options each, 3 per item; 50 variant groups; 5 printers; one picture per item.
Size sizeOf(int scale) {
  return scale == 2 ? Size{50, 2000, 500} : Size{25, 1000, 250};
}

const std::string& payloadText(int scale) {
  static std::string texts[3];
  if (texts[scale].empty()) texts[scale] = makeDataServiceBenchPayload(sizeOf(scale));
  return texts[scale];
}

using bench_support::peakMegabytesOf;

void setSizeCounters(benchmark::State& state, int scale) {
  const Size size = sizeOf(scale);
  state.counters["payload_MB"] = static_cast<double>(payloadText(scale).size()) / (1024.0 * 1024.0);
  state.counters["placements"] = size.menus * size.items;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(payloadText(scale).size()));
}

void BM_PlainParse(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string& text = payloadText(scale);
  for (auto _ : state) {
    Json json = Json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.counters["peak_MB"] = peakMegabytesOf([&] { Json json = Json::parse(text); benchmark::DoNotOptimize(json); });
  setSizeCounters(state, scale);
}

void BM_ReadRecords(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const Json json = Json::parse(payloadText(scale));
  for (auto _ : state) {
    CatalogueData data = CatalogueData::fromJson(json);
    benchmark::DoNotOptimize(data);
  }
  state.counters["peak_MB"] = peakMegabytesOf([&] { CatalogueData data = CatalogueData::fromJson(json); });
  setSizeCounters(state, scale);
}

void BM_Link(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const Json json = Json::parse(payloadText(scale));
  for (auto _ : state) {
    state.PauseTiming();
    StoreDataCache::instance().clear();
    auto data = std::make_unique<CatalogueData>(CatalogueData::fromJson(json));
    state.ResumeTiming();
    benchmark::DoNotOptimize(DataService::saveMenu(*data));
    state.PauseTiming();
    StoreDataCache::instance().clear();
    data.reset();
    state.ResumeTiming();
  }
  auto data = std::make_unique<CatalogueData>(CatalogueData::fromJson(json));
  state.counters["peak_MB"] = peakMegabytesOf([&] { benchmark::DoNotOptimize(DataService::saveMenu(*data)); });
  StoreDataCache::instance().clear();
  setSizeCounters(state, scale);
}

// The whole road of one payload: text to linked caches.
void BM_ParseReadAndLink(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string& text = payloadText(scale);
  for (auto _ : state) {
    auto data = std::make_unique<CatalogueData>(CatalogueData::fromJson(Json::parse(text)));
    benchmark::DoNotOptimize(DataService::saveMenu(*data));
    state.PauseTiming();
    StoreDataCache::instance().clear();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peakMegabytesOf([&] {
    auto data = std::make_unique<CatalogueData>(CatalogueData::fromJson(Json::parse(text)));
    benchmark::DoNotOptimize(DataService::saveMenu(*data));
  });
  StoreDataCache::instance().clear();
  setSizeCounters(state, scale);
}

// The store payload of 5,000 items (the synthetic payload of the payload benchmarks) from text to
// records to linked caches, as a fetched payload goes (read from the parsed document, linked by
// saveMenu), beside a plain nlohmann parse of the same text, alternating in one loop. Goal: at
// most 0.15 of the parse's time, growing linearly with the payload (BM_PayloadToLinkedCachesBySize),
// and a peak memory no higher than the parse's.
void textToLinkedCaches(const std::string& text) {
  std::shared_ptr<Data> data;
  {
    const JsonDocument doc = JsonDocument::parse(text);
    data = Data::fromJson(doc.root());
  }
  benchmark::DoNotOptimize(DataService::saveMenu(data->catalogueData()));
}

// Times to linked caches and of the plain parses of `text`, alternating, over the state's runs.
struct LinkedAndParse {
  double linkedMs = 0;
  double parseMs = 0;
  double sortedKeysParseMs = 0;
};

LinkedAndParse timeLinkedAndParse(benchmark::State& state, const std::string& text) {
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, linked{}, unordered{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      Json parsed = Json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
    auto t1 = Clock::now();
    textToLinkedCaches(text);
    auto t2 = Clock::now();
    {
      nlohmann::json parsed = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
    auto t3 = Clock::now();
    StoreDataCache::instance().clear();
    plain += t1 - t0;
    linked += t2 - t1;
    unordered += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  return {ms(linked), ms(plain), ms(unordered)};
}

void BM_PayloadToLinkedCachesOverParseRatio(benchmark::State& state) {
  static const std::string text = bench_support::makeSynthetic();
  const LinkedAndParse t = timeLinkedAndParse(state, text);
  state.counters["payload_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["parse_ms"] = t.parseMs;
  state.counters["linked_ms"] = t.linkedMs;
  state.counters["ratio"] = t.linkedMs / t.parseMs;
  // Beside the parse into nlohmann's key-sorted objects too (no key-order bookkeeping).
  state.counters["ratio_vs_sorted_keys_parse"] = t.linkedMs / t.sortedKeysParseMs;
  const double parsePeak = peakMegabytesOf([&] { Json parsed = Json::parse(text); benchmark::DoNotOptimize(parsed); });
  const double linkedPeak = peakMegabytesOf([&] { textToLinkedCaches(text); });
  StoreDataCache::instance().clear();
  state.counters["parse_peak_MB"] = parsePeak;
  state.counters["linked_peak_MB"] = linkedPeak;
  state.counters["peak_ratio"] = linkedPeak / parsePeak;
}

// The same road for payloads of 1,250 to 10,000 items: linear when the time per item
// (linked_us_per_item) and the ratio to the parse stay level as the payload doubles.
void BM_PayloadToLinkedCachesBySize(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::string text = bench_support::makeSynthetic(items);
  const LinkedAndParse t = timeLinkedAndParse(state, text);
  state.counters["items"] = items;
  state.counters["payload_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["parse_ms"] = t.parseMs;
  state.counters["linked_ms"] = t.linkedMs;
  state.counters["linked_us_per_item"] = 1000.0 * t.linkedMs / items;
  state.counters["ratio"] = t.linkedMs / t.parseMs;
}

// One payload read from text and linked as an applied payload is: every placement holds its
// item, every item its modifier and variant groups, printers and picture.
std::shared_ptr<Data> linkedPayload(const std::string& text) {
  std::shared_ptr<Data> data;
  {
    const JsonDocument doc = JsonDocument::parse(text);
    data = Data::fromJson(doc.root());
  }
  if (!DataService::saveMenu(data->catalogueData())) std::abort();
  StoreDataCache::instance().clear();
  return data;
}

// The hourly sync's compare as the program runs it, of two linked payloads of 5,000 items (the
// synthetic payload): read from the same text (equal, the worst case: everything is walked) and
// differing in the price of the last item; beside one plain parse of the payload's text, into
// ordered keys as the program parses and into nlohmann's sorted keys. Goal: at most half a
// parse, and no more memory than the parse.
void BM_HourlyCompareOfLinkedPayloadsOverParseRatio(benchmark::State& state) {
  static const std::string text = bench_support::makeSynthetic();
  static const std::string changedText = [] {
    Json changed = Json::parse(text);
    changed["menuItems"].back()["defaultPrice"] = 99.25;
    return changed.dump();
  }();
  const auto current = linkedPayload(text);
  const auto equal = linkedPayload(text);
  const auto differing = linkedPayload(changedText);

  using Clock = std::chrono::steady_clock;
  Clock::duration parse{}, sortedParse{}, same{}, differ{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      Json parsed = Json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
    auto t1 = Clock::now();
    const bool a = Data::differs(current.get(), *equal);
    auto t2 = Clock::now();
    const bool b = Data::differs(current.get(), *differing);
    auto t3 = Clock::now();
    {
      nlohmann::json parsed = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
    auto t4 = Clock::now();
    if (a || !b) state.SkipWithError("compare gave the wrong answer");
    parse += t1 - t0;
    same += t2 - t1;
    differ += t3 - t2;
    sortedParse += t4 - t3;
  }
  const double n = static_cast<double>(state.iterations());
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["payload_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["parse_ms"] = ms(parse);
  state.counters["sorted_keys_parse_ms"] = ms(sortedParse);
  state.counters["equal_ms"] = ms(same);
  state.counters["differ_ms"] = ms(differ);
  state.counters["equal_ratio"] = ms(same) / ms(parse);
  state.counters["differ_ratio"] = ms(differ) / ms(parse);
  state.counters["equal_ratio_vs_sorted_keys_parse"] = ms(same) / ms(sortedParse);
  const double parsePeak = peakMegabytesOf([&] { Json parsed = Json::parse(text); benchmark::DoNotOptimize(parsed); });
  const double comparePeak = peakMegabytesOf([&] { benchmark::DoNotOptimize(Data::differs(current.get(), *equal)); });
  state.counters["parse_peak_MB"] = parsePeak;
  state.counters["compare_peak_MB"] = comparePeak;

  // The same compare in the hourly sync's slices of 4 ms: the longest time the UI thread waits
  // between two turns of its event loop, and how many turns the compare takes.
  DataCompare sliced(current.get(), *equal);
  Clock::duration longest{};
  int slices = 0;
  for (bool done = false; !done; ++slices) {
    const auto start = Clock::now();
    done = sliced.step(std::chrono::milliseconds(4));
    longest = std::max(longest, Clock::now() - start);
  }
  state.counters["longest_slice_ms"] = std::chrono::duration<double, std::milli>(longest).count();
  state.counters["slices"] = slices;
}

}  // namespace

BENCHMARK(BM_HourlyCompareOfLinkedPayloadsOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PayloadToLinkedCachesOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PayloadToLinkedCachesBySize)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainParse)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecords)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Link)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseReadAndLink)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
