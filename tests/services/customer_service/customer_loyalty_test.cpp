/*
 * Runs the customer, phone verification, QR login, loyalty and house account calls against the
 * HTTPS fake and checks what is sent and what each status and body turns into. In the table tests
 * a row queues one reply, makes the call and inspects the single request, so the record is cleared
 * for each row. Failures are reported differently: lookups give nothing, enrolment gives code 500,
 * sendVerifyCode throws, and qrCodeLogin answers with a text. The stored branch, the verification
 * token and the source of the pending QR login are shared state that the tests change.
 */
#include <gtest/gtest.h>

#include "services/cloud_service/cloud_test_base.h"
#include "services/customer_service/customer_service.h"
#include "services/house_account_service/house_account_service.h"
#include "services/reward_customer_service/reward_customer_service.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"

// The customer, loyalty and house-account calls against the HTTPS fake. The verification host
// points at the same fake.
class CustomerLoyaltyTest : public CloudTestBase {
 protected:
  // The base has to run first, because the address comes from the fake it creates. The
  // verification host is not among the variables the base saves, so its old value is kept here.
  void SetUp() override {
    CloudTestBase::SetUp();
    _oldVerify = qgetenv("POS_VERIFICATION_BASE_URL");
    qputenv("POS_VERIFICATION_BASE_URL", cloud->baseUrl().toUtf8());
  }
  // Undone in reverse order, before the base destroys the fake. An unset and an empty variable
  // both read as empty, so either ends up unset.
  void TearDown() override {
    CustomerService::setQrLoginSource({});
    if (_oldVerify.isEmpty()) qunsetenv("POS_VERIFICATION_BASE_URL");
    else qputenv("POS_VERIFICATION_BASE_URL", _oldVerify);
    CloudTestBase::TearDown();
  }

  // Sets what the service sees as the pending login; nullopt means there is none. The value is
  // captured by the lambda, not copied into the coroutine, so the source has to stay in place
  // while a login runs.
  static void pendingQrLogin(std::optional<QRCodeLoginInfo> info) {
    CustomerService::setQrLoginSource([info]() -> QCoro::Task<std::optional<QRCodeLoginInfo>> { co_return info; });
  }

 private:
  QByteArray _oldVerify;
};

// ---------------------------------------------------------------------------
// Customers
// ---------------------------------------------------------------------------

TEST_F(CustomerLoyaltyTest, GetCustomerReadsDataOnlyOn200) {
  // The id "cu/1" is sent with its slash escaped as %2F; unescaped it would split into two path
  // segments.
  const QString path = "/reward-service/loyalty-app/customers/cu%2F1";
  struct Row {
    const char* name;
    FakeReply reply;
    bool found;
  };
  // The 201 row has the same body as the first row and the 404 row also has data, so it is the
  // status that rules them out.
  const QList<Row> rows{
      {"200 with a customer", FakeReply::json(Json{{"data", {{"id", "cu/1"}, {"fName", "Ann"}}}}), true},
      {"200 without data", FakeReply::json(Json{{"data", nullptr}}), false},
      {"201 with a customer", FakeReply::json(Json{{"data", {{"id", "cu/1"}, {"fName", "Ann"}}}}, 201), false},
      {"404", FakeReply::json(Json{{"data", {{"id", "cu/1"}}}}, 404), false},
      {"500", FakeReply::text("down", 500), false},
      {"200 not JSON", FakeReply::text("<html>"), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    cloud->clearRequests();
    cloud->replyOnce("GET", path, r.reply);
    const Customer::Ptr got = run(CustomerService::getCustomer("cu/1"));
    EXPECT_EQ(got != nullptr, r.found);
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.path, path);
    EXPECT_FALSE(sent.hasHeader("pos_id"));
  }
}

TEST_F(CustomerLoyaltyTest, SetCustomerByIdSignsInOnlyAKnownCustomer) {
  // The service object holds the signed-in customer; state() is empty when there is none.
  CustomerService service;
  cloud->replyOnce("GET", "/reward-service/loyalty-app/customers/cu1",
                   FakeReply::json(Json{{"data", {{"id", "cu1"}, {"fName", "Ann"}}}}));
  run(service.setCustomerById("cu1"));
  ASSERT_TRUE(service.state());
  EXPECT_EQ(service.state()->fName, "Ann");

  // Ann is still signed in at this point, so the empty state afterwards shows that an unknown id
  // also signs out the previous customer.
  cloud->replyOnce("GET", "/reward-service/loyalty-app/customers/nobody", FakeReply::json(Json::object(), 404));
  run(service.setCustomerById("nobody"));
  EXPECT_FALSE(service.state());

  run(service.setCustomer(std::make_shared<Customer>(Customer{.fName = "Bo"})));
  run(service.resetCustomer());
  EXPECT_FALSE(service.state());
}

