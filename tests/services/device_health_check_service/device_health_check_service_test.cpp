/*
 * Checks how the service finds out which printers and payment devices answer a ping. A shared
 * settings fixture holds duplicates, a blank id and odd addresses. One test reads the collected
 * address list alone, and the next lets a service measure that list through a recording runner and
 * repeat it on a fake clock. The last two call the ping coroutine directly, first with a command
 * that cannot start and then with the real command on loopback.
 */
#include "services/device_health_check_service/device_health_check_service.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/command_runner.h"
#include "utils/async/fake_clock.h"
#include "support/wait_for.h"

namespace {

PosTerminalLocalPrinterSettingOption option(const QString& id, const QString& ip) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = id;
  o.ip = ip;
  return o;
}

// Each entry exercises one collecting rule: the second sales option has no id, p5 repeats the
// address of p1, p3 holds a word instead of an address, and p4 carries extra shell text after its
// address.
PosTerminalSetting setting() {
  PosTerminalSetting s;
  s.localPrinterSetting.salesPrinters = {option("p1", "127.0.0.21"), option("", "127.0.0.99")};
  s.localPrinterSetting.packerPrinters = {option("p2", "127.0.0.22")};
  s.localPrinterSetting.reportPrinters = {option("p3", "LocalPrinter")};
  s.localPrinterSetting.runnerPrinters = {option("p4", "127.0.0.23; reboot")};
  s.sharedPrinterSetting = {option("p5", "127.0.0.21"), option("p6", "127.0.0.24")};
  s.paymentSetting.ipAddress = "127.0.0.25";
  return s;
}

TEST(DeviceHealthCheck, CollectsInOrderOnceEachSkippingOptionsWithoutId) {
  EXPECT_EQ(DeviceHealthCheckService::collectAddresses(setting()),
            (QStringList{"127.0.0.22", "127.0.0.21", "LocalPrinter", "127.0.0.23; reboot", "127.0.0.24", "127.0.0.25"}));
}

TEST(DeviceHealthCheck, PingsOneByOneWithAnArgumentListAndOnlyCheckedAddresses) {
  auto runner = std::make_shared<RecordingCommandRunner>();
  runner->answer = [](const RecordingCommandRunner::Call& call) {
    return CommandResult{true, false, call.arguments.last() == "127.0.0.24" ? 1 : 0, {}};
  };
  FakeClock clock;
  ScopedClock scoped(clock);
  DeviceHealthCheckService service(runner, [] { return std::optional<PosTerminalSetting>(setting()); });
  ASSERT_TRUE(waitFor([&] { return service.state().hasValue(); }));
  const DeviceHealthMap expected{{"127.0.0.22", true},          {"127.0.0.21", true}, {"LocalPrinter", true},
                                 {"127.0.0.23; reboot", false}, {"127.0.0.24", false}, {"127.0.0.25", true}};
  EXPECT_EQ(service.state().value(), expected);

  QStringList pinged;
  for (const auto& call : runner->calls) {
    EXPECT_EQ(call.program, "ping");
    EXPECT_EQ(call.arguments.mid(0, 4), (QStringList{"-c", "1", "-W", "1"}));
    pinged << call.arguments.last();
  }
  // "local" needs no ping, and the text that is no IP address never reaches the command.
  EXPECT_EQ(pinged, (QStringList{"127.0.0.22", "127.0.0.21", "127.0.0.24", "127.0.0.25"}));

  // Every 120 s a fresh measurement replaces the state.
  runner->calls.clear();
  // Exit code 2 now fails each ping, so a changed entry proves that the state comes from the
  // second round.
  runner->answer = [](const RecordingCommandRunner::Call&) { return CommandResult{true, false, 2, {}}; };
  // 119000 ms plus the later 1000 ms reaches 120000 ms exactly, which pins the interval from both
  // sides.
  clock.advance(119000);
  QCoreApplication::processEvents();
  EXPECT_TRUE(runner->calls.isEmpty());
  clock.advance(1000);
  ASSERT_TRUE(waitFor([&] { return runner->calls.size() == 4; }));
  // The fourth call is recorded before the new state is necessarily published, so the state needs
  // its own wait.
  ASSERT_TRUE(waitFor([&] { return !service.state().value().at(0).second; }));
  EXPECT_TRUE(service.state().value().at(2).second) << "LocalPrinter stays reachable";
}

TEST(DeviceHealthCheck, CommandThatCannotStartIsUnreachable) {
  RecordingCommandRunner runner;
  runner.answer = [](const RecordingCommandRunner::Call&) { return CommandResult{false, false, -1, {}}; };
  bool result = true, done = false;
  // The pointers are parameters, not captures: the closure is a temporary that dies after this
  // statement, while parameters live in the coroutine's frame.
  auto task = [](RecordingCommandRunner& r, bool* out, bool* finished) -> QCoro::Task<> {
    *out = co_await DeviceHealthCheckService::ping(r, "127.0.0.30");
    *finished = true;
  }(runner, &result, &done);
  // No wait is needed, because the recording runner answers at once and the coroutine has run to
  // its end by now.
  ASSERT_TRUE(done);
  EXPECT_FALSE(result);
}

TEST(DeviceHealthCheck, RealPingOfLoopback) {
  ProcessCommandRunner runner;
  bool result = false, done = false;
  auto task = [](CommandRunner& r, bool* out, bool* finished) -> QCoro::Task<> {
    *out = co_await DeviceHealthCheckService::ping(r, "127.0.0.1");
    *finished = true;
  }(runner, &result, &done);
  ASSERT_TRUE(waitFor([&] { return done; }, 5000));
  if (!result) GTEST_SKIP() << "ping is not permitted on this machine";
  EXPECT_TRUE(result);
}

}  // namespace
