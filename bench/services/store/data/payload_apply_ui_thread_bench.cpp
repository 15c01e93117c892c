// What a fetched store payload costs the UI thread, as the program applies it: the store server's
// answer (the synthetic payload of 5,000 items) given to DataService::applyFetchedReply, which
// reads and links it on a worker thread and files it on the UI thread in one step, the old
// payload freed on a worker, while the UI thread's event loop runs. Baseline: a plain nlohmann
// parse of the same text (ordered keys, as the program parses), timed on its own.
//
// ui_ms: the UI thread's own CPU time from the call to the end of the apply (it sleeps in its
// event loop while the worker reads); longest_stretch_ms: the longest time between two turns of
// the event loop (a 1 ms timer), over every round and in the median round; apply_ms: the time the caller waits for the apply. Goals: ratio
// (ui_ms over the parse) at most 0.15 and level as the payload grows, and no stretch above 8 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "support/thread_cpu.h"
#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "services/http/http_client.h"
#include "services/store/data/data_service.h"
#include "support/synthetic_payload.h"
#include "utils/json.h"
#include "utils/sp_utils.h"

namespace {

using bench_support::threadCpuMs;

struct ApplyTimes {
  double uiMs = 0;
  double applyMs = 0;
  double longestStretchMs = 0;
  bool applied = false;
};

// One apply, the event loop running until it is done.
ApplyTimes applyOnce(DataService& service, const HttpResponse& reply) {
  ApplyTimes times;
  QEventLoop loop;
  QElapsedTimer sinceTurn;
  QTimer turns;
  turns.setTimerType(Qt::PreciseTimer);
  turns.setInterval(1);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    times.longestStretchMs = std::max(times.longestStretchMs, double(sinceTurn.nsecsElapsed()) / 1e6 - 1.0);
    sinceTurn.restart();
  });
  auto body = [&]() -> QCoro::Task<> {
    QCoro::Task<bool> applying = service.applyFetchedReply(reply);
    times.applied = co_await std::move(applying);
    loop.quit();
  };
  turns.start();
  sinceTurn.start();
  const double cpu0 = threadCpuMs();
  QElapsedTimer wall;
  wall.start();
  QCoro::Task<> running = body();
  if (!running.isReady()) loop.exec();
  times.uiMs = threadCpuMs() - cpu0;
  times.applyMs = double(wall.nsecsElapsed()) / 1e6;
  // The stretch that ends the apply (filing it) is measured up to its end.
  times.longestStretchMs = std::max(times.longestStretchMs, double(sinceTurn.nsecsElapsed()) / 1e6);
  turns.stop();
  return times;
}

void runApplies(benchmark::State& state, int items) {
  int argc = 1;
  char name[] = "payload_apply_bench";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  // The preferences (the stored branch id) in a folder of this run, kept for every benchmark of
  // it: the preferences store is opened once per process.
  static QTemporaryDir dir;
  qputenv("POS_DATA_DIR", dir.path().toUtf8());
  SpUtil::getInstance();
  if (!LocalStorage::setBranchId(QStringLiteral("b0a7"))) {
    state.SkipWithError("the branch id was not stored");
    return;
  }
  const std::string text = bench_support::makeSynthetic(items);
  const HttpResponse reply{.status = 200, .body = QByteArray::fromStdString(text), .contentType = "application/json",
                           .method = "GET", .path = "/api/data"};
  auto service = std::make_shared<DataService>();
  // A payload in use before the first round: every round frees the one it replaces.
  if (!applyOnce(*service, reply).applied) {
    state.SkipWithError("the payload did not apply");
    return;
  }
  QThreadPool::globalInstance()->waitForDone();

  double parseMs = 0, uiMs = 0, applyMs = 0, longest = 0;
  std::vector<double> stretches;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      Json parsed = Json::parse(text);
      benchmark::DoNotOptimize(parsed);
    }
    parseMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const ApplyTimes times = applyOnce(*service, reply);
    if (!times.applied) state.SkipWithError("the payload did not apply");
    uiMs += times.uiMs;
    applyMs += times.applyMs;
    longest = std::max(longest, times.longestStretchMs);
    stretches.push_back(times.longestStretchMs);
    // The old payload's freeing and anything posted finish between rounds.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
  const double n = double(state.iterations());
  state.SetLabel("baseline: plain nlohmann parse of the payload text (ordered keys)");
  state.counters["items"] = items;
  state.counters["payload_MB"] = double(text.size()) / (1024.0 * 1024.0);
  state.counters["plain_parse_ms"] = parseMs / n;
  state.counters["ui_ms"] = uiMs / n;
  state.counters["apply_ms"] = applyMs / n;
  state.counters["longest_stretch_ms"] = longest;
  // A round's longest stretch, the median round (a loaded machine's scheduler adds single outliers).
  std::sort(stretches.begin(), stretches.end());
  if (!stretches.empty()) state.counters["median_round_stretch_ms"] = stretches[stretches.size() / 2];
  state.counters["ratio"] = uiMs / parseMs;
  state.counters["ui_us_per_item"] = 1000.0 * uiMs / n / items;
  service.reset();
  DataService::resetForTesting();
  StoreDataCache::instance().clear();
  QThreadPool::globalInstance()->waitForDone();
}

void BM_FetchedPayloadApplyUiThreadOverParseRatio(benchmark::State& state) { runApplies(state, 5000); }

void BM_FetchedPayloadApplyUiThreadBySize(benchmark::State& state) { runApplies(state, int(state.range(0))); }

}  // namespace

BENCHMARK(BM_FetchedPayloadApplyUiThreadOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FetchedPayloadApplyUiThreadBySize)->Arg(1250)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(6);
