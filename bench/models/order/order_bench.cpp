// Reading and writing one order of 200 lines with 600 modifiers through the order records,
// beside a plain nlohmann parse and dump of the same text. The records read the text's parsed
// document and write text directly. Goals: read at most half the plain parse, write at most
// half the plain dump (the ratios are printed).
#include <benchmark/benchmark.h>

#include <chrono>

#include "models/order/order.h"
#include "utils/json.h"
#include "utils/json_view.h"

namespace {

// Builds one large order text from two JSON templates and times it along two paths: a plain parse
// and dump of the tree, and a read into Order followed by the records' own text writer. The
// benchmarks share the one cached text, so their figures refer to the same bytes. The round trip
// is timed as a whole, and reading and writing are also timed apart. The ratio benchmarks take
// both sides in turn within one loop and sum each side's time separately, so a ratio below 1 means
// the records were faster.
const char* kModifier = R"({"id": "m", "name": "Large", "detailsID": "l", "modifierItemID": 501,
  "modifierGroupID": 50, "menuItemQty": 1, "quantity": 1, "note": null, "subtotalAmount": 1.5, "notePrice": 0.0,
  "totalAmount": 1.5, "orderIndex": 1, "specialRequestList": [], "displayName": "Large"})";

// Template for one line. Its modifierList starts empty and is filled by makeOrderText, which also
// replaces id and index; the other fields stay the same in all the lines.
const char* kLine = R"({"id": "l", "orderType": "stay", "menuID": 1, "menuItemID": 101, "menuCategory": "Mains",
  "salesCategory": "Food", "variantID": null, "quantity": 2, "splitCount": 1, "weight": 0.0, "note": "no onion",
  "breakLine": false, "menuName": "Dinner", "variantName": null, "menuItemName": "Beef Noodle Soup", "price": 12.5,
  "notePrice": 0.0, "priceOverride": null, "originalPrice": null, "usingMembershipPrice": false, "rewardLvId": null,
  "subtotalAmount": 25.0, "taxAmount": 2.22, "totalAmount": 27.22, "addedBy": "Ana", "itemCost": 4.25,
  "totalDiscountAmount": 0.0, "addedTime": "2024-05-01T18:45:00.000", "sendStatus": "sent",
  "sendTime": "2024-05-01T18:46:10.250391Z", "comboDetailsList": [],
  "taxList": [{"taxID": 3, "name": "Sales Tax", "taxRate": 8.875, "amount": 2.22, "inclusiveTax": false}],
  "discountList": [], "surchargeList": [], "specialRequestList": [], "promotionList": [], "modifierList": [],
  "deletedReason": null, "deletedBy": null, "splitRatio": null, "updateTime": "2024-05-01T18:46:10.000",
  "lastAddedTime": "2024-05-01T18:45:00.000", "displayName": "Beef Noodle Soup", "index": 0})";