TEST_F(CustomerLoyaltyTest, ANewCustomerHasGuestNamePosChannelAndZeroes) {
  // The clock is fixed so that createDate can be compared exactly.
  FakeClock clock(DateTime::fromFields(2024, 5, 1, 12, 0, 0, 0, 0, true).epochMicros());
  ScopedClock use(clock);
  cloud->reply("POST", "/api/v1/customers", envelope(0, Json{{"id", "new"}}));
  // The first name is left out on purpose; that is what makes the request say "Guest", while the
  // given last name is kept.
  Customer entry{.id = "cu9", .lName = "Lee", .email = "ann@example.com"};
  entry.phoneNumbers = {std::make_shared<PhoneNumber>(PhoneNumber{.phone = "5551234"})};
  const CustomResponse answer = run(CustomerService::createCustomer(entry));
  // The envelope's own code is 0, yet the caller gets 200, so 200 is the value to test for.
  EXPECT_EQ(answer.code, 200);
  const Json sent = onlyCloud().json();
  EXPECT_EQ(sent["fName"], "Guest");
  EXPECT_EQ(sent["lName"], "Lee");
  EXPECT_EQ(sent["companyID"], "c1");
  EXPECT_EQ(sent["branchID"], "b1");
  EXPECT_EQ(sent["notes"], "");
  EXPECT_EQ(sent["orderChannel"], "pos");
  EXPECT_EQ(sent["createDate"], DateTime::fromEpochMicros(clock.nowMicrosUtc(), false).toIso().toStdString());
  // Counters and dates start at 0 and are sent as numbers, unlike birthday and vipCardID below,
  // which are sent as null.
  for (const char* zero : {"visits", "spendingCount", "paymentDueDate", "reportDate", "syncMongoStatus"}) {
    SCOPED_TRACE(zero);
    EXPECT_EQ(sent[zero], 0);
  }
  EXPECT_EQ(sent["spending"], 0.0);
  EXPECT_EQ(sent["creditLimit"], 0.0);
  for (const char* off : {"isDeleted", "emailMarketingSubcription", "smsMarketingSubcription", "isHouseAccount",
                          "usingHouseAccount", "houseAccountStatus", "isMember"}) {
    SCOPED_TRACE(off);
    EXPECT_EQ(sent[off], false);
  }
  EXPECT_TRUE(sent["birthday"].is_null());
  EXPECT_TRUE(sent["vipCardID"].is_null());
  EXPECT_EQ(sent["phoneNumbers"][0]["phone"], "5551234");

  // Without a stored branch the company and branch are null.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  // Builds the record without sending it. A first name that was given is kept instead of "Guest".
  const Customer bare = CustomerService::newCustomer(Customer{.fName = "Ann"}, clock.now());
  EXPECT_FALSE(bare.companyID);
  EXPECT_FALSE(bare.branchID);
  EXPECT_EQ(bare.fName, "Ann");
}

TEST_F(CustomerLoyaltyTest, SendVerifyCodeSendsTheCodeOnlyWithAStoredToken) {
  cloud->reply("POST", "/online-order/verify/phone", FakeReply::json(Json{{"code", 200}, {"message", "sent"}}));
  struct Row {
    const char* name;
    std::optional<QString> code;
    QString token;
    bool withCode;
  };
  // Both rows have a stored token, so it is the code that decides whether the token header is
  // sent.
  const QList<Row> rows{
      {"no code", std::nullopt, "tok", false},
      {"a code with a token", QStringLiteral("1234"), "tok", true},
  };
  // A code without a token is refused here: sent, it would be a new send whose 200 reads as a
  // verified code.
  cloud->clearRequests();
  // An empty token counts as none.
  EXPECT_TRUE(LocalStorage::setVerifyCodeToken(""));
  const CustomResponse refused = run(CustomerService::sendVerifyCode("5551234", QStringLiteral("1234")));
  EXPECT_NE(refused.code, 200);
  EXPECT_EQ(refused.message, CustomerService::kNoCodeSent);
  EXPECT_TRUE(cloud->requests("POST", "/online-order/verify/phone").isEmpty()) << "nothing is sent";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    cloud->clearRequests();
    EXPECT_TRUE(LocalStorage::setVerifyCodeToken(r.token));
    const CustomResponse answer = run(CustomerService::sendVerifyCode("5551234", r.code));
    EXPECT_EQ(answer.code, 200);
    const FakeRequest sent = onlyCloud();
    // The whole body is compared, so a verifyCode key in the row without a code would fail the
    // test, even if it were null.
    Json expected{{"companyId", "c1"}, {"phoneNumber", "5551234"}, {"channelId", "Tablet Order"}};
    if (r.withCode) expected["verifyCode"] = "1234";
    EXPECT_EQ(sent.json(), expected);
    EXPECT_EQ(sent.hasHeader("token"), r.withCode);
    if (r.withCode) {
      EXPECT_EQ(sent.header("token"), "tok");
    }
  }
}

