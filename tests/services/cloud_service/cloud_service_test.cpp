/*
 * Checks the calls that go through the service's shared client, from the request on the wire to
 * the value the caller gets. A test first sets a canned reply on the cloud fake, then lets run()
 * carry the task to its end, and last inspects the recorded request, the result or the exception.
 * Alerts and the store server's log requests show what a failure does besides reaching the caller.
 * Replies set with reply() are keyed by method and path, so most tests give each outcome its own
 * customer id or card number.
 */
#include "services/cloud_service/cloud_service_test_support.h"

namespace {


// ---------------------------------------------------------------------------
// The shared client
// ---------------------------------------------------------------------------

TEST_F(CloudServiceTest, SharedClientOperationsSendTheirPathQueryAndBody) {
  // Both times are away from midnight on purpose. The house account query must carry 00:00:00.000
  // for each, which shows that only the day is used.
  const DateTime first = DateTime::fromFields(2024, 5, 1, 15, 30);
  const DateTime last = DateTime::fromFields(2024, 5, 8, 9, 5);
  const QList<GiftCardTransaction> cards{card("9001"), card("9002")};
  const QList<HouseAccountTransaction::Ptr> house{houseTransaction()};
  const QList<RewardTransaction::Ptr> rewards{rewardTransaction()};

  // Each row gives a name, the call, then the method, path, query and body expected on the wire,
  // with nullopt where no body is expected. Paths write a space as %20 and a slash as %2F, while
  // queries write a space as a plus sign. The c1 in the gift card paths is the company id. A
  // loyalty day filter runs from its own midnight to the next, so May 8 at 9:05 gives 2024-05-08
  // to 2024-05-09. The house account range instead ends at the midnight that begins its last day.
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
  // The shared client sends "POS" in capitals, while the customer and floor plan calls with their
  // own clients send "pos".
  EXPECT_EQ(r.header("device_type"), "POS");
  EXPECT_EQ(r.header("company_id"), "c1");
  EXPECT_FALSE(r.hasHeader("pos_id"));

  // Before any branch is stored, no company header.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  cloud->clearRequests();
  // The same service object is used again, so the company header must follow the stored branch at
  // the time of the request and not the one known when the service was built. A missing branch
  // does not stop this call.
  run(service->getRewardSetting());
  r = onlyCloud();
  EXPECT_FALSE(r.hasHeader("company_id"));
}

// Four replies lead to no exception but only one to a record. A 201 gives an empty pointer
// although its data is complete, and so do a 200 with null data and a 404.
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
  // Data that is present but malformed is an error, not a missing customer, so it throws where the
  // cases above return empty.
  EXPECT_THROW(run(service->getCustomer("cu5")), ApiBodyError);
}

TEST_F(CloudServiceTest, ReadFallbacks) {
  // A reward setting without data is a setting without credits, not null.
  cloud->reply("GET", "/api/v1/reward-setting", envelope(0, nullptr));
  EXPECT_TRUE(run(service->getRewardSetting()).rewardCredits.isEmpty());

  // A 404 without a body reads as a member with no history: a count of 0 and an empty list, with
  // no exception.
  cloud->reply("GET", "/api/v1/reward-transaction", FakeReply::empty(404));
  const RewardTransactionHistory none = run(service->getLoyaltyMemberHistory("cu1", 1, true));
  EXPECT_EQ(none.Count, 0);
  EXPECT_TRUE(none.rewardTransactions.isEmpty());

  cloud->reply("GET", "/api/v1/gift-cards/c1/77/tran-history",
               envelope(0, Json::array({Json{{"amt", 5.0}, {"balance", 20.0}, {"tranType", 2}}})));
  const QList<GiftCardTransactionHistory> history = run(service->getGiftCardTransactionHistory("77"));
  ASSERT_EQ(history.size(), 1);
  EXPECT_EQ(history[0].balance, 20.0);
  // The history must be a JSON array. An object in its place throws, even an empty one, and is not
  // taken for an empty history.
  cloud->reply("GET", "/api/v1/gift-cards/c1/78/tran-history", envelope(0, Json::object()));
  EXPECT_THROW(run(service->getGiftCardTransactionHistory("78")), ApiBodyError);

  cloud->reply("GET", "/api/v1/house-account/pos", envelope(0, Json{{"customerId", "cu1"}, {"creditLimit", 100.0}}));
  const std::optional<HouseAccountDTO> account = run(service->getHouseAccount("x"));
  // The assertion has to stop the test here, because the next line dereferences the optional.
  ASSERT_TRUE(account);
  EXPECT_EQ(account->creditLimit, 100.0);
}

TEST_F(CloudServiceTest, SharedClientFailsOnServerErrorsAndShowsThem) {
  // A 503 throws on the shared client, whereas a 404 on a read gives an empty result. The alert
  // holds a fixed key and not the body text "Cloud down".
  cloud->reply("GET", "/api/v1/customers/find", FakeReply::text("Cloud down", 503));
  EXPECT_THROW(run(service->findCustomer("x")), HttpError);
  EXPECT_EQ(alerts.failed, QList<QString>{"failure.storeFailed"}) << "a server error's text is for the log";
  // The error log reaches the store server separately from the failed call, so the test waits for
  // it rather than checking at once.
  EXPECT_TRUE(server->waitForRequests("POST", "/api/log/error"));
}

}  // namespace
