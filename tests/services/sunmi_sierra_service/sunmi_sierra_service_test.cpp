/*
 * Drives SunmiSierraService against a fake device channel, so both what reaches the terminal and
 * what callers get back can be checked without a device. The fixture installs the fake under the
 * Sunmi channel name; a test sets `answer`, awaits an operation through `run`, then reads the
 * recorded calls or the returned PaymentResult. Amounts go out as whole cents and come back as
 * decimal amounts. A refusal by the terminal is a result, while an unreadable reply or a missing
 * channel is an exception.
 */
#include "services/sunmi_sierra_service/sunmi_sierra_service.h"

#include <stdexcept>

#include "platform/fake_device_channel.h"
#include "services/http/http_test_base.h"
#include "sunmi_sierra/sunmi_sierra.h"
#include "utils/json.h"

namespace {

// The outer Json wraps the dumped text, so the channel answers one JSON string that the service
// has to parse itself. "msg" says declined even under the approving code "00", which shows up a
// message taken from the wrong level.
Json _reply(const Json& response, const char* code = "00") {
  return Json(Json{{"responseCode", code},
                   {"msg", "declined by terminal"},
                   {"data", {{"dataTimestamp", "2024-05-01T10:00:00"}, {"response", response}}}}
                  .dump());
}

class SunmiSierraServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    channel = std::make_shared<FakeDeviceChannel>(MethodChannelSunmiSierra::kChannel);
    DeviceChannel::install(channel);
  }
  void TearDown() override {
    // The missing-device test has removed the channel by now, so this also runs with nothing
    // installed under the name.
    DeviceChannel::uninstall(MethodChannelSunmiSierra::kChannel);
    HttpTestBase::TearDown();
  }
  std::shared_ptr<FakeDeviceChannel> channel;
  SunmiSierraService service;
};

TEST_F(SunmiSierraServiceTest, EveryOperationCallsItsMethodInCents) {
  channel->answer = [](const FakeDeviceChannel::Call&) { return _reply({{"approvedAmount", 100}}); };
  // 0.29 * 100 is 28.999999999999996 in floating point, so cents must be rounded: truncation would
  // send 28, not 29. In the calls below 12.5 becomes 13 and 200.6 becomes 201.
  run(service.pay({.tip = 0.29, .amount = 12.34, .ecrRefNum = "ref-1"}));
  run(service.pay({.amount = 0.125, .ecrRefNum = "ref-2"}));
  run(service.voidTransaction({.terminalIP = "sunmi", .ecrRefNum = "ORD-9"}));
  run(service.tipAdjust({.tip = 2.006, .terminalIP = "sunmi", .ecrRefNum = "ORD-9"}));
  run(service.batchClose());
  ASSERT_EQ(channel->calls.size(), 5);
  struct Row {
    const char* name;
    QString method;
    Json fixed;  // the arguments besides a fresh "uuid"
  };
  const QList<Row> rows = {
      {"sale", "purchase", {{"uuid", "ref-1"}, {"paidAmount", 1234}, {"tips", 29}}},
      {"sale without a tip", "purchase", {{"uuid", "ref-2"}, {"paidAmount", 13}, {"tips", 0}}},
      {"void", "voidTransaction", {{"transactionOrderId", "ORD-9"}}},
      {"tip adjust", "tipAdjustment", {{"transactionOrderId", "ORD-9"}, {"tips", 201}}},
      {"batch", "batchClose", Json::object()},
  };
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const FakeDeviceChannel::Call& call = channel->calls[i];
    EXPECT_EQ(call.method, rows[i].method);
    Json args = call.arguments;
    // The two sales pass the caller's ecrRefNum on as "uuid". From the third row on it is
    // generated, so only its length is checked before it is erased; the rest is compared exactly,
    // and an extra argument such as the terminalIP would fail the row.
    if (i >= 2) {
      ASSERT_TRUE(args["uuid"].is_string());
      EXPECT_EQ(args["uuid"].get<std::string>().size(), 16u) << "a fresh reference";
      args.erase("uuid");
    }
    EXPECT_EQ(args, rows[i].fixed);
  }
}

