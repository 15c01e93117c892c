/*
 * Checks ReportApi: the order summary, the close-out report, the last close-out time and the call
 * that closes out. The three reads raise RefusedError with the store's words on a refusal and show
 * the user no alert for it. The closing POST instead returns a flag and has its refusals shown.
 * Most tests queue answers with replyOnce, so the calls below them must keep the order of the
 * scripts.
 */
#include "services/http/api_service/report_api/report_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "services/http/api_service/refused_answer_cases.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class ReportApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  ReportApi api = ApiService().report();
};

TEST_F(ReportApiTest, Requests) {
  for (const char* m : {"GET", "POST"}) server->reply(m, "/api/report/*", FakeReply::json(Json::array()));
  // Colons and spaces in a time are encoded, so "06:00:00" is sent as 06%3A00%3A00. When closeOut
  // gets no staff or terminal, both keys stay in the query as bare names without an equals sign.
  checkWire({
      {"summaryOrders", [&] { run(api.summaryOrders("2024-05-01 06:00:00", "2024-05-02 06:00:00")); }, "GET",
       "/api/report/summary/orders", "start_time=2024-05-01+06%3A00%3A00&end_time=2024-05-02+06%3A00%3A00", {}},
      {"closeOut with filters", [&] { run(api.closeOut("a", "b", "Ann Lee", QStringLiteral("Bo"), QStringLiteral("Bar 1"))); },
       "GET", "/api/report/closeout", "start=a&end=b&closeout_by=Ann+Lee&closeout_for_staff=Bo&closeout_for_terminal=Bar+1",
       {}},
      {"closeOut for everyone", [&] { run(api.closeOut("a", "b", "Ann")); }, "GET", "/api/report/closeout",
       "start=a&end=b&closeout_by=Ann&closeout_for_staff&closeout_for_terminal", {}},
      {"lastCloseOutTime", [&] { run(api.lastCloseOutTime()); }, "GET", "/api/report/last-closeout-time", "", {}},
      {"doCloseOut", [&] { run(api.doCloseOut()); }, "POST", "/api/report/last-closeout-time", "", {}},
  });
  // Starts the record afresh so that the header checks cover exactly the four calls below.
  server->clearRequests();
  run(api.summaryOrders("a", "b"));
  run(api.closeOut("a", "b", "Ann"));
  // The scripted empty list is no time, so this read fails, but its request is still sent and
  // counted.
  EXPECT_THROW(run(api.lastCloseOutTime()), ApiBodyError);
  run(api.doCloseOut());
  ASSERT_EQ(server->requests().size(), 4);
  for (const FakeRequest& r : server->requests()) {
    EXPECT_EQ(r.header("pos_id"), "pos-1");
    EXPECT_EQ(r.header("content-type"), "application/json");
  }
}

TEST_F(ReportApiTest, SummaryOrders) {
  // The first row holds two empty orders and the second has no orders key, so both a nested list
  // and a missing one must be readable.
  const Json rows = Json::array({{{"orderNumber", "7"}, {"orders", Json::array({Json::object(), Json::object()})}},
                                 {{"orderNumber", "8"}}});
  server->replyOnce("GET", "/api/report/summary/orders", FakeReply::json(rows));
  const QList<SummaryOrder::Ptr> got = run(api.summaryOrders("a", "b"));
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0]->orders->size(), 2);
  EXPECT_EQ(got[1]->orderNumber, "8");

  // The refusal text comes from the JSON message or the plain text. The 400 array has neither, so
  // the status is named instead. A 200 of the wrong shape is not a refusal but another ApiError,
  // and one bad row fails the whole list.
  expectFailures(*server, "GET", "/api/report/summary/orders", {
      {"404 JSON message", FakeReply::json({{"message", "No orders in range"}}, 404), "No orders in range"},
      {"400 array", FakeReply::json(rows, 400), "Request failed with status 400"},
      {"400 text", FakeReply::text("Bad range", 400), "Bad range"},
      {"200 object", FakeReply::json({{"orders", rows}}), std::nullopt},
      {"200 bad row", FakeReply::json(Json::array({{{"payments", "cash"}}})), std::nullopt},
      {"500", FakeReply::empty(500), std::nullopt},
      {"dropped", FakeReply::dropped(), std::nullopt},
  }, [&] { run(api.summaryOrders("a", "b")); });
}

TEST_F(ReportApiTest, CloseOutAndItsTime) {
  const Json report = {{"closeOutSummary", {{"totalSales", 10.5}}}, {"cashPaymentSummary", Json::array()}};
  server->replyOnce("GET", "/api/report/closeout", FakeReply::json(report));
  server->replyOnce("GET", "/api/report/closeout", FakeReply::json({{"message", "Not allowed"}}, 403));
  server->replyOnce("GET", "/api/report/closeout", FakeReply::text("<html>502</html>", 200, "text/html"));
  EXPECT_EQ(run(api.closeOut("a", "b", "Ann")), report);
  // Caught by hand because the message has to be checked as well as the type.
  try {
    run(api.closeOut("a", "b", "Ann"));
    ADD_FAILURE() << "a refusal became a report";
  } catch (const RefusedError& e) {
    EXPECT_EQ(e.message(), "Not allowed");
  }
  // An HTML page under status 200 must not pass for a report.
  EXPECT_THROW(run(api.closeOut("a", "b", "Ann")), ApiBodyError);

  // The time may come as plain text or as a JSON string. Both must give the bare time, without the
  // quotes of the JSON form.
  server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
  server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::json("2024-05-02T06:00:00.000Z"));
  server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::json({{"time", "x"}}));
  server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::text("Never closed out", 404));
  server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::dropped());
  EXPECT_EQ(run(api.lastCloseOutTime()), "2024-05-01T06:00:00");
  EXPECT_EQ(run(api.lastCloseOutTime()), "2024-05-02T06:00:00.000Z");
  // An object is neither form, so it is an unreadable body, while the 404 after it is a refusal
  // and the dropped connection an HttpError.
  EXPECT_THROW(run(api.lastCloseOutTime()), ApiBodyError);
  EXPECT_THROW(run(api.lastCloseOutTime()), RefusedError);
  EXPECT_THROW(run(api.lastCloseOutTime()), HttpError);
  // The list is compared whole: the 403 and the 404 above left no entry, and only the dropped
  // connection did.
  EXPECT_EQ(alerts.failed, QList<QString>{"failure.storeNotAnswering"}) << "GET answers show nothing";
}

TEST_F(ReportApiTest, DoCloseOutIsAFlag) {
  // Four outcomes in order: 200 is true, 204 and 400 are false, and 500 raises.
  server->replyOnce("POST", "/api/report/last-closeout-time", FakeReply::empty(200));
  server->replyOnce("POST", "/api/report/last-closeout-time", FakeReply::empty(204));
  server->replyOnce("POST", "/api/report/last-closeout-time", FakeReply::text("Already closed", 400));
  server->replyOnce("POST", "/api/report/last-closeout-time", FakeReply::empty(500));
  EXPECT_TRUE(run(api.doCloseOut()));
  EXPECT_FALSE(run(api.doCloseOut()));
  EXPECT_FALSE(run(api.doCloseOut()));
  EXPECT_THROW(run(api.doCloseOut()), HttpError);
  // The 204 is false without an alert. The 400 is shown in its own words and the 500 under a
  // message key, although the 500 also reaches the caller as an exception.
  EXPECT_EQ(alerts.failed, (QList<QString>{"Already closed", "failure.storeFailed"}));
}

}  // namespace
