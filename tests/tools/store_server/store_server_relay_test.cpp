// The relay port of the local store server: print copies taken, card captures and voids passed
// on to the card terminal and its answer given back, a missing or silent terminal refused.
#include "store_server_test_support.h"

#include <QTest>
#include <QThread>

#include <thread>

#include "support/fake_terminal_server.h"

using namespace store_server_test;

namespace {

TEST(StoreServerRelayTest, CardCapturesAndVoidsGoToTheCardTerminalAndItsAnswerComesBack) {
  QTemporaryDir data;
  FakeTerminalServer card(8080, 100, 140);
  card.handle([](const FakeRequest& r) {
    if (r.path.endsWith("/void")) return FakeReply::text("declined", 400);
    return FakeReply::json(Json{{"respstat", "A"}, {"retref", "123"}});
  });
  LocalServer server(data.path(), testKey(), QStringLiteral("http://%1:%2").arg(card.host()).arg(card.port()));
  const QByteArray capture = R"({"retref":"123","amount":"15.46","merchid":"m1"})";

  const Answer captured = server.call("POST", "/api/cardconnect/capture", capture, "pos-A", 5001);
  EXPECT_EQ(captured.status, 200);
  EXPECT_EQ(captured.json()["respstat"], "A");
  ASSERT_EQ(card.requests().size(), 1);
  EXPECT_EQ(card.requests()[0].path, "/api/cardconnect/capture");
  EXPECT_EQ(card.requests()[0].body, capture) << "passed on as it came";

  const Answer voided = server.call("POST", "/api/cardconnect/void", capture, "pos-A", 5001);
  EXPECT_EQ(voided.status, 400);
  EXPECT_EQ(voided.text(), "declined");

  EXPECT_EQ(server.call("POST", "/api/cardconnect/capture", QByteArray("{\"retref\":"), "pos-A", 5001).status, 400);
  EXPECT_EQ(card.requests().size(), 2) << "a body that does not read never reaches the terminal";
  EXPECT_EQ(server.call("POST", "/api/datas", QByteArray("{}"), "pos-A", 5001).status, 200);
  EXPECT_EQ(server.call("GET", "/api/data", QByteArray(), "pos-A", 5001).status, 404) << "the store is on port 5000";
}

TEST(StoreServerRelayTest, WithoutACardTerminalOrWhenItIsGoneTheRelayAnswers502) {
  QTemporaryDir data;
  {
    LocalServer server(data.path());
    const Answer a = server.call("POST", "/api/cardconnect/capture", QByteArray("{}"), "pos-A", 5001);
    EXPECT_EQ(a.status, 502);
    EXPECT_EQ(a.text(), "No card terminal is set for this store server");
  }
  const GoneTerminal gone(8080, 100, 140);
  LocalServer server(data.path(), testKey(), gone.url());
  const Answer a = server.call("POST", "/api/cardconnect/capture", QByteArray("{}"), "pos-A", 5001);
  EXPECT_EQ(a.status, 502);
  EXPECT_TRUE(a.text().startsWith("The card terminal did not answer")) << a.text().toStdString();
  EXPECT_EQ(server.call("GET", "/api/data", QByteArray()).status, 200) << "and the server goes on";
}

// The caller of a capture hangs up while the card terminal is still thinking: the late answer
// has nowhere to go, and the relay goes on.
TEST(StoreServerRelayTest, ACallerThatHangsUpDuringACaptureLeavesTheRelayWorking) {
  QTemporaryDir data;
  FakeTerminalServer card(8080, 100, 140);
  card.handle([](const FakeRequest&) { return FakeReply::json(Json{{"respstat", "A"}}).after(800); });
  LocalServer server(data.path(), testKey(), QStringLiteral("http://%1:%2").arg(card.host()).arg(card.port()));
  // The caller is another program: its own thread, connecting, asking and hanging up at once.
  const QString host = server.host();
  std::thread caller([host] {
    QTcpSocket socket;
    socket.connectToHost(host, 5001);
    if (!socket.waitForConnected(5000)) return;
    socket.write("POST /api/cardconnect/capture HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}");
    socket.waitForBytesWritten(1000);
    QThread::msleep(200);
    socket.abort();
  });
  const bool forwarded = waitFor([&] { return !card.requests().isEmpty(); });
  caller.join();  // on every road: a thread still joinable at its end aborts the program
  ASSERT_TRUE(forwarded);
  EXPECT_EQ(card.requests().size(), 1);
  QTest::qWait(1200);
  EXPECT_EQ(server.call("POST", "/api/cardconnect/capture", QByteArray("{}"), "pos-A", 5001).status, 200);
}

}  // namespace
