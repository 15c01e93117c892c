/*
 * Checks the payment client: what it sends, which answers yield an order and what a refusal leaves
 * behind. StatusRules runs two groups of calls over one table of answers. For a refusal the first
 * group throws RefusedError, while the second gives null; a 500 or a lost connection throws
 * HttpError in both. The other tests cover the headers, the shared client, the alert and log line,
 * and the credit card body. creditCard() can leave out the interceptor of the shared client, and
 * that must not change the client for later calls.
 */
#include "services/http/api_service/order_payment_api/order_payment_api.h"

#include "services/http/api_service/refused_answer.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class OrderPaymentApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    answerWithOrder();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }

  // A transaction with every kind of value the body carries.
  static CreditCardTransaction transaction() {
    // The amounts add up (20 plus a tip of 3 is 23), and the two references differ, so a mix-up of
    // ecrRefNum and transactionNumber would show.
    return CreditCardTransaction{.invoiceId = "o1",
                                 .staffId = 3,
                                 .saleAmount = 20,
                                 .totalAmount = 23,
                                 .authCode = "A1",
                                 .cardNum = "1111",
                                 .cardType = "VISA",
                                 .ecrRefNum = "ECR-9",
                                 .tipAmount = 3,
                                 .creditTerminalType = "pax",
                                 .transactionNumber = "T-42"};
  }

  // Built together with the fixture object, before SetUp() runs, so its creation cannot depend on
  // anything SetUp() prepares.
  OrderPaymentApi api = ApiService().orderPayment();
};

TEST_F(OrderPaymentApiTest, Requests) {
  // payCreditCard() passes the caller's JSON on as it is. The null signature shows that an empty
  // field is not dropped on the way.
  const Json card = {{"cardNum", "1111"}, {"totalAmount", 12.5}, {"signature", nullptr}};
  // Amounts in the query keep a decimal, so cash(12) gives "paid_amount=12.0". A certificate given
  // twice stays twice ({7, 7, 9}), and the duplicate flag of giftCard() is false unless the caller
  // sets it. The creditCard row compares with creditCardBody() itself, so it proves that this body
  // is sent; the keys are checked in CreditCardBodyCarriesBothReferenceNames.
  checkWire({
      {"cash", [&] { run(api.cash(12)); }, "POST", "/v2/payment/cash", "paid_amount=12.0", {}},
      {"citcon", [&] { run(api.citcon(7.25)); }, "POST", "/v2/payment/citcon", "paid_amount=7.25", {}},
      {"cashTip", [&] { run(api.cashTip(2.5)); }, "POST", "/v2/payment/adjust/cash-tips", "tips=2.5", {}},
      {"giftCard", [&] { run(api.giftCard("6012 3456 7890", 10)); }, "POST", "/v2/payment/gift-card", "",
       Json{{"giftCardNumber", "6012 3456 7890"}, {"paidAmount", 10.0}, {"addPaidAmountIfGiftCardIsDuplicate", false}}},
      {"giftCardAdded", [&] { run(api.giftCard("6012 3456 7890", 10, true)); }, "POST", "/v2/payment/gift-card", "",
       Json{{"giftCardNumber", "6012 3456 7890"}, {"paidAmount", 10.0}, {"addPaidAmountIfGiftCardIsDuplicate", true}}},
      {"houseAccount", [&] { run(api.houseAccount("c1", 4, 30.5)); }, "POST", "/v2/payment/house-account", "",
       Json{{"customerId", "c1"}, {"paidAmount", 30.5}, {"staffId", 4}}},
      {"membership", [&] { run(api.membership("c2", 4, 8)); }, "POST", "/v2/payment/membership", "",
       Json{{"customerId", "c2"}, {"paidAmount", 8.0}, {"staffId", 4}}},
      {"account", [&] { run(api.account("Uber Eats", 15)); }, "POST", "/v2/payment/third-party-account", "",
       Json{{"accountName", "Uber Eats"}, {"paidAmount", 15.0}}},
      {"houseComp", [&] { run(api.houseComp("Long wait", 5)); }, "POST", "/v2/payment/house-comp", "",
       Json{{"reason", "Long wait"}, {"paidAmount", 5.0}}},
      {"certificate", [&] { run(api.certificate({7, 7, 9}, "Ann")); }, "POST", "/v2/payment/certificate", "",
       Json{{"certificates", {7, 7, 9}}, {"staff", "Ann"}}},
      {"coupon", [&] { run(api.coupon("percent", 10)); }, "POST", "/v2/payment/coupon", "",
       Json{{"couponType", "percent"}, {"value", 10.0}}},
      {"voucher", [&] { run(api.voucher("SAVE 5&more")); }, "POST", "/v2/payment/voucher", "voucher=SAVE+5%26more", {}},
      {"removeVoucher", [&] { run(api.removeVoucher("SAVE5")); }, "DELETE", "/v2/payment/voucher", "voucher=SAVE5", {}},
      {"payCreditCard", [&] { run(api.payCreditCard(card)); }, "POST", "/v2/payment/credit-card", "", card},
      {"creditCard", [&] { run(api.creditCard(transaction())); }, "POST", "/v2/payment/credit-card", "",
       OrderPaymentApi::creditCardBody(transaction())},
  });
}

