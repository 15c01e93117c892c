#include "services/cloud_service/cloud_service.h"

#include <gtest/gtest.h>

#include "services/cloud_service/cloud_test_base.h"
#include "utils/json.h"

namespace {

class CloudServiceTest : public CloudTestBase {
 protected:
  static GiftCardTransaction card(const QString& number) {
    return GiftCardTransaction{.companyId = "c1", .branchId = "b1", .cardNumber = number, .tranType = 1, .amt = 25.0};
  }
  static HouseAccountTransaction::Ptr houseTransaction() {
    return std::make_shared<HouseAccountTransaction>(HouseAccountTransaction{.customerID = "cu1", .activity = 1});
  }
  static RewardTransaction::Ptr rewardTransaction() {
    return std::make_shared<RewardTransaction>(RewardTransaction{.customerID = "cu1", .points = 10});
  }
  static Json customerJson(const QString& id) { return Json{{"id", id.toStdString()}, {"fName", "Ann"}}; }

  void SetUp() override {
    CloudTestBase::SetUp();
    service = std::make_unique<CloudService>();  // after the host points at the fake
  }

  std::unique_ptr<CloudService> service;
};

// ---------------------------------------------------------------------------
// The shared client
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, SharedClientOperationsSendTheirPathQueryAndBody) {
  const DateTime first = DateTime::fromFields(2024, 5, 1, 15, 30);
  const DateTime last = DateTime::fromFields(2024, 5, 8, 9, 5);
  const QList<GiftCardTransaction> cards{card("9001"), card("9002")};
  const QList<HouseAccountTransaction::Ptr> house{houseTransaction()};
  const QList<RewardTransaction::Ptr> rewards{rewardTransaction()};

  checkWireOn(*cloud, {
      {"getLoyaltyMember", [&] { run(service->getLoyaltyMember("Ann Lee&x")); }, "GET",
       "/api/v1/reward-customer/find", "searchTerm=Ann+Lee%26x&withPhone=true", std::nullopt},
      {"getCustomer", [&] { run(service->getCustomer("cu/1 ?")); }, "GET", "/api/v1/customers/cu%2F1%20%3F", "",
       std::nullopt},
      {"findCustomer", [&] { run(service->findCustomer("555")); }, "GET", "/api/v1/customers/find", "searchTerm=555",
       std::nullopt},
      {"getGiftCard", [&] { run(service->getGiftCard("12 34/5")); }, "GET", "/api/v1/gift-cards/c1/12%2034%2F5", "",
       std::nullopt},
      {"getGiftCardTransactionHistory", [&] { run(service->getGiftCardTransactionHistory("1234")); }, "GET",
       "/api/v1/gift-cards/c1/1234/tran-history", "page=1&limit=100", std::nullopt},
      {"getHouseAccount", [&] { run(service->getHouseAccount("HA 1")); }, "GET", "/api/v1/house-account/pos",
       "searchTerm=HA+1", std::nullopt},
      {"getHouseAccountHistory", [&] { run(service->getHouseAccountHistory("HA1", first, last)); }, "GET",
       "/api/v1/house-account/pos/transactions",
       "SearchTerm=HA1&SDate=2024-05-01T00%3A00%3A00.000&EDate=2024-05-08T00%3A00%3A00.000", std::nullopt},
      {"getRewardSetting", [&] { run(service->getRewardSetting()); }, "GET", "/api/v1/reward-setting", "",
       std::nullopt},
      {"getLoyaltyMemberHistory without a day", [&] { run(service->getLoyaltyMemberHistory("cu1", 2, false)); },
       "GET", "/api/v1/reward-transaction", "customer_id=cu1&sortBy=2&ascending=false&limit=50", std::nullopt},
      {"getLoyaltyMemberHistory with a day", [&] { run(service->getLoyaltyMemberHistory("cu1", 0, true, last)); },
       "GET", "/api/v1/reward-transaction",
       "customer_id=cu1&sortBy=0&ascending=true&limit=50&filterStartDate=2024-05-08T00%3A00%3A00.000"
       "&filterendDate=2024-05-09T00%3A00%3A00.000",
       std::nullopt},
      {"createGiftCard", [&] { run(service->createGiftCard(cards)); }, "POST", "/api/v1/gift-cards/purchase-multi",
       "", Json::array({cards[0].toJson(), cards[1].toJson()})},
      {"adjustGiftCard", [&] { run(service->adjustGiftCard(cards)); }, "PUT", "/api/v1/gift-cards/adjust-multi", "",
       Json::array({cards[0].toJson(), cards[1].toJson()})},
      {"newHouseAccountHistory", [&] { run(service->newHouseAccountHistory(house)); }, "POST",
       "/api/v1/house-account/pos/transactions", "", Json::array({house[0]->toJson()})},
      {"newLoyaltyMemberHistory", [&] { run(service->newLoyaltyMemberHistory(rewards)); }, "POST",
       "/api/v1/reward-transaction/multi", "", Json::array({rewards[0]->toJson()})},
  });
}

