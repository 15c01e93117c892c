// The cloud service's branch-scoped calls, certificates, phone lookups, logins, the untrusted
// certificate and the test host.
#include "services/cloud_service/cloud_service_test_support.h"

namespace {


TEST_F(CloudServiceTest, BranchScopedCallsFailBeforeSendingWithoutABranch) {
  // With the branch removed there is no company to send. These three calls then throw ApiError
  // rather than go out without company_id, whereas the shared client's calls simply leave that
  // header off.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_THROW(run(service->getCustomersBySearchTerm("555")), ApiError);
  EXPECT_THROW(run(service->getCertificates()), ApiError);
  EXPECT_THROW(run(service->findCustomerByPhoneNumber("555")), ApiError);
  // The wait lets a stray request arrive before the test claims that none was sent.
  settle(50);
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CloudServiceTest, Certificates) {
  // The records are returned as plain JSON, so the first must equal the one sent, field for field.
  // The second has no amount and still counts, because no field is checked on the way.
  const Json list = Json::array({Json{{"id", "cert1"}, {"amount", 25.0}}, Json{{"id", "cert2"}}});
  cloud->replyOnce("GET", "/api/v1/certificates", envelope(0, list));
  const QList<Json> got = run(service->getCertificates());
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0], list[0]);
  EXPECT_EQ(onlyCloud().header("company_id"), "c1");

  // A reply without data is an empty list here, while the customer search throws when its data is
  // null.
  cloud->replyOnce("GET", "/api/v1/certificates", FakeReply::json(Json{{"code", 0}}));
  EXPECT_TRUE(run(service->getCertificates()).isEmpty());
}

// The lookup gives an id, not a record, and only the first entry counts: from cu7 and cu8 the
// result is cu7. The space in "555 1234" is sent as a plus sign.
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
  // An HTTP error reaches the caller as an exception, but no alert is shown for it.
  cloud->replyOnce("GET", "/api/v1/customers/pos/phone", FakeReply::text("nope", 404));
  EXPECT_THROW(run(service->findCustomerByPhoneNumber("555")), HttpError);
  EXPECT_TRUE(alerts.none());
}

// ---------------------------------------------------------------------------
// Sign-in
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, MobileLogin) {
  // On success the caller gets the whole reply, code included, and not just its data part.
  const Json reply{{"code", 0}, {"data", Json{{"branches", Json::array()}}}};
  cloud->replyOnce("POST", "/api/v1/mobile/login", FakeReply::json(reply));
  EXPECT_EQ(run(CloudService::mobileLogin("ann", "1234")), reply);
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.json(), (Json{{"UserName", "ann"}, {"Passcode", "1234"}}));
  EXPECT_EQ(sent.header("content-type"), "application/json; charset=UTF-8");
  EXPECT_FALSE(sent.hasHeader("company_id"));

  // A status of 401 or 500 gives an empty result even though the body says code 0, so the status
  // is decisive. A failed connection is different: it throws HttpError, as the certificate test
  // shows.
  for (int status : {401, 500}) {
    cloud->replyOnce("POST", "/api/v1/mobile/login", envelope(0, nullptr, status));
    EXPECT_FALSE(run(CloudService::mobileLogin("ann", "1234"))) << status;
  }
  EXPECT_TRUE(alerts.none());
}

