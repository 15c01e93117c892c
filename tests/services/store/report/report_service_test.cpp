// The report service on a local store server: the last close-out's time as the store keeps it,
// and the orders of a period.
#include "services/store/report/report_service.h"

#include <time.h>

#include <QDateTime>
#include <QUrl>

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "support/scoped_zone.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

// Runs the report service's calls against the local server and checks both what comes back and,
// for a period, what was sent. The close-out time is first recorded for real by a POST, then
// replaced by prepared answers from answerNext. Each prepared answer is meant for one request, so
// it is queued right before the call that takes it. Times are compared as wall-clock text, which
// is why the zone in force during a call matters.
class ReportServiceTest : public StoreOnLocalServer {
 protected:
  // The next answer to the close-out time is `body` (a store server of another make words it
  // so).
  void answerNext(const QByteArray& body, const QByteArray& type = "text/plain") const {
    server->faults().refuseNext("GET", "/api/report/last-closeout-time", store_server::HttpAnswer{200, body, type});
  }
};

TEST_F(ReportServiceTest, TheLastCloseOutIsTheOneTheStoreKept) {
  // Recorded as pos-A and read back as this terminal, so the time has to come from the store.
  ASSERT_EQ(server->call("POST", "/api/report/last-closeout-time", QByteArray(), QStringLiteral("pos-A")).status, 200);
  const QDateTime now = QDateTime::currentDateTime();
  const DateTime got = run(ReportService::getLastCloseoutTime());
  EXPECT_FALSE(got.isUtc());
  // The pattern has no zone, so Qt reads the text as local time. A UTC text would be off by the
  // zone's whole offset and miss the 60 seconds below.
  const QDateTime read = QDateTime::fromString(got.toText(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  ASSERT_TRUE(read.isValid()) << got.toText().toStdString();
  EXPECT_LE(std::abs(read.secsTo(now)), 60) << "the close-out just recorded, in the terminal's time";
}

TEST_F(ReportServiceTest, LastCloseoutIsTheTerminalsLocalTime) {
  struct Row {
    const char* name;
    const char* zone;
    QByteArray body;
    QByteArray type;
    QString local;  // wall-clock time on the terminal
  };
  // Worked through: 10:00 at +05:30 is 04:30 UTC, and New York in January is five hours behind, so
  // 23:30 of the day before. In May it is four hours behind, so 16:30 UTC reads 12:30.
  const QList<Row> rows = {
      {"UTC text in Shanghai", "Asia/Shanghai", "2024-05-01T16:30:00Z", "text/plain", "2024-05-02 00:30:00.000"},
      {"UTC text in New York", "America/New_York", "2024-05-01T16:30:00.250Z", "text/plain", "2024-05-01 12:30:00.250"},
      {"JSON string with an offset", "America/New_York", "\"2024-01-15T10:00:00+05:30\"", "application/json",
       "2024-01-14 23:30:00.000"},
      {"surrounding blanks", "Asia/Shanghai", " 2024-05-01T16:30:00Z\n", "text/plain", "2024-05-02 00:30:00.000"},
      {"no zone: already local", "Asia/Shanghai", "2024-05-01T06:00:00", "text/plain", "2024-05-01 06:00:00.000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Held for the whole row, since the conversion to local time happens inside the call.
    ScopedZone zone(row.zone);
    answerNext(row.body, row.type);
    const DateTime got = run(ReportService::getLastCloseoutTime());
    EXPECT_FALSE(got.isUtc());
    EXPECT_EQ(got.toText(), row.local);
  }
}

TEST_F(ReportServiceTest, TextThatIsNotADateTimeFails) {
  // An empty text fails like any other, and month 13 shows that the right shape alone is not
  // enough.
  for (const char* text : {"Never closed out", "", "2024-13-01T00:00:00Z", "yesterday 10pm"}) {
    SCOPED_TRACE(text);
    answerNext(text);
    EXPECT_THROW(run(ReportService::getLastCloseoutTime()), DateTime::FormatError);
  }
  answerNext(R"({"time": "2024-05-01T06:00:00Z"})", "application/json");
  EXPECT_THROW(run(ReportService::getLastCloseoutTime()), ApiError) << "an object is not a text";
}

TEST_F(ReportServiceTest, SummaryOrdersOfAPeriod) {
  // Two orders another terminal took today.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), QStringLiteral("pos-A")).status, 200);
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), QStringLiteral("pos-A")).status, 200);
  }
  // A day on either side keeps both orders well inside the period.
  const QDateTime now = QDateTime::currentDateTime();
  const QString start = now.addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const QString end = now.addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const QList<SummaryOrder::Ptr> got = run(ReportService::getSummaryOrders(start, end));
  ASSERT_EQ(got.size(), 2);
  EXPECT_NE(got[0]->orderNumber, got[1]->orderNumber);
  const QList<store_server::HttpCall> sent = server->requests("GET", "/api/report/summary/orders");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].queryValue("start_time"), start);
  EXPECT_EQ(sent[0].queryValue("end_time"), end);
  // queryValue compared the values; this looks at the raw target, where 2024-05-01 10:00:00 is
  // written 2024-05-01+10%3A00%3A00.
  EXPECT_TRUE(sent[0].target.contains("start_time=" + QUrl::toPercentEncoding(start).replace("%20", "+")))
      << "blanks as plus, colons escaped: " << sent[0].target.toStdString();

  // This period ends where the first one began, a day before the orders were taken.
  const QString before = now.addDays(-3).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  EXPECT_TRUE(run(ReportService::getSummaryOrders(before, start)).isEmpty()) << "a period before them";
}

}  // namespace