TEST_F(CloudServiceTest, SharedClientHeadersCarryTheStoredBranchCompany) {
  cloud->reply("GET", "/api/v1/reward-setting", envelope(0, Json::object()));
  run(service->getRewardSetting());
  FakeRequest r = onlyCloud();
  EXPECT_EQ(r.header("content-type"), "application/json");
  EXPECT_EQ(r.header("device_type"), "POS");
  EXPECT_EQ(r.header("company_id"), "c1");
  EXPECT_FALSE(r.hasHeader("pos_id"));

  // Before any branch is stored, no company header.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  cloud->clearRequests();
  run(service->getRewardSetting());
  r = onlyCloud();
  EXPECT_FALSE(r.hasHeader("company_id"));
}

TEST_F(CloudServiceTest, ReadsOnDataGiveTheirRecordOnlyFor200WithData) {
  cloud->reply("GET", "/api/v1/customers/cu1", envelope(0, customerJson("cu1")));
  cloud->reply("GET", "/api/v1/customers/cu2", envelope(0, customerJson("cu2"), 201));
  cloud->reply("GET", "/api/v1/customers/cu3", envelope(1, nullptr, 200, QStringLiteral("not found")));
  cloud->reply("GET", "/api/v1/customers/cu4", FakeReply::text("gone", 404));
  cloud->reply("GET", "/api/v1/customers/cu5", envelope(0, Json{{"id", 5}}));  // id of the wrong kind

  const Customer::Ptr found = run(service->getCustomer("cu1"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, QStringLiteral("cu1"));
  EXPECT_EQ(found->fName, QStringLiteral("Ann"));
  EXPECT_FALSE(run(service->getCustomer("cu2")));
  EXPECT_FALSE(run(service->getCustomer("cu3")));
  EXPECT_FALSE(run(service->getCustomer("cu4")));
  EXPECT_TRUE(alerts.none());  // a GET answer is never shown
  EXPECT_THROW(run(service->getCustomer("cu5")), ApiBodyError);
}

TEST_F(CloudServiceTest, ReadFallbacks) {
  // A reward setting without data is a setting without credits, not null.
  cloud->reply("GET", "/api/v1/reward-setting", envelope(0, nullptr));
  EXPECT_TRUE(run(service->getRewardSetting()).rewardCredits.isEmpty());

  cloud->reply("GET", "/api/v1/reward-transaction", FakeReply::empty(404));
  const RewardTransactionHistory none = run(service->getLoyaltyMemberHistory("cu1", 1, true));
  EXPECT_EQ(none.Count, 0);
  EXPECT_TRUE(none.rewardTransactions.isEmpty());

  cloud->reply("GET", "/api/v1/gift-cards/c1/77/tran-history",
               envelope(0, Json::array({Json{{"amt", 5.0}, {"balance", 20.0}, {"tranType", 2}}})));
  const QList<GiftCardTransactionHistory> history = run(service->getGiftCardTransactionHistory("77"));
  ASSERT_EQ(history.size(), 1);
  EXPECT_EQ(history[0].balance, 20.0);
  cloud->reply("GET", "/api/v1/gift-cards/c1/78/tran-history", envelope(0, Json::object()));
  EXPECT_THROW(run(service->getGiftCardTransactionHistory("78")), ApiBodyError);

  cloud->reply("GET", "/api/v1/house-account/pos", envelope(0, Json{{"customerId", "cu1"}, {"creditLimit", 100.0}}));
  const std::optional<HouseAccountDTO> account = run(service->getHouseAccount("x"));
  ASSERT_TRUE(account);
  EXPECT_EQ(account->creditLimit, 100.0);
}

TEST_F(CloudServiceTest, SharedClientFailsOnServerErrorsAndShowsThem) {
  cloud->reply("GET", "/api/v1/customers/find", FakeReply::text("Cloud down", 503));
  EXPECT_THROW(run(service->findCustomer("x")), HttpError);
  EXPECT_EQ(alerts.failed, QList<QString>{"Cloud down"});
  EXPECT_TRUE(server->waitForRequests("POST", "/api/log/error"));
}

TEST_F(CloudServiceTest, BatchWriteRules) {
  struct Case {
    const char* name;
    std::function<QCoro::Task<bool>()> call;
    QString path;
    QByteArray method;
    FakeReply reply;
    bool expected;
  };
  const QList<GiftCardTransaction> cards{card("1")};
  const QList<HouseAccountTransaction::Ptr> house{houseTransaction()};
  const QList<RewardTransaction::Ptr> rewards{rewardTransaction()};
  auto create = [&] { return service->createGiftCard(cards); };
  auto adjust = [&] { return service->adjustGiftCard(cards); };
  auto houseWrite = [&] { return service->newHouseAccountHistory(house); };
  auto loyalty = [&] { return service->newLoyaltyMemberHistory(rewards); };
  const QString createPath = "/api/v1/gift-cards/purchase-multi";
  const QString adjustPath = "/api/v1/gift-cards/adjust-multi";
  const QString housePath = "/api/v1/house-account/pos/transactions";
  const QString loyaltyPath = "/api/v1/reward-transaction/multi";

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
    cloud->replyOnce(c.method, c.path, c.reply);
    EXPECT_EQ(run(c.call()), c.expected);
  }
}

