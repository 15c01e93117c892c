// The cloud service's batch writes, customers and floor plans.
#include "services/cloud_service/cloud_service_test_support.h"

namespace {


// Each row pairs one call with one canned reply. A batch write is true only for status 200 with a
// code of the integer 0 or the text "0". A 201 or 400 with code 0 is false, and so is a 204, even
// for loyalty history.
TEST_F(CloudServiceTest, BatchWriteRules) {
  struct Case {
    const char* name;
    // The call is held as a function because a task begins its work when it is created. Building
    // the table therefore sends nothing, and each request starts only once its reply has been
    // queued in the loop.
    std::function<QCoro::Task<bool>()> call;
    QString path;
    QByteArray method;
    FakeReply reply;
    bool expected;
  };
  const QList<GiftCardTransaction> cards{card("1")};
  const QList<HouseAccountTransaction::Ptr> house{houseTransaction()};
  const QList<RewardTransaction::Ptr> rewards{rewardTransaction()};
  // These lambdas capture the batches and the service by reference, so they may only be called
  // while this test body is running.
  auto create = [&] { return service->createGiftCard(cards); };
  auto adjust = [&] { return service->adjustGiftCard(cards); };
  auto houseWrite = [&] { return service->newHouseAccountHistory(house); };
  auto loyalty = [&] { return service->newLoyaltyMemberHistory(rewards); };
  const QString createPath = "/api/v1/gift-cards/purchase-multi";
  const QString adjustPath = "/api/v1/gift-cards/adjust-multi";
  const QString housePath = "/api/v1/house-account/pos/transactions";
  const QString loyaltyPath = "/api/v1/reward-transaction/multi";

  // The code is not compared as a number. The integer 0 and the text "0" pass, but 0.0 fails, and
  // a numeric comparison would let it through. A null code, a missing code and a body that is not
  // JSON give false rather than an exception.
  const QList<Case> cases{
      {"code 0", create, createPath, "POST", envelope(0), true},
      {"code as the text 0", adjust, adjustPath, "PUT", envelope("0"), true},
      {"code 1", create, createPath, "POST", envelope(1), false},
      {"code 0.0 is not the text 0", create, createPath, "POST", envelope(0.0), false},
      {"code null", houseWrite, housePath, "POST", envelope(nullptr), false},
      {"no code", houseWrite, housePath, "POST", FakeReply::json(Json{{"data", 1}}), false},
      {"not JSON", houseWrite, housePath, "POST", FakeReply::text("ok"), false},
      {"201 with code 0", create, createPath, "POST", envelope(0, nullptr, 201), false},
      {"400 with code 0", adjust, adjustPath, "PUT", envelope(0, nullptr, 400), false},
      {"204 for a gift card", create, createPath, "POST", FakeReply::empty(204), false},
      {"204 for house accounts", houseWrite, housePath, "POST", FakeReply::empty(204), false},
      {"loyalty 200 code 0", loyalty, loyaltyPath, "POST", envelope(0), true},
      {"loyalty 204 without a body", loyalty, loyaltyPath, "POST", FakeReply::empty(204), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several rows share a path, so each reply is queued for one use just before its own call.
    cloud->replyOnce(c.method, c.path, c.reply);
    EXPECT_EQ(run(c.call()), c.expected);
  }
}

// A caller may pass an empty batch without checking first: having nothing to write counts as
// success.
TEST_F(CloudServiceTest, EmptyBatchesAreTrueWithoutARequest) {
  EXPECT_TRUE(run(service->createGiftCard({})));
  EXPECT_TRUE(run(service->adjustGiftCard({})));
  EXPECT_TRUE(run(service->newHouseAccountHistory({})));
  EXPECT_TRUE(run(service->newLoyaltyMemberHistory({})));
  // The short wait gives a request that was started but not awaited time to arrive. Without it the
  // check below could pass too early.
  settle(50);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

// ---------------------------------------------------------------------------
// Per-call clients
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, CreateCustomerNeedsTheNumberZero) {
  // Creating a customer is stricter than the batch writes: the code must be the number 0, and the
  // text "0" is refused. The code in the result is the service's own verdict, not the HTTP status,
  // so a 201 with code 0 comes back as 500.
  const Customer customer{.id = "cu9", .fName = "Bo"};
  struct Case {
    const char* name;
    FakeReply reply;
    qint64 code;
    // The optional separates two outcomes: success has no message at all, while a refusal without
    // a text of its own has a message that is present but empty.
    std::optional<QString> message;
  };
  const QList<Case> cases{
      {"code 0", envelope(0, Json{{"id", "cu9"}}), 200, std::nullopt},
      {"code as the text 0", envelope("0"), 500, QString()},
      {"code 3 with a message", envelope(3, nullptr, 200, QStringLiteral("Phone in use")), 500, "Phone in use"},
      {"code 0 with status 201", envelope(0, nullptr, 201), 500, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded requests are cleared so that onlyCloud() reads this row's request and not one
    // left by an earlier row.
    cloud->clearRequests();
    cloud->replyOnce("POST", "/api/v1/customers", c.reply);
    const CustomResponse r = run(service->createCustomer(customer));
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.message, c.message);
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.json(), customer.toJson());
    EXPECT_EQ(sent.header("device_type"), "pos");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    // This call names the device type but not the company, unlike the customer search, which sends
    // company_id.
    EXPECT_FALSE(sent.hasHeader("company_id"));
  }
  // An HTTP error is thrown here, not turned into a response. updateCustomer differs: it answers a
  // 500 with a CustomResponse.
  cloud->replyOnce("POST", "/api/v1/customers", FakeReply::text("bad", 404));
  EXPECT_THROW(run(service->createCustomer(customer)), HttpError);
}

TEST_F(CloudServiceTest, UpdateCustomerQueryAndFailures) {
  struct Case {
    const char* name;
    std::optional<bool> houseAccountStatus;
    QByteArray query;
  };
  for (const Case& c : QList<Case>{{"house account", true, "update_houseaccount=true"},
                                   {"no house account", false, ""},
                                   {"absent", std::nullopt, ""}}) {
    SCOPED_TRACE(c.name);
    cloud->clearRequests();
    // The id "cu 1" holds a space, which must travel as %20 in the path. In query strings the
    // service writes a space as a plus sign instead.
    cloud->replyOnce("PUT", "/api/v1/customers/cu%201", envelope(0));
    const Customer customer{.id = "cu 1", .fName = "Ann", .houseAccountStatus = c.houseAccountStatus};
    EXPECT_EQ(run(service->updateCustomer(customer)).code, 200);
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.path, "/api/v1/customers/cu%201");
    EXPECT_EQ(sent.rawQuery, c.query);
    EXPECT_EQ(sent.json(), customer.toJson());
  }

