/*
 * Drives requests through the app's HTTP clients against a scripted store server and checks three
 * outcomes: what the operation gets back, what the person is shown and what lands in the error
 * log. The large test walks a table, and each row scripts one answer, sends one request and
 * compares the recorded alerts, toasts and log lines. The smaller tests cover a store address that
 * is not set and the company header that follows the stored branch. The fixture's server, alerts
 * and stored settings last for a whole test, so the table clears scripts, requests and alerts
 * before each row.
 */
#include "services/http/interceptor/http_interceptor.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "services/http/interceptor/company_header_interceptor.h"
#include "utils/json.h"

namespace {

class HttpInterceptorTest : public HttpTestBase {
 protected:
  // The messages that reached the store server's error log, without the line's prefix.
  QList<QString> errorLog() const {
    QList<QString> out;
    for (const FakeRequest& r : server->requests("POST", "/api/log/error")) {
      // The body of a log request is one JSON text, so it is parsed first; escaped quotes and
      // newlines are back to plain characters before the prefix is cut.
      const QString line = QString::fromStdString(r.json().get<std::string>());
      // The prefix ends at the first "): ", which is three characters long: "T(), V(2.4.1): POST
      // /thing answered 400" leaves "POST /thing answered 400". The cut relies on that mark being
      // in the line.
      out.append(line.mid(line.indexOf("): ") + 3));
    }
    return out;
  }
};

// One answer of the store and everything it may cause. An unset optional is a claim too: that
// alert, toast or log line must not appear, so a row with three unset ones asks for complete
// silence.
struct ReportCase {
  const char* name;
  bool kiosk;
  QByteArray method;
  FakeReply reply;
  std::optional<QString> failed;  // the failure alert shown (the store's words, or the key of a plain sentence)
  std::optional<QString> toast;   // the kiosk toast shown, likewise
  std::optional<QString> logged;  // the error log line's message (the detail), if any
};

// What a person is told of a failed request is the store's words when it wrote them for people,
// else one plain sentence per kind; the detail (route, status, transport text) goes to the log.
TEST_F(HttpInterceptorTest, ReportsRefusalsAndFailuresInPlainWordsAndTheDetailToTheLog) {
  // The rows name these sentences by the keys the code itself uses, so a change of wording behind
  // a key leaves the table alone.
  const QString timedOut = HttpInterceptor::kSessionTimedOutKey;
  const QString refused = FailureWords::keyOf(FailureWords::Kind::storeRefused);
  const QString notAnswering = FailureWords::keyOf(FailureWords::Kind::storeNotAnswering);
  const QString storeFailed = FailureWords::keyOf(FailureWords::Kind::storeFailed);
  // The rows pin how the words are chosen. A 4xx on a GET stays silent, while on POST, PUT or
  // PATCH it is reported. Text that reads like a sentence is shown, without a leading "Exception:
  // "; route errors, HTML, JSON dumps and traces give way to the plain refusal. The log keeps the
  // raw text, except that an HTML page is left out. From 500 on, the store's words go only to the
  // log, followed by the transport's text in brackets. A kiosk uses the toast, and "Oops" or a
  // missing permission becomes the timed-out session there.
  const ReportCase cases[] = {
      {"POST 400 with text", false, "POST", FakeReply::text("Table is closed", 400), "Table is closed", {},
       "POST /thing answered 400: Table is closed"},
      {"POST 400 with the store's prefix", false, "POST", FakeReply::text("Exception: Code expired", 400), "Code expired", {},
       "POST /thing answered 400: Exception: Code expired"},
      {"POST 400 without body", false, "POST", FakeReply::empty(400), refused, {}, "POST /thing answered 400"},
      {"PATCH 404 JSON message", false, "PATCH", FakeReply::json({{"message", "Order not found"}}, 404), "Order not found", {},
       "PATCH /thing answered 404: Order not found"},
      {"POST 404 unknown route", false, "POST", FakeReply::text("No POST /thing on this store server", 404), refused, {},
       "POST /thing answered 404: No POST /thing on this store server"},
      {"PUT 404 framework text", false, "PUT", FakeReply::json({{"message", "Cannot PUT /v2/details"}}, 404), refused, {},
       "PUT /thing answered 404: Cannot PUT /v2/details"},
      {"POST 400 HTML page", false, "POST", FakeReply::text("<html><body>Bad Request</body></html>", 400, "text/html"), refused, {},
       "POST /thing answered 400"},
      {"POST 400 JSON dump", false, "POST", FakeReply::text("{\"code\":17}", 400), refused, {},
       "POST /thing answered 400: {\"code\":17}"},
      {"POST 400 trace", false, "POST", FakeReply::text("NullPointerException\n  at Orders.java:12", 400), refused, {},
       "POST /thing answered 400: NullPointerException\n  at Orders.java:12"},
      {"GET 400 with text", false, "GET", FakeReply::text("Not here", 400), {}, {}, {}},
      {"POST 204", false, "POST", FakeReply::empty(204), {}, {}, {}},
      {"POST 200", false, "POST", FakeReply::json({{"id", "o1"}}), {}, {}, {}},
      {"GET dropped", false, "GET", FakeReply::dropped(), notAnswering, {}, "Connection closed by the server"},
      {"GET 500 with text", false, "GET", FakeReply::text("Server exploded", 500), storeFailed, {},
       "GET /thing answered 500: Server exploded (Request failed with status 500)"},
      {"DELETE 502 JSON message", false, "DELETE", FakeReply::json({{"message", "Upstream down"}}, 502), storeFailed, {},
       "DELETE /thing answered 502: Upstream down (Request failed with status 502)"},
      {"POST 500 empty text", false, "POST", FakeReply::json("", 500), storeFailed, {},
       "POST /thing answered 500 (Request failed with status 500)"},
      {"kiosk POST 400 Oops", true, "POST", FakeReply::text("Oops", 400), {}, timedOut, "POST /thing answered 400: Oops"},
      {"kiosk POST 400 no permission", true, "POST", FakeReply::text("You have no permission for this order", 400), {}, timedOut,
       "POST /thing answered 400: You have no permission for this order"},
      {"kiosk POST 400 other text", true, "POST", FakeReply::text("Item sold out", 400), {}, "Item sold out",
       "POST /thing answered 400: Item sold out"},
      {"kiosk POST 404 unknown route", true, "POST", FakeReply::text("No POST /thing on this store server", 404), {}, refused,
       "POST /thing answered 404: No POST /thing on this store server"},
      {"kiosk GET 400", true, "GET", FakeReply::text("Oops", 400), {}, {}, {}},
      {"kiosk POST 500 Oops", true, "POST", FakeReply::text("Oops", 500), {}, timedOut,
       "POST /thing answered 500: Oops (Request failed with status 500)"},
      {"kiosk GET dropped", true, "GET", FakeReply::dropped(), {}, notAnswering, "Connection closed by the server"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once for the whole table, so without these clears an alert or a log
    // line of one row would be counted in the next.
    server->clearScripts();
    server->clearRequests();
    alerts.failed.clear();
    alerts.toasts.clear();
    alerts.centred.clear();
    // The flavor outlives a row, so it is set both ways; a plain row after a kiosk row would
    // otherwise report through the toast.
    FlavorUtils::setFlavorForTesting(c.kiosk ? "kiosk_prod" : "");
    server->reply(c.method, "/thing", c.reply);
    // The log route gets an answer of its own, so that delivering the line adds no second failure
    // to the row.
    server->reply("POST", "/api/log/error", FakeReply::empty(200));

    int status = 0;
    try {
      status = run(ApiService().client()->send(HttpRequest::make(c.method, "/thing"))).status;
    } catch (const HttpError&) {
      // Stands for "the operation threw", a value no real status can have.
      status = -1;
    }
    // Only a dropped connection or a status from 500 up is thrown. A refusal comes back as an
    // ordinary answer: 404 gives 404, 502 gives -1.
    const int expected = c.reply.drop || c.reply.status >= 500 ? -1 : c.reply.status;
    EXPECT_EQ(status, expected) << "the answer or the failure reaches the operation";

    // The log line travels apart from the request awaited above and may arrive later, so an
    // expected one is waited for. Where none is expected there is nothing to wait for, and
    // settle() gives a stray line time to show itself.
    if (c.logged) ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
    else settle();
    // Whole lists are compared, here and below, so a report made twice fails just like a missing
    // one.
    EXPECT_EQ(errorLog(), c.logged ? QList<QString>{*c.logged} : QList<QString>{});
    EXPECT_EQ(alerts.failed, c.failed ? QList<QString>{*c.failed} : QList<QString>{});
    EXPECT_EQ(alerts.toasts, c.toast ? QList<QString>{*c.toast} : QList<QString>{});
    if (c.toast) {
      // One entry for one toast: it was shown once, and centred.
      EXPECT_EQ(alerts.centred, QList<bool>{true});
    }
  }
}

// Without a usable store address the call must throw before anything is sent. The alert names that
// cause, and the server sees no request at all, not even a log line.
TEST_F(HttpInterceptorTest, DefaultAddressFailsThroughTheAlert) {
  EXPECT_TRUE(SpUtil::putString("serverIp", {}));
  EXPECT_THROW(run(ApiService().order().getOrder()), HttpError);
  EXPECT_EQ(alerts.failed, QList<QString>{FailureWords::keyOf(FailureWords::Kind::storeNotSet)});
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(HttpInterceptorTest, CompanyHeaderFollowsTheStoredBranch) {
  server->reply("GET", "/c", FakeReply::empty(200));
  // A bare client with this one interceptor: a company_id in the request can only come from the
  // interceptor or from the caller's own headers.
  auto client = HttpClient::create();
  client->addInterceptor(std::make_shared<CompanyHeaderInterceptor>());
  auto send = [&](QList<std::pair<QByteArray, QByteArray>> headers) {
    HttpRequest r = HttpRequest::make("GET", "/c");
    r.headers = headers;
    run(client->send(std::move(r)));
    // The lambda returns by value, so the caller holds a copy that later sends do not change.
    return *server->last("GET", "/c");
  };

  // The caller passes a stale id here, so leaving the header unset is not enough: the interceptor
  // has to take out what is already there.
  EXPECT_FALSE(send({{"company_id", "stale"}}).hasHeader("company_id")) << "no branch stored";
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = ""}));
  EXPECT_FALSE(send({}).hasHeader("company_id")) << "a branch without company";
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = "c-7"}));
  // With a company stored, the stale value must be replaced and not joined by a second header,
  // hence the count of 1 next to the value.
  const FakeRequest r = send({{"company_id", "stale"}});
  EXPECT_EQ(r.headerCount("company_id"), 1);
  EXPECT_EQ(r.header("company_id"), "c-7");

  // Writes raw text under the branch's key, past LocalStorage::setBranch, to get a value that
  // cannot be read as a branch. The request must still go out, only without the header.
  EXPECT_TRUE(SpUtil::putString("branch", "not a branch"));
  EXPECT_FALSE(send({}).hasHeader("company_id")) << "a stored branch that does not read";
}

}  // namespace