TEST_F(CloudServiceTest, EmptyBatchesAreTrueWithoutARequest) {
  EXPECT_TRUE(run(service->createGiftCard({})));
  EXPECT_TRUE(run(service->adjustGiftCard({})));
  EXPECT_TRUE(run(service->newHouseAccountHistory({})));
  EXPECT_TRUE(run(service->newLoyaltyMemberHistory({})));
  settle(50);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

// ---------------------------------------------------------------------------
// Per-call clients
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, CreateCustomerNeedsTheNumberZero) {
  const Customer customer{.id = "cu9", .fName = "Bo"};
  struct Case {
    const char* name;
    FakeReply reply;
    qint64 code;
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
    cloud->clearRequests();
    cloud->replyOnce("POST", "/api/v1/customers", c.reply);
    const CustomResponse r = run(service->createCustomer(customer));
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.message, c.message);
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.json(), customer.toJson());
    EXPECT_EQ(sent.header("device_type"), "pos");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_FALSE(sent.hasHeader("company_id"));
  }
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
    cloud->replyOnce("PUT", "/api/v1/customers/cu%201", envelope(0));
    const Customer customer{.id = "cu 1", .fName = "Ann", .houseAccountStatus = c.houseAccountStatus};
    EXPECT_EQ(run(service->updateCustomer(customer)).code, 200);
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.path, "/api/v1/customers/cu%201");
    EXPECT_EQ(sent.rawQuery, c.query);
    EXPECT_EQ(sent.json(), customer.toJson());
  }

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
  EXPECT_EQ(run(service->updateCustomer(Customer{.fName = "New"})).code, 500);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CloudServiceTest, SaveFloorPlan) {
  const auto section = std::make_shared<FloorSection>(FloorSection{.id = "s/1"});
  cloud->replyOnce("PUT", "/api/v1/floor-section/s%2F1", FakeReply::empty(200));
  EXPECT_TRUE(run(service->saveFloorPlan(*section)));
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.json(), section->toJson());
  EXPECT_EQ(sent.header("device_type"), "pos");

  cloud->replyOnce("PUT", "/api/v1/floor-section/s%2F1", FakeReply::empty(202));
  EXPECT_FALSE(run(service->saveFloorPlan(*section)));
  EXPECT_EQ(alerts.failed, QList<QString>{"202"});  // a PUT answered other than 200 or 204
  cloud->replyOnce("PUT", "/api/v1/floor-section/s%2F1", FakeReply::text("Locked", 409));
  EXPECT_THROW(run(service->saveFloorPlan(*section)), HttpError);
  EXPECT_EQ(alerts.failed, (QList<QString>{"202", "Locked"}));
}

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
  EXPECT_EQ(sent.rawQuery, "phone=%28555%29+123&limit=5");
  EXPECT_EQ(sent.header("company_id"), "c1");
  EXPECT_FALSE(sent.hasHeader("device_type"));

  cloud->clearRequests();
  run(service->getCustomersBySearchTerm("555"));
  EXPECT_EQ(onlyCloud().rawQuery, "phone=555");

  cloud->reply("GET", "/api/v1/customers/pos", envelope(0, nullptr));
  EXPECT_THROW(run(service->getCustomersBySearchTerm("555")), ApiBodyError);
}

