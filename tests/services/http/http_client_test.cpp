/*
 * Drives HttpClient end to end against fake peers: a test scripts a reply, sends a request through
 * the client, then checks both what the caller got and what the peer recorded. The base fixture
 * stores the fake server's address and the device id in the preferences, and a client created with
 * default options finds its target there. run() spins a nested event loop until the task ends and
 * passes its exception on, so failed requests are caught with ordinary try blocks. Scripts and
 * recorded requests stay in the fake server between sends, so loops that reuse a path clear or
 * replace what would blur the next case.
 */
#include "services/http/http_client.h"

#include <QElapsedTimer>

#include "services/http/http_test_base.h"
#include "services/http/reply_size_limit.h"
#include "support/fake_pax_terminal.h"
#include "utils/json.h"

namespace {

class HttpClientTest : public HttpTestBase {
 protected:
  // Sends GET /probe on a client without interceptors; gives the status or throws.
  int probe(StatusRule rule, const FakeReply& reply, QByteArray method = "GET") {
    // The script must be for the same method as the request: the fake answers 404 when nothing
    // matches, and StatusRule::storeServer takes a 404 as a valid answer, so a mismatch would look
    // like a result.
    server->reply(method, "/probe", reply);
    auto client = HttpClient::create(HttpOptions{.acceptance = rule});
    return run(client->send(HttpRequest::make(method, "/probe"))).status;
  }
};

struct StatusCase {
  const char* name;
  StatusRule rule;
  FakeReply reply;
  int answered;  // the status handed to the operation; 0 when the request fails
  // Looked at when answered is 0. Rows that fail on their status code keep the default; the
  // dropped and stalled rows name their own kind, and for those no response is inspected.
  HttpError::Kind failure = HttpError::Kind::status;
};

// Under storeServer a 4xx is handed to the caller as an answer while a 5xx throws; under
// successOnly a 4xx throws too. So the same 404 gives 404 in one row and an HttpError in another.
// The stalled row waits 4000 ms, well past the fixture's 1500 ms deadline.
TEST_F(HttpClientTest, StatusRulesDecideWhatIsAnAnswer) {
  const StatusCase cases[] = {
      {"200", StatusRule::storeServer, FakeReply::json({{"a", 1}}), 200},
      {"204", StatusRule::storeServer, FakeReply::empty(204), 204},
      {"400 with text", StatusRule::storeServer, FakeReply::text("bad", 400), 400},
      {"404 without body", StatusRule::storeServer, FakeReply::empty(404), 404},
      {"499", StatusRule::storeServer, FakeReply::empty(499), 499},
      {"500", StatusRule::storeServer, FakeReply::text("boom", 500), 0},
      {"503", StatusRule::storeServer, FakeReply::empty(503), 0},
      {"2xx only: 200", StatusRule::successOnly, FakeReply::json({{"a", 1}}), 200},
      {"2xx only: 204", StatusRule::successOnly, FakeReply::empty(204), 204},
      {"2xx only: 400", StatusRule::successOnly, FakeReply::text("bad", 400), 0},
      {"2xx only: 404", StatusRule::successOnly, FakeReply::empty(404), 0},
      {"dropped", StatusRule::storeServer, FakeReply::dropped(), 0, HttpError::Kind::connection},
      {"stalled past the deadline", StatusRule::storeServer, FakeReply::json({}).after(4000), 0,
       HttpError::Kind::timeout},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearScripts();
    // Without this the count at the end of the loop body would include the earlier rows' requests
    // and exceed 1.
    server->clearRequests();
    if (c.answered) {
      EXPECT_EQ(probe(c.rule, c.reply), c.answered);
    } else {
      try {
        probe(c.rule, c.reply);
        ADD_FAILURE() << "expected a failure";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), c.failure);
        if (c.failure == HttpError::Kind::status) {
          // A status failure still carries the server's response, so the caller can read its code
          // and body. The ASSERT stops the test before a null response is dereferenced below.
          ASSERT_NE(e.response(), nullptr);
          EXPECT_EQ(e.status(), c.reply.status);
          EXPECT_EQ(e.response()->body, c.reply.body);
        }
      }
    }
    // Never retried at the HTTP level.
    EXPECT_EQ(server->requests("GET", "/probe").size(), 1);
  }
}

TEST_F(HttpClientTest, DroppedPostIsNotSentTwice) {
  server->reply("POST", "/probe", FakeReply::dropped());
  auto client = HttpClient::create();
  HttpRequest r = HttpRequest::make("POST", "/probe");
  r.json({{"amount", 5.0}});
  EXPECT_THROW(run(client->send(std::move(r))), HttpError);
  // The failure reaches the caller before a repeated send would have to show up; running the event
  // loop a little longer gives a late second POST the chance to be counted.
  settle();
  EXPECT_EQ(server->requests("POST", "/probe").size(), 1);
}

