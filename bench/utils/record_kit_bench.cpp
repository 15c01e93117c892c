// Reading and writing 5,000 records of about 40 fields through the record kit (read from the
// parsed document, written as text), beside a plain nlohmann parse and dump of the same text.
#include <benchmark/benchmark.h>

#include <chrono>

#include "utils/record_kit.h"

namespace bench_kit {

// The nested record of the benchmark: makeText gives each Wide three of these, so reading and
// writing also cover a list of records inside a record.
struct Modifier {
  qint64 id = 0;
  QString name;
  double price = 0;
  bool isDefault = false;
  POS_RECORD(Modifier)
};
POS_RECORD_FIELDS(Modifier, POS_FIELD(id), POS_FIELD(name), POS_FIELD(price), POS_FIELD(isDefault))

struct Wide {
  // Defaults matter only for keys the text lacks. The optional members let null be told apart from
  // 0, false or an empty text: makeText writes null for weight, taxExempt and sentAt.
  qint64 id = 0;
  qint64 menuId = 0;
  qint64 categoryId = 0;
  std::optional<qint64> printerId;
  qint64 orderIndex = 0;
  qint64 quantity = 0;
  qint64 seatNum = 0;
  qint64 sectionId = 0;
  double price = 0;
  double cost = 0;
  double tax = 0;
  double discount = 0;
  double surcharge = 0;
  std::optional<double> weight;
  double total = 0;
  double tip = 0;
  bool isOpenPrice = false;
  bool isWeight = false;
  bool isSelfOrder = true;
  bool isCombo = false;
  bool enabled = true;
  std::optional<bool> taxExempt;
  QString name;
  QString shortName;
  QString onlineName;
  QString description;
  QString color;
  QString sendStatus;
  QString unitType;
  std::optional<QString> note;
  QString barcode;
  QString sku;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> sentAt;
  QList<qint64> tagIds;
  QList<QString> labels;
  QList<Modifier> modifiers;
  // Holds a free-form value without a record type of its own; makeText puts a small object here.
  std::optional<Json> extra;
  std::optional<QString> staffName;
  POS_RECORD(Wide)
};
// Ties the members to their JSON keys. makeText writes "sectionID", not "sectionId", so in this
// benchmark that member is found only through its alternate spelling. A member added to Wide needs
// an entry here and a key in makeText to be part of the measurement.
POS_RECORD_FIELDS(Wide,
  POS_FIELD(id), POS_FIELD(menuId), POS_FIELD(categoryId), POS_FIELD(printerId), POS_FIELD(orderIndex),
  POS_FIELD(quantity), POS_FIELD(seatNum), POS_FIELD(sectionId).alt("sectionID"), POS_FIELD(price),
  POS_FIELD(cost), POS_FIELD(tax), POS_FIELD(discount), POS_FIELD(surcharge), POS_FIELD(weight),
  POS_FIELD(total), POS_FIELD(tip), POS_FIELD(isOpenPrice), POS_FIELD(isWeight), POS_FIELD(isSelfOrder),
  POS_FIELD(isCombo), POS_FIELD(enabled), POS_FIELD(taxExempt), POS_FIELD(name), POS_FIELD(shortName),
  POS_FIELD(onlineName), POS_FIELD(description), POS_FIELD(color), POS_FIELD(sendStatus),
  POS_FIELD(unitType), POS_FIELD(note), POS_FIELD(barcode), POS_FIELD(sku), POS_FIELD(createdAt),
  POS_FIELD(updatedAt), POS_FIELD(sentAt), POS_FIELD(tagIds), POS_FIELD(labels), POS_FIELD(modifiers),
  POS_FIELD(extra), POS_FIELD(staffName))

}  // namespace bench_kit

