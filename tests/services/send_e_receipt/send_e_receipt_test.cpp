/*
 * Pins the request that SendEReceipt puts on the wire and how it behaves when it cannot deliver.
 * The fixture's cloud fake answers and records, so a test sets a reply, runs the send and reads
 * the recorded request back. One test ties the endpoint to the build flavor; the last shows
 * failures coming back as exceptions, with no retry and no alert.
 */
#include "services/send_e_receipt/send_e_receipt.h"

#include <gtest/gtest.h>

#include "services/cloud_service/cloud_test_base.h"
#include "utils/json.h"

namespace {

using SendEReceiptTest = CloudTestBase;

TEST_F(SendEReceiptTest, SendsTheBranchOrderTypeAndDestination) {
  struct Case {
    const char* name;
    QString destination;
    QString type;
    std::string sent;
  };
  // A text destination loses parentheses and dashes but keeps its spaces, so "(555) 123-4567" goes
  // out as "555 1234567". An e-mail address must keep its dashes.
  const QList<Case> cases{
      {"phone", "(555) 123-4567", "text", "555 1234567"},
      {"international phone", "+1 (555)-123", "text", "+1 555123"},
      {"e-mail with dashes", "ann-lee@my-mail.example", "email", "ann-lee@my-mail.example"},
  };
  cloud->reply("POST", "/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's request, so each round reads back only its own.
    cloud->clearRequests();
    run(SendEReceipt::send(c.destination, c.type, "order-7"));
    const FakeRequest sent = onlyCloud();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api/receipt/send");
    const Json body = sent.json();
    EXPECT_EQ(body, (Json{{"branchID", "b1"}, {"orderID", "order-7"}, {"sendType", c.type.toStdString()},
                          {"destination", c.sent}}));
    EXPECT_EQ(body.begin().key(), "branchID");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_FALSE(sent.hasHeader("pos_id"));
    EXPECT_FALSE(sent.hasHeader("company_id"));
  }
}

TEST_F(SendEReceiptTest, TestBuildsUseTheCorvaneTestPath) {
  FlavorUtils::setFlavorForTesting("pos_uat");
  EXPECT_EQ(SendEReceipt::endpoint(), cloud->baseUrl() + "/receipt/api/receipt/send");
  cloud->reply("POST", "/receipt/api/receipt/send", FakeReply::empty(200));
  run(SendEReceipt::send("a@b.example", "email", "o1"));
  EXPECT_EQ(onlyCloud().path, "/receipt/api/receipt/send");

  // With the environment variable unset, this flavor must resolve to the built-in base URL. Only
  // the string is compared; nothing is sent there.
  FlavorUtils::setFlavorForTesting("pos_prod");
  qunsetenv("POS_ERECEIPT_BASE_URL");
  EXPECT_EQ(SendEReceipt::endpoint(), SendEReceipt::kProductionBaseUrl + "/api/receipt/send");
}

TEST_F(SendEReceiptTest, FailuresReachTheCallerQuietly) {
  // No stored branch: nothing is sent.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_THROW(run(SendEReceipt::send("555", "text", "o1")), ApiError);
  // Leaves time for a late request to show up before the recorder is checked.
  settle(50);
  EXPECT_TRUE(cloud->requests().isEmpty());

  storeBranch();
  cloud->reply("POST", "/api/receipt/send", FakeReply::text("Invalid phone", 400));
  EXPECT_THROW(run(SendEReceipt::send("555", "text", "o1")), HttpError);
  EXPECT_EQ(cloud->requests().size(), 1);  // not retried
  settle(50);
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests().isEmpty());  // no log line to the store server
}

}  // namespace