TEST_F(HttpClientTest, DeadlineAbortsAStalledAnswerBeforeItArrives) {
  server->reply("GET", "/slow", FakeReply::json({}).after(5000));
  auto client = HttpClient::create();
  QElapsedTimer t;
  t.start();
  HttpRequest r = HttpRequest::make("GET", "/slow");
  r.timeouts(0, 300);
  try {
    run(client->send(std::move(r)));
    FAIL() << "expected a time-out";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
  }
  // The bound lies between the 300 ms deadline and the 5000 ms reply, leaving room for a slow
  // machine while still proving that the client did not wait for the answer.
  EXPECT_LT(t.elapsed(), 3000);
}

// A reply body past the cap fails the request with a message saying so; one at the cap is
// taken whole. The cap is lowered here; in use it stands far above any store payload.
TEST_F(HttpClientTest, AReplyBodyPastTheCapIsRefused) {
  // The cap is static state shared by all clients in the process, so it is put back by a
  // destructor, which also runs when an assertion returns early or an exception leaves the test.
  // Zero means the default cap.
  struct CapBack {
    ~CapBack() { ReplySizeLimit::setMaxBytes(0); }
  } capBack;
  ReplySizeLimit::setMaxBytes(4096);
  auto client = HttpClient::create();
  server->reply("GET", "/at-cap", FakeReply::text(QString(4096, 'a')));
  EXPECT_EQ(run(client->send(HttpRequest::make("GET", "/at-cap"))).body.size(), 4096);
  // 4097 is one byte past the cap, which pins the boundary together with the 4096 case above; 2
  // MiB is far past it.
  for (const qsizetype size : {qsizetype(4097), qsizetype(2) * 1024 * 1024}) {
    SCOPED_TRACE(size);
    server->reply("GET", "/large", FakeReply::text(QString(size, 'a')));
    try {
      run(client->send(HttpRequest::make("GET", "/large")));
      ADD_FAILURE() << "expected a refusal";
    } catch (const HttpError& e) {
      // The refusal counts as a connection failure even though the server answered 200.
      EXPECT_EQ(e.kind(), HttpError::Kind::connection);
      EXPECT_EQ(e.message(), QStringLiteral("The reply is larger than 4096 bytes and was refused"));
    }
  }
  ReplySizeLimit::setMaxBytes(0);
  EXPECT_EQ(ReplySizeLimit::maxBytes(), ReplySizeLimit::kDefaultMaxBytes);
  // The 2 MiB script from the last loop round is still standing, so the reply refused a moment ago
  // is now taken whole, by the same client.
  EXPECT_EQ(run(client->send(HttpRequest::make("GET", "/large"))).body.size(), 2 * 1024 * 1024);
}

TEST_F(HttpClientTest, UncheckedAddressFailsBeforeAnythingIsSent) {
  // The stored values are, in turn: nothing, an octet above 255, a host name, an address with a
  // path and query attached, and an address with a trailing space.
  for (const QString& stored : {QString(), QStringLiteral("192.168.1.888"), QStringLiteral("store.example"),
                                QStringLiteral("127.0.0.1:5000/x?"), QStringLiteral("1.2.3.4 ")}) {
    SCOPED_TRACE(stored.toStdString());
    if (stored.isEmpty()) EXPECT_TRUE(SpUtil::putString("serverIp", {}));  // nothing stored: the default address
    else EXPECT_TRUE(LocalStorage::setServerIp(stored));
    try {
      run(HttpClient::create()->send(HttpRequest::make("GET", "/anything")));
      ADD_FAILURE() << "expected a failure";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::badAddress);
    }
  }
  // Checked once after the loop, so a request let through by any of the stored values would show
  // here.
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(HttpClientTest, AddressAndDeviceIdChangesReachAnExistingClient) {
  auto client = HttpClient::create();
  server->reply("GET", "/where", FakeReply::empty(200));
  run(client->send(HttpRequest::make("GET", "/where")));

  FakeStoreServer second;
  second.reply("GET", "/where", FakeReply::empty(200));
  // From here the preferences point at the second fake. The client was created before the change,
  // so it passes only if address and device id are read when sending and not kept from creation.
  second.storeAsServerIp();
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-2")));
  run(client->send(HttpRequest::make("GET", "/where")));

  EXPECT_EQ(server->requests("GET", "/where").size(), 1);
  ASSERT_EQ(second.requests("GET", "/where").size(), 1);
  EXPECT_EQ(server->requests().first().header("pos_id"), "pos-1");
  EXPECT_EQ(second.requests().first().header("pos_id"), "pos-2");
}

