// The orders overview filtering 5,000 rows on a search text typed one keystroke at a time,
// beside reading those rows from the store server's JSON answer through the record kit (as the
// order service reads it). Goal: one keystroke costs under a tenth of the read.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

#include "local_storage/local_storage.h"
#include "providers/all_order_provider/all_order_provider.h"
#include "services/http/api_service/api_result.h"
#include "services/staff_service/staff_service.h"
#include "utils/async/providers.h"
#include "utils/json.h"
#include "utils/sp_utils.h"

namespace {

// Sets the size of the generated answer and is also printed in the closing ratio line.
constexpr int kRows = 5000;
// Twelve entries, matching the i % 12 in rowsText. They mix lower case, an accent, an apostrophe
// and an empty name. The lengths of the arrays below match their moduli in the same way, so adding
// or removing an entry means changing the modulus too.
const char* const kNames[] = {"Alice Wong", "bob", "Carlos Díaz", "Dana O'Neil", "Eve", "Frank Li", "Grace Kim",
                              "Henry", "Ivy Chen", "Jack", "", "Kumar Patel"};
const char* const kStatuses[] = {"open", "paid", "voided", "open", "paid", "combined"};
const char* const kTypes[] = {"to go", "stay", "delivery", "pickup", "bar"};
const char* const kPayments[] = {"Cash", "Credit Card", "Gift Card"};

// Builds the server's answer from the row index alone, so every run reads and filters identical
// rows.
std::string rowsText() {
  Json rows = Json::array();
  for (int i = 0; i < kRows; ++i) {
    char phone[16];
    // Gives "626" and seven zero-padded digits, ten characters in all, which fit the buffer. Row 1
    // becomes 6260007919. The largest product, 4999 * 7919 = 39587081, fits an int and leaves
    // 9587081 after the modulus.
    std::snprintf(phone, sizeof phone, "626%07d", (i * 7919) % 10000000);
    Json payments = Json::array();
    // Rows whose index divides by 3 keep an empty payment list; row 1 gets "Credit Card" and row 2
    // "Gift Card".
    if (i % 3) payments.push_back(Json{{"paymentType", kPayments[i % 3]}});
    // Every fortieth row carries a group parent: row 40 gets parent "39" and sequence number 2.
    // The table name and the order type both hang on i % 5, so tables go to "stay" rows alone; row
    // 31 is "stay" at table "T1".
    Json row{{"id", "order-" + std::to_string(i)},
             {"orderGroupID", nullptr},
             {"orderGroupParent", i % 40 == 0 ? Json(std::to_string(i - 1)) : Json()},
             {"orderStatus", kStatuses[i % 6]},
             {"orderType", kTypes[i % 5]},
             {"sequenceNumber", i % 40 == 0 ? 2 : 0},
             {"orderGroupSequenceNumber", 0},
             {"orderNumber", std::to_string(1 + i)},
             {"createdTimeForDisplay", "2026-12-16T11:00:00"},
             {"serverName", i % 4 ? "Ann" : "Ben"},
             {"customerName", kNames[i % 12]},
             {"customerPhone", phone},
             {"customerAddress", "12 Main St"},
             {"totalAmount", 23.5 + i % 17},
             {"paidAmount", 0.0},
             {"origin", i % 9 ? "POS" : "Online Order"},
             {"originStatus", ""},
             {"originPlatform", nullptr},
             {"tableName", i % 5 == 1 ? Json("T" + std::to_string(i % 30)) : Json()},
             {"authorizedAmount", 0.0},
             {"created", "2026-12-16T11:00:00"},
             {"timeDue", nullptr},
             {"paymentList", payments}};
    rows.push_back(row);
  }
  return rows.dump();
}

// The data shared by the benchmarks. The temporary folder is a member, so it stays in place as
// long as the overview that was set up with it.
struct Setup {
  QTemporaryDir dir;
  HttpResponse answer;
  std::shared_ptr<AllOrderProvider> overview;
  // Typed one character at a time, then cleared.
  QList<QString> keystrokes;