// The body says code 200 each time, so the HTTP status alone causes the exception. A redirect is
// outside 2xx and raises too.
TEST_F(CustomerLoyaltyTest, SendVerifyCodeRaisesOnAStatusOutside2xx) {
  for (const int status : {302, 400, 500}) {
    SCOPED_TRACE(status);
    cloud->replyOnce("POST", "/online-order/verify/phone", FakeReply::json(Json{{"code", 200}}, status));
    EXPECT_THROW(run(CustomerService::sendVerifyCode("5551234")), HttpError);
  }
}

TEST_F(CustomerLoyaltyTest, QrCodeLoginAnswersTheCustomerExpiredOrNothing) {
  FakeClock clock(DateTime::fromFields(2024, 5, 1, 12, 0, 0, 0, 0, true).epochMicros());
  ScopedClock use(clock);
  // Created at the fake clock's current time, so the login is valid until the test moves the
  // clock.
  const QRCodeLoginInfo pending = QRCodeLoginInfo::create("b1", "T4", clock.nowUtc());
  const QString path = "/online-order/verify/qrCode";
  struct Row {
    const char* name;
    FakeReply reply;
    QString answer;
  };
  // Four kinds of answer: a customer id, "expired", kQrUnreachable, or an empty text when there is
  // no result yet. A 202 gives the empty text even though its body names a customer, while a 500
  // with the same body counts as unreachable.
  const QList<Row> rows{
      {"signed in", FakeReply::json(Json{{"code", 200}, {"data", {{"sessionId", "s"}, {"customerId", "cu7"}}}}), "cu7"},
      {"no customer yet", FakeReply::json(Json{{"code", 200}, {"data", {{"sessionId", "s"}}}}), ""},
      {"expired by the cloud", FakeReply::json(Json{{"code", 400}, {"message", "expired"}}), "expired"},
      {"another message", FakeReply::json(Json{{"code", 400}, {"message", "pending"}}), ""},
      {"a 2xx that is not 200", FakeReply::json(Json{{"code", 200}, {"data", {{"customerId", "cu7"}}}}, 202), ""},
      {"a refused status", FakeReply::json(Json{{"code", 200}, {"data", {{"customerId", "cu7"}}}}, 500),
       CustomerService::kQrUnreachable},
      {"not JSON", FakeReply::text("<html>"), CustomerService::kQrUnreachable},
  };
  // Set once for all rows, because the source hands out the same login each time it is asked.
  pendingQrLogin(pending);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    cloud->clearRequests();
    cloud->replyOnce("GET", path, r.reply);
    EXPECT_EQ(run(CustomerService::qrCodeLogin()), r.answer);
    EXPECT_EQ(onlyCloud().query("sessionId"), pending.sessionId);
  }

  // From here on the answer is found without the cloud. The record is cleared once, so the last
  // check covers all three cases together.
  cloud->clearRequests();
  pendingQrLogin(std::nullopt);
  EXPECT_EQ(run(CustomerService::qrCodeLogin()), "");
  // A login without a session id has nothing to ask the cloud about and is treated like no login
  // at all.
  QRCodeLoginInfo noSession = pending;
  noSession.sessionId.clear();
  pendingQrLogin(noSession);
  EXPECT_EQ(run(CustomerService::qrCodeLogin()), "");
  pendingQrLogin(pending);
  // The clock counts in milliseconds, so this goes one second past the validity period. The answer
  // is the same text as for an expiry reported by the cloud, so callers handle one case.
  clock.advance((QRCodeLoginInfo::kValidSeconds + 1) * 1000);
  EXPECT_EQ(run(CustomerService::qrCodeLogin()), "expired");
  EXPECT_TRUE(cloud->requests().isEmpty());
}

// ---------------------------------------------------------------------------
// Loyalty and house accounts
// ---------------------------------------------------------------------------