  // The server's own message is passed on when the reply has one. A refusal without a message and
  // a failed HTTP status both fall back to the same fixed text, so the body "boom" never reaches
  // the caller.
  const Customer customer{.id = "cu2", .fName = "Ann"};
  cloud->replyOnce("PUT", "/api/v1/customers/cu2", envelope(1, nullptr, 200, QStringLiteral("Email in use")));
  EXPECT_EQ(run(service->updateCustomer(customer)).message, QStringLiteral("Email in use"));
  cloud->replyOnce("PUT", "/api/v1/customers/cu2", envelope(1));
  EXPECT_EQ(run(service->updateCustomer(customer)).message, QStringLiteral("Sorry, something wrong"));
  cloud->replyOnce("PUT", "/api/v1/customers/cu2", FakeReply::text("boom", 500));
  const CustomResponse failed = run(service->updateCustomer(customer));
  EXPECT_EQ(failed.code, 500);
  EXPECT_EQ(failed.message, QStringLiteral("Sorry, something wrong"));

  // A customer without an id is not sent to the collection.
  cloud->clearRequests();
  // The 500 here is made locally, since no server was asked. A caller cannot take that code as
  // proof that the request was sent.
  EXPECT_EQ(run(service->updateCustomer(Customer{.fName = "New"})).code, 500);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CloudServiceTest, SaveFloorPlan) {
  // The slash in the id is deliberate: it has to be sent as %2F, or the id would split into two
  // path segments.
  const auto section = std::make_shared<FloorSection>(FloorSection{.id = "s/1"});
  // The reply has no body, so success rests on the status alone and no envelope code is needed.
  cloud->replyOnce("PUT", "/api/v1/floor-section/s%2F1", FakeReply::empty(200));
  EXPECT_TRUE(run(service->saveFloorPlan(*section)));
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.json(), section->toJson());
  EXPECT_EQ(sent.header("device_type"), "pos");

  // An unexpected 2xx and an HTTP error end differently. The 202 returns false and raises the
  // general alert, while the 409 throws and its body text becomes the alert.
  cloud->replyOnce("PUT", "/api/v1/floor-section/s%2F1", FakeReply::empty(202));
  EXPECT_FALSE(run(service->saveFloorPlan(*section)));
  EXPECT_EQ(alerts.failed, QList<QString>{"failure.storeFailed"});  // a PUT answered other than 200 or 204
  cloud->replyOnce("PUT", "/api/v1/floor-section/s%2F1", FakeReply::text("Locked", 409));
  EXPECT_THROW(run(service->saveFloorPlan(*section)), HttpError);
  // The alerts pile up over the test, so the list still holds the entry from the 202.
  EXPECT_EQ(alerts.failed, (QList<QString>{"failure.storeFailed", "Locked"}));
}

