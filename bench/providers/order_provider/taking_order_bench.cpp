// One line edit on a 200-line order as the order state takes it: the answer read into the
// state, the selection kept, and the "order" message written for the customer window; beside
// a plain parse of the same answer. Goal: at most 2x the plain parse. Also the time from an edit
// to its "order" message arriving at a second window over the local socket.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

#include "local_storage/local_storage.h"
#include "platform/window_link.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "utils/async/providers.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/json_view.h"
#include "utils/sp_utils.h"

namespace {

// The selected line is "line-100", so this has to stay above 100. The order's amounts in
// answerText are also written for 200 lines.
constexpr int kLines = 200;

std::string answerText() {
  Json lines = Json::array();
  for (int i = 0; i < kLines; ++i) {
    lines.push_back(Json{{"id", "line-" + std::to_string(i)},
                         {"orderType", "to go"},
                         {"menuID", 1},
                         {"menuItemID", 1000 + i},
                         {"menuCategory", "Mains"},
                         {"menuName", "Lunch"},
                         {"menuItemName", "Item number " + std::to_string(i)},
                         {"quantity", 1 + i % 3},
                         {"price", 4.25 + i % 7},
                         {"subtotalAmount", 8.5},
                         {"taxAmount", 0.75},
                         {"totalAmount", 9.25},
                         {"addedBy", "Ann"},
                         {"sendStatus", i % 2 ? "sent" : "new"},
                         {"addedTime", "2026-12-15T10:00:00"},
                         {"lastAddedTime", "2026-12-15T10:00:00"},
                         {"modifierList", Json::array({Json{{"modifierItemID", 301}, {"modifierGroupID", 201}, {"quantity", 1},
                                                            {"subtotalAmount", 0.5}, {"totalAmount", 0.5}}})},
                         {"comboDetailsList", Json::array()}});
  }
  // The order's amounts agree with its lines: 200 * 8.5 = 1700 and 200 * 9.25 = 1850. All lines
  // sit under one seat, number 0.
  Json order{{"id", "o1"},           {"orderNumber", "17"},   {"numOfGuest", 2},        {"orderType", "to go"},
             {"orderStatus", "open"}, {"serverName", "Ann"},   {"terminal", "5"},        {"totalAmount", 1850.0},
             {"subtotalAmount", 1700.0}, {"balanceAmount", 1850.0},
             {"seatList", Json::array({Json{{"seat", 0}, {"detailsList", lines}}})}, {"paymentList", Json::array()}};
  return order.dump();
}

// The order state shared by the benchmarks. Members are initialised in the order declared, so seat
// has to come before selection, which is built from it. The holder is made in the constructor
// body, after the data folder and the providers are in place.
struct Setup {
  QTemporaryDir dir;
  std::string text = answerText();
  std::shared_ptr<SeatNumber> seat = std::make_shared<SeatNumber>();
  std::shared_ptr<SelectedOrderItems> selection = std::make_shared<SelectedOrderItems>(seat);
  std::unique_ptr<TakingOrder> holder;
  OrderDetail::Ptr shown;

  Setup() {
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::getInstance();
    QLoggingCategory::setFilterRules(QStringLiteral("pos.taking_order.info=false"));
    TakingOrder::defineProviders();
    holder = std::make_unique<TakingOrder>(nullptr, selection, seat);
    // the screen shows the order and one line is selected
    holder->updateState(Order::fromJson(parseJsonText(text.data(), text.data() + text.size())));
    // The result is dereferenced on the next line, so the id must exist in the generated order.
    shown = holder->state()->getDetail(QStringLiteral("line-100"));
    selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(0, *shown));
    // Ties the selected id to the detail object. The edit benchmark asks for this reference after
    // each update, with a selection in place as on a screen in use.
    selection->upsertReference(QStringLiteral("line-100"), shown);
  }
};

Setup& setup() {
  // Created on first use, ahead of the caller's timed loop, and shared from then on. Each edit
  // therefore lands on the state the previous one left.
  static Setup s;
  return s;
}

// Running totals over all runs of the two compared benchmarks, read by Ratio at exit.
double _stateSeconds = 0;
double _plainSeconds = 0;
qint64 _stateRounds = 0;
qint64 _plainRounds = 0;

void BM_EditIntoTheOrderState(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // The call number is taken before the answer is read and handed to updateState with it, so the
    // state can tell which call the answer belongs to.
    const quint64 call = s.holder->startCall();
    // The parsed document is a temporary that ends with this statement; what follows works on the
    // Order record.
    Order::Ptr answer = Order::fromJson(JsonDocument::parse(s.text).root());
    s.holder->updateState(std::move(answer), false, call);
    // Asked for after the update, from the state the holder now has, so that the cost of writing
    // the message falls inside the measured time.
    const std::string& message = CustomerFacingDisplayRelay::orderText(*s.holder->state());
    benchmark::DoNotOptimize(message.size());
    // Looks up the selected line again, so the kept selection is used as part of the edit.
    benchmark::DoNotOptimize(s.selection->reference(QStringLiteral("line-100")));
    _stateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++_stateRounds;
  }
}

void BM_PlainParse(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // nlohmann's own parser: the plain parse the goal is measured against.
    Json parsed = Json::parse(s.text);
    benchmark::DoNotOptimize(parsed.size());
    _plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++_plainRounds;
  }
}