TEST_F(CustomerLoyaltyTest, EnrolmentIsSuccessOnlyOn204) {
  RewardCustomerService service;
  struct Row {
    const char* name;
    FakeReply reply;
    qint64 code;
    std::optional<QString> message;
  };
  // A 204 is reported as code 200, while a real 200 becomes 500 with the reply's own message. For
  // a 400 the message "bad" is not passed on; the fixed sentence takes its place.
  const QList<Row> rows{
      {"204", FakeReply::empty(204), 200, std::nullopt},
      {"200 with a message", FakeReply::json(Json{{"message", "already a member"}}), 500, "already a member"},
      {"400", FakeReply::json(Json{{"message", "bad"}}, 400), 500, "Something wrong, please try later"},
      {"500", FakeReply::text("down", 500), 500, "Something wrong, please try later"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    cloud->clearRequests();
    cloud->replyOnce("POST", "/api/v1/reward-customer", r.reply);
    const CustomResponse answer = run(service.createRewardCustomer("cu 1"));
    EXPECT_EQ(answer.code, r.code);
    EXPECT_EQ(answer.message, r.message);
    const FakeRequest sent = onlyCloud();
    // In the query a space is sent as "+", so the id "cu 1" becomes cu+1.
    EXPECT_EQ(sent.rawQuery, "customer_id=cu+1");
    // Company and branch travel as headers here and come from the branch the fixture stored.
    EXPECT_EQ(sent.header("company_id"), "c1");
    EXPECT_EQ(sent.header("branch_id"), "b1");
  }
}

TEST_F(CustomerLoyaltyTest, LookupsAnswerNoneOnEveryFailure) {
  RewardCustomerService rewards;
  HouseAccountService house;
  cloud->replyOnce("GET", "/api/v1/reward-customer/cu1", FakeReply::json(Json{{"data", {{"points", 12.5}}}}));
  const auto member = run(rewards.getRewardCustomerById("cu1"));
  ASSERT_TRUE(member);
  EXPECT_EQ(member->points, 12.5);
  cloud->replyOnce("GET", "/api/v1/house-account/pos",
                   FakeReply::json(Json{{"data", {{"customerId", "cu1"}, {"creditLimit", 300}}}}));
  const auto account = run(house.getHouseAccountById("cu1"));
  ASSERT_TRUE(account);
  EXPECT_EQ(account->creditLimit, 300.0);
  // Selected by path, because the reward lookup above is on record too and onlyCloud() would fail
  // with two requests.
  const FakeRequest sent = cloud->requests("GET", "/api/v1/house-account/pos").first();
  EXPECT_EQ(sent.rawQuery, "searchTerm=cu1");
  EXPECT_EQ(sent.header("company_id"), "c1");

  // Each failure is given to both services: no data, a 404 that does carry data, a 500, and a list
  // where an object is expected. None of them may raise.
  for (const FakeReply& failure : {FakeReply::json(Json{{"data", nullptr}}),
                                   FakeReply::json(Json{{"data", {{"points", 1}}}}, 404),
                                   FakeReply::text("down", 500), FakeReply::json(Json{{"data", Json::array()}})}) {
    SCOPED_TRACE(failure.status);
    cloud->replyOnce("GET", "/api/v1/reward-customer/cu1", failure);
    EXPECT_FALSE(run(rewards.getRewardCustomerById("cu1")));
    cloud->replyOnce("GET", "/api/v1/house-account/pos", failure);
    EXPECT_FALSE(run(house.getHouseAccountById("cu1")));
  }
  // The object is there but a field has the wrong type. This also has to give nothing instead of
  // an exception.
  cloud->replyOnce("GET", "/api/v1/reward-customer/cu1", FakeReply::json(Json{{"data", {{"points", "many"}}}}));
  EXPECT_FALSE(run(rewards.getRewardCustomerById("cu1")));
}

TEST_F(CustomerLoyaltyTest, RewardLevelsArriveLowestFirstAndFailuresGiveNone) {
  RewardCustomerService service;
  // Sent neither in order of points nor by name. Sorted by name, Silver would come last; the
  // expected order follows minPoints: 0, 100, 500.
  cloud->replyOnce("GET", "/api/v1/reward-lv",
                   FakeReply::json(Json{{"data", Json::array({{{"name", "Gold"}, {"minPoints", 500}},
                                                              {{"name", "Bronze"}, {"minPoints", 0}},
                                                              {{"name", "Silver"}, {"minPoints", 100}}})}}));
  const QList<RewardLevel> levels = run(service.getRewardLevels());
  QList<QString> names;
  for (const RewardLevel& l : levels) names.append(l.name.value_or("?"));
  EXPECT_EQ(names, (QList<QString>{"Bronze", "Silver", "Gold"}));
  // Has to come before the loop, while the record still holds a single request.
  EXPECT_EQ(onlyCloud().header("company_id"), "c1");

  // An object in place of the list, a reply without a body, a server error and a list whose
  // element is not an object: each gives an empty list, so a caller cannot tell a failure from
  // having no levels.
  for (const FakeReply& failure : {FakeReply::json(Json{{"data", Json::object()}}), FakeReply::empty(204),
                                   FakeReply::text("down", 500), FakeReply::json(Json{{"data", Json::array({1})}})}) {
    SCOPED_TRACE(failure.status);
    cloud->replyOnce("GET", "/api/v1/reward-lv", failure);
    EXPECT_TRUE(run(service.getRewardLevels()).isEmpty());
  }
}