TEST_F(CloudServiceTest, BranchScopedCallsFailBeforeSendingWithoutABranch) {
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_THROW(run(service->getCustomersBySearchTerm("555")), ApiError);
  EXPECT_THROW(run(service->getCertificates()), ApiError);
  EXPECT_THROW(run(service->findCustomerByPhoneNumber("555")), ApiError);
  settle(50);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CloudServiceTest, Certificates) {
  const Json list = Json::array({Json{{"id", "cert1"}, {"amount", 25.0}}, Json{{"id", "cert2"}}});
  cloud->replyOnce("GET", "/api/v1/certificates", envelope(0, list));
  const QList<Json> got = run(service->getCertificates());
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0], list[0]);
  EXPECT_EQ(onlyCloud().header("company_id"), "c1");

  cloud->replyOnce("GET", "/api/v1/certificates", FakeReply::json(Json{{"code", 0}}));
  EXPECT_TRUE(run(service->getCertificates()).isEmpty());
}

TEST_F(CloudServiceTest, FindCustomerByPhoneNumber) {
  struct Case {
    const char* name;
    FakeReply reply;
    QString expected;
  };
  const QList<Case> cases{
      {"first id", envelope(0, Json::array({Json{{"id", "cu7"}}, Json{{"id", "cu8"}}})), "cu7"},
      {"empty list", envelope(0, Json::array()), ""},
      {"first without id", envelope(0, Json::array({Json{{"fName", "x"}}})), ""},
      {"another 2xx", envelope(0, Json::array({Json{{"id", "cu7"}}}), 202), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->clearRequests();
    cloud->replyOnce("GET", "/api/v1/customers/pos/phone", c.reply);
    EXPECT_EQ(run(service->findCustomerByPhoneNumber("555 1234")), c.expected);
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.rawQuery, "phone=555+1234");
    EXPECT_EQ(sent.header("company_id"), "c1");
    EXPECT_FALSE(sent.hasHeader("content-type"));
  }
  cloud->replyOnce("GET", "/api/v1/customers/pos/phone", FakeReply::text("nope", 404));
  EXPECT_THROW(run(service->findCustomerByPhoneNumber("555")), HttpError);
  EXPECT_TRUE(alerts.none());
}

// ---------------------------------------------------------------------------
// Sign-in
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, MobileLogin) {
  const Json reply{{"code", 0}, {"data", Json{{"branches", Json::array()}}}};
  cloud->replyOnce("POST", "/api/v1/mobile/login", FakeReply::json(reply));
  EXPECT_EQ(run(CloudService::mobileLogin("ann", "1234")), reply);
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.json(), (Json{{"UserName", "ann"}, {"Passcode", "1234"}}));
  EXPECT_EQ(sent.header("content-type"), "application/json; charset=UTF-8");
  EXPECT_FALSE(sent.hasHeader("company_id"));

  for (int status : {401, 500}) {
    cloud->replyOnce("POST", "/api/v1/mobile/login", envelope(0, nullptr, status));
    EXPECT_FALSE(run(CloudService::mobileLogin("ann", "1234"))) << status;
  }
  EXPECT_TRUE(alerts.none());
}

