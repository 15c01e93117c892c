#include "services/store/report/report_service.h"

#include <time.h>

#include "services/http/http_test_base.h"
#include "support/scoped_zone.h"
#include "utils/json.h"

namespace {

class ReportServiceTest : public HttpTestBase {};

TEST_F(ReportServiceTest, LastCloseoutIsTheTerminalsLocalTime) {
  struct Row {
    const char* name;
    const char* zone;
    FakeReply reply;
    QString local;  // wall-clock time on the terminal
  };
  const QList<Row> rows = {
      {"UTC text in Shanghai", "Asia/Shanghai", FakeReply::text("2024-05-01T16:30:00Z"), "2024-05-02 00:30:00.000"},
      {"UTC text in New York", "America/New_York", FakeReply::text("2024-05-01T16:30:00.250Z"), "2024-05-01 12:30:00.250"},
      {"JSON string with an offset", "America/New_York", FakeReply::json("2024-01-15T10:00:00+05:30"),
       "2024-01-14 23:30:00.000"},
      {"surrounding blanks", "Asia/Shanghai", FakeReply::text(" 2024-05-01T16:30:00Z\n"), "2024-05-02 00:30:00.000"},
      {"no zone: already local", "Asia/Shanghai", FakeReply::text("2024-05-01T06:00:00"), "2024-05-01 06:00:00.000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedZone zone(row.zone);
    server->replyOnce("GET", "/api/report/last-closeout-time", row.reply);
    const DateTime got = run(ReportService::getLastCloseoutTime());
    EXPECT_FALSE(got.isUtc());
    EXPECT_EQ(got.toText(), row.local);
  }
}

TEST_F(ReportServiceTest, TextThatIsNotADateTimeFails) {
  for (const char* text : {"Never closed out", "", "2024-13-01T00:00:00Z", "yesterday 10pm"}) {
    SCOPED_TRACE(text);
    server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::text(text));
    EXPECT_THROW(run(ReportService::getLastCloseoutTime()), DateTime::FormatError);
  }
  server->replyOnce("GET", "/api/report/last-closeout-time", FakeReply::json({{"time", "2024-05-01T06:00:00Z"}}));
  EXPECT_THROW(run(ReportService::getLastCloseoutTime()), ApiError) << "an object is not a text";
}

TEST_F(ReportServiceTest, SummaryOrdersOfAPeriod) {
  server->replyOnce("GET", "/api/report/summary/orders",
                    FakeReply::json(Json::array({{{"orderNumber", "7"}}, {{"orderNumber", "8"}}})));
  const QList<SummaryOrder::Ptr> got = run(ReportService::getSummaryOrders("2024-05-01 06:00:00", "2024-05-02 06:00:00"));
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[1]->orderNumber, "8");
  EXPECT_EQ(only("GET", "/api/report/summary/orders").rawQuery,
            "start_time=2024-05-01+06%3A00%3A00&end_time=2024-05-02+06%3A00%3A00");
}

}  // namespace