TEST_F(SunmiSierraServiceTest, ApprovedRepliesBecomeResponses) {
  const Json full = {{"approvedAmount", 1000}, {"approvedTip", 150},   {"orderId", "ORD-1"},
                     {"cardName", "VISA"},     {"transactionId", "T1"}, {"resultCode", "0"},
                     {"resultMsg", "APPROVED"}, {"approvalCode", "AP1"}, {"maskedPan", "411111******1111"}};
  channel->answer = [&](const FakeDeviceChannel::Call&) { return _reply(full); };
  const PaymentResult sale = run(service.pay({.tip = 1.5, .amount = 10, .ecrRefNum = "ref-1"}));
  ASSERT_TRUE(sale.isSuccess);
  const PaymentResponse& s = *sale.response;
  EXPECT_DOUBLE_EQ(s.saleAmount, 10);
  EXPECT_DOUBLE_EQ(s.tipAmount, 1.5);
  // 1000 and 150 cents give 10 + 1.5: approvedAmount is taken as the sale without its tip.
  EXPECT_DOUBLE_EQ(s.totalAmount, 11.5);
  EXPECT_EQ(s.cardNum, "1111");
  EXPECT_EQ(s.statusID, 5);
  EXPECT_EQ(s.terminalIP, "sunmi");
  EXPECT_EQ(s.terminalType, "sunmi");
  // The terminal's orderId replaces the "ref-1" that was sent. Void and tip adjust name a sale by
  // this value, sent as transactionOrderId.
  EXPECT_EQ(s.ecrRefNum, "ORD-1");
  EXPECT_EQ(s.authCode, "AP1");
  EXPECT_EQ(s.transactionTime, "2024-05-01T10:00:00");

  const PaymentResult voided = run(service.voidTransaction({.terminalIP = "T-7", .ecrRefNum = "ORD-1"}));
  ASSERT_TRUE(voided.isSuccess);
  EXPECT_EQ(voided.response->statusID, 3);
  EXPECT_EQ(voided.response->terminalIP, "T-7");
  EXPECT_FALSE(voided.response->terminalPort.has_value());

  const PaymentResult tip = run(service.tipAdjust({.tip = 1.5, .terminalIP = "T-7", .ecrRefNum = "ORD-1"}));
  ASSERT_TRUE(tip.isSuccess);
  EXPECT_EQ(tip.response->statusID, 2);
  EXPECT_DOUBLE_EQ(tip.response->tipAmount, 1.5);

  const PaymentResult batch = run(service.batchClose());
  ASSERT_TRUE(batch.isSuccess);
  // Taken from resultMsg inside the response, not from the envelope's "msg".
  EXPECT_EQ(batch.response->message, "APPROVED");

  Json noPan = full;
  noPan.erase("maskedPan");
  channel->answer = [&](const FakeDeviceChannel::Call&) { return _reply(noPan); };
  EXPECT_FALSE(run(service.pay({.amount = 10})).response->cardNum.has_value());
}

TEST_F(SunmiSierraServiceTest, RefusalsBadRepliesAndMissingDevices) {
  channel->answer = [](const FakeDeviceChannel::Call&) { return _reply(Json::object(), "05"); };
  const PaymentResult refused = run(service.pay({.amount = 1}));
  EXPECT_FALSE(refused.isSuccess);
  EXPECT_EQ(refused.message, "declined by terminal");

  channel->answer = [](const FakeDeviceChannel::Call&) { return Json("not json"); };
  EXPECT_THROW(run(service.batchClose()), std::invalid_argument);

  DeviceChannel::uninstall(MethodChannelSunmiSierra::kChannel);
  EXPECT_THROW(run(service.pay({.amount = 1})), DeviceChannelError);
}

}  // namespace