  Setup() {
    // Set before the preferences, storage and providers are first touched, so that whatever they
    // read of it already names the temporary folder. The providers are defined before
    // AllOrderProvider::read() asks for one.
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::getInstance();
    StaffService::defineProvider();
    AllOrderProvider::defineProvider();
    // A terminal has its settings stored; every filtering reads whether split checks show.
    PosTerminalSetting setting;
    setting.generalSetting.order.showCombinedSplits = false;
    if (!LocalStorage::setPosTerminalSetting(setting)) std::fprintf(stderr, "the terminal settings were not stored\n");
    answer.status = 200;
    answer.body = QByteArray::fromStdString(rowsText());
    answer.contentType = "application/json";
    answer.method = "GET";
    answer.path = QStringLiteral("/api/order/date");
    overview = AllOrderProvider::read();
    AllOrderProvider::Filters load;
    // Sets the rows and no search text; the keystroke benchmark later sets the search text and no
    // rows, and so filters the list loaded here.
    load.newOrders = ApiResult::readList<SimpleOrder>(answer);
    overview->applyFilters(load);
    for (const QString& typed : {QStringLiteral("(626) 555-12"), QStringLiteral("Alice W"), QStringLiteral("104")}) {
      // Appends each prefix from one character up to the whole text. The three texts give 12, 7
      // and 3 prefixes, and with one cleared field after each the cycle has 25 steps.
      for (int n = 1; n <= typed.size(); ++n) keystrokes.append(typed.left(n));
      keystrokes.append(QString());
    }
  }
};

Setup& setup() {
  // Built on the first call and then reused. The benchmarks call setup() ahead of their loops, so
  // the building is not timed.
  static Setup s;
  return s;
}

// Sums over every run of a benchmark, including the shorter ones the library makes to choose its
// iteration count. Seconds and rounds grow together, so their quotient remains a mean per round.
double _keySeconds = 0;
double _readSeconds = 0;
qint64 _keyRounds = 0;
qint64 _readRounds = 0;

void BM_ReadRowsFromJson(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    QList<SimpleOrder> rows = ApiResult::readList<SimpleOrder>(s.answer);
    benchmark::DoNotOptimize(rows.size());
    // The clock is read before rows goes out of scope, so this sum leaves out freeing the list,
    // while the library's own figure includes it.
    _readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++_readRounds;
  }
}

void BM_FilterAndSortOnAKeystroke(benchmark::State& state) {
  Setup& s = setup();
  qsizetype next = 0;
  for (auto _ : state) {
    AllOrderProvider::Filters typed;
    typed.search = s.keystrokes[next];
    // Steps on before the clock starts and wraps after the last keystroke, so long runs replay the
    // whole typing sequence.
    next = (next + 1) % s.keystrokes.size();
    const auto t0 = std::chrono::steady_clock::now();
    s.overview->applyFilters(typed);
    benchmark::DoNotOptimize(s.overview->state().filteredOrders.size());
    _keySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++_keyRounds;
  }
}

// The work done once per loaded list: the search keys and both sort orders.
void BM_IndexALoadedList(benchmark::State& state) {
  Setup& s = setup();
  // QList shares its data implicitly, so assigning this list in the loop does not copy 5,000 rows
  // each round.
  const QList<SimpleOrder> rows = s.overview->state().newOrders;
  for (auto _ : state) {
    AllOrderProvider::Filters load;
    load.newOrders = rows;
    s.overview->applyFilters(load);
  }
}

// The two benchmarks behind the ratio run for at least a second each, which steadies their means.
BENCHMARK(BM_ReadRowsFromJson)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FilterAndSortOnAKeystroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_IndexALoadedList)->Unit(benchmark::kMicrosecond);

// Prints the ratio once both have run (at exit, after the benchmark table).
struct Ratio {
  ~Ratio() {
    // If a benchmark filter left out either side there is nothing to compare, and returning here
    // also avoids dividing by zero.
    if (_keyRounds == 0 || _readRounds == 0) return;
    // Seconds per round times 1e6 gives microseconds. A keystroke of 150 us beside a read of 2000
    // us prints ratio 0.075, within the goal. The line only reports; missing the goal does not
    // change the exit code.
    const double key = _keySeconds / double(_keyRounds) * 1e6;
    const double read = _readSeconds / double(_readRounds) * 1e6;
    std::printf("orders overview, %d rows: keystroke %.1f us, read from JSON %.1f us, ratio %.3f (goal < 0.100)\n",
                kRows, key, read, key / read);
  }
} _ratio;

}  // namespace
