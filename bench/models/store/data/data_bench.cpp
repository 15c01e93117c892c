// Reading and writing the whole store payload through `Data`, beside a plain nlohmann parse and
// dump of the same text, and comparing two payloads as the hourly sync does. Two payloads: a
// synthetic one of 5,000 items (arg 0) and the packaged demo store (arg 1, when the asset is
// found: POS_SOURCE_DIR, else the checkout the benchmark was built from, else the working
// directory).
// Counters: payload size, items, and the peak memory a phase adds above its starting point.
#include <benchmark/benchmark.h>

#include "support/bench_source_dir.h"
#include "support/peak_memory.h"
#include "support/synthetic_payload.h"

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "utils/json.h"

namespace {

using bench_support::makeSynthetic;

std::string readDemo() {
  std::vector<std::filesystem::path> roots;
  roots.push_back(benchSourceDir());
  roots.emplace_back(".");
  for (const auto& root : roots) {
    std::ifstream in(root / DemoStore::dataAsset);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str()).at("data").dump();
  }
  return {};
}

const std::string& payloadText(int which) {
  static const std::string synthetic = makeSynthetic();
  static const std::string demo = readDemo();
  return which == 0 ? synthetic : demo;
}

bool skipWithoutPayload(benchmark::State& state) {
  if (!payloadText(static_cast<int>(state.range(0))).empty()) return false;
  state.SkipWithError("demo payload not found; set POS_SOURCE_DIR");
  return true;
}

using bench_support::peakMegabytesOf;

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
  const auto data = Data::fromJson(Json::parse(text));
  std::string out = data->toJson().dump();
  benchmark::DoNotOptimize(out);
}

// Text to nlohmann JSON and back to text.
void BM_PlainParseAndDump(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  const std::string& text = payloadText(static_cast<int>(state.range(0)));
  for (auto _ : state) plainRoundTrip(text);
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
    std::string out = data->toJson().dump();
    benchmark::DoNotOptimize(out);
  }
  setCounters(state, peakMegabytesOf([&] { std::string out = data->toJson().dump(); benchmark::DoNotOptimize(out); }));
  // The writer writes every key, absent ones as null, so its text is larger than a sparse source.
  state.counters["written_MB"] = static_cast<double>(data->toJson().dump().size()) / (1024.0 * 1024.0);
}

// The comparison of two equal payloads read from the same text (not linked): the worst case,
// since every field is walked to the end.
void BM_DataCompare(benchmark::State& state) {
  if (skipWithoutPayload(state)) return;
  const Json json = Json::parse(payloadText(static_cast<int>(state.range(0))));
  const auto current = Data::fromJson(json);
  const auto fresh = Data::fromJson(json);
  for (auto _ : state) benchmark::DoNotOptimize(Data::differs(current.get(), *fresh));
  setCounters(state, peakMegabytesOf([&] { benchmark::DoNotOptimize(Data::differs(current.get(), *fresh)); }));
}

// The compare of two payloads as read, before linking, beside a plain parse of one payload, on
// the synthetic payload (about 5 MB): two payloads read from the same text (equal, the worst
// case: every field is walked) and two that differ in the price of the last item. Prints the
// ratio of each compare to the parse, and for reference the ratio of comparing the two written
// texts. The hourly sync compares linked payloads, whose placements hold their items: that
// compare, with its goal, is the services benchmark BM_HourlyCompareOfLinkedPayloadsOverParseRatio.
void BM_HourlyCompareOverParseRatio(benchmark::State& state) {
  const std::string& text = payloadText(0);
  const Json json = Json::parse(text);
  const auto current = Data::fromJson(json);
  const auto equal = Data::fromJson(json);
  Json changed = json;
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
    const bool c = current->toJson().dump() != equal->toJson().dump();
    auto t4 = Clock::now();
    if (a || !b || c) state.SkipWithError("compare gave the wrong answer");
    parse += t1 - t0;
    same += t2 - t1;
    differ += t3 - t2;
    texts += t4 - t3;
  }
  const double n = static_cast<double>(state.iterations());
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["payload_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["parse_ms"] = ms(parse);
  state.counters["equal_ms"] = ms(same);
  state.counters["differ_ms"] = ms(differ);
  state.counters["equal_ratio"] = ms(same) / ms(parse);
  state.counters["differ_ratio"] = ms(differ) / ms(parse);
  state.counters["text_compare_ratio"] = ms(texts) / ms(parse);
  const double parsePeak = peakMegabytesOf([&] { Json parsed = Json::parse(text); benchmark::DoNotOptimize(parsed); });
  const double comparePeak = peakMegabytesOf([&] { benchmark::DoNotOptimize(Data::differs(current.get(), *equal)); });
  state.counters["parse_peak_MB"] = parsePeak;
  state.counters["compare_peak_MB"] = comparePeak;
}

}  // namespace

BENCHMARK(BM_HourlyCompareOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainParseAndDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataReadAndWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