namespace {

using bench_kit::Wide;

// Builds the input from the index alone, with no clock or random source, so each run measures the
// same text.
std::string makeText(int count) {
  Json array = Json::array();
  for (int i = 0; i < count; ++i) {
    Json modifiers = Json::array();
    for (int m = 0; m < 3; ++m) {
      // Modifier ids are i * 10 + m: record 7 gets 70, 71 and 72. They stay distinct across
      // records as long as m is below 10. Prices are 0, 0.5 and 1.0, and only the first modifier
      // is the default.
      modifiers.push_back({{"id", i * 10 + m}, {"name", "Extra " + std::to_string(m)}, {"price", 0.5 * m}, {"isDefault", m == 0}});
    }
    // nlohmann turns a braced list into an object when each element is a pair starting with a
    // string, and into an array otherwise. So "extra" becomes an object, while "labels" and
    // "tagIds" become arrays.
    array.push_back({
        {"id", i}, {"menuId", i % 50}, {"categoryId", i % 400}, {"printerId", 3}, {"orderIndex", i},
        {"quantity", 1 + i % 4}, {"seatNum", i % 6}, {"sectionID", 2}, {"price", 12.5 + i % 7},
        {"cost", 4.25}, {"tax", 1.08}, {"discount", 0.0}, {"surcharge", 0.35}, {"weight", nullptr},
        {"total", 13.93}, {"tip", 2.0}, {"isOpenPrice", false}, {"isWeight", false}, {"isSelfOrder", true},
        {"isCombo", i % 9 == 0}, {"enabled", true}, {"taxExempt", nullptr},
        {"name", "Beef Noodle Soup " + std::to_string(i)}, {"shortName", "BNS"}, {"onlineName", "牛肉面"},
        {"description", "Slow-cooked beef shank, hand-pulled noodles, bok choy"}, {"color", "#6CBEBF"},
        {"sendStatus", "sent"}, {"unitType", ""}, {"note", "no cilantro"}, {"barcode", "0123456789012"},
        {"sku", "BNS-" + std::to_string(i)}, {"createdAt", "2024-05-01T13:45:00.000Z"},
        {"updatedAt", "2024-05-01T13:46:10.250391Z"}, {"sentAt", nullptr}, {"tagIds", {1, 2, 3}},
        {"labels", {"spicy", "popular"}}, {"modifiers", modifiers}, {"extra", {{"source", "pos"}}},
        {"staffName", "Ana"}});
  }
  // Without an indent argument dump writes compact text, so the byte counts reported below contain
  // no layout white space.
  return array.dump();
}

// The static local is built on the first call and lives until the process ends, so both contenders
// read the same buffer and the reference stays valid.
const std::string& text() {
  static const std::string t = makeText(5000);
  return t;
}

void plainParseAndDump() {
  const Json j = Json::parse(text());
  std::string out = j.dump();
  // The result is otherwise unused; this keeps the compiler from dropping the work that made it.
  benchmark::DoNotOptimize(out);
}

// Text to records through the parsed document, records to text directly.
void kitReadAndWrite() {
  // The document stays alive in this scope while forEachElement hands out views of its elements;
  // each view is turned into a record at once and none is kept.
  const JsonDocument doc = JsonDocument::parse(text());
  QList<Wide> records;
  // Reserving up front keeps repeated growth of the list, and the moving of these large records,
  // out of the measured time.
  records.reserve(static_cast<qsizetype>(doc.root().size()));
  doc.root().forEachElement([&](const JsonView& element) { records.append(Wide::fromJson(element)); });
  rec::TextOut out;
  out.put('[');
  for (const Wide& r : records) {
    // A size of 1 means that only the opening bracket has been written, so the first record gets
    // no comma and each later one does. An empty list would give "[]".
    if (out.size() > 1) out.put(',');
    r.appendJson(out);
  }
  out.put(']');
  std::string dumped = out.str();
  benchmark::DoNotOptimize(dumped);
}

void BM_PlainParseAndDump(benchmark::State& state) {
  for (auto _ : state) plainParseAndDump();
  // Counts the input text once per iteration, not the output. Both benchmarks use the same base,
  // so their bytes per second compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_KitReadAndWrite(benchmark::State& state) {
  for (auto _ : state) kitReadAndWrite();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

// Both in one loop, alternating, so machine load hits them alike; reports kit / plain.
void BM_KitOverPlainRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // The braces start both sums at zero; without them the durations would hold indeterminate
  // values.
  Clock::duration plain{}, kit{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    plainParseAndDump();
    // This one reading ends the plain interval and starts the kit interval, so no time falls
    // between the two.
    auto t1 = Clock::now();
    kitReadAndWrite();
    auto t2 = Clock::now();
    plain += t1 - t0;
    kit += t2 - t1;
  }
  // The sums cover all iterations, so dividing by their count gives the mean milliseconds of one
  // pass.
  state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(plain).count() / state.iterations();
  state.counters["kit_ms"] = std::chrono::duration<double, std::milli>(kit).count() / state.iterations();
  // A ratio of the two totals, not a mean of per-pass ratios; the iteration count cancels out.
  // With 200 ms plain and 100 ms kit it is 0.5, so below 1 the kit is faster.
  state.counters["ratio"] = std::chrono::duration<double>(kit).count() / std::chrono::duration<double>(plain).count();
}

BENCHMARK(BM_PlainParseAndDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitReadAndWrite)->Unit(benchmark::kMillisecond);
// The fixed count replaces the library's own choice of iterations; each of the five passes runs
// both contenders once.
BENCHMARK(BM_KitOverPlainRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
