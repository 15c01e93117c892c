#include "receipt_generator/printer_pool.h"

#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/print_log.h"

#include "support/fake_printer.h"

#include <benchmark/benchmark.h>

namespace {

ReceiptBuffer kitchenTicket(int n) {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(QStringLiteral("Ticket %1").arg(n)).setFontSize(14).setFontWeight());
  for (int i = 0; i < 20; ++i) builder.write1(ReceiptLine(QStringLiteral("2 x Fried Rice, no onion")));
  return builder.build();
}

// Jobs per iteration sent to the live printer; state.range(0) says whether a dead
// printer (one whose connects never complete) has jobs queued before them.
void BM_QueueThroughput(benchmark::State& state) {
  constexpr int jobs = 20;
  PrintLog::setSink([](const QString&) {});
  FakePrinter live;
  FakePrinter dead(FakePrinter::Mode::stall);
  const bool withDead = state.range(0) != 0;
  std::vector<ReceiptBuffer> tickets;
  for (int i = 0; i < jobs; ++i) tickets.push_back(kitchenTicket(i));

  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  PrinterPool pool(options);
  // The dead printer's jobs stay queued for the whole run; each tick retries them on
  // their own worker while the live printer is timed.
  if (withDead) {
    for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(pool.addPrintJob(dead.address(), tickets[size_t(i)], 0));
  }
  benchmark::DoNotOptimize(pool.addPrintJob(live.address(), tickets[0], 0));  // the live key exists before timing
  pool.doPrintJobs();
  waitUntil([&] { return live.closedCount() >= 1 && !pool.isDraining(live.address()); }, 10000);

  for (auto _ : state) {
    const int before = live.closedCount();
    for (const ReceiptBuffer& ticket : tickets) benchmark::DoNotOptimize(pool.addPrintJob(live.address(), ticket, 0));
    pool.doPrintJobs();
    if (!waitUntil([&] { return live.closedCount() >= before + jobs && !pool.isDraining(live.address()); }, 10000)) {
      state.SkipWithError("the live printer did not get every job");
      break;
    }
    if (withDead && pool.pendingJobIds(dead.address()).size() != 3) state.SkipWithError("the dead printer answered");
  }
  state.SetItemsProcessed(state.iterations() * jobs);
  PrintLog::setSink({});
}
BENCHMARK(BM_QueueThroughput)->Arg(0)->Arg(1)->ArgNames({"deadPrinter"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
