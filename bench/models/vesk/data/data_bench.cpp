// Reading and writing the whole store payload through `Data`, beside a plain nlohmann parse and
// dump of the same text, and comparing two payloads as the hourly sync does. Two payloads: a
// synthetic one of 5,000 items (arg 0) and the packaged demo store (arg 1, when the asset is
// found: POS_SOURCE_DIR, else the source tree of this file, else the working directory).
// Counters: payload size, items, and the peak memory a phase adds above its starting point.
#include <benchmark/benchmark.h>

#include "support/peak_memory.h"

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "models/vesk/data/data.h"
#include "models/vesk/data/demo_store.h"

namespace {

// Makes two store payload texts, one generated and one read from the demo asset, and times plain
// JSON work, conversion through Data and comparison of Data objects on them. The texts are built
// once and shared, and the benchmark argument selects between them. Most benchmarks follow one
// path: leave if the payload is missing, prepare inputs, run the timed loop, then run the work
// once more to measure peak memory. The generated payload is tied together by computed ids, so a
// formula changed in one list must be changed wherever that id is referred to.
constexpr int kItems = 5000;
// Gives 100 items per category. It is also the step by which the menu loop walks the items of one
// category.
constexpr int kCategories = 50;
constexpr int kModifierGroups = 100;
constexpr int kVariantGroups = 20;

// Makes a two-language name list. owner and key are the JSON key names to use, since each kind of
// record names its parent id and its text differently. Ids are id * 2 and id * 2 + 1, so owners of
// one kind never collide: owner 7 gets 14 and 15. The second entry has no shortName, so the
// payload also holds records with an absent key.
Json names(int id, const char* owner, const char* key, const std::string& english) {
  return Json::array({{{"id", id * 2}, {owner, id}, {"languageID", 1}, {key, english}, {"shortName", english.substr(0, 3)}},
                      {{"id", id * 2 + 1}, {owner, id}, {"languageID", 2}, {key, "名" + std::to_string(id)}}});
}

// 5,000 items in 50 categories, all placed in one menu and half of them in a second one; 100
// modifier groups of 6 options, 2 per item; 20 variant groups of 3 sizes, one per fifth item;
// 40 staff; the store settings of a small payload.
std::string makeSynthetic() {
  Json data = Json::object();
  Json categories = Json::array();
  for (int c = 0; c < kCategories; ++c) {
    // Category ids start at 100; the items and the menu placements below compute the same 100 + c.
    categories.push_back({{"id", 100 + c}, {"active", true}, {"colorCode", "#6CBEBF"}, {"orderIndex", c},
                          {"nameList", names(100 + c, "menuCategoryID", "localName", "Category " + std::to_string(c))}});
  }
  Json items = Json::array();
  for (int i = 0; i < kItems; ++i) {
    // The menu entries compute this id again from i, so the two must stay in step.
    const int id = 10000 + i;
    Json groups = Json::array();
    for (int k = 0; k < 2; ++k) {
      // Consecutive items take consecutive pairs of groups and wrap round: item 0 gets 0 and 1,
      // item 49 gets 98 and 99, item 50 gets 0 and 1 again.
      groups.push_back({{"menuItemID", id}, {"modifierGroupID", (i * 2 + k) % kModifierGroups}, {"orderIndex", k}});
    }
    // Prices run from 9.5 to 21.5 and repeat every 13 items; item 14 costs 10.5. Json::array keeps
    // the one-element list an array.
    Json prices = Json::array({{{"menuItemID", id}, {"price", 9.5 + i % 13}, {"isDefault", true}}});
    Json variants = Json::array();
    if (i % 5 == 0) {
      // i is a multiple of 5 here, so the group is 0, 5, 10 or 15; item 25 gets group 5.
      const int group = i % kVariantGroups;
      variants.push_back({{"menuItemID", id}, {"variantGroupID", group}, {"orderIndex", 0}});
      // An item with variants drops its single price for one price per size: 8, 10 and 12, the
      // middle one being the default. The variant id is group * 3 + v as text, so group 5 refers
      // to "15", "16" and "17", the ids given in the variant group loop below.
      prices = Json::array();
      for (int v = 0; v < 3; ++v) {
        prices.push_back({{"menuItemID", id}, {"variantIds", std::to_string(group * 3 + v)}, {"price", 8.0 + v * 2},
                          {"isDefault", v == 1}});
      }
    }
    // References made here must exist in the lists below: printers "p0" to "p3" through i % 4, and
    // tax 1. isMultiPrice uses the same i % 5 test that chose the three prices above.
    items.push_back({{"id", id}, {"companyID", "c0ffee"}, {"branchID", "b0a7"}, {"description", "House special"},
                     {"localVisible", true}, {"isOpenItem", false}, {"orderIndex", i},
                     {"menuCategoryID", 100 + i % kCategories}, {"salesCategoryID", 1}, {"colorCode", "#FFB74D"},
                     {"defaultPrice", 9.5 + i % 13}, {"isMultiPrice", i % 5 == 0}, {"active", true},
                     {"isForSelfOrder", true},
                     {"nameList", names(id, "menuItemID", "localName", "Beef Noodle Soup " + std::to_string(i))},
                     {"modifierGroups", groups},
                     {"printers", Json::array({{{"menuItemID", id}, {"printerID", "p" + std::to_string(i % 4)}}})},
                     {"variantGroups", variants}, {"priceList", prices},
                     {"taxes", Json::array({{{"menuItemId", id}, {"taxId", 1}}})}, {"comboSections", Json::array()},
                     {"type", 1}});
  }
  Json menus = Json::array();
  for (int m = 0; m < 2; ++m) {
    Json placed = Json::array();
    for (int c = 0; c < kCategories; ++c) {
      Json entries = Json::array();
      // Starting at c and stepping by the category count visits exactly the items whose i %
      // kCategories is c, which matches their menuCategoryID: category 3 gets items 3, 53 and so
      // on up to 4953.
      for (int i = c; i < kItems; i += kCategories) {
        // The step of 50 is even, so all the items of a category share the parity of c. In the
        // second menu the odd categories therefore come out empty and the even ones keep all 100
        // items: 2,500 entries, against 5,000 in the first menu.
        if (m == 1 && i % 2) continue;
        entries.push_back({{"menuId", m + 1}, {"menuItemId", 10000 + i}, {"orderIndex", i},
                           {"menuCategoryId", 100 + c}, {"tags", Json::array()}, {"defaultPrice", 9.5 + i % 13},
                           {"multiPrice", false}, {"membershipPrices", Json::array()}, {"prices", Json::array()}});
      }
      // Added even when entries is empty, so both menus list all 50 categories.
      placed.push_back({{"menuID", m + 1}, {"menuCategoryID", 100 + c}, {"orderIndex", c}, {"items", entries}});
    }
    menus.push_back({{"id", m + 1}, {"active", true}, {"localVisible", true},
                     {"nameList", names(m + 1, "menuID", "localName", "Menu " + std::to_string(m))},
                     {"schedules", Json::array()}, {"menuCategories", placed}});
  }
  Json groups = Json::array();
  for (int g = 0; g < kModifierGroups; ++g) {
    Json options = Json::array();
    for (int o = 0; o < 6; ++o) {
      // Unique as long as a group has at most 10 options: group 7, option 2 is 72.
      const int id = g * 10 + o;
      options.push_back({{"id", id}, {"modifierGroupID", g}, {"price", 0.5 * o}, {"isDefault", o == 0},
                         {"isSelfOrder", true}, {"enabled", true}, {"orderIndex", o},
                         {"nameList", names(id, "modifierItemID", "localName", "Option " + std::to_string(o))}});
    }
    // Odd groups require one selection and even ones none, and type alternates with them, so both
    // forms occur in the payload. The ids 0 to 99 are the range the items' modifierGroupID wraps
    // within.
    groups.push_back({{"id", g}, {"minSelections", g % 2}, {"maxSelections", 3}, {"isActive", true},
                      {"type", g % 2 ? "0" : "1"}, {"orderIndex", g},
                      {"nameList", names(g, "modifierGroupID", "localName", "Group " + std::to_string(g))},
                      {"modifierItems", options}});
  }
  Json variantGroups = Json::array();
  for (int g = 0; g < kVariantGroups; ++g) {
    Json variants = Json::array();
    for (int v = 0; v < 3; ++v) {
      // Must stay the same formula as the variantIds in the item prices.
      variants.push_back({{"id", g * 3 + v}, {"variantGroupID", g}, {"orderIndex", v},
                          {"nameList", names(g * 3 + v, "variantID", "fullName", "Size " + std::to_string(v))}});
    }
    variantGroups.push_back({{"id", g}, {"isActive", true}, {"variantList", variants},
                             {"nameList", names(g, "variantGroupID", "fullName", "Size")}});
  }
  // Built once and copied in full into each of the 40 staff records as well as into the staffTypes
  // list.
  Json staffType = {{"id", 1}, {"name", "Manager"}, {"takeOrder", true}, {"voidOrders", true},
                    {"accessOrdersPage", 2}, {"paymentPermissions", Json::array({{{"staffTypeId", 1}, {"paymentTypeId", 1}}})}};
  Json staffs = Json::array();
  for (int s = 0; s < 40; ++s) {
    staffs.push_back({{"id", s}, {"nickName", "Staff " + std::to_string(s)}, {"posPin", std::to_string(1000 + s)},
                      {"active", true},
                      {"permissionsList", Json::array({{{"staffId", s}, {"staffTypeID", 1}, {"staffType", staffType}}})}});
  }
  Json printers = Json::array();
  for (int p = 0; p < 4; ++p) {
    printers.push_back({{"id", "p" + std::to_string(p)}, {"name", "Kitchen " + std::to_string(p)},
                        {"printToLocal", true}, {"languages", Json::array({{{"printerID", "p"}, {"languageID", 1}}})},
                        {"orderTypes", Json::array({{{"printerID", "p"}, {"orderTypeID", 3}}})}});
  }
  // Assignment copies each list, so this has to come after the lists are complete.
  data["menus"] = menus;
  data["menuCategories"] = categories;
  data["menuItems"] = items;
  data["modificationGroups"] = groups;
  data["variantGroups"] = variantGroups;
  data["staffTypes"] = Json::array({staffType});
  data["staffs"] = staffs;
  data["posDisplaySetting"] = {{"displayFontSize", 16.0}, {"dineIn", true}, {"toGo", true}, {"secondLanguage", "zh-Hans"}};
  data["tipsSetting"] = {{"tip1Perc", 15.0}, {"tip2Perc", 18.0}, {"tip3Perc", 20.0}, {"tip4Perc", 25.0}};
  data["printers"] = printers;
  data["taxes"] = Json::array({{{"id", 1}, {"name", "Sales Tax"}, {"rate", 8.875}, {"isEnabled", true}}});
  data["company"] = {{"id", "c0ffee"}, {"companyName", "Bench Kitchen"}};
  data["branches"] = Json::array({{{"id", "b0a7"}, {"companyID", "c0ffee"}, {"name", "Bench"}}});
  return data.dump();
}

// Tries the roots in order and takes the first where the asset opens; with none, it returns an
// empty text, which skipWithoutPayload turns into a skipped run. A file that opens but does not
// parse, or has no "data" key, throws instead of falling through to the next root.
std::string readDemo() {
  std::vector<std::filesystem::path> roots;
  if (const char* dir = std::getenv("POS_SOURCE_DIR")) roots.emplace_back(dir);
  // Four steps up from this file's folder, through vesk, models and bench, to the root of the
  // tree. Moving the file to another depth means changing the number of steps.
  roots.push_back(std::filesystem::path(__FILE__).parent_path() / "../../../..");
  roots.emplace_back(".");
  for (const auto& root : roots) {
    std::ifstream in(root / DemoStore::dataAsset);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    // Only the part under "data" is kept, and writing it again drops the file's own whitespace, so
    // both payloads are compact text.
    return Json::parse(text.str()).at("data").dump();
  }
  return {};
}

// The first call builds both texts, whichever is asked for, so the demo file is read even in a run
// that uses only the synthetic payload. Any value other than 0 selects the demo text.
const std::string& payloadText(int which) {
  static const std::string synthetic = makeSynthetic();
  static const std::string demo = readDemo();
  return which == 0 ? synthetic : demo;
}

// A true result means the error is already set and the caller must return before it touches the
// payload.
bool skipWithoutPayload(benchmark::State& state) {
  if (!payloadText(static_cast<int>(state.range(0))).empty()) return false;
  state.SkipWithError("demo payload not found; set POS_SOURCE_DIR");
  return true;
}

using bench_support::peakMegabytesOf;

// Called after the timed loop, when state.iterations() holds the final count. Bytes are counted as
// one payload text per iteration, also for benchmarks whose loop handles no text, so their rates
// share one scale.
void setCounters(benchmark::State& state, double peak) {
  const std::string& text = payloadText(static_cast<int>(state.range(0)));
  state.counters["payload_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = peak;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void plainRoundTrip(const std::string& text) {
  const Json json = Json::parse(text);
  std::string out = json.dump();
  benchmark::DoNotOptimize(out);
}

void dataRoundTrip(const std::string& text) {
  // The parsed tree is a temporary and is gone before toJson builds the second one, so the two
  // trees do not add up in the peak.
  const auto data = Data::fromJson(Json::parse(text));
  std::string out = data->toJson().dump();
  benchmark::DoNotOptimize(out);
}

// Text to nlohmann JSON and back to text.
void BM_PlainParseAndDump(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  const std::string& text = payloadText(static_cast<int>(state.range(0)));
  for (auto _ : state) plainRoundTrip(text);
  // The memory figure comes from a separate run after the loop, so measuring it does not disturb
  // the times.
  setCounters(state, peakMegabytesOf([&] { plainRoundTrip(text); }));
}

// Text to JSON to Data, and Data to JSON to text.
void BM_DataReadAndWrite(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  const std::string& text = payloadText(static_cast<int>(state.range(0)));
  for (auto _ : state) dataRoundTrip(text);
  setCounters(state, peakMegabytesOf([&] { dataRoundTrip(text); }));
}

// Decoded JSON to Data only.
void BM_DataRead(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  // Parsed outside the loop, so that only the conversion is timed; freeing each Data at the end of
  // an iteration is included.
  const Json json = Json::parse(payloadText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto data = Data::fromJson(json);
    benchmark::DoNotOptimize(data);
  }
  setCounters(state, peakMegabytesOf([&] { auto data = Data::fromJson(json); benchmark::DoNotOptimize(data); }));
}

// Data to JSON to text only.
void BM_DataWrite(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  const auto data = Data::fromJson(Json::parse(payloadText(static_cast<int>(state.range(0)))));
  for (auto _ : state) {
    // The tree that toJson makes is a temporary, so building and freeing it both count as part of
    // writing.
    std::string out = data->toJson().dump();
    benchmark::DoNotOptimize(out);
  }
  setCounters(state, peakMegabytesOf([&] { std::string out = data->toJson().dump(); benchmark::DoNotOptimize(out); }));
  // The writer writes every key, absent ones as null, so its text is larger than a sparse source.
  state.counters["written_MB"] = static_cast<double>(data->toJson().dump().size()) / (1024.0 * 1024.0);
}

// The hourly sync's comparison of two equal payloads read from the same text: the worst case,
// since every field is walked to the end.
void BM_DataCompare(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  const Json json = Json::parse(payloadText(static_cast<int>(state.range(0))));
  // Two separate conversions give two distinct objects, so the compare is not handed the same
  // object twice.
  const auto current = Data::fromJson(json);
  const auto fresh = Data::fromJson(json);
  for (auto _ : state) benchmark::DoNotOptimize(Data::differs(current.get(), *fresh));
  setCounters(state, peakMegabytesOf([&] { benchmark::DoNotOptimize(Data::differs(current.get(), *fresh)); }));
}

// The hourly compare beside a plain parse of one payload, on the synthetic payload (about
// 5 MB): two payloads read from the same text (equal, the worst case: every field is walked)
// and two that differ in the price of the last item. Prints the ratio of each compare to the
// parse (the goal is at most 1), and for reference the ratio of comparing the two written
// texts.
void BM_HourlyCompareOverParseRatio(benchmark::State& state) {
  // Uses the synthetic payload directly and is registered without an argument, so it must not call
  // the helpers that read state.range(0).
  const std::string& text = payloadText(0);
  const Json json = Json::parse(text);
  const auto current = Data::fromJson(json);
  const auto equal = Data::fromJson(json);
  Json changed = json;
  // json was copied first, so current and equal keep the old price. The last item, i = 4999, had
  // 9.5 + 7 = 16.5, and 99.25 lies outside the generated range, so the payloads are sure to
  // differ.
  changed["menuItems"].back()["defaultPrice"] = 99.25;
  const auto differing = Data::fromJson(changed);

  using Clock = std::chrono::steady_clock;
  Clock::duration parse{}, same{}, differ{}, texts{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    Json parsed = Json::parse(text);
    benchmark::DoNotOptimize(parsed);
    auto t1 = Clock::now();
    const bool a = Data::differs(current.get(), *equal);
    auto t2 = Clock::now();
    const bool b = Data::differs(current.get(), *differing);
    auto t3 = Clock::now();
    // Each round builds and dumps both trees here, so this figure holds two full writes as well as
    // the string compare.
    const bool c = current->toJson().dump() != equal->toJson().dump();
    auto t4 = Clock::now();
    // Checks the answers after t4, outside the timed spans: the equal pair must compare equal by
    // both methods and the changed pair must differ.
    if (a || !b || c) state.SkipWithError("compare gave the wrong answer");
    parse += t1 - t0;
    same += t2 - t1;
    differ += t3 - t2;
    texts += t4 - t3;
  }
  const double n = static_cast<double>(state.iterations());
  // Mean milliseconds per round: 400 ms summed over 10 rounds gives 40. The ratios below divide
  // two such means, so n cancels out.
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["payload_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["parse_ms"] = ms(parse);
  state.counters["equal_ms"] = ms(same);
  state.counters["differ_ms"] = ms(differ);
  state.counters["equal_ratio"] = ms(same) / ms(parse);
  state.counters["differ_ratio"] = ms(differ) / ms(parse);
  state.counters["text_compare_ratio"] = ms(texts) / ms(parse);
  // Both peaks are taken after the loop while the payload objects are still alive, one run of each
  // operation.
  const double parsePeak = peakMegabytesOf([&] { Json parsed = Json::parse(text); benchmark::DoNotOptimize(parsed); });
  const double comparePeak = peakMegabytesOf([&] { benchmark::DoNotOptimize(Data::differs(current.get(), *equal)); });
  state.counters["parse_peak_MB"] = parsePeak;
  state.counters["compare_peak_MB"] = comparePeak;
}

}  // namespace

// Takes no Arg, since it always works on the synthetic payload; ten rounds are summed.
BENCHMARK(BM_HourlyCompareOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
// Arg(0) and Arg(1) register two runs, which reach the code as state.range(0): the synthetic
// payload, then the demo store.
BENCHMARK(BM_PlainParseAndDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataReadAndWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
