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
      const QString line = QString::fromStdString(r.json().get<std::string>());
      out.append(line.mid(line.indexOf("): ") + 3));
    }
    return out;
  }
};

struct ReportCase {
  const char* name;
  bool kiosk;
  QByteArray method;
  FakeReply reply;
  std::optional<QString> failed;  // the failure alert shown, if any
  std::optional<QString> toast;   // the kiosk toast shown, if any
  std::optional<QString> logged;  // the error log line's message, if any
};

TEST_F(HttpInterceptorTest, ReportsRefusalsAndFailuresToTheUserAndTheLog) {
  const QString timedOut = HttpInterceptor::kSessionTimedOut;
  const ReportCase cases[] = {
      {"POST 400 with text", false, "POST", FakeReply::text("Table is closed", 400), "Table is closed", {}, "Table is closed"},
      {"POST 400 without body", false, "POST", FakeReply::empty(400), "400", {}, ""},
      {"PATCH 404 JSON object", false, "PATCH", FakeReply::json({{"message", "x"}}, 404), "404", {}, ""},
      {"GET 400 with text", false, "GET", FakeReply::text("Not here", 400), {}, {}, {}},
      {"POST 204", false, "POST", FakeReply::empty(204), {}, {}, {}},
      {"POST 200", false, "POST", FakeReply::json({{"id", "o1"}}), {}, {}, {}},
      {"GET dropped", false, "GET", FakeReply::dropped(), "Connection closed by the server", {}, "Connection closed by the server"},
      {"GET 500 with text", false, "GET", FakeReply::text("Server exploded", 500), "Server exploded", {}, "Server exploded"},
      {"DELETE 502 JSON message", false, "DELETE", FakeReply::json({{"message", "Upstream down"}}, 502), "Upstream down", {}, "Upstream down"},
      {"POST 500 empty text", false, "POST", FakeReply::json("", 500), "Internal Error", {}, ""},
      {"kiosk POST 400 Oops", true, "POST", FakeReply::text("Oops", 400), {}, timedOut, "Oops"},
      {"kiosk POST 400 no permission", true, "POST", FakeReply::text("You have no permission for this order", 400), {}, timedOut,
       "You have no permission for this order"},
      {"kiosk POST 400 other text", true, "POST", FakeReply::text("Item sold out", 400), {}, "Item sold out", "Item sold out"},
      {"kiosk GET 400", true, "GET", FakeReply::text("Oops", 400), {}, {}, {}},
      {"kiosk POST 500 Oops", true, "POST", FakeReply::text("Oops", 500), {}, timedOut, timedOut},
      {"kiosk GET dropped", true, "GET", FakeReply::dropped(), {}, "Connection closed by the server", "Connection closed by the server"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearScripts();
    server->clearRequests();
    alerts.failed.clear();
    alerts.toasts.clear();
    alerts.centred.clear();
    FlavorUtils::setFlavorForTesting(c.kiosk ? "kiosk_prod" : "");
    server->reply(c.method, "/thing", c.reply);
    server->reply("POST", "/api/log/error", FakeReply::empty(200));

    int status = 0;
    try {
      status = run(ApiService().client()->send(HttpRequest::make(c.method, "/thing"))).status;
    } catch (const HttpError&) {
      status = -1;
    }
    const int expected = c.reply.drop || c.reply.status >= 500 ? -1 : c.reply.status;
    EXPECT_EQ(status, expected) << "the answer or the failure reaches the operation";

    if (c.logged) ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
    else settle();
    EXPECT_EQ(errorLog(), c.logged ? QList<QString>{*c.logged} : QList<QString>{});
    EXPECT_EQ(alerts.failed, c.failed ? QList<QString>{*c.failed} : QList<QString>{});
    EXPECT_EQ(alerts.toasts, c.toast ? QList<QString>{*c.toast} : QList<QString>{});
    if (c.toast) {
      EXPECT_EQ(alerts.centred, QList<bool>{true});
    }
  }
}

TEST_F(HttpInterceptorTest, DefaultAddressFailsThroughTheAlert) {
  EXPECT_TRUE(SpUtil::putString("serverIp", {}));
  EXPECT_THROW(run(ApiService().order().getOrder()), HttpError);
  EXPECT_EQ(alerts.failed, QList<QString>{"The store server address is not set"});
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(HttpInterceptorTest, CompanyHeaderFollowsTheStoredBranch) {
  server->reply("GET", "/c", FakeReply::empty(200));
  auto client = HttpClient::create();
  client->addInterceptor(std::make_shared<CompanyHeaderInterceptor>());
  auto send = [&](QList<std::pair<QByteArray, QByteArray>> headers) {
    HttpRequest r = HttpRequest::make("GET", "/c");
    r.headers = headers;
    run(client->send(std::move(r)));
    return *server->last("GET", "/c");
  };

  EXPECT_FALSE(send({{"company_id", "stale"}}).hasHeader("company_id")) << "no branch stored";
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = ""}));
  EXPECT_FALSE(send({}).hasHeader("company_id")) << "a branch without company";
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .companyID = "c-7"}));
  const FakeRequest r = send({{"company_id", "stale"}});
  EXPECT_EQ(r.headerCount("company_id"), 1);
  EXPECT_EQ(r.header("company_id"), "c-7");

  EXPECT_TRUE(SpUtil::putString("branch", "not a branch"));
  EXPECT_FALSE(send({}).hasHeader("company_id")) << "a stored branch that does not read";
}

}  // namespace
