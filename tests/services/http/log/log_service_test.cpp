/*
 * Checks the log lines the app sends to the store server: their prefix and encoding, the masking
 * of card numbers, the upload call, and the silence kept when a line cannot be delivered.
 * LogService::info and error return nothing to await, so the tests wait until the fake server has
 * received a line before they read it or change the settings it was built from. Where the end of
 * the request itself matters, the tests run the task of ApiService().log() instead. Version,
 * message handler, logging rules and the ErrorLog hooks reach beyond one test and are put back.
 */
#include "services/http/log/log_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/error_log.h"
#include "utils/json.h"

namespace {

class LogServiceTest : public HttpTestBase {
 protected:
  // Reads the body as a JSON text; a body that holds another kind of JSON value throws here and
  // fails the test.
  static QString lineOf(const FakeRequest& r) { return QString::fromStdString(r.json().get<std::string>()); }
};

TEST_F(LogServiceTest, LinesCarryTerminalVersionAndLoggerAsJsonText) {
  server->reply("POST", "/api/log/*", FakeReply::empty(200));
  QCoreApplication::setApplicationVersion("2.4.1");
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));

  LogService::info("first");  // no terminal name stored
  // The first line has to arrive before the terminal name and mode change below, or it could carry
  // the new values.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/info"));
  EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Bar 2")));
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  // Quote, newline, backslash and a letter outside ASCII: each breaks a line that is pasted
  // between quotes instead of being encoded as JSON.
  const QString awkward = QStringLiteral("said \"hi\"\nthen\\left é");
  LogService::error(awkward);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  QCoreApplication::setApplicationVersion({});

  const FakeRequest info = only("POST", "/api/log/info");
  EXPECT_EQ(lineOf(info), "T(), V(2.4.1): first");
  // The logger follows the stored mode: "pos" is sent as "pos-1", while "kiosk" further down is
  // sent unchanged.
  EXPECT_EQ(info.rawQuery, "logger=pos-1");
  EXPECT_EQ(info.header("content-type"), "application/json");
  const FakeRequest error = only("POST", "/api/log/error");
  EXPECT_EQ(lineOf(error), "T(Bar 2), V(2.4.1): " + awkward);
  // Compares the raw bytes with a fresh dump of the same text, because comparing parsed lines
  // would accept a different escaping.
  EXPECT_EQ(error.body, QByteArray::fromStdString(Json(lineOf(error).toStdString()).dump()));
  EXPECT_EQ(error.rawQuery, "logger=kiosk");
}

TEST_F(LogServiceTest, FailingLogRequestsStaySilent) {
  server->reply("POST", "/api/log/error", FakeReply::text("no", 500));
  server->reply("POST", "/api/log/info", FakeReply::text("missing", 404));
  LogService::error("a");
  LogService::info("b");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/info"));
  settle();
  EXPECT_TRUE(alerts.none());
  // Exactly the two lines sent above. If a failure were logged in turn, each failed line would
  // cause another one without end.
  EXPECT_EQ(server->requests().size(), 2) << "a failed log line sends no log line of its own";

  EXPECT_TRUE(SpUtil::putString("serverIp", "127.0.0.254"));  // no store server here
  // Awaiting the task also shows that it does not throw when the address cannot be reached, as an
  // exception here would fail the test.
  run(ApiService().log().error("unreachable"));
  EXPECT_TRUE(alerts.none());
}

// Without a store server address nothing is sent and nothing is said per line: the demo store
// logs as much as any other without a complaint for each line.
TEST_F(LogServiceTest, NoStoreServerSetSendsNothingAndSaysNothing) {
  // Lets debug messages of this category through, so that a complaint at the lowest level is
  // caught as well.
  QLoggingCategory::setFilterRules(QStringLiteral("pos.http.debug=true"));
  // A message handler is a plain function pointer and its lambda can capture nothing, so the list
  // is static. It therefore outlives the test and is cleared first.
  static QStringList said;
  said.clear();
  const QtMessageHandler before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { said.append(message); });
  // Two ways to have no store server: nothing stored, and a text that is no IPv4 address because
  // 888 is above 255.
  for (const QString& stored : {QString(), QStringLiteral("192.168.1.888")}) {
    SCOPED_TRACE(stored.toStdString());
    EXPECT_TRUE(SpUtil::putString("serverIp", stored));
    run(ApiService().log().info("a line"));
    run(ApiService().log().error("another"));
  }
  qInstallMessageHandler(before);
  QLoggingCategory::setFilterRules(QString());
  settle();
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_TRUE(said.filter("not delivered").isEmpty()) << said.join('\n').toStdString();
}

// The four scripted answers are used up in order, one for each call. 204 is a success status and
// still gives false; the 500 and the dropped connection also come back as false, without an
// exception or an alert.
TEST_F(LogServiceTest, UploadGivesTrueOnlyOn200) {
  server->replyOnce("POST", "/api/log/upload", FakeReply::empty(200));
  server->replyOnce("POST", "/api/log/upload", FakeReply::empty(204));
  server->replyOnce("POST", "/api/log/upload", FakeReply::text("no", 500));
  server->replyOnce("POST", "/api/log/upload", FakeReply::dropped());
  EXPECT_TRUE(run(LogService::upload()));
  EXPECT_FALSE(run(LogService::upload()));
  EXPECT_FALSE(run(LogService::upload()));
  EXPECT_FALSE(run(LogService::upload()));
  EXPECT_TRUE(alerts.none());
  EXPECT_TRUE(server->requests("POST", "/api/log/upload").first().body.isEmpty());
}

TEST_F(LogServiceTest, CardNumbersAreMaskedInEveryLine) {
  struct Case {
    QString text;
    QString sent;
  };
  // The last four digits stay and each digit before them becomes a star, so 16 digits give 12
  // stars and 4 digits. Blanks and dashes inside the number go as well: the 19 characters of "4111
  // 1111 1111 1111" shrink to 16.
  const Case cases[] = {
      {"card 4111111111111111 declined", "card ************1111 declined"},
      {"card 4111 1111 1111 1111 declined", "card ************1111 declined"},
      {"card 5500-0000-0000-0004", "card ************0004"},
      {"job 1715000000123 queued", "job 1715000000123 queued"},  // a time stamp, not a card
      {"amount 12.50 table 4", "amount 12.50 table 4"},
  };
  server->reply("POST", "/api/log/info", FakeReply::empty(200));
  for (const Case& c : cases) LogService::info(c.text);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/info", int(std::size(cases))));
  QList<QString> sent;
  for (const FakeRequest& r : server->requests("POST", "/api/log/info")) sent.append(lineOf(r).mid(lineOf(r).indexOf("): ") + 3));
  // Looks for each line anywhere in the list, since the lines are sent without waiting for one
  // another and may arrive in another order.
  for (const Case& c : cases) EXPECT_TRUE(sent.contains(c.sent)) << c.sent.toStdString();
}

TEST_F(LogServiceTest, LowerLayersErrorLogGoesToTheStoreServer) {
  server->reply("POST", "/api/log/*", FakeReply::empty(200));
  LogService::installAsErrorLog();
  ErrorLog::error("printer 3 offline");
  ErrorLog::info("drawer opened");
  // Takes the hooks out again, so that later tests do not log to the store server. Both lines were
  // handed over before this and still arrive.
  ErrorLog::install({});
  ErrorLog::installInfo({});
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/info"));
  EXPECT_TRUE(lineOf(only("POST", "/api/log/error")).endsWith("): printer 3 offline"));
  EXPECT_TRUE(lineOf(only("POST", "/api/log/info")).endsWith("): drawer opened"));
}

}  // namespace
