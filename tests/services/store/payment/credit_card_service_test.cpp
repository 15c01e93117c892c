// The refunds a card terminal made that the store server did not record, kept on the terminal
// and sent again.
#include "services/store/payment/credit_card_service.h"

#include "models/pos_terminal_setting.h"
#include "services/http/http_test_base.h"
#include "services/store/payment/kept_writes.h"
#include "support/wait_for.h"
#include "utils/async/spawn.h"

namespace {

class CreditCardServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(PosTerminalSetting{}));
    server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  }
  static PaymentResponse refunded(const char* reference) {
    PaymentResponse response;
    response.ecrRefNum = QString::fromLatin1(reference);
    response.transactionNumber = QStringLiteral("T-") + QString::fromLatin1(reference);
    response.cardNum = QStringLiteral("4242");
    response.totalAmount = 12.5;
    return response;
  }
  static Json recorded(const char* reference) {
    return Json{{"POSReferenceNumber", reference}, {"invoiceNumber", "7"}, {"status", "Refund"}};
  }
};

// The page that sends the kept refunds may open again while its first send is still on its way
// (the manager leaves and comes back): the second run leaves that refund to the first, so the
// store records it once, and nothing is kept afterwards.
TEST_F(CreditCardServiceTest, AKeptRefundStillOnItsWayIsNotSentByASecondRun) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), refunded("F2")));
  FakeReply slow = FakeReply::json(recorded("F2"));
  slow.delayMs = 400;
  server->reply("POST", "/api/creditcard/refund", slow);
  std::optional<int> first, second;
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { first = left; });
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/refund"));
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { second = left; });
  ASSERT_TRUE(waitFor([&] { return first.has_value() && second.has_value(); }, 5000));
  settle(200);
  EXPECT_EQ(server->requests("POST", "/api/creditcard/refund").size(), 1) << "recorded once";
  EXPECT_EQ(*first, 0);
  EXPECT_FALSE(KeptWrites(CreditCardService::kKeptRefundsFile).contains(QStringLiteral("F2")));
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 0) << "nothing left to send";
  EXPECT_EQ(server->requests("POST", "/api/creditcard/refund").size(), 1);
}

// Two runs that read the kept refunds together (two pages opening at once, each waiting for the
// store's open transactions) record the refund once between them: whichever comes second finds
// it on its way or gone from the file.
TEST_F(CreditCardServiceTest, TwoRunsStartedTogetherRecordAKeptRefundOnce) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), refunded("F3")));
  server->reply("POST", "/api/creditcard/refund", FakeReply::json(recorded("F3")));
  FakeReply slowList = FakeReply::json(Json::array());
  slowList.delayMs = 400;
  server->reply("GET", "/v2/creditcard/transactions/unbatched", slowList);
  std::optional<int> first, second;
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { first = left; });
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { second = left; });
  ASSERT_TRUE(waitFor([&] { return first.has_value() && second.has_value(); }, 5000));
  settle(200);
  EXPECT_EQ(server->requests("POST", "/api/creditcard/refund").size(), 1) << "recorded once";
  EXPECT_FALSE(KeptWrites(CreditCardService::kKeptRefundsFile).contains(QStringLiteral("F3")));
}

}  // namespace