// Assembles the tree from the inside out, because push_back and assignment copy: a modifier is
// finished before it joins its line, a line before it joins its seat, and the seats before they
// join the order. With 200 lines and 3 modifiers each this gives 600 modifiers.
std::string makeOrderText(int lines, int modifiersPerLine) {
  // Starting from an Order's own toJson gives the text the top-level keys the records write, not a
  // hand-kept list of them.
  Json order = Order{.id = "ord-1", .orderNumber = "A-42", .orderType = "stay", .orderStatus = "open"}.toJson();
  Json seats = Json::array();
  for (int s = 0; s < 4; ++s) {
    Json seat = {{"seat", s + 1}, {"name", nullptr}, {"updateTime", nullptr}, {"detailsList", Json::array()}};
    seats.push_back(seat);
  }
  for (int i = 0; i < lines; ++i) {
    Json line = Json::parse(kLine);
    line["id"] = "line-" + std::to_string(i);
    line["index"] = i;
    for (int m = 0; m < modifiersPerLine; ++m) {
      Json modifier = Json::parse(kModifier);
      modifier["id"] = "mod-" + std::to_string(i) + "-" + std::to_string(m);
      // The line's id is set above, so the modifier points at the line that holds it.
      modifier["detailsID"] = line["id"];
      modifier["orderIndex"] = m;
      line["modifierList"].push_back(modifier);
    }
    seats[static_cast<std::size_t>(i % 4)]["detailsList"].push_back(line);
  }
  order["seatList"] = seats;
  return order.dump();
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::string& text() {
  static const std::string t = makeOrderText(200, 3);
  return t;
}

// The tree and the text are also freed in here, so a caller's timing includes that cost.
// DoNotOptimize keeps the compiler from dropping the unused result.
void plainParseAndDump() {
  const Json j = Json::parse(text());
  std::string out = j.dump();
  benchmark::DoNotOptimize(out);
}

void orderReadAndWrite() {
  // The parsed document lasts only until the end of this statement, while the order is used on the
  // next one, so an Order must not refer back into the document.
  const Order::Ptr order = Order::fromJson(JsonDocument::parse(text()).root());
  std::string out = rec::jsonText(order);
  benchmark::DoNotOptimize(out);
}

void BM_OrderPlainParseAndDump(benchmark::State& state) {
  for (auto _ : state) plainParseAndDump();
  // Counts the text once per iteration, although a round trip both reads and writes it.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_OrderReadAndWrite(benchmark::State& state) {
  for (auto _ : state) orderReadAndWrite();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

// Both in one loop, alternating, so machine load hits them alike; reports records / plain.
void BM_OrderOverPlainRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, records{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    plainParseAndDump();
    auto t1 = Clock::now();
    orderReadAndWrite();
    auto t2 = Clock::now();
    // The reading t1 ends one side and starts the other, so no time falls between them.
    plain += t1 - t0;
    records += t2 - t1;
  }
  state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(plain).count() / state.iterations();
  state.counters["order_ms"] = std::chrono::duration<double, std::milli>(records).count() / state.iterations();
  // Taken from the summed times, not as a mean of per-round ratios: 30 ms of records over 60 ms of
  // plain gives 0.5.
  state.counters["ratio"] =
      std::chrono::duration<double>(records).count() / std::chrono::duration<double>(plain).count();
}

// Reading alone beside parsing alone, and writing alone beside dumping the same order's tree
// alone, each pair alternating in one loop.
void BM_OrderReadOverParseRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, records{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    // parsed and order live until the end of the loop body, after t2, so freeing them counts for
    // neither side.
    Json parsed = Json::parse(text());
    benchmark::DoNotOptimize(parsed);
    auto t1 = Clock::now();
    Order::Ptr order = Order::fromJson(JsonDocument::parse(text()).root());
    benchmark::DoNotOptimize(order);
    auto t2 = Clock::now();
    plain += t1 - t0;
    records += t2 - t1;
  }
  state.counters["parse_ms"] = std::chrono::duration<double, std::milli>(plain).count() / state.iterations();
  state.counters["read_ms"] = std::chrono::duration<double, std::milli>(records).count() / state.iterations();
  state.counters["ratio"] =
      std::chrono::duration<double>(records).count() / std::chrono::duration<double>(plain).count();
}

void BM_OrderWriteOverDumpRatio(benchmark::State& state) {
  // The order and the tree are made before the loop, so that only the writing is timed.
  const Order::Ptr order = Order::fromJson(JsonDocument::parse(text()).root());
  const Json tree = Json::parse(text());
  // The ratio means something only if the record writer produces the same text as dumping the
  // order's tree. On a mismatch the error is set before the loop, which then runs no rounds.
  if (rec::jsonText(order) != order->toJson().dump()) state.SkipWithError("the text writer differs from the tree");
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, records{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string dumped = tree.dump();
    benchmark::DoNotOptimize(dumped);
    auto t1 = Clock::now();
    std::string written = rec::jsonText(order);
    benchmark::DoNotOptimize(written);
    auto t2 = Clock::now();
    plain += t1 - t0;
    records += t2 - t1;
  }
  state.counters["dump_ms"] = std::chrono::duration<double, std::milli>(plain).count() / state.iterations();
  state.counters["write_ms"] = std::chrono::duration<double, std::milli>(records).count() / state.iterations();
  state.counters["ratio"] =
      std::chrono::duration<double>(records).count() / std::chrono::duration<double>(plain).count();
}

// The time the library prints for a ratio benchmark covers both sides together; the separate
// figures are in the counters. The fixed count sets how many rounds are summed.
BENCHMARK(BM_OrderReadOverParseRatio)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_OrderWriteOverDumpRatio)->Unit(benchmark::kMillisecond)->Iterations(200);
// Without a fixed count, the library picks the number of iterations itself.
BENCHMARK(BM_OrderPlainParseAndDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderReadAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderOverPlainRatio)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