// A reply without data (cu2) or with a field of the wrong kind (cu3) gives an empty pointer, where
// getCustomer throws on a malformed record. Only the HTTP error throws, and even that raises no
// alert and writes no error log.
TEST_F(CloudServiceTest, GetCustomerByIdRunsWithoutInterceptor) {
  cloud->reply("GET", "/api/v1/customers/cu1", envelope(0, customerJson("cu1")));
  cloud->reply("GET", "/api/v1/customers/cu2", FakeReply::json(Json{{"code", 0}}));
  cloud->reply("GET", "/api/v1/customers/cu3", envelope(0, Json{{"fName", 7}}));
  cloud->reply("GET", "/api/v1/customers/cu4", FakeReply::text("Oops", 500));

  ASSERT_TRUE(run(service->getCustomerById("cu1")));
  EXPECT_EQ(onlyCloud().header("device_type"), "pos");
  EXPECT_FALSE(run(service->getCustomerById("cu2")));
  EXPECT_FALSE(run(service->getCustomerById("cu3")));
  EXPECT_THROW(run(service->getCustomerById("cu4")), HttpError);
  // Log lines travel to the store server on their own, so the test waits before it claims that
  // none came.
  settle(100);
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests("POST", "/api/log/error").isEmpty());
}

TEST_F(CloudServiceTest, CustomersBySearchTerm) {
  cloud->reply("GET", "/api/v1/customers/pos",
               envelope(0, Json::array({customerJson("a"), customerJson("b")})));
  const QList<Customer::Ptr> found = run(service->getCustomersBySearchTerm("(555) 123", 5));
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[1]->id, QStringLiteral("b"));
  FakeRequest sent = onlyCloud();
  // The limit is sent only when the caller gives one: 5 adds limit=5, and the later call without
  // it sends the phone alone. The brackets and the space of the term are encoded.
  EXPECT_EQ(sent.rawQuery, "phone=%28555%29+123&limit=5");
  EXPECT_EQ(sent.header("company_id"), "c1");
  EXPECT_FALSE(sent.hasHeader("device_type"));

  cloud->clearRequests();
  run(service->getCustomersBySearchTerm("555"));
  EXPECT_EQ(onlyCloud().rawQuery, "phone=555");

  // Null data is an error for this search and not an empty result, so callers must expect
  // ApiBodyError even on status 200.
  cloud->reply("GET", "/api/v1/customers/pos", envelope(0, nullptr));
  EXPECT_THROW(run(service->getCustomersBySearchTerm("555")), ApiBodyError);
}

}  // namespace
