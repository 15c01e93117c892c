// The refunds a terminal made that the store server did not record: kept beside the
// preferences and sent again, each once.
#include "services/store/payment/credit_card_service.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

#include "local_storage/local_storage.h"
#include "services/http/http_test_base.h"
#include "services/store/payment/kept_writes.h"
#include "support/wait_for.h"
#include "utils/async/spawn.h"
#include "utils/json.h"

namespace {

const QString kRefundPath = QStringLiteral("/api/creditcard/refund");

PaymentResponse terminalRefund() {
  PaymentResponse r;
  r.ecrRefNum = QStringLiteral("F2");
  r.transactionNumber = QStringLiteral("T-F2");
  r.cardNum = QStringLiteral("4242");
  r.cardType = QStringLiteral("VISA");
  r.saleAmount = 12.5;
  r.totalAmount = 12.5;
  return r;
}

class CreditCardServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
};

// The card-transaction page sends the kept refunds each time it opens; left and opened again
// while the first resend still waits for the store server, the second resend must not post the
// same refund again: it waits for the first and then finds nothing left.
TEST_F(CreditCardServiceTest, AResendStartedWhileOneIsUnderWayPostsNoRefundTwice) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  // The store server holds its answer to the first post until the second resend has started.
  auto release = std::make_shared<std::atomic<bool>>(false);
  const Json recorded = {{"POSReferenceNumber", "F2"}, {"invoiceNumber", "F2"}, {"status", "Refund"}, {"totalAmount", 12.5}};
  server->handle("POST", kRefundPath, [release, recorded](const FakeRequest&) {
    for (int i = 0; i < 1000 && !release->load(); ++i) QThread::msleep(5);
    return FakeReply::json(recorded);
  });

  struct Ends {
    std::optional<int> first, second;
  };
  auto ends = std::make_shared<Ends>();
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [ends](int left) { ends->first = left; });
  ASSERT_TRUE(server->waitForRequests("POST", kRefundPath));
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [ends](int left) { ends->second = left; });
  release->store(true);
  ASSERT_TRUE(waitFor([&] { return ends->first && ends->second; }, 10000));

  EXPECT_EQ(server->requests("POST", kRefundPath).size(), 1) << "the refund was posted once";
  EXPECT_EQ(*ends->first, 0);
  EXPECT_EQ(*ends->second, 0) << "nothing is left kept";
  EXPECT_TRUE(KeptWrites(CreditCardService::kKeptRefundsFile).entries().isEmpty());
}

// A resend that finds the store server without an answer keeps the refund for the next one,
// which posts it with its reference.
TEST_F(CreditCardServiceTest, AKeptRefundStaysUntilTheStoreServerRecordsIt) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  server->replyOnce("POST", kRefundPath, FakeReply::json(Json::object()));
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 1) << "an empty answer records nothing";
  const Json recorded = {{"POSReferenceNumber", "F2"}, {"invoiceNumber", "F2"}, {"status", "Refund"}};
  server->reply("POST", kRefundPath, FakeReply::json(recorded));
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 0);
  const QList<FakeRequest> posts = server->requests("POST", kRefundPath);
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], "F2");
  EXPECT_EQ(posts[1].query("staff").value_or(QString()), "Manager");
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 0);
  EXPECT_EQ(server->requests("POST", kRefundPath).size(), 2) << "a recorded refund is not sent again";
}

// Two resends that start together (two pages opening at once, each waiting for the store's open
// transactions) record the refund once between them.
TEST_F(CreditCardServiceTest, TwoResendsStartedTogetherRecordAKeptRefundOnce) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  server->reply("POST", kRefundPath, FakeReply::json({{"POSReferenceNumber", "F2"}, {"invoiceNumber", "F2"}, {"status", "Refund"}}));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()).after(400));
  std::optional<int> first, second;
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { first = left; });
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { second = left; });
  ASSERT_TRUE(waitFor([&] { return first.has_value() && second.has_value(); }, 10000));
  settle(200);
  EXPECT_EQ(server->requests("POST", kRefundPath).size(), 1) << "recorded once";
  EXPECT_TRUE(KeptWrites(CreditCardService::kKeptRefundsFile).entries().isEmpty());
}

}  // namespace