// The two halves of the edit, to see where its time goes.
void BM_ReadAnswerIntoRecord(benchmark::State& state) {
  Setup& s = setup();
  // Parsed once before the loop, so the rounds time only the step from parsed document to record.
  // The document has to live through the loop because root() is read each round.
  const JsonDocument parsed = JsonDocument::parse(s.text);
  for (auto _ : state) benchmark::DoNotOptimize(Order::fromJson(parsed.root()));
}
void BM_WriteOrderTree(benchmark::State& state) {
  Setup& s = setup();
  // Times building the JSON tree from the record, without turning it into text.
  for (auto _ : state) benchmark::DoNotOptimize(s.holder->state()->toJson());
}
void BM_DumpOrderTree(benchmark::State& state) {
  Setup& s = setup();
  // The tree is made beforehand, which leaves the writing of its text as the timed part.
  const Json tree = s.holder->state()->toJson();
  for (auto _ : state) benchmark::DoNotOptimize(tree.dump());
}
BENCHMARK(BM_ReadAnswerIntoRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOrderTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DumpOrderTree)->Unit(benchmark::kMicrosecond);

// The second window in the same process, connected over the local socket.
struct Windows {
  // QCoreApplication keeps referring to argc and argv for its whole life, so they are members and
  // not locals of the constructor.
  int argc = 1;
  char name[8] = "bench";
  char* argv[1] = {name};
  std::unique_ptr<QCoreApplication> app;
  WindowLink main;
  WindowLink window;
  int received = 0;
  int windowId = -1;
  bool ready = false;

  Windows() {
    // Qt allows one application object per process, so an existing one is used as it is.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    // The process id in the name keeps two benchmark processes running at once from sharing a
    // socket.
    if (!main.listen(QStringLiteral("pos_bench_link_%1").arg(QCoreApplication::applicationPid()))) return;
    QProcessEnvironment env;
    // Takes the place of starting a second program: it keeps the environment the new window would
    // have received and reports success. It has to be set before createWindow, and it refers to
    // the local env, so the window is created within this constructor.
    main.setLauncher([&](const QString&, const QStringList&, const QProcessEnvironment& e) {
      env = e;
      return true;
    });
    const int id = main.createWindow(Json::object());
    // Counts every method call that reaches the second window. It is set before connecting, so no
    // early message goes uncounted.
    window.setMethodHandler([this](int, const QString&, const Json&) { ++received; });
    auto connect = [&]() -> QCoro::Task<bool> {
      // Connects with the server and token values caught by the launcher, as a separately started
      // window would take them from its environment.
      co_return co_await window.connectToMain(id, env.value(WindowLink::kServerEnv), env.value(WindowLink::kTokenEnv));
    };
    // waitFor turns the event loop until the coroutine ends, which lets both ends of the socket
    // make progress in this one thread.
    if (!QCoro::waitFor(connect())) return;
    // The connecting side can finish before the main side has registered the window, so events are
    // processed until it has, for two seconds at most.
    QElapsedTimer t;
    t.start();
    while (!main.isWindowConnected(id) && t.elapsed() < 2000) QCoreApplication::processEvents();
    if (!main.isWindowConnected(id)) return;
    windowId = id;
    ready = true;
  }
};

void BM_EditToTheCustomerWindow(benchmark::State& state) {
  Setup& s = setup();
  // Static, so the connection is made once and serves every run the library makes of this
  // benchmark.
  static Windows windows;
  if (!windows.ready) {
    state.SkipWithError("the local socket could not be set up");
    return;
  }
  // From here on the relay has a link and a window to send to. Both are taken back after the loop,
  // so the other benchmarks do not send over the socket.
  CustomerFacingDisplayRelay::setLink(&windows.main);
  CustomerFacingDisplayRelay::setCustomerWindow(true, windows.windowId);
  for (auto _ : state) {
    // Read before the update, so that a message arriving at any point after it is noticed.
    const int before = windows.received;
    const quint64 call = s.holder->startCall();
    s.holder->updateState(Order::fromJson(JsonDocument::parse(s.text).root()), false, call);
    // Waits for the count to change, processing events for up to 5 ms at a time. After two seconds
    // the round counts as failed.
    QElapsedTimer waited;
    waited.start();
    while (windows.received == before && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (windows.received == before) {
      state.SkipWithError("the message did not arrive");
      // Leaves by break and not by return, so the relay is still reset below.
      break;
    }
  }
  CustomerFacingDisplayRelay::setCustomerWindow(false, -1);
  CustomerFacingDisplayRelay::setLink(nullptr);
}

BENCHMARK(BM_EditIntoTheOrderState)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_EditToTheCustomerWindow)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Prints the ratio once both have run (at exit, after the benchmark table).
struct Ratio {
  ~Ratio() {
    // Prints nothing unless both sides ran, which also keeps the divisions below from meeting
    // zero.
    if (_stateRounds == 0 || _plainRounds == 0) return;
    // Mean microseconds per round. An edit of 900 us beside a plain parse of 500 us prints ratio
    // 1.80, within the goal.
    const double edit = _stateSeconds / double(_stateRounds) * 1e6;
    const double plain = _plainSeconds / double(_plainRounds) * 1e6;
    std::printf("one line edit on a %d-line order: order state %.1f us, plain parse %.1f us, ratio %.2f (goal <= 2.00)\n",
                kLines, edit, plain, edit / plain);
  }
} _ratio;

}  // namespace
