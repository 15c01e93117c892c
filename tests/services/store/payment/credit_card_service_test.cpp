// The refunds a terminal made that the store server did not record: kept beside the
// preferences and sent again, each once.
#include "services/store/payment/credit_card_service.h"

#include <functional>
#include <memory>
#include <optional>

#include "local_storage/local_storage.h"
#include "services/store/store_on_local_server.h"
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

class CreditCardServiceTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    if (HasFatalFailure()) return;
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The refunds the store keeps among its open card transactions.
  int refundsKept() const {
    const store_server_test::Answer open = server->call("GET", "/v2/creditcard/transactions/unbatched", QByteArray(),
                                                        QStringLiteral("pos-A"));
    EXPECT_EQ(open.status, 200);
    int n = 0;
    if (open.status == 200)
      for (const Json& t : open.json()) n += t.value("status", "") == "Refund" ? 1 : 0;
    return n;
  }
};

// The card-transaction page sends the kept refunds each time it opens; left and opened again
// while the first resend still waits for the store server, the second resend must not post the
// same refund again: it waits for the first and then finds nothing left.
TEST_F(CreditCardServiceTest, AResendStartedWhileOneIsUnderWayPostsNoRefundTwice) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  // The store takes the first post up only after the second resend has started.
  server->faults().delayNext("POST", kRefundPath, 1500);
  struct Ends {
    std::optional<int> first, second;
  };
  auto ends = std::make_shared<Ends>();
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [ends](int left) { ends->first = left; });
  ASSERT_TRUE(server->waitForRequests("POST", kRefundPath, 1, 15000));
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [ends](int left) { ends->second = left; });
  ASSERT_TRUE(waitFor([&] { return ends->first && ends->second; }, 15000));

  EXPECT_EQ(server->requests("POST", kRefundPath).size(), 1) << "the refund was posted once";
  EXPECT_EQ(*ends->first, 0);
  EXPECT_EQ(*ends->second, 0) << "nothing is left kept";
  EXPECT_TRUE(KeptWrites(CreditCardService::kKeptRefundsFile).entries().isEmpty());
  EXPECT_EQ(refundsKept(), 1) << "the store recorded it once";
}

// A resend that finds the store server without an answer keeps the refund for the next one,
// which posts it with its reference.
TEST_F(CreditCardServiceTest, AKeptRefundStaysUntilTheStoreServerRecordsIt) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  const struct {
    const char* name;
    std::function<void(store_server::Faults&)> fault;
  } unrecorded[] = {
      {"an empty answer", [](store_server::Faults& f) { f.refuseNext("POST", kRefundPath, store_server::HttpAnswer::json("{}")); }},
      {"the store busy", [](store_server::Faults& f) { f.refuseNext("POST", kRefundPath, 503, QStringLiteral("Busy")); }},
  };
  for (const auto& row : unrecorded) {
    SCOPED_TRACE(row.name);
    row.fault(server->faults());
    EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 1) << "nothing recorded: the refund stays kept";
  }
  EXPECT_EQ(refundsKept(), 0);
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 0);
  const QList<store_server::HttpCall> posts = server->requests("POST", kRefundPath);
  ASSERT_EQ(posts.size(), 3);
  EXPECT_EQ(Json::parse(posts[2].body.toStdString())["POSReferenceNumber"], "F2");
  EXPECT_EQ(posts[2].queryValue("staff").value_or(QString()), "Manager");
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 0);
  EXPECT_EQ(server->requests("POST", kRefundPath).size(), 3) << "a recorded refund is not sent again";
  EXPECT_EQ(refundsKept(), 1);
}

// The store recorded the refund but its answer was lost: the next resend finds it among the
// store's open transactions and does not record it a second time.
TEST_F(CreditCardServiceTest, ARefundWhoseAnswerWasLostIsNotRecordedTwice) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  server->faults().dropNext("POST", kRefundPath);
  run(CreditCardService::sendKeptRefunds());
  EXPECT_EQ(refundsKept(), 1) << "the store did the work";
  EXPECT_EQ(run(CreditCardService::sendKeptRefunds()), 0);
  EXPECT_EQ(refundsKept(), 1) << "and keeps it once";
  EXPECT_TRUE(KeptWrites(CreditCardService::kKeptRefundsFile).entries().isEmpty());
}

// Two resends that start together (two pages opening at once, each waiting for the store's open
// transactions) record the refund once between them.
TEST_F(CreditCardServiceTest, TwoResendsStartedTogetherRecordAKeptRefundOnce) {
  ASSERT_TRUE(CreditCardService::keepRefund(QStringLiteral("Manager"), terminalRefund()));
  server->faults().delayNext("GET", "/v2/creditcard/transactions/unbatched", 400, 2);
  std::optional<int> first, second;
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { first = left; });
  spawn(CreditCardService::sendKeptRefunds(), nullptr, [&](int left) { second = left; });
  ASSERT_TRUE(waitFor([&] { return first.has_value() && second.has_value(); }, 15000));
  settle(200);
  EXPECT_EQ(server->requests("POST", kRefundPath).size(), 1) << "recorded once";
  EXPECT_TRUE(KeptWrites(CreditCardService::kKeptRefundsFile).entries().isEmpty());
  EXPECT_EQ(refundsKept(), 1);
}

}  // namespace
