// Loading the packaged demo store as demo start does: the asset read into its records
// (DemoStoreLoader::read) and applied (DemoStoreLoader::load), beside a plain nlohmann parse of
// the same file, alternating in one loop. The store's load before records read documents in
// place cost about 14 ms, mostly that parse; the goal is a fifth of it. The asset is found
// through POS_SOURCE_DIR, else in the checkout the benchmark was built from.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/store/data/demo_store.h"
#include "services/demo_store/demo_store_loader.h"
#include "support/bench_source_dir.h"
#include "utils/json.h"
#include "utils/json_text.h"

namespace {

QString assetPath() {
  return QString::fromStdString((benchSourceDir() / DemoStore::dataAsset).lexically_normal().string());
}

QByteArray readAsset(const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return {};
  return in.readAll();
}

void BM_DemoStoreLoadOverParseRatio(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("POS_DATA_DIR", dir.path().toUtf8());
  LocalStorage::resetForTesting();
  const QString path = assetPath();
  if (readAsset(path).isEmpty()) {
    state.SkipWithError("demo store asset not found; set POS_SOURCE_DIR");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, read{}, load{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      // The plain road: the file read and parsed by nlohmann, as the loader did before.
      const QByteArray text = readAsset(path);
      if (jsonNestsDeeperThan(text.constData(), text.constData() + text.size(), maxJsonDepth)) std::abort();
      Json parsed = Json::parse(text.constData(), text.constData() + text.size());
      benchmark::DoNotOptimize(parsed);
    }
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(DemoStoreLoader::read(path));
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(DemoStoreLoader::load(path));
    auto t3 = Clock::now();
    StoreDataCache::instance().clear();
    plain += t1 - t0;
    read += t2 - t1;
    load += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["plain_parse_ms"] = ms(plain);
  state.counters["read_ms"] = ms(read);
  state.counters["load_ms"] = ms(load);
  state.counters["read_ratio"] = ms(read) / ms(plain);
  state.counters["load_ratio"] = ms(load) / ms(plain);
  state.counters["load_over_14ms"] = ms(load) / 14.0;
}

}  // namespace

BENCHMARK(BM_DemoStoreLoadOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(30);
