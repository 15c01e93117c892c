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

// The ticket follows the read of its order, as the network entry builds it, and the two
// alternate so that machine load hits them alike: the goal is the ticket below 1 against the
// read as the program reads. The ratio to a read through a tree comes from rounds of their
// own, since a tree's thousands of freed nodes are merged by the allocator at the next large
// allocation and would be charged to whatever follows the tree read. The ticket's size and
// checksum must stay as they were after a change to the builders.
using Clock = std::chrono::steady_clock;

// The time of a read and of the ticket right after it, added to `readTime` and `ticketTime`.
void readThenTicket(void (*read)(), Clock::duration& readTime, Clock::duration& ticketTime) {
  const auto t0 = Clock::now();
  read();
  const auto t1 = Clock::now();
  escPosTicket();
  readTime += t1 - t0;
  ticketTime += Clock::now() - t1;
}

void BM_PackerTicketOverReadRatio(benchmark::State& state) {
  fixture();
  Clock::duration programRead{}, ticket{};
  for (auto _ : state) readThenTicket(readOrderFromDocument, programRead, ticket);
  const auto rounds = state.iterations();
  Clock::duration read{}, ticketAfterTree{};
  for (std::int64_t i = 0; i < rounds; ++i) readThenTicket(readOrder, read, ticketAfterTree);
  const auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / double(rounds);
  };
  state.counters["program_read_ms"] = ms(programRead);
  state.counters["ticket_ms"] = ms(ticket);
  state.counters["ratio_vs_program_read"] = ms(ticket) / ms(programRead);
  state.counters["read_ms"] = ms(read);
  state.counters["ticket_after_tree_ms"] = ms(ticketAfterTree);
  state.counters["ratio"] = ms(ticketAfterTree) / ms(read);
  EscReceiptBuilder builder;
  fixture().ticket(builder);
  const QByteArray bytes = builder.build().bytes;
  state.counters["ticket_bytes"] = double(bytes.size());
  state.counters["ticket_checksum"] = double(qChecksum(bytes));
}
BENCHMARK(BM_PackerTicketOverReadRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