TEST_F(OrderPaymentApiTest, EveryRequestCarriesTheStoreServerHeaders) {
  run(api.cash(1));
  run(api.giftCard("6012", 1));
  run(api.creditCard(transaction(), true));
  for (const FakeRequest& r : server->requests()) {
    SCOPED_TRACE(r.path.toStdString());
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("pos_id"), "pos-1");
    EXPECT_EQ(r.headerCount("pos_id"), 1);
    EXPECT_EQ(r.port, FakeStoreServer::kApiPort);
  }
  // Without this count the loop above would also pass on an empty list. It rules out extra
  // requests as well.
  EXPECT_EQ(server->requests().size(), 3);
}

TEST_F(OrderPaymentApiTest, ClassClientIsSharedWithItsTimeOut) {
  // Both calls must return the same object, so a change made to it for one payment would reach the
  // later ones.
  EXPECT_EQ(OrderPaymentApi::classClient(), OrderPaymentApi::classClient());
  EXPECT_EQ(OrderPaymentApi::classClient()->options().transferTimeoutMs, 15000);
  EXPECT_EQ(OrderPaymentApi::classClient()->options().acceptance, StatusRule::storeServer);
  EXPECT_EQ(OrderPaymentApi::classClient()->interceptors().size(), 1);
}

// The two result kinds against every kind of answer. A refused tender never yields an order.
TEST_F(OrderPaymentApiTest, StatusRules) {
  enum Outcome { order, none, refused, badBody, failed };
  // The refusal text comes from a JSON "message" or "error" or from a plain text body. Otherwise
  // it is built from the status: a 422 with {"code": 17} gives "Request failed with status 422",
  // and so does an HTML page with its 404. The row with an order inside a 400 guards against the
  // worst mix-up, a refused payment taken for a paid order.
  const struct {
    const char* name;
    FakeReply reply;
    Outcome anyStatus;  // cash, membership, creditCard …
    Outcome if200;      // giftCard, houseAccount, payCreditCard
    QString message;    // of the refusal
  } cases[] = {
      {"200 order", FakeReply::json(FakeStoreServer::newOrder("o7")), order, order, {}},
      {"400 JSON message", FakeReply::json({{"message", "Insufficient balance"}, {"status", 400}}, 400), refused, none,
       "Insufficient balance"},
      {"409 JSON error", FakeReply::json({{"error", "Order is paid"}}, 409), refused, none, "Order is paid"},
      {"400 JSON that reads as an order", FakeReply::json(FakeStoreServer::newOrder("o7"), 400), refused, none, "Request failed with status 400"},
      {"422 JSON without a message", FakeReply::json({{"code", 17}}, 422), refused, none, "Request failed with status 422"},
      {"400 text", FakeReply::text("Card declined", 400), refused, none, "Card declined"},
      {"403 empty", FakeReply::empty(403), refused, none, "Request failed with status 403"},
      {"404 HTML page", FakeReply::text("<html><body>Not Found</body></html>", 404, "text/html"), refused, none, "Request failed with status 404"},
      {"204", FakeReply::empty(204), badBody, none, {}},
      {"200 empty object", FakeReply::json(Json::object()), badBody, badBody, {}},
      {"200 text", FakeReply::text("OK"), badBody, badBody, {}},
      {"500", FakeReply::text("boom", 500), failed, failed, {}},
      {"dropped connection", FakeReply::dropped(), failed, failed, {}},
  };
  using Call = std::function<Order::Ptr()>;
  // The calls are wrapped so that nothing is sent until check() runs them, after the reply of the
  // case has been set.
  const QList<std::pair<const char*, Call>> anyStatus = {
      {"cash", [&] { return run(api.cash(5)); }},
      {"membership", [&] { return run(api.membership("c1", 1, 5)); }},
      {"certificate", [&] { return run(api.certificate({7}, "Ann")); }},
      {"removeVoucher", [&] { return run(api.removeVoucher("V1")); }},
      {"creditCard", [&] { return run(api.creditCard(transaction(), true)); }},
  };
  // This group gives null for a 204 too, where the group above throws because it tries to read the
  // body. A 200 with an unreadable body throws in both.
  const QList<std::pair<const char*, Call>> if200 = {
      {"giftCard", [&] { return run(api.giftCard("6012", 5)); }},
      {"houseAccount", [&] { return run(api.houseAccount("c1", 1, 5)); }},
      {"payCreditCard", [&] { return run(api.payCreditCard(Json{{"cardNum", "1111"}})); }},
  };
  auto check = [](Outcome expected, const Call& call, const QString& message) {
    switch (expected) {
      case order:
        EXPECT_EQ(call()->id, "o7");
        break;
      case none:
        EXPECT_EQ(call(), nullptr);
        break;
      case refused:
        try {
          call();
          // Marks the failure without ending the test, so the remaining cases still run.
          ADD_FAILURE() << "no refusal";
        } catch (const RefusedError& e) {
          EXPECT_EQ(e.message(), message);
        }
        break;
      case badBody:
        EXPECT_THROW(call(), ApiBodyError);
        break;
      case failed:
        EXPECT_THROW(call(), HttpError);
        break;
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This also removes the log reply made in SetUp(), which is why the next line sets it again.
    server->clearScripts();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
    // removeVoucher() sends DELETE and the other calls POST, so both methods get the reply of the
    // case.
    for (const char* m : {"POST", "DELETE"}) server->reply(m, "/v2/payment/*", c.reply);
    for (const auto& [name, call] : anyStatus) {
      SCOPED_TRACE(name);
      check(c.anyStatus, call, c.message);
    }
    for (const auto& [name, call] : if200) {
      SCOPED_TRACE(name);
      check(c.if200, call, c.message);
    }
  }
}

TEST_F(OrderPaymentApiTest, ARefusalIsShownOnceAndLoggedWithoutTheCardNumber) {
  server->reply("POST", "/v2/payment/gift-card", FakeReply::text("Gift card 4111111111111111 is inactive", 400));
  EXPECT_EQ(run(api.giftCard("4111111111111111", 5)), nullptr);
  // The alert keeps the full text, number included; the removal applies to the log line. Comparing
  // the whole list shows that there was a single alert.
  EXPECT_EQ(alerts.failed, QList<QString>{"Gift card 4111111111111111 is inactive"});
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  const QString line = QString::fromStdString(only("POST", "/api/log/error").json().get<std::string>());
  EXPECT_FALSE(line.contains("4111111111111111")) << line.toStdString();
  // The end of the message has to stay, so the log entry still tells why the card was refused.
  EXPECT_TRUE(line.endsWith("is inactive")) << line.toStdString();
}

TEST_F(OrderPaymentApiTest, CreditCardBodyCarriesBothReferenceNames) {
  const Json body = OrderPaymentApi::creditCardBody(transaction());
  // Must hold before the walk below, which moves through the body without looking for its end.
  ASSERT_EQ(body.size(), 41u);
  const Json written = transaction().toJson();
  auto key = body.begin();
  // Compares the order of the keys too, which relies on Json keeping them as inserted. Afterwards
  // key stands on the first entry behind those of toJson().
  for (auto it = written.begin(); it != written.end(); ++it, ++key) EXPECT_EQ(key.key(), it.key());
  EXPECT_EQ(key.key(), "POSReferenceNumber");
  // The same value goes out under two names: "ECR-9" here and in ecrRefNum, "T-42" in RefNum and
  // in transactionNumber.
  EXPECT_EQ(key.value(), "ECR-9");
  ++key;
  EXPECT_EQ(key.key(), "RefNum");
  EXPECT_EQ(key.value(), "T-42");
  EXPECT_EQ(body["ecrRefNum"], "ECR-9");
  EXPECT_EQ(body["transactionNumber"], "T-42");

  const Json empty = OrderPaymentApi::creditCardBody(CreditCardTransaction{});
  EXPECT_TRUE(empty["POSReferenceNumber"].is_null());
  EXPECT_TRUE(empty["RefNum"].is_null());
}

TEST_F(OrderPaymentApiTest, CreditCardWithoutInterceptorIsSilent) {
  server->reply("POST", "/v2/payment/credit-card", FakeReply::text("Duplicate transaction", 404));
  // With true the interceptor is left out, so the refusal reaches the caller as an exception
  // alone, and showing it is up to the caller. A 404 counts as a refusal here, not as an empty
  // result.
  EXPECT_THROW(run(api.creditCard(transaction(), true)), RefusedError);
  settle();
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests("POST", "/api/log/error").isEmpty());

  // The shared client kept its interceptor.
  EXPECT_THROW(run(api.creditCard(transaction())), RefusedError);
  // One entry although the payment was refused twice, so the silent call added none.
  EXPECT_EQ(alerts.failed, QList<QString>{"Duplicate transaction"});
  EXPECT_TRUE(server->waitForRequests("POST", "/api/log/error"));

  // One attempt, never retried, also when the connection drops.
  server->clearRequests();
  server->reply("POST", "/v2/payment/credit-card", FakeReply::dropped());
  EXPECT_THROW(run(api.creditCard(transaction(), true)), HttpError);
  // After a lost connection the client cannot know whether the server took the payment, and a
  // second attempt could charge the card twice.
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
}

}  // namespace
