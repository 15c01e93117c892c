/*
 * Checks that pictures and sales sent through Sunmi and Paxpay reach the DeviceChannel registered
 * under their name, and that its answer or failure comes back to the caller. A test installs a
 * FakeDeviceChannel, starts the static call, and lets finish or finishSale pump the Qt event loop
 * until the task ends, so that plain test code can check a coroutine. The channel registry and the
 * SunmiPlatform instance outlive a single test, so the fixture clears them afterwards.
 */
#include "platform/device_print_channel.h"

#include "platform/fake_device_channel.h"
#include "utils/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace {

// Runs a print call to its end: its reply, or the error text it failed with.
struct Outcome {
  std::optional<DevicePrintReply> reply;
  QString error;
};

// Wraps the task in a coroutine that stores the reply or the exception's text, then pumps events
// for up to five seconds, since a suspended task may need them to resume. After a failure reply
// stays empty, so tests check it before reading from it.
Outcome finish(QCoro::Task<DevicePrintReply> task) {
  Outcome outcome;
  bool done = false;
  // Takes its state as parameters and captures nothing: parameters are kept in the coroutine
  // frame, while captures would live in the temporary lambda, which is gone after this statement
  // even if the task is still suspended.
  auto wrapper = [](QCoro::Task<DevicePrintReply> t, Outcome* o, bool* d) -> QCoro::Task<> {
    try {
      o->reply = co_await std::move(t);
    } catch (const std::exception& e) {
      o->error = QString::fromUtf8(e.what());
    }
    *d = true;
  }(std::move(task), &outcome, &done);
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(done);
  return outcome;
}

class DevicePrintChannelTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a fake left installed cannot answer a later test that
  // expects no native side.
  void TearDown() override {
    DeviceChannel::uninstall(QStringLiteral("sunmi"));
    DeviceChannel::uninstall(QStringLiteral("paxpay"));
    SunmiPlatform::setInstance(nullptr);
  }
};

}  // namespace

TEST_F(DevicePrintChannelTest, WithoutTheNativeSideBothFailClearly) {
  // Both functions have the same signature, so one loop covers them.
  for (auto print : {&Sunmi::print, &Paxpay::print}) {
    const Outcome outcome = finish(print(QStringLiteral("iVBORw0KGgo=")));
    EXPECT_FALSE(outcome.reply);
    EXPECT_TRUE(outcome.error.contains(QLatin1String("no native side"))) << outcome.error.toStdString();
  }
}

TEST_F(DevicePrintChannelTest, SendsThePictureAndCopiesTheReply) {
  struct Case {
    const char* channel;
    QCoro::Task<DevicePrintReply> (*print)(QString);
  };
  for (const Case& c : {Case{"sunmi", &Sunmi::print}, Case{"paxpay", &Paxpay::print}}) {
    SCOPED_TRACE(c.channel);
    auto fake = std::make_shared<FakeDeviceChannel>(QString::fromLatin1(c.channel));
    fake->answer = [](const FakeDeviceChannel::Call&) { return Json{{"status", "ok"}, {"code", 0}}; };
    DeviceChannel::install(fake);
    const Outcome outcome = finish(c.print(QStringLiteral("QUJD")));
    ASSERT_TRUE(outcome.reply) << outcome.error.toStdString();
    EXPECT_EQ(outcome.reply->value(QStringLiteral("status")), QStringLiteral("ok"));
    // The number 0 in the channel's answer reads back as the text "0".
    EXPECT_EQ(outcome.reply->value(QStringLiteral("code")), QStringLiteral("0"));
    ASSERT_EQ(fake->calls.size(), 1);
    EXPECT_EQ(fake->calls[0].method, QStringLiteral("print"));
    EXPECT_EQ(fake->calls[0].arguments, (Json{{"printData", "QUJD"}}));
  }
}

TEST_F(DevicePrintChannelTest, ARefusalOrAReplyThatIsNoMapFails) {
  auto fake = std::make_shared<FakeDeviceChannel>(QStringLiteral("sunmi"));
  DeviceChannel::install(fake);
  // The fake answers null by default.
  EXPECT_TRUE(finish(Sunmi::print(QStringLiteral("QUJD"))).error.contains(QLatin1String("not a map")));
  // The return type must be written out: a lambda that only throws would be deduced as void and
  // could not serve as an answer giving Json.
  fake->answer = [](const FakeDeviceChannel::Call&) -> Json {
    throw DeviceChannelError(QStringLiteral("sunmi"), QStringLiteral("out of paper"));
  };
  EXPECT_TRUE(finish(Sunmi::print(QStringLiteral("QUJD"))).error.contains(QLatin1String("out of paper")));
}