TEST_F(HttpClientTest, QueryValuesAreEncodedInOrder) {
  server->reply("POST", "/q", FakeReply::empty(200));
  // A double keeps its decimal point (5.0 becomes "5.0") while an int does not. std::nullopt gives
  // a bare key with no equals sign, and an empty string gives "empty=".
  const QueryParams query{{"note", "a&b=c #d+e/é"},
                          {"whole", 5.0},
                          {"real", 2.25},
                          {"count", 3},
                          {"flag", true},
                          {"bare", std::nullopt},
                          {"empty", ""}};
  run(HttpClient::create()->send(HttpRequest::make("POST", "/q", query)));
  const FakeRequest r = only("POST", "/q");
  // A space becomes "+", so a literal plus has to become %2B or it would be read back as a space.
  // The é is sent as its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(r.rawQuery, "note=a%26b%3Dc+%23d%2Be%2F%C3%A9&whole=5.0&real=2.25&count=3&flag=true&bare&empty=");
  ASSERT_EQ(r.queryItems().size(), 7);
  EXPECT_EQ(r.query("note"), QStringLiteral("a&b=c #d+e/é"));
  EXPECT_TRUE(r.hasQueryKey("bare"));
  EXPECT_EQ(r.query("bare"), std::nullopt);
}

TEST_F(HttpClientTest, PathSegmentsFromDataStayOneSegment) {
  server->reply("GET", "/orders/*", FakeReply::empty(200));
  run(HttpClient::create()->send(HttpRequest::make("GET", "/orders/" + pathSegment("a/../b c?d#e"))));
  const FakeRequest r = only("GET", "/orders/*");
  // With its slashes as %2F the ".." cannot climb out of /orders/, and the escaped "?" and "#"
  // cannot start a query or fragment. A space is %20 here, unlike the "+" used in queries.
  EXPECT_EQ(r.path, "/orders/a%2F..%2Fb%20c%3Fd%23e");
  EXPECT_TRUE(r.rawQuery.isEmpty());
}

TEST_F(HttpClientTest, StoreServerHeadersAndRequestHeaders) {
  server->reply("GET", "/h", FakeReply::empty(200));
  server->reply("POST", "/h", FakeReply::empty(200));
  HttpRequest withType = HttpRequest::make("GET", "/h");
  withType.header("device_type", "Pos");
  run(HttpClient::create()->send(std::move(withType)));
  // Such a client sends neither the device id nor a default content type; the JSON request below
  // still has one because makeJson brings its own.
  auto bare = HttpClient::create(HttpOptions{.storeServerHeaders = false});
  run(bare->send(HttpRequest::make("GET", "/h")));
  run(bare->send(HttpRequest::makeJson("POST", "/h", {{"a", 1}})));

  const QList<FakeRequest> got = server->requests();
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[0].headerCount("content-type"), 1);
  EXPECT_EQ(got[0].header("content-type"), "application/json");
  EXPECT_EQ(got[0].header("pos_id"), "pos-1");
  EXPECT_EQ(got[0].header("device_type"), "Pos");
  EXPECT_FALSE(got[1].hasHeader("pos_id"));
  EXPECT_FALSE(got[1].hasHeader("content-type"));
  EXPECT_FALSE(got[2].hasHeader("pos_id"));
  EXPECT_EQ(got[2].header("content-type"), "application/json");
  EXPECT_EQ(got[2].body, R"({"a":1})");
}

