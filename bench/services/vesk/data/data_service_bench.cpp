// Reading and linking a synthetic store payload (menus × placed items × modifier groups) through
// the catalogue records and DataService::saveMenu, beside a plain nlohmann parse of the same
// text. Two sizes, half and full, show how the linking grows. Counters: the payload's size,
// placements, and the peak memory a phase adds above the memory it started with.
#include <benchmark/benchmark.h>

#include "support/peak_memory.h"
#include "support/synthetic_payload.h"

#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "local_storage/store_data_cache.h"
#include "models/vesk/data/data.h"
#include "models/vesk/data/data_compare.h"
#include "services/vesk/data/data_service.h"
#include "utils/json.h"
#include "utils/json_view.h"

namespace {

struct Size {
  int menus;
  int items;
  int modifierGroups;
};

// Full size: 50 menus, each placing all 2,000 items in 20 categories; 500 modifier groups of
// 10 options each, 3 per item; 50 variant groups; 5 printers; one picture per item.
Size sizeOf(int scale) {
  return scale == 2 ? Size{50, 2000, 500} : Size{25, 1000, 250};
}

Json names(int id, const char* key, const std::string& english) {
  Json list = Json::array();
  list.push_back({{"id", id * 2}, {"languageID", 1}, {key, english}, {"shortName", english.substr(0, 3)}});
  list.push_back({{"id", id * 2 + 1}, {"languageID", 2}, {key, "名" + std::to_string(id)}});
  return list;
}

std::string makePayload(const Size& size) {
  constexpr int kCategories = 20;
  Json payload = Json::object();

  Json categories = Json::array();
  for (int c = 0; c < kCategories; ++c) {
    categories.push_back({{"id", 1000 + c}, {"active", true}, {"isFeature", false},
                          {"colorCode", "#6CBEBF"}, {"orderIndex", c},
                          {"nameList", names(1000 + c, "localName", "Category " + std::to_string(c))}});
  }

  Json menus = Json::array();
  for (int m = 0; m < size.menus; ++m) {
    Json placedCategories = Json::array();
    for (int c = 0; c < kCategories; ++c) {
      Json placed = Json::array();
      for (int i = c; i < size.items; i += kCategories) {
        const int itemId = 10000 + i;
        placed.push_back({{"menuId", m + 1}, {"menuItemId", itemId}, {"orderIndex", (i * 7919) % size.items},
                          {"menuCategoryId", 1000 + c}, {"tags", Json::array()}, {"defaultPrice", 9.5 + (i % 7)},
                          {"multiPrice", i % 3 == 0}, {"membershipPrices", Json::array()},
                          {"prices", Json::array({{{"menuId", m + 1}, {"menuItemId", itemId}, {"variantId", 1 + i % 150},
                                                   {"price", 11.0}, {"isActived", true}}})}});
      }
      placedCategories.push_back({{"menuID", m + 1}, {"menuCategoryID", 1000 + c},
                                  {"orderIndex", kCategories - c}, {"items", placed}});
    }
    menus.push_back({{"id", m + 1}, {"active", true}, {"localVisible", true}, {"isUsingSchedule", false},
                     {"nameList", names(m + 1, "localName", "Menu " + std::to_string(m))},
                     {"schedules", Json::array()}, {"menuCategories", placedCategories}});
  }

  Json items = Json::array();
  for (int i = 0; i < size.items; ++i) {
    const int id = 10000 + i;
    Json modifierLinks = Json::array();
    for (int k = 0; k < 3; ++k) {
      modifierLinks.push_back({{"menuItemID", id}, {"modifierGroupID", (i * 3 + k) % size.modifierGroups},
                               {"orderIndex", 3 - k}});
    }
    items.push_back({{"id", id}, {"isOpenItem", false}, {"imageID", id}, {"defaultPrice", 9.5},
                     {"active", true}, {"isForSelfOrder", true}, {"unitType", "lb"},
                     {"nameList", names(id, "localName", "Item " + std::to_string(i))},
                     {"modifierGroups", modifierLinks},
                     {"printers", Json::array({{{"menuItemID", id}, {"printerID", "p" + std::to_string(i % 5)}}})},
                     {"variantGroups", Json::array({{{"menuItemID", id}, {"variantGroupID", i % 50}}})},
                     {"priceList", Json::array({{{"menuItemID", id}, {"variantIds", std::to_string(1 + i % 150)},
                                                 {"price", 10.0}, {"isDefault", true}}})},
                     {"comboSections", Json::array()}, {"type", 1}});
  }

  Json variantGroups = Json::array();
  for (int g = 0; g < 50; ++g) {
    Json variants = Json::array();
    for (int v = 0; v < 3; ++v) {
      const int id = 1 + g * 3 + v;
      variants.push_back({{"id", id}, {"variantGroupID", g}, {"orderIndex", v},
                          {"nameList", names(id, "fullName", "Size " + std::to_string(v))}});
    }
    variantGroups.push_back({{"id", g}, {"variantList", variants}, {"nameList", names(g, "fullName", "Size")}});
  }

  Json groups = Json::array();
  for (int g = 0; g < size.modifierGroups; ++g) {
    Json options = Json::array();
    for (int o = 0; o < 10; ++o) {
      const int id = g * 10 + o;
      options.push_back({{"id", id}, {"modifierGroupID", g}, {"price", 0.5}, {"isSelfOrder", true},
                         {"orderIndex", 10 - o}, {"nameList", names(id, "localName", "Option " + std::to_string(o))}});
    }
    groups.push_back({{"id", g}, {"type", g % 10 == 0 ? "2" : "1"}, {"isActive", true}, {"minSelections", 0},
                      {"maxSelections", 3}, {"nameList", names(g, "localName", "Group " + std::to_string(g))},
                      {"modifierItems", options}});
  }

  Json printers = Json::array();
  for (int p = 0; p < 5; ++p) printers.push_back({{"id", "p" + std::to_string(p)}, {"name", "Kitchen"}});
  Json images = Json::array();
  for (int i = 0; i < size.items; ++i) images.push_back({{"id", 10000 + i}, {"imageUrl", "/img/" + std::to_string(i)}});

  payload["menus"] = menus;
  payload["menuCategories"] = categories;
  payload["menuItems"] = items;
  payload["variantGroups"] = variantGroups;
  payload["modificationGroups"] = groups;
  payload["specialRequestPrefixes"] = Json::array({{{"type", "NO"}, {"enabled", true}}});
  payload["printers"] = printers;
  payload["images"] = images;
  return payload.dump();
}

const std::string& payloadText(int scale) {
  static std::string texts[3];
  if (texts[scale].empty()) texts[scale] = makePayload(sizeOf(scale));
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
