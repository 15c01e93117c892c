/*
 * Runs the PAX client against a fake terminal and checks both ends of an exchange: the frame that
 * arrived there, and the result, message and log lines that came out. The fixture stores the
 * fake's address before a test starts, and a client made without an address takes it from that
 * setting. A test scripts the terminal's reply, runs the call, then reads the recorded requests.
 * Expected frames are built with PaxUtils from the same request, so what is pinned here is the
 * command, its fields and the transport, not the byte layout.
 */
#include "services/payment_terminal/pax_api_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "services/http/failure_words.h"

namespace {


TEST_F(PaxApiTest, ConfiguredAddressIsReadWhenTheClientIsMade) {
  EXPECT_EQ(PaxApi().ipAddress(), pax->host());
  // With no terminal setting stored, the address is an empty string and making the client still
  // succeeds.
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
  EXPECT_EQ(PaxApi().ipAddress(), "");
}

TEST_F(PaxApiTest, SaleSendsTheFrameUnescapedAndReadsTheApproval) {
  pax->reply(transactionReply("000000", "OK"));
  const PaymentResult result = run(PaxApi().pay(sale()));
  ASSERT_TRUE(result.isSuccess) << result.message.toStdString();
  EXPECT_EQ(result.message, "");
  // The check is fatal because the lines below dereference the response.
  ASSERT_NE(result.response, nullptr);
  EXPECT_EQ(result.response->authCode, "AUTH42");
  EXPECT_EQ(result.response->terminalIP, pax->host());
  EXPECT_EQ(result.response->statusID, 5);
  // The reply carries 1234 in its amounts section, counted in cents, which must come out as 12.34.
  EXPECT_DOUBLE_EQ(result.response->totalAmount, 12.34);

  const FakeRequest got = pax->requests().value(0);
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.path, "/");
  PaymentTerminalRequest expected = sale();
  // The query is compared raw. Base64 text can hold '+', '/' and '=', and percent-escaping one of
  // them would change the bytes the terminal receives.
  EXPECT_EQ(got.rawQuery, PaxUtils::getCommandBase64(QStringLiteral("Sale"), expected).toLatin1());
  EXPECT_EQ(onlyFrame(), PaxUtils::commandFrame(QStringLiteral("Sale"), expected));
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral(" - ABC123] Payment requested: $12.34 & $2.00")));
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral("] Returned: AUTH42")));
}

TEST_F(PaxApiTest, EachOperationSendsItsFrameToItsAddress) {
  // reply() sets a standing answer, so this one approval serves all the cases below.
  pax->reply(transactionReply("000000", "OK"));
  PaymentTerminalRequest adjust = sale(25.0, 3.0);
  adjust.terminalIP = pax->host();
  // The caller asks for a tip of 3.0, but the Adjust frame is expected with tip 0. The requested
  // 3.0 shows up only in the log line checked at the end.
  PaymentTerminalRequest noTip = adjust;
  noTip.tip = 0;
  PaymentTerminalRequest voidReq = sale(0, std::nullopt);
  voidReq.terminalIP = pax->host();
  voidReq.transactionNum = QStringLiteral("7");
  struct Case {
    const char* name;
    // Held as a function so that the operation starts inside the loop, after the earlier requests
    // were cleared.
    std::function<QCoro::Task<PaymentResult>()> call;
    QByteArray frame;
  };
  // The post auth client is made with an address that is not the fake's. The case can only pass if
  // the terminalIP in the request wins over the client's own address.
  const Case cases[] = {
      {"void", [&] { return PaxApi().voidTransaction(voidReq); }, PaxUtils::commandFrame(QStringLiteral("Void"), voidReq)},
      {"refund", [&] { return PaxApi().ccRefund(sale(5, std::nullopt)); },
       PaxUtils::commandFrame(QStringLiteral("Return"), sale(5, std::nullopt))},
      {"tip adjust sends no tip of its own", [&] { return PaxApi().tipAdjust(adjust); },
       PaxUtils::commandFrame(QStringLiteral("Adjust"), noTip)},
      {"auth", [&] { return PaxApi().auth(sale()); }, PaxUtils::commandFrame(QStringLiteral("Auth"), sale())},
      {"post auth at the request's address", [&] { return PaxApi(QStringLiteral("10.255.255.1")).postAuth(adjust); },
       PaxUtils::commandFrame(QStringLiteral("PostAuth"), adjust)},
      {"incremental auth", [&] { return PaxApi().incrementalAuth(adjust); },
       PaxUtils::commandFrame(QStringLiteral("IncrementalAuth"), adjust)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pax->clearRequests();
    const PaymentResult result = run(c.call());
    EXPECT_TRUE(result.isSuccess) << result.message.toStdString();
    EXPECT_EQ(onlyFrame(), c.frame);
  }
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral(" - ABC123] Tip Adjust requested: 3.0")));
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral("] Void requested: ABC123")));
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral("] Refund requested: 5.0")));
}