TEST_F(CloudServiceTest, KioskPreLogin) {
  // The device id must be stored before the login, because the request takes its device_id header
  // from local storage.
  EXPECT_TRUE(LocalStorage::setDeviceId("kiosk-7"));
  const Json data{{"token", "tok-1"}, {"companyID", "c9"}, {"availableBranches", Json::array()}};
  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope(0, data));
  EXPECT_TRUE(run(CloudService::kioskPreLogin("kiosk", "9999")));
  // A successful login leaves its data in state that belongs to the class, not to an object.
  // kioskPostLogin later takes its bearer token from there.
  EXPECT_EQ(CloudService::selfOrderLoginData(), data);
  const FakeRequest sent = onlyCloud();
  EXPECT_EQ(sent.header("device_type"), "SelfOrder");
  EXPECT_EQ(sent.header("device_id"), "kiosk-7");
  // This test sets no device name and expects "Windows". The post-login test sets one and finds
  // that name in the header.
  EXPECT_EQ(sent.header("device_name"), "Windows");
  EXPECT_EQ(sent.header("content-type"), "application/json; charset=UTF-8");
  EXPECT_EQ(sent.json(), (Json{{"UserName", "kiosk"}, {"Passcode", "9999"}}));
  EXPECT_TRUE(alerts.none());

  // Refused within 200: the message as a toast, the earlier data kept.
  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope(1, nullptr, 200, QStringLiteral("Wrong code")));
  EXPECT_FALSE(run(CloudService::kioskPreLogin("kiosk", "0000")));
  EXPECT_EQ(alerts.toasts, QList<QString>{"Wrong code"});
  EXPECT_EQ(CloudService::selfOrderLoginData(), data);

  // The code must be the number 0. The text "0" is refused although the reply carries full data,
  // and the refusal shows a second toast.
  cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope("0", data));
  EXPECT_FALSE(run(CloudService::kioskPreLogin("kiosk", "9999")));
  EXPECT_EQ(alerts.toasts.size(), 2);

  // Another status: false and nothing shown.
  for (int status : {401, 500}) {
    // The reply carries a message on purpose, so that the unchanged toast count proves it was not
    // shown.
    cloud->replyOnce("POST", "/api/v1/login/self-order/pre", envelope(1, nullptr, status, QStringLiteral("No")));
    EXPECT_FALSE(run(CloudService::kioskPreLogin("kiosk", "9999"))) << status;
  }
  EXPECT_EQ(alerts.toasts.size(), 2);
  EXPECT_TRUE(alerts.failed.isEmpty());
}

TEST_F(CloudServiceTest, KioskPostLoginSendsTheBearerToken) {
  EXPECT_TRUE(LocalStorage::setDeviceId("tab-2"));
  // The token is placed directly in the login data, so this test does not depend on a pre-login
  // having run.
  CloudService::setSelfOrderLoginData(Json{{"token", "tok-XYZ"}});
  CloudService::setDeviceName("Front tablet");
  const Json reply{{"code", 0}, {"data", Json{{"token", "t2"}}}};
  cloud->replyOnce("POST", "/api/v1/login/self-order/post", FakeReply::json(reply));
  // The company and the branch travel as headers and the body stays empty. The space in "c 1" is
  // kept as it is, since headers are not URL-encoded.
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
  // A 403 gives an empty result rather than an exception.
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
    // A new CloudService is made after the trust is withdrawn, since the fixture's own was built
    // in SetUp, before the change.
    run(CloudService().getCustomer("cu1"));
    // Without this line the test would pass when no exception is thrown. The try block is used in
    // place of EXPECT_THROW so that the kind of the error can be checked as well.
    ADD_FAILURE() << "the request went through";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::connection);
  }
  EXPECT_THROW(run(CloudService::mobileLogin("ann", "1")), HttpError);
  // The TLS handshake fails before any HTTP is sent, so the fake has no request on record.
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CloudServiceTest, TestBuildsUseTheOstrelTestHost) {
  // With the variable gone, host() gives the production host until the flavor becomes pos_uat. The
  // flavor must therefore be switched before the request below is made.
  qunsetenv("POS_CLOUD_HOST");
  EXPECT_EQ(CloudService::host(), CloudService::kProductionHost);
  FlavorUtils::setFlavorForTesting("pos_uat");
  EXPECT_EQ(CloudService::host(), cloud->authority());  // the Ostrel test address, in this test
  cloud->reply("GET", "/api/v1/reward-setting", envelope(0, Json{{"rewardCredits", Json::array()}}));
  // The service is built here, after the flavor change, so that it starts out with the test host.
  run(CloudService().getRewardSetting());
  EXPECT_EQ(cloud->requests().size(), 1);
}


}  // namespace
