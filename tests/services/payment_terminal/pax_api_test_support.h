/*
 * Provides a fixture that starts a fake PAX terminal and stores its address as the configured one,
 * with builders for a sale request and an approval that fits it. Both use the reference ABC123,
 * the amount 12.34 and a tip of 2.00, so request, reply and log line can be compared. The
 * hand-held fixture adds a fake device channel on top, which a test scripts through answer().
 */
#pragma once

// What the PAX terminal tests share: the fake terminal and the frame helpers.
#include "services/payment_terminal/pax_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "local_storage/local_storage.h"
#include "platform/device_print_channel.h"
#include "platform/fake_device_channel.h"
#include "services/payment_terminal/pax_certificate_pins.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_pax_terminal.h"
#include "utils/json.h"
#include "utils/pax_utils/pax_utils.h"
namespace {

// Joins the parts of one field with the unit separator. Empty parts keep their place: 1234,
// nothing and 200 give two separators in a row, so 200 stays third.
inline QByteArray sub(const QList<QByteArray>& parts) { return parts.join('\x1f'); }

// A transaction reply: status, command, version, code, message, host, type, amounts, account,
// trace, three unread sections and the additional information.
inline QByteArray transactionReply(const QByteArray& code, const QByteArray& message, const QByteArray& info = "EDCTYPE=CREDIT",
                            const QByteArray& account = "1111") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({"1234", "", "200"}), sub({account, "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", info});
}

inline PaymentTerminalRequest sale(double amount = 12.34, std::optional<double> tip = 2.0) {
  PaymentTerminalRequest r;
  r.amount = amount;
  r.tip = tip;
  r.ecrRefNum = QStringLiteral("ABC123");
  return r;
}

}  // namespace

class PaxApiTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    // The base comes first because it prepares the preferences that the setting below is written
    // to. TearDown() runs in the opposite order.
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void TearDown() override {
    pax.reset();
    PaymentTestBase::TearDown();
  }
  // The one frame that arrived since the last clear.
  QByteArray onlyFrame() {
    const QList<QByteArray> frames = pax->frames();
    EXPECT_EQ(frames.size(), 1);
    EXPECT_EQ(pax->badFrames(), 0);
    // Gives an empty array when no frame arrived, so the test reports the failed count above and
    // does not crash.
    return frames.value(0);
  }

  std::unique_ptr<FakePaxTerminal> pax;
};

namespace {

// --- the hand-held road ---

class PaxHandheldTest : public PaxApiTest {
 protected:
  void SetUp() override {
    PaxApiTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
    channel = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
    DeviceChannel::install(channel);
  }
  void TearDown() override {
    // The channel is registered by name outside the fixture, so it has to be removed or a later
    // test would find it.
    DeviceChannel::uninstall(Paxpay::channelName);
    PaxApiTest::TearDown();
  }
  void answer(Json reply) {
    // The reply is captured by value, so every call gets the same answer after answer() has
    // returned.
    channel->answer = [reply](const FakeDeviceChannel::Call&) { return reply; };
  }
  static Json reply(const char* code, const char* text) {
    // The total is in dollars, 12.34 plus 2.00, while the tip inside additionalInfo is in cents.
    return {{"resultCode", code},
            {"resultTxt", text},
            {"totalAmount", 14.34},
            {"transactionNumber", "T9"},
            {"additionalInfo", "<TipAmount>200</TipAmount><ECRRefNum>ABC123</ECRRefNum>"}};
  }
  std::shared_ptr<FakeDeviceChannel> channel;
};

}  // namespace
