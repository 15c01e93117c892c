/*
 * Checks the client of the local card reader bridge against a fake one: listing readers, asking
 * for a payment, the deadline of a card read and the secrecy of the cryptogram. Unlike the gateway
 * calls, a payment here can end in three ways: a reply object, an ApiBodyError when the body
 * cannot be read, or an HttpError when the server fails or time runs out. Two fakes run side by
 * side, the bridge for the calls and the store server for the log lines.
 */
#include "services/magtek_service/magtek_bridge.h"

#include "services/card_terminal_test_base.h"
#include "support/fake_magtek_bridge.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

namespace {

// Named with the prefix that gives these tests the lock of the bridge's fixed port.
class MagtekBridgePortTest : public HttpTestBase {
 protected:
  void SetUp() override {
    // The base comes first and the bridge is built on top of it; TearDown goes the other way and
    // frees the fixed port before the base is taken down.
    HttpTestBase::SetUp();
    bridge = std::make_unique<FakeMagtekBridge>();
  }
  void TearDown() override {
    bridge.reset();
    HttpTestBase::TearDown();
  }
  std::unique_ptr<FakeMagtekBridge> bridge;
  MagtekBridge client;
};

// An answer other than 200 gives an empty list instead of an exception, here for a 409 whose body
// is plain text.
TEST_F(MagtekBridgePortTest, ListsTheReadersOfA200Only) {
  bridge->replyOnce("GET", "/device", FakeReply::json(Json::array({"Reader A", "Reader B"})));
  EXPECT_EQ(run(client.getDevices()), (QList<QString>{"Reader A", "Reader B"}));
  bridge->replyOnce("GET", "/device", FakeReply::text("busy", 409));
  EXPECT_TRUE(run(client.getDevices()).isEmpty());
  ASSERT_EQ(bridge->requests().size(), 2);
  EXPECT_EQ(bridge->requests()[0].header("content-type"), "application/json");
}

TEST_F(MagtekBridgePortTest, APaymentSendsTheStoredReaderAndTheAmount) {
  struct Row {
    const char* name;
    std::optional<Json> device;
    Json body;
  };
  // Only the reader's name is sent; the stored MAC address stays behind. Without a stored reader
  // the key remains in the body with the value null.
  const QList<Row> rows = {
      {"stored reader", Json{{"name", "Reader A"}, {"macAddress", "00:11"}}, {{"deviceName", "Reader A"}, {"amount", 20.0}}},
      {"no reader stored", std::nullopt, {{"deviceName", nullptr}, {"amount", 20.0}}},
  };
  bridge->reply("POST", "/device/pay", FakeReply::json({{"isSuccess", true}, {"message", "CRYPTO"}}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(LocalStorage::setMagtekDevice(row.device));
    // Drops the request of the row before, so that the count of 1 and index 0 belong to this row.
    bridge->clearRequests();
    const MagtekTransactionResponse reply = run(client.requestPayment(20));
    EXPECT_TRUE(reply.isSuccess);
    EXPECT_EQ(reply.message, "CRYPTO");
    ASSERT_EQ(bridge->requests().size(), 1);
    EXPECT_EQ(bridge->requests()[0].json(), row.body);
  }
}

TEST_F(MagtekBridgePortTest, FailuresComeBackInTheMessageWhateverTheStatus) {
  // A 400 with a readable body is still an answer: the result carries its message, and isSuccess
  // decides, not the status.
  bridge->replyOnce("POST", "/device/pay", FakeReply::json({{"isSuccess", false}, {"message", "Payment Canceled"}}, 400));
  const MagtekTransactionResponse canceled = run(client.requestPayment(5));
  EXPECT_FALSE(canceled.isSuccess);
  EXPECT_EQ(canceled.message, "Payment Canceled");
  bridge->replyOnce("POST", "/device/pay", FakeReply::json({{"message", "disconnected"}}, 404));
  EXPECT_FALSE(run(client.requestPayment(5)).isSuccess) << "a missing isSuccess is false";

  // From here on there is no reply object to return. Text that is not JSON fails as a body error
  // under a 404, while a 500 is thrown as an HttpError.
  bridge->replyOnce("POST", "/device/pay", FakeReply::text("oops", 404));
  EXPECT_THROW(run(client.requestPayment(5)), ApiBodyError);
  bridge->replyOnce("POST", "/device/pay", FakeReply::text("down", 500));
  EXPECT_THROW(run(client.requestPayment(5)), HttpError);
}

TEST_F(MagtekBridgePortTest, ACardReadWaitsAtMostItsDeadline) {
  bridge->reply("POST", "/device/pay", FakeReply::json({{"isSuccess", true}, {"message", "C"}}).after(20000));
  FakeClock clock;
  ScopedClock scope(clock);
  QCoro::Task<MagtekTransactionResponse> task = client.requestPayment(5);
  ASSERT_TRUE(bridge->waitForRequests(1));
  // 119999 ms must leave the read waiting and one more must end it, so the deadline is exactly
  // 120000 ms.
  clock.advance(119999);
  settle(50);
  EXPECT_FALSE(task.isReady());
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return task.isReady(); }));
  // Written as a try block because the kind of the error matters too; returning without an error
  // has to be reported as a failure by hand.
  try {
    run(std::move(task));
    ADD_FAILURE() << "no time-out";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
  }
}

TEST_F(MagtekBridgePortTest, TheCryptogramIsNeverLogged) {
  bridge->reply("POST", "/device/pay", FakeReply::json({{"isSuccess", true}, {"message", "SECRETCRYPTOGRAM"}}));
  run(client.requestPayment(5));
  settle(300);
  // Without this flag the loop would also pass if no log line had arrived, and would then prove
  // nothing.
  bool logged = false;
  for (const FakeRequest& r : server->requests()) {
    if (!r.path.startsWith("/api/log/")) continue;
    logged = true;
    EXPECT_FALSE(r.body.contains("SECRETCRYPTOGRAM")) << r.body.toStdString();
  }
  EXPECT_TRUE(logged);
}

}  // namespace