TEST_F(HttpClientTest, BodiesOfTheWrongKindAreClearFailures) {
  struct Case {
    FakeReply reply;
    bool object;
    bool array;
    std::optional<QString> text;
  };
  // bodyText() gives nullopt for a JSON object or array, the unquoted value for a JSON string, and
  // the raw text for anything that does not parse, such as the JSON cut off in the middle. An
  // empty body gives an empty text, not nullopt.
  const Case cases[] = {
      {FakeReply::json({{"a", 1}}), true, false, std::nullopt},
      {FakeReply::json(Json::array({1})), false, true, std::nullopt},
      {FakeReply::json("a name"), false, false, QStringLiteral("a name")},
      {FakeReply::text("<html><body>Bad gateway</body></html>", 200, "text/html"), false, false,
       QStringLiteral("<html><body>Bad gateway</body></html>")},
      {FakeReply::text(R"({"id": "o1", "se)", 200, "application/json"), false, false, QStringLiteral(R"({"id": "o1", "se)")},
      {FakeReply::empty(200), false, false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body.toStdString());
    server->clearScripts();
    server->reply("GET", "/b", c.reply);
    // The send succeeds for all these bodies, even broken JSON; the error comes later, from asking
    // for a kind the body does not have.
    const HttpResponse r = run(HttpClient::create()->send(HttpRequest::make("GET", "/b")));
    if (c.object) EXPECT_NO_THROW(r.jsonObject());
    else EXPECT_THROW(r.jsonObject(), ApiBodyError);
    if (c.array) EXPECT_NO_THROW(r.jsonArray());
    else EXPECT_THROW(r.jsonArray(), ApiBodyError);
    EXPECT_EQ(r.bodyText(), c.text);
  }
}

struct CountingInterceptor : HttpClient::Interceptor {
  int requests = 0, responses = 0, errors = 0;
  void onRequest(HttpRequest&) override { ++requests; }
  void onResponse(const HttpResponse&) override { ++responses; }
  void onError(const HttpRequest&, const HttpError&) override { ++errors; }
};

TEST_F(HttpClientTest, InterceptorsSeeRequestsAnswersAndFailuresOnlyOnTheirClient) {
  server->reply("GET", "/ok", FakeReply::empty(200));
  server->reply("GET", "/bad", FakeReply::empty(500));
  auto counting = std::make_shared<CountingInterceptor>();
  auto client = HttpClient::create();
  client->addInterceptor(counting);
  auto plain = client->withoutInterceptors();

  run(client->send(HttpRequest::make("GET", "/ok")));
  EXPECT_THROW(run(client->send(HttpRequest::make("GET", "/bad"))), HttpError);
  run(plain->send(HttpRequest::make("GET", "/ok")));
  EXPECT_THROW(run(plain->send(HttpRequest::make("GET", "/bad"))), HttpError);

  // The two sends on client count as two requests, one response (the 200) and one error (the 500,
  // which does not also reach onResponse). The two sends on plain add nothing.
  EXPECT_EQ(counting->requests, 2);
  EXPECT_EQ(counting->responses, 1);
  EXPECT_EQ(counting->errors, 1);
  EXPECT_EQ(client->interceptors().size(), 1);
  EXPECT_TRUE(plain->interceptors().isEmpty());
}

// Decides as told and remembers what it was asked.
struct ScriptedTrust : SelfSignedTrust {
  bool answer = true;
  QStringList hosts;
  // The host is recorded whatever the decision, so an empty list proves that accept() was not
  // called. The refusal text set here becomes the message of the HttpError the sender sees.
  bool accept(const QString& host, const QSslCertificate&, QString& refusal) override {
    hosts.append(host);
    if (!answer) refusal = QStringLiteral("not this one: ") + host;
    return answer;
  }
};

TEST_F(HttpClientTest, SelfSignedCertificateNeedsATrustThatAgrees) {
  FakePaxTerminal device;
  device.server().reply(FakeReply::text(QStringLiteral("fine")));
  const QString base = QStringLiteral("https://%1:%2").arg(device.host()).arg(FakePaxTerminal::kPort);
  auto trust = std::make_shared<ScriptedTrust>();
  auto send = [&](std::shared_ptr<SelfSignedTrust> with) {
    HttpRequest r = HttpRequest::make("GET", QStringLiteral("/"));
    // Base64 can contain "+", "/" and "=", which the normal query encoding would change, so the
    // frame is set as the raw query.
    r.rawQuery = FakePaxTerminal::frame({"A"}).toBase64();
    return run(HttpClient::create(HttpOptions{.storeServerHeaders = false, .baseUrl = base, .selfSignedTrust = with})
                   ->send(std::move(r)));
  };

  // Without a trust (every other client) the certificate is refused as before.
  try {
    send(nullptr);
    ADD_FAILURE() << "expected a failure";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::connection);
  }
  trust->answer = false;
  try {
    send(trust);
    ADD_FAILURE() << "expected a failure";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("not this one: ") + device.host());
  }
  // Both refusals happened before the HTTP request went out, so the device has recorded nothing.
  EXPECT_TRUE(device.requests().isEmpty());

  trust->answer = true;
  EXPECT_EQ(send(trust).body, "fine");
  EXPECT_EQ(trust->hosts.last(), device.host());
  // The raw query went as it stands.
  ASSERT_EQ(device.requests().size(), 1);
  EXPECT_EQ(device.requests()[0].rawQuery, FakePaxTerminal::frame({"A"}).toBase64());

  // A certificate from an authority nobody trusts is never put to the trust.
  device.useAuthoritySignedCertificate();
  // Earlier sends left hosts in the list. The answer is still true, so the failure below cannot
  // come from the trust declining.
  trust->hosts.clear();
  EXPECT_THROW(send(trust), HttpError);
  EXPECT_TRUE(trust->hosts.isEmpty());
}

}  // namespace