TEST_F(DevicePrintChannelTest, AnotherSunmiImplementationTakesThePrints) {
  // Replaces the platform object behind Sunmi::print; no channel is installed here, so the reply
  // can come only from this override.
  struct Recording : SunmiPlatform {
    QStringList printed;
    QCoro::Task<DevicePrintReply> print(QString data) override {
      printed.append(data);
      co_return DevicePrintReply{{QStringLiteral("by"), QStringLiteral("recording")}};
    }
  };
  auto recording = std::make_shared<Recording>();
  SunmiPlatform::setInstance(recording);
  const Outcome outcome = finish(Sunmi::print(QStringLiteral("QUJD")));
  ASSERT_TRUE(outcome.reply);
  EXPECT_EQ(outcome.reply->value(QStringLiteral("by")), QStringLiteral("recording"));
  EXPECT_EQ(recording->printed, QStringList({QStringLiteral("QUJD")}));
  // A null instance brings back the default one, which goes through the channel and fails again
  // for want of a native side.
  SunmiPlatform::setInstance(nullptr);
  EXPECT_TRUE(finish(Sunmi::print(QStringLiteral("QUJD"))).error.contains(QLatin1String("no native side")));
}

namespace {

// Runs a sale call to its end: its reply, or the error text it failed with.
std::pair<std::optional<Json>, QString> finishSale(QCoro::Task<Json> task) {
  std::pair<std::optional<Json>, QString> outcome;
  bool done = false;
  // Captures nothing, for the same reason as the wrapper in finish.
  auto wrapper = [](QCoro::Task<Json> t, std::pair<std::optional<Json>, QString>* o, bool* d) -> QCoro::Task<> {
    try {
      o->first = co_await std::move(t);
    } catch (const std::exception& e) {
      o->second = QString::fromUtf8(e.what());
    }
    *d = true;
  }(std::move(task), &outcome, &done);
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(done);
  return outcome;
}

}  // namespace

TEST_F(DevicePrintChannelTest, PaxpaySaleSendsCentsAsTextsAndKeepsTheReply) {
  auto fake = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
  fake->answer = [](const FakeDeviceChannel::Call&) { return Json{{"resultCode", "000000"}, {"totalAmount", 11.5}}; };
  DeviceChannel::install(fake);
  const auto [reply, error] = finishSale(Paxpay::processSale(QStringLiteral("E1"), QStringLiteral("42"), 10.0, 1.5));
  ASSERT_TRUE(reply) << error.toStdString();
  EXPECT_EQ(*reply, (Json{{"resultCode", "000000"}, {"totalAmount", 11.5}}));
  ASSERT_EQ(fake->calls.size(), 1);
  EXPECT_EQ(fake->calls[0].method, QStringLiteral("processSale"));
  EXPECT_EQ(fake->calls[0].arguments, (Json{{"saleAmount", "1000"}, {"tipAmount", "150"}, {"ecrRefNum", "E1"},
                                            {"ticketNum", "42"}, {"printReceipt", "0"}}));

  // Half a cent goes away from zero.
  fake->calls.clear();
  // 0.125 is exactly 12.5 cents, so "13" shows the rounding rule and not binary noise. A tip of
  // zero is still sent, as "0".
  finishSale(Paxpay::processSale(QStringLiteral("E2"), QStringLiteral("0"), 0.125, 0));
  ASSERT_EQ(fake->calls.size(), 1);
  EXPECT_EQ(fake->calls[0].arguments["saleAmount"], "13");
  EXPECT_EQ(fake->calls[0].arguments["tipAmount"], "0");
}

TEST_F(DevicePrintChannelTest, PaxpaySaleFailsClearlyWithoutAnAnswerThatIsAMap) {
  // Must come before the fake is installed, as it needs the channel without a native side.
  EXPECT_TRUE(finishSale(Paxpay::processSale(QStringLiteral("E1"), QStringLiteral("0"), 1, 0))
                  .second.contains(QLatin1String("no native side")));
  auto fake = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
  DeviceChannel::install(fake);
  EXPECT_TRUE(finishSale(Paxpay::processSale(QStringLiteral("E1"), QStringLiteral("0"), 1, 0))
                  .second.contains(QLatin1String("not a map")));
}

TEST(PaxpayTest, RoundDoubleRoundsHalvesAwayFromZero) {
  // The scaled value is what gets rounded: 0.25 to one place is 2.5, then 3, then 0.3, and -0.25
  // mirrors it to -0.3.
  const std::tuple<double, int, double> cases[] = {
      {2.5, 0, 3}, {-2.5, 0, -3}, {1234.4999, 0, 1234}, {12.5, 0, 13}, {0.25, 1, 0.3}, {-0.25, 1, -0.3}};
  for (const auto& [value, places, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_DOUBLE_EQ(Paxpay::roundDouble(value, places), expected);
  }
}
