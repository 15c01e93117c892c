// What an hourly poll that brings nothing new costs the UI thread, as the program runs it: the
// store server's answer (the synthetic payload of 5,000 or 10,000 items) read on a worker, as the
// payload fetch reads it, then handed to DataService::applyFetchedDataIf with the hourly sync's
// own sliced compare, which finds it unchanged; the event loop runs throughout. The payload in
// use is the same store, applied before the rounds. longest_stretch_ms: the longest time between
// two turns of the event loop (a 1 ms timer) over every round, median_round_stretch_ms that of
// the median round (a loaded machine's scheduler adds single outliers). Goal: no stretch above
// 8 ms at either size. ui_ms: the UI thread's own CPU time of a round.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/store/data/data.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/http/http_client.h"
#include "services/store/data/data_service.h"
#include "support/median.h"
#include "support/thread_cpu.h"
#include "support/synthetic_payload.h"
#include "utils/async/off_thread.h"
#include "utils/sp_utils.h"

namespace hourly_poll_bench {

using bench_support::threadCpuMs;

struct PollTimes {
  double uiMs = 0;
  double longestStretchMs = 0;
  bool applied = true;
};

// One poll's payload read and offered, the event loop running until the answer.
PollTimes pollOnce(DataService& service, const HttpResponse& reply) {
  PollTimes times;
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
    QCoro::Task<std::shared_ptr<Data>> reading = offThread([&reply] { return DataApi::readPayload(reply); });
    std::shared_ptr<Data> fetched = co_await std::move(reading);
    QCoro::Task<bool> offering =
        service.applyFetchedDataIf(std::move(fetched), &DataHourlySync::_remoteDataDiffersOffThread);
    times.applied = co_await std::move(offering);
    loop.quit();
  };
  turns.start();
  sinceTurn.start();
  const double cpu0 = threadCpuMs();
  QCoro::Task<> running = body();
  if (!running.isReady()) loop.exec();
  times.uiMs = threadCpuMs() - cpu0;
  // The stretch that ends the poll (its last step) is measured up to its end.
  times.longestStretchMs = std::max(times.longestStretchMs, double(sinceTurn.nsecsElapsed()) / 1e6);
  turns.stop();
  return times;
}

void BM_UnchangedHourlyPollUiStretch(benchmark::State& state) {
  const int items = int(state.range(0));
  int argc = 1;
  char name[] = "hourly_poll_bench";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  static QTemporaryDir dir;
  qputenv("POS_DATA_DIR", dir.path().toUtf8());
  SpUtil::getInstance();
  QLoggingCategory::setFilterRules(QStringLiteral("pos.*.info=false"));
  if (!LocalStorage::setBranchId(QStringLiteral("b0a7"))) {
    state.SkipWithError("the branch id was not stored");
    return;
  }
  const std::string text = bench_support::makeSynthetic(items);
  const HttpResponse reply{.status = 200, .body = QByteArray::fromStdString(text), .contentType = "application/json",
                           .method = "GET", .path = "/api/data"};
  auto service = std::make_shared<DataService>();
  // The same store in use before the first round: every poll finds nothing new.
  DataService::applyNow(DataApi::readPayload(reply));
  QThreadPool::globalInstance()->waitForDone();
  std::vector<double> stretches, ui;
  double longest = 0;
  for (auto _ : state) {
    const PollTimes times = pollOnce(*service, reply);
    if (times.applied) state.SkipWithError("an unchanged payload was applied");
    stretches.push_back(times.longestStretchMs);
    ui.push_back(times.uiMs);
    longest = std::max(longest, times.longestStretchMs);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
  using bench_support::median;
  state.counters["items"] = items;
  state.counters["longest_stretch_ms"] = longest;
  state.counters["median_round_stretch_ms"] = median(stretches);
  state.counters["ui_ms"] = median(ui);
  std::printf("unchanged hourly poll of %d items: longest UI-thread stretch %.1f ms (median round %.1f ms; goal <= "
              "8 ms), UI thread %.1f ms a poll\n",
              items, longest, median(stretches), median(ui));
  service.reset();
  DataService::resetForTesting();
  StoreDataCache::instance().clear();
  QThreadPool::globalInstance()->waitForDone();
}

BENCHMARK(BM_UnchangedHourlyPollUiStretch)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace hourly_poll_bench
