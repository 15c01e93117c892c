// The packer ticket of a 100-line order whose first 50 lines were printed before,
// beside reading the same order from its JSON text. The ticket should cost less than
// the read: "ratio" is ticket / read.
#include <benchmark/benchmark.h>

#include <chrono>

#include "local_storage/store_data_cache.h"
#include "models/order/order.h"
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"
#include "receipt_generator/receipts/packer_receipt_builder.h"
#include "support/fixtures/busy_packer_order.h"
#include "utils/json.h"
#include "utils/json_view.h"

namespace {

const std::string& orderText() {
  static const std::string text = busy_packer::orderJson().dump();
  return text;
}

struct Fixture : busy_packer::Setup {
  Order::Ptr order = Order::fromJson(Json::parse(orderText()));

  // The change check, the layout and the build, as the network entry does them.
  qsizetype ticket(IReceiptBuilder& builder) const {
    KitchenTicketText::LineOrderTypes types(*order, QStringLiteral("bench"));
    const QList<OrderDetail::Ptr> sending = order->detailList();
    const PackerChanges changes = PackerReceiptBuilder::getChanges(printer, *order, sending, history, types);
    PackerReceiptBuilder::getPackerReceiptImage(builder, printer, layout, *order, changes, history, store, types);
    return builder.build().bytes.size();
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void readOrder() {
  const Order::Ptr order = Order::fromJson(Json::parse(orderText()));
  benchmark::DoNotOptimize(order.get());
}

// As the program reads an order's text: the parsed document, no tree.
void readOrderFromDocument() {
  const JsonDocument doc = JsonDocument::parse(orderText());
  const Order::Ptr order = Order::fromJson(doc.root());
  benchmark::DoNotOptimize(order.get());
}

void escPosTicket() {
  EscReceiptBuilder builder;
  benchmark::DoNotOptimize(fixture().ticket(builder));
}

void BM_PackerOrderRead(benchmark::State& state) {
  for (auto _ : state) readOrder();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * orderText().size()));
}
BENCHMARK(BM_PackerOrderRead)->Unit(benchmark::kMillisecond);

void BM_PackerTicketEscPos(benchmark::State& state) {
  fixture();
  for (auto _ : state) escPosTicket();
}
BENCHMARK(BM_PackerTicketEscPos)->Unit(benchmark::kMillisecond);

// The bitmap renderer, for reference: rasterising the drawing dominates.
void BM_PackerTicketImage(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    ImageReceiptBuilder builder;
    benchmark::DoNotOptimize(fixture().ticket(builder));
  }
}
BENCHMARK(BM_PackerTicketImage)->Unit(benchmark::kMillisecond);

// The reads and the ticket in one loop, alternating, so machine load hits them alike; reports
// ticket / read through a tree and ticket / read as the program reads (the goal: below 1), and
// the ticket's size and checksum, which a change to the builders must leave as they were.
void BM_PackerTicketOverReadRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  fixture();
  Clock::duration read{}, programRead{}, ticket{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    readOrder();
    const auto t1 = Clock::now();
    escPosTicket();
    const auto t2 = Clock::now();
    readOrderFromDocument();
    const auto t3 = Clock::now();
    read += t1 - t0;
    ticket += t2 - t1;
    programRead += t3 - t2;
  }
  state.counters["read_ms"] = std::chrono::duration<double, std::milli>(read).count() / double(state.iterations());
  state.counters["program_read_ms"] =
      std::chrono::duration<double, std::milli>(programRead).count() / double(state.iterations());
  state.counters["ticket_ms"] = std::chrono::duration<double, std::milli>(ticket).count() / double(state.iterations());
  state.counters["ratio"] = std::chrono::duration<double>(ticket).count() / std::chrono::duration<double>(read).count();
  state.counters["ratio_vs_program_read"] =
      std::chrono::duration<double>(ticket).count() / std::chrono::duration<double>(programRead).count();
  EscReceiptBuilder builder;
  fixture().ticket(builder);
  const QByteArray bytes = builder.build().bytes;
  state.counters["ticket_bytes"] = double(bytes.size());
  state.counters["ticket_checksum"] = double(qChecksum(bytes));
}
BENCHMARK(BM_PackerTicketOverReadRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
