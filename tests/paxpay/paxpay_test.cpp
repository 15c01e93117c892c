/*
 * Checks the amounts Paxpay sends to its device channel, with a fake channel that records the
 * call, and the rounding helper by itself.
 */
#include "paxpay/paxpay.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "platform/fake_device_channel.h"

namespace {

TEST(PaxpayTest, ProcessSaleSendsCentsAsTexts) {
  auto channel = std::make_shared<FakeDeviceChannel>(Paxpay::kChannel);
  channel->answer = [](const FakeDeviceChannel::Call&) { return Json{{"resultCode", "000000"}}; };
  DeviceChannel::install(channel);
  // 10.005 is 1000.5 cents and goes out as "1001"; 1.5 goes out as "150".
  const Json reply = QCoro::waitFor(Paxpay::processSale(QStringLiteral("E1"), QStringLiteral("42"), 10.005, 1.5));
  // Uninstalled before the assertions, as a failed ASSERT returns at once and would leave the fake
  // registered for later tests.
  DeviceChannel::uninstall(Paxpay::kChannel);

  ASSERT_EQ(channel->calls.size(), 1);
  EXPECT_EQ(channel->calls[0].method, "processSale");
  EXPECT_EQ(channel->calls[0].arguments, (Json{{"saleAmount", "1001"}, {"tipAmount", "150"}, {"ecrRefNum", "E1"},
                                               {"ticketNum", "42"}, {"printReceipt", "0"}}));
  EXPECT_EQ(reply, (Json{{"resultCode", "000000"}}));
}

TEST(PaxpayTest, RoundDoubleRoundsHalvesAwayFromZero) {
  // 2.5, 1.25 and 0.125 are exact in binary, so they are true halves.
  const std::tuple<double, int, double> cases[] = {{2.5, 0, 3}, {-2.5, 0, -3}, {1234.4999, 0, 1234}, {1.25, 1, 1.3}, {0.125, 2, 0.13}};
  for (const auto& [value, places, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_DOUBLE_EQ(Paxpay::roundDouble(value, places), expected);
  }
}

}  // namespace