TEST_F(CloudServiceTest, KioskPreLogin) {
  EXPECT_TRUE(LocalStorage::setDeviceId("kiosk-7"));
  const Json data{{"token", "tok-1"}, {"companyID", "c9"}, {"availableBranches", Json::array()}};
  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope(0, data));
  EXPECT_TRUE(run(CloudService::kioskPreLogin("kiosk", "9999")));
  EXPECT_EQ(CloudService::selfOrderLoginData(), data);
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.header("device_type"), "SelfOrder");
  EXPECT_EQ(sent.header("device_id"), "kiosk-7");
  EXPECT_EQ(sent.header("device_name"), "Windows");
  EXPECT_EQ(sent.header("content-type"), "application/json; charset=UTF-8");
  EXPECT_EQ(sent.json(), (Json{{"UserName", "kiosk"}, {"Passcode", "9999"}}));
  EXPECT_TRUE(alerts.none());

  // Refused within 200: the message as a toast, the earlier data kept.
  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope(1, nullptr, 200, QStringLiteral("Wrong code")));
  EXPECT_FALSE(run(CloudService::kioskPreLogin("kiosk", "0000")));
  EXPECT_EQ(alerts.toasts, QList<QString>{"Wrong code"});
  EXPECT_EQ(CloudService::selfOrderLoginData(), data);

  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope("0", data));
  EXPECT_FALSE(run(CloudService::kioskPreLogin("kiosk", "9999")));
  EXPECT_EQ(alerts.toasts.size(), 2);

  // Another status: false and nothing shown.
  for (int status : {401, 500}) {
    cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope(1, nullptr, status, QStringLiteral("No")));
    EXPECT_FALSE(run(CloudService::kioskPreLogin("kiosk", "9999"))) << status;
  }
  EXPECT_EQ(alerts.toasts.size(), 2);
  EXPECT_TRUE(alerts.failed.isEmpty());
}

TEST_F(CloudServiceTest, KioskPostLoginSendsTheBearerToken) {
  EXPECT_TRUE(LocalStorage::setDeviceId("tab-2"));
  CloudService::setSelfOrderLoginData(Json{{"token", "tok-XYZ"}});
  CloudService::setDeviceName("Front tablet");
  const Json reply{{"code", 0}, {"data", Json{{"token", "t2"}}}};
  cloud->replyOnce("POST", "/api/v1/login/self-order/post", FakeReply::json(reply));
  EXPECT_EQ(run(CloudService::kioskPostLogin("c 1", "b1")), reply);
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.header("authorization"), "Bearer tok-XYZ");
  EXPECT_EQ(sent.header("company_id"), "c 1");
  EXPECT_EQ(sent.header("branch_id"), "b1");
  EXPECT_EQ(sent.header("device_id"), "tab-2");
  EXPECT_EQ(sent.header("device_name"), "Front tablet");
  EXPECT_TRUE(sent.body.isEmpty());

  // After a mobile login the data has no token: no Authorization at all.
  CloudService::setSelfOrderLoginData(Json{{"companyID", "c1"}, {"availableBranches", Json::array()}});
  cloud->clearRequests();
  cloud->replyOnce("POST", "/api/v1/login/self-order/post", envelope(1, nullptr, 403));
  EXPECT_FALSE(run(CloudService::kioskPostLogin("c1", "b1")));
  EXPECT_FALSE(onlyCloud().hasHeader("authorization"));
}

// ---------------------------------------------------------------------------
// Address and certificates
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, AnUntrustedCertificateIsRefused) {
  trustCloud(false);
  cloud->reply("GET", "/api/v1/customers/cu1", envelope(0, customerJson("cu1")));
  try {
    run(CloudService().getCustomer("cu1"));
    ADD_FAILURE() << "the request went through";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::connection);
  }
  EXPECT_THROW(run(CloudService::mobileLogin("ann", "1")), HttpError);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CloudServiceTest, TestBuildsUseTheOstrelTestHost) {
  qunsetenv("POS_CLOUD_HOST");
  EXPECT_EQ(CloudService::host(), CloudService::kProductionHost);
  FlavorUtils::setFlavorForTesting("pos_uat");
  EXPECT_EQ(CloudService::host(), cloud->authority());  // the Ostrel test address, in this test
  cloud->reply("GET", "/api/v1/reward-setting", envelope(0, Json{{"rewardCredits", Json::array()}}));
  run(CloudService().getRewardSetting());
  EXPECT_EQ(cloud->requests().size(), 1);
}

}  // namespace