TEST_F(PaxApiTest, DeclinesDuplicatesAndUnknownCodes) {
  struct Case {
    const char* name;
    QByteArray code;
    QByteArray message;
    bool saleOk;
    bool voidOk;
    // The message expected from every void and from a failed sale. A duplicate sale succeeds, so
    // its status is checked instead.
    QString shown;
  };
  // Approval needs exactly six zeros: five zeros fail, and so do six zeros with a trailing blank,
  // even though the text says OK. When the terminal sends no message, the result names the code
  // instead, as in "(result 00000)".
  const Case cases[] = {
      {"declined", "000100", "DECLINE", false, false, QStringLiteral("DECLINE")},
      {"cancelled on the terminal", "100001", "ABORTED", false, false, QStringLiteral("ABORTED")},
      {"duplicate is a success with status 0 for sales only", "100011", "DUP TRANSACTION", true, false,
       QStringLiteral("DUP TRANSACTION")},
      {"unknown code without a message", "00000", "", false, false,
       QStringLiteral("The PAX terminal did not approve the transaction (result 00000)")},
      {"approval code with a blank", "000000 ", "OK", false, false, QStringLiteral("OK")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pax->reply(transactionReply(c.code, c.message));
    const PaymentResult s = run(PaxApi().pay(sale()));
    EXPECT_EQ(s.isSuccess, c.saleOk);
    if (c.saleOk) {
      ASSERT_NE(s.response, nullptr);
      // A duplicate counts as paid but stays distinguishable: status 0 here, against 5 for a fresh
      // approval.
      EXPECT_EQ(s.response->statusID, 0);
    } else {
      EXPECT_EQ(s.message, c.shown);
    }
    PaymentTerminalRequest v = sale(0, std::nullopt);
    const PaymentResult voided = run(PaxApi().voidTransaction(v));
    EXPECT_EQ(voided.isSuccess, c.voidOk);
    EXPECT_EQ(voided.message, c.shown);
  }
}

TEST_F(PaxApiTest, DamagedRepliesFailTheSale) {
  QByteArray wrongLrc = transactionReply("000000", "OK");
  // The check byte is the last one of the frame. Flipping its lowest bit keeps the length right,
  // so only the check itself can reject the reply.
  wrongLrc.back() = char(wrongLrc.back() ^ 1);
  struct Case {
    const char* name;
    FakeReply reply;
    QString message;
  };
  // Losing the tail and losing only the check byte both read as cut short. A 404 passes the body
  // on as the message, while a 500 gives a general failure key and leaves the status to the log.
  const Case cases[] = {
      {"cut short", FakePaxTerminal::answer(transactionReply("000000", "OK").left(60)),
       QStringLiteral("The PAX terminal's reply is cut short")},
      {"no check byte", FakePaxTerminal::answer(transactionReply("000000", "OK").chopped(1)),
       QStringLiteral("The PAX terminal's reply is cut short")},
      {"wrong check byte", FakePaxTerminal::answer(wrongLrc),
       QStringLiteral("The PAX terminal's reply is damaged (wrong check byte)")},
      {"not a frame", FakeReply::text(QStringLiteral("busy")), QStringLiteral("The PAX terminal's reply is not a POSLink frame")},
      {"refused status", FakeReply::text(QStringLiteral("no such command"), 404), QStringLiteral("no such command")},
      {"server error", FakeReply::text(QStringLiteral("boom"), 500), QStringLiteral("failure.somethingWrong")},
      {"dropped connection", FakeReply::dropped(), QStringLiteral("Connection closed by the server")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pax->replyOnce(c.reply);
    const PaymentResult r = run(PaxApi().pay(sale()));
    EXPECT_FALSE(r.isSuccess);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_TRUE(logged(QStringLiteral("Pax payment error: no such command")));
  EXPECT_TRUE(logged(QStringLiteral("Pax payment exception: Request failed with status 500")));

  // A terminal that takes no connection (its address held, never listening): plain words for
  // the guest, the transport's in the log.
  int held = -1;
  QString goneHost;
  for (int n = 40; n < 60 && held < 0; ++n) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(FakePaxTerminal::kPort);
    goneHost = QStringLiteral("127.0.0.%1").arg(n);
    ::inet_pton(AF_INET, goneHost.toLatin1().constData(), &addr.sin_addr);
    // Bound but never listening: the system refuses connections to the port, and no other program
    // can take it meanwhile. The socket must therefore stay open until the sale below has run.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) held = fd;
    else ::close(fd);
  }
  ASSERT_GE(held, 0) << "no free loopback address to hold";
  // Starts from the stored setting so that only the address changes and the terminal type stays as
  // it was.
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.paymentSetting.ipAddress = goneHost;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  const PaymentResult gone = run(PaxApi().pay(sale()));
  ::close(held);
  EXPECT_FALSE(gone.isSuccess);
  EXPECT_EQ(gone.message, FailureWords::keyOf(FailureWords::Kind::terminalNotAnswering));
  EXPECT_TRUE(logged(QStringLiteral("Pax payment exception: Connection refused")));
}

TEST_F(PaxApiTest, TerminalThatDoesNotAnswerTimesOutOnTheClock) {
  FakeClock clock;
  ScopedClock use(clock);
  struct Case {
    const char* name;
    std::function<QCoro::Task<PaymentResult>()> call;
    qint64 limitMs;
  };
  const Case cases[] = {
      {"sale: 120 s", [] { return PaxApi().pay(sale()); }, 120000},
      {"batch close: 600 s", [this] { return PaxApi().batchClose(pax->host()); }, 600000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pax->clearRequests();
    pax->replyOnce(FakePaxTerminal::answer(transactionReply("000000", "OK")).after(60000));
    auto pending = start(c.call());
    // The clock may move only once the request has arrived. Advancing earlier could use up the
    // time before the operation is under way.
    ASSERT_TRUE(pax->waitForRequests(1));
    // Checks the limit from both sides. For a sale the operation must still be pending at 119999
    // ms and end at 120000 ms.
    clock.advance(c.limitMs - 1);
    // Lets pending events run, so that a time-out firing too early would be seen by the next
    // check.
    settle(50);
    EXPECT_FALSE(pending->done);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return pending->done; }));
    EXPECT_TRUE(timedOut(*pending));
  }
}

TEST_F(PaxApiTest, BatchCloseSendsB00ToTheGivenAddress) {
  pax->replyOnce(FakePaxTerminal::answer(FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "BATCH OK"})));
  // The client's own address is not the fake's, so the batch close must use the address passed as
  // its argument.
  const PaymentResult ok = run(PaxApi(QStringLiteral("10.255.255.1")).batchClose(pax->host()));
  EXPECT_TRUE(ok.isSuccess);
  EXPECT_EQ(ok.message, "BATCH OK");
  // Has to come before the second batch close, because the frames add up and onlyFrame() accepts
  // just one.
  EXPECT_EQ(onlyFrame(), PaxUtils::batchCloseCommandFrame());

  pax->replyOnce(FakePaxTerminal::answer(FakePaxTerminal::frame({"0", "B01", "1.28", "100001", "NO TRANS"})));
  const PaymentResult refused = run(PaxApi().batchClose(pax->host()));
  EXPECT_FALSE(refused.isSuccess);
  EXPECT_EQ(refused.message, "NO TRANS");
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral("] Batch requested")));
}

}  // namespace
