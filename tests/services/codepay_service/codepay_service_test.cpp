/*
 * Runs sales and refunds against a fake card terminal and checks the frames sent, how replies are
 * matched to the waiting request, and what a silent, closing or late terminal leads to. The
 * terminal's address is read from the stored settings, which tests change between calls. The
 * fake's onFrame handler decides the answer to each frame; returning nullopt leaves the frame
 * without an automatic reply, and a handler can also push frames itself. Connections are kept
 * between calls, so they are reset after each test. Time-outs are tested on a fake clock that
 * moves only when the test moves it.
 */
#include "services/codepay_service/codepay_service.h"

#include <QElapsedTimer>

#include "services/card_terminal_test_base.h"
#include "services/codepay_service/ecr_hub_ws_client.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "support/fake_codepay_terminal.h"
#include "utils/async/fake_clock.h"
#include "utils/codepay_utils/codepay_utils.h"
#include "utils/json.h"

namespace {

// Lists the keys in the order the object holds them. The list it is compared with is not
// alphabetical, so the comparison checks the order of a frame's keys as well as their names.
QStringList _keys(const Json& object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

class CodepayServiceTest : public HttpTestBase {
 protected:
  // By default each frame is approved; a test that needs another answer replaces onFrame.
  void SetUp() override {
    HttpTestBase::SetUp();
    EXPECT_TRUE(SpUtil::putString(CodepayUtils::kAppIdKey, QStringLiteral("app-1")));
    terminal = std::make_unique<FakeCodepayTerminal>();
    useTerminal(terminal->host());
    terminal->onFrame = [](const Json& frame) { return std::optional<Json>(FakeCodepayTerminal::approval(frame)); };
  }
  // The service's connection is dropped while the fake still exists, so it does not carry over
  // into the next test. A test may have destroyed the terminal already; resetting it again does
  // nothing.
  void TearDown() override {
    CodepayService::resetForTesting();
    terminal.reset();
    HttpTestBase::TearDown();
  }
  // Stores a fresh setting with just the address filled in, replacing whatever was stored. An
  // empty address stands for a terminal that has not been set up.
  static void useTerminal(const QString& ip) {
    PosTerminalSetting setting;
    setting.paymentSetting.ipAddress = ip;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Without a tip the request holds nullopt, which a sale still sends as "0.00" and a refund
  // leaves out.
  static PaymentTerminalRequest sale(double amount, std::optional<double> tip = std::nullopt,
                                     const QString& ref = QStringLiteral("ref-1")) {
    return PaymentTerminalRequest{.tip = tip, .amount = amount, .ecrRefNum = ref};
  }

  std::unique_ptr<FakeCodepayTerminal> terminal;
  CodepayService service;
};

TEST_F(CodepayServiceTest, FramesOfSalesAndRefunds) {
  auto withFlags = sale(12.5, 1.5);
  withFlags.requestSignature = true;
  withFlags.requestTip = true;
  struct Row {
    const char* name;
    std::function<void()> call;
    Json biz;
  };
  // Amounts go out as text with two decimals. As a double, 7.005 is slightly less than 7.005, so
  // plain formatting would print 7.00; the expected "7.01" requires half a cent to be rounded up
  // as written in decimal.
  const QList<Row> rows = {
      {"sale with a tip and the on-screen flags", [&] { run(service.pay(withFlags)); },
       {{"trans_type", "1"}, {"merchant_order_no", "ref-1"}, {"order_amount", "12.50"}, {"pay_scenario", "SWIPE_CARD"},
        {"on_screen_signature", true}, {"receipt_print_mode", 0}, {"tip_amount", "1.50"}, {"on_screen_tip", true}}},
      {"sale without a tip", [&] { run(service.pay(sale(3))); },
       {{"trans_type", "1"}, {"merchant_order_no", "ref-1"}, {"order_amount", "3.00"}, {"pay_scenario", "SWIPE_CARD"},
        {"on_screen_signature", false}, {"receipt_print_mode", 0}, {"tip_amount", "0.00"}, {"on_screen_tip", false}}},
      {"refund: no tip keys", [&] { run(service.refund(sale(7.005, std::nullopt, "ref-9"))); },
       {{"trans_type", "3"}, {"merchant_order_no", "ref-9"}, {"order_amount", "7.01"}, {"pay_scenario", "SWIPE_CARD"},
        {"on_screen_signature", false}, {"receipt_print_mode", 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fake keeps the frames of earlier rows, so the check counts from here.
    const qsizetype before = terminal->frames().size();
    row.call();
    ASSERT_EQ(terminal->frames().size(), before + 1);
    const Json frame = terminal->frames().last();
    EXPECT_EQ(_keys(frame), (QStringList{"topic", "app_id", "request_id", "timestamp", "version", "biz_data"}));
    EXPECT_EQ(frame["topic"], "ecrhub.pay.order");
    EXPECT_EQ(frame["app_id"], "app-1");
    EXPECT_EQ(frame["version"], "1.0");
    ASSERT_TRUE(frame["request_id"].is_string());
    // toLongLong gives 0 for text that is not a number, so this one check rejects both a
    // non-numeric id and a zero.
    EXPECT_FALSE(QString::fromStdString(frame["request_id"].get<std::string>()).toLongLong() == 0);
    EXPECT_EQ(frame["biz_data"], row.biz) << frame["biz_data"].dump();
  }
  const QList<Json> frames = terminal->frames();
  EXPECT_NE(frames[0]["request_id"], frames[1]["request_id"]) << "every frame has its own id";
}

TEST_F(CodepayServiceTest, AnApprovedSaleCarriesTheTerminalsSignature) {
  // The image has to be offered before the sale, because the service fetches it while it handles
  // the approval.
  terminal->serveSignature(QByteArray("PNGDATA"));
  terminal->onFrame = [this](const Json& frame) {
    return std::optional<Json>(FakeCodepayTerminal::approval(
        frame, {{"card_no", "4111111111111111"}, {"signature_url", terminal->signatureUrl().toStdString()}}));
  };
  // A sale of 10 with a tip of 2 comes back as a total of 12, with the tip and the sale amount
  // listed separately.
  const PaymentResult result = run(service.pay(sale(10, 2)));
  ASSERT_TRUE(result.isSuccess) << result.message.toStdString();
  const PaymentResponse& r = *result.response;
  // Of the card number only the last four digits reach the result.
  EXPECT_EQ(r.cardNum, "1111");
  EXPECT_EQ(r.cardType, "VISA");
  EXPECT_DOUBLE_EQ(r.totalAmount, 12);
  EXPECT_DOUBLE_EQ(r.tipAmount, 2);
  EXPECT_DOUBLE_EQ(r.saleAmount, 10);
  EXPECT_EQ(r.statusID, 5);
  EXPECT_EQ(r.terminalIP, "0.0.0.1");
  EXPECT_EQ(r.terminalType, "codepay");
  EXPECT_EQ(r.transactionNumber, "TN-1");
  // Both references hold the terminal's own number. The "ref-1" that the sale was sent with does
  // not come back here.
  EXPECT_EQ(r.ecrRefNum, "TN-1");
  EXPECT_EQ(r.authCode, "AUTH-1");
  EXPECT_EQ(r.additionalInfo, "merchantNo=M-1");
  // The image is kept as base64 text of the raw bytes, and one sale fetches it once.
  EXPECT_EQ(r.signature, QString::fromLatin1(QByteArray("PNGDATA").toBase64()));
  EXPECT_EQ(terminal->signatureRequests(), 1);
}

TEST_F(CodepayServiceTest, SignatureAndCardNumberEdgeCases) {
  // A second fake on a host of its own, so that any attempt to reach it can be counted.
  FakeCodepayTerminal elsewhere;
  elsewhere.serveSignature("OTHER");
  struct Row {
    const char* name;
    Json biz;
    std::optional<QString> signature;
    QString cardNum;
  };
  // In the second row the address belongs to the terminal, but this test never offered an image
  // there. A card number with fewer than four digits, such as "123", stays whole.
  const QList<Row> rows = {
      {"no signature address", {{"signature_url", ""}, {"card_no", "123"}}, std::nullopt, "123"},
      {"withheld image", {{"signature_url", terminal->signatureUrl().toStdString()}}, std::nullopt, "1111"},
      {"image on another host is not fetched", {{"signature_url", elsewhere.signatureUrl().toStdString()}}, std::nullopt, "1111"},
      {"an address that is not http", {{"signature_url", "file:///etc/passwd"}}, std::nullopt, "1111"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The handler refers to the current row, so the sale has to finish before the loop moves on.
    terminal->onFrame = [&](const Json& frame) { return std::optional<Json>(FakeCodepayTerminal::approval(frame, row.biz)); };
    const PaymentResult result = run(service.pay(sale(5)));
    ASSERT_TRUE(result.isSuccess) << "a missing signature never fails the sale";
    EXPECT_EQ(result.response->signature, row.signature);
    EXPECT_EQ(result.response->cardNum, row.cardNum);
  }
  EXPECT_EQ(elsewhere.signatureRequests(), 0);
  // Not even a connection is opened, so the address is judged before anything is contacted.
  EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(CodepayServiceTest, RefusalsAnswerTheTerminalsText) {
  struct Row {
    const char* name;
    std::function<Json(const Json&)> reply;
    QString message;
  };
  // An empty message marks the row that must succeed. There the amount "abc" cannot be read, but
  // the terminal has approved the charge, so the sale must not turn into a failure.
  const QList<Row> rows = {
      {"declined", [](const Json& f) { return FakeCodepayTerminal::refusal(f, "E05", "Card declined"); }, "Card declined"},
      {"no message", [](const Json& f) { return FakeCodepayTerminal::refusal(f, "E05", ""); }, "Unknown error"},
      {"bad amount text keeps the approval without amounts",
       [](const Json& f) { return FakeCodepayTerminal::approval(f, {{"order_amount", "abc"}}); }, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    terminal->onFrame = [&](const Json& frame) { return std::optional<Json>(row.reply(frame)); };
    const PaymentResult result = run(service.pay(sale(5)));
    EXPECT_EQ(result.isSuccess, row.message.isEmpty());
    EXPECT_EQ(result.message, row.message);
  }
}

TEST_F(CodepayServiceTest, WithoutAnAddressNothingIsSent) {
  // The fake keeps running, so its count of zero connections shows that the call ended before any
  // attempt to connect.
  useTerminal(QString());
  const PaymentResult result = run(service.pay(sale(5)));
  EXPECT_FALSE(result.isSuccess);
  EXPECT_EQ(result.message, "IP address is required for Codepay");
  EXPECT_EQ(terminal->connections(), 0);
}

// Calls to the same address share a connection, refunds included. A changed address takes effect
// with the next call, which opens a new connection and gives up the old one.
TEST_F(CodepayServiceTest, OneConnectionPerTerminalAddress) {
  run(service.pay(sale(1)));
  run(service.refund(sale(1)));
  EXPECT_EQ(terminal->connections(), 1);
  FakeCodepayTerminal other;
  // A new fake has no handler from SetUp. This one can be shared because it works from the frame
  // alone.
  other.onFrame = terminal->onFrame;
  useTerminal(other.host());
  EXPECT_TRUE(run(service.pay(sale(1))).isSuccess);
  EXPECT_EQ(other.connections(), 1);
  // The fake hears of the close through the event loop, hence the wait instead of a direct check.
  EXPECT_TRUE(waitFor([&] { return terminal->openConnections() == 0; })) << "the old connection is closed";
}

TEST_F(CodepayServiceTest, ATerminalThatIsOffOrHangsFailsToConnect) {
  // Read before the reset, because the address is gone with the fake.
  const QString off = terminal->host();
  terminal.reset();  // nothing listens there any more
  useTerminal(off);
  PaymentResult result = run(service.pay(sale(1)));
  EXPECT_FALSE(result.isSuccess);
  EXPECT_EQ(result.message, "Failed to connect to " + off + ":35779");

  // Connecting to this host neither succeeds nor is refused, so only the deadline can end the
  // attempt.
  SilentCodepayHost silent;
  useTerminal(silent.host());
  FakeClock clock;
  ScopedClock scope(clock);
  QCoro::Task<PaymentResult> task = service.pay(sale(1));
  settle(100);
  // 9999 ms must leave the attempt pending and one more ms must end it: the limit for connecting
  // is 10 seconds. The message is the same as for a terminal that is off.
  clock.advance(9999);
  settle(50);
  EXPECT_FALSE(task.isReady());
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return task.isReady(); }));
  result = run(std::move(task));
  EXPECT_EQ(result.message, "Failed to connect to " + silent.host() + ":35779");
}

// The sale went out before the connection closed: the terminal may have charged the card, so
// the sale is not confirmed (never a decline), at once.
TEST_F(CodepayServiceTest, ATerminalThatClosesMidSaleIsNotConfirmedAtOnce) {
  // The handler runs when the frame has arrived, so the connection is closed after the sale was
  // delivered and before any answer.
  terminal->onFrame = [this](const Json&) {
    terminal->closeConnections();
    return std::nullopt;
  };
  QElapsedTimer timer;
  timer.start();
  const PaymentResult result = run(service.pay(sale(1)));
  EXPECT_FALSE(result.isSuccess);
  EXPECT_TRUE(result.unconfirmed);
  EXPECT_EQ(result.message, PaymentResult::kNotConfirmed);
  // Measured in real time. The reply time-out is 120 seconds, so a result within 5 seconds must
  // come from the close itself.
  EXPECT_LT(timer.elapsed(), 5000);
  // The next sale opens a new connection.
  terminal->onFrame = [](const Json& frame) { return std::optional<Json>(FakeCodepayTerminal::approval(frame)); };
  EXPECT_TRUE(run(service.pay(sale(1))).isSuccess);
  EXPECT_EQ(terminal->connections(), 2);
}

TEST_F(CodepayServiceTest, ALateApprovalIsNeverTheNextSalesResult) {
  FakeClock clock;
  ScopedClock scope(clock);
  // The terminal receives the sale and stays silent.
  terminal->onFrame = [](const Json&) { return std::nullopt; };
  QCoro::Task<PaymentResult> first = service.pay(sale(10, 0, "ref-late"));
  // The frame has to be out before time moves, or the test would measure the connection limit and
  // not the wait for a reply.
  ASSERT_TRUE(terminal->waitForFrames(1));
  // 119999 ms must leave the sale waiting and one more ms must end it, so a reply has 120 seconds.
  clock.advance(119999);
  settle(50);
  EXPECT_FALSE(first.isReady());
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return first.isReady(); }));
  const PaymentResult timedOut = run(std::move(first));
  EXPECT_FALSE(timedOut.isSuccess);
  EXPECT_TRUE(timedOut.unconfirmed) << "no reply in time is not a decline";
  EXPECT_EQ(timedOut.message, PaymentResult::kNotConfirmed);

  // The late approval is reported with the terminal's references, once.
  QList<std::pair<QString, PaymentResponse>> late;
  setLateSaleAnswerSink([&late](const QString& type, const QString& reference, const PaymentResponse& answer) {
    EXPECT_EQ(type, "codepay");
    late.append({reference, answer});
  });
  // Approvals built from this frame carry the first sale's request id, which is how they are told
  // apart from the second sale's.
  const Json firstFrame = terminal->frames()[0];
  // The late approval arrives while nothing waits, and again (out of order) after the next
  // sale was sent; the next sale takes only its own reply.
  terminal->send(FakeCodepayTerminal::approval(firstFrame, {{"auth_code", "LATE"}}));
  settle(50);
  // The repeat of the old approval is sent before the sale's own, so taking whichever reply comes
  // first would give "LATE".
  terminal->onFrame = [this, firstFrame](const Json& frame) {
    terminal->send(FakeCodepayTerminal::approval(firstFrame, {{"auth_code", "LATE"}}));
    return std::optional<Json>(FakeCodepayTerminal::approval(frame, {{"auth_code", "OWN"}}));
  };
  const PaymentResult second = run(service.pay(sale(20, 0, "ref-next")));
  // The sink is shared state and holds a reference to the local list. It is cleared before the
  // assertions, because a failed ASSERT leaves the test at once.
  setLateSaleAnswerSink({});
  ASSERT_TRUE(second.isSuccess);
  EXPECT_EQ(second.response->authCode, "OWN");
  ASSERT_EQ(late.size(), 1) << "the first late reply is the answer; a repeat is dropped";
  EXPECT_EQ(late[0].first, "ref-late");
  EXPECT_EQ(late[0].second.authCode, "LATE");
  // The amount is that of the first sale, 10, not the 20 of the sale that was waiting when the
  // repeat came.
  EXPECT_DOUBLE_EQ(late[0].second.totalAmount, 10.0);
}

// Both replies lack a request id, so merchant_order_no has to decide. The foreign one is sent
// first and would win if a reply without an id simply went to the waiting sale.
TEST_F(CodepayServiceTest, AReplyMatchesByOrderNumberWhenItCarriesNoRequestId) {
  terminal->onFrame = [this](const Json& frame) {
    Json other = FakeCodepayTerminal::approval(frame, {{"merchant_order_no", "someone-else"}, {"auth_code", "WRONG"}});
    other.erase("request_id");
    terminal->send(other);
    Json own = FakeCodepayTerminal::approval(frame, {{"auth_code", "OWN"}});
    own.erase("request_id");
    return std::optional<Json>(own);
  };
  const PaymentResult result = run(service.pay(sale(5, 0, "ref-5")));
  ASSERT_TRUE(result.isSuccess);
  EXPECT_EQ(result.response->authCode, "OWN");
}

// The reply as the terminal documents it carries neither "request_id" nor
// "merchant_order_no": it settles the one waiting sale (at once, not after the reply time-out);
// one of another kind, or one while nothing waits, is dropped; text that is not JSON fails the
// waiting sale with the reason.
TEST_F(CodepayServiceTest, RepliesThatNameNoRequest) {
  // Takes an ordinary approval and removes what could name the request: the id, the topic and the
  // order number. The transaction type is then what can still tell a sale from a refund.
  const auto bare = [](const Json& frame, const Json& biz) {
    Json reply = FakeCodepayTerminal::approval(frame, biz);
    reply.erase("request_id");
    reply.erase("topic");
    reply["biz_data"].erase("merchant_order_no");
    return reply;
  };
  struct Row {
    const char* name;
    std::function<void(const Json& frame)> answer;
    bool approved;
    QString message;
    QString authCode;
  };
  const QList<Row> rows = {
      {"documented shape: settles the waiting sale",
       [&](const Json& frame) { terminal->send(bare(frame, {{"auth_code", "BARE"}})); }, true, {}, "BARE"},
      {"a refund's reply is not the sale's; the sale's own follows",
       [&](const Json& frame) {
         // The refund's reply goes first, so a match that ignored trans_type would show as
         // "REFUND".
         terminal->send(bare(frame, {{"trans_type", "3"}, {"auth_code", "REFUND"}}));
         terminal->send(bare(frame, {{"trans_type", "1"}, {"auth_code", "SALE"}}));
       },
       true, {}, "SALE"},
      {"another request named: dropped; the own one follows",
       [&](const Json& frame) {
         Json other = FakeCodepayTerminal::approval(frame, {{"auth_code", "OTHER"}});
         // The order number is still that of the waiting sale, so this row also shows that a
         // request id that does not match outweighs an order number that does.
         other["request_id"] = "1";
         terminal->send(other);
         terminal->send(bare(frame, {{"auth_code", "OWN"}}));
       },
       true, {}, "OWN"},
      {"not JSON: the sale fails with the reason",
       [&](const Json&) { terminal->sendText(QStringLiteral("garbage")); }, false, "Failed to parse response: ", {}},
      {"not an object: the sale fails with the reason",
       [&](const Json&) { terminal->sendText(QStringLiteral("[1, 2]")); }, false,
       "Failed to parse response: not a JSON object", {}},
  };
  FakeClock clock;
  ScopedClock scope(clock);  // the reply time-out never runs: every answer comes at once
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row pushes its own frames, so the handler returns nothing; an automatic approval would
    // settle the sale in the rows that must fail.
    terminal->onFrame = [&](const Json& frame) {
      row.answer(frame);
      return std::nullopt;
    };
    const PaymentResult result = run(service.pay(sale(7.5)));
    EXPECT_EQ(result.isSuccess, row.approved) << result.message.toStdString();
    if (row.approved) {
      ASSERT_NE(result.response, nullptr);
      EXPECT_EQ(result.response->authCode, row.authCode);
      EXPECT_DOUBLE_EQ(result.response->totalAmount, 7.5);
    } else {
      // What follows the prefix comes from the JSON parser, so its wording is not compared. The
      // next check asks only that some reason is there.
      EXPECT_TRUE(result.message.startsWith(row.message)) << result.message.toStdString();
      EXPECT_GT(result.message.size(), QStringLiteral("Failed to parse response: ").size());
    }
  }

  // Nothing waits: the bare reply is dropped and the next sale takes only its own.
  terminal->send(bare(terminal->frames().last(), {{"auth_code", "STRAY"}}));
  // The stray reply must be handled while nothing waits. Without the pause it could arrive after
  // the next sale was sent and, naming no request, settle it.
  settle(50);
  terminal->onFrame = [](const Json& frame) {
    return std::optional<Json>(FakeCodepayTerminal::approval(frame, {{"auth_code", "NEXT"}}));
  };
  const PaymentResult next = run(service.pay(sale(3)));
  ASSERT_TRUE(next.isSuccess);
  EXPECT_EQ(next.response->authCode, "NEXT");
}

TEST_F(CodepayServiceTest, LogLinesCarryNoCardData) {
  terminal->serveSignature("PNGDATA");
  terminal->onFrame = [this](const Json& frame) {
    return std::optional<Json>(FakeCodepayTerminal::approval(
        frame, {{"card_no", "4111111111111111"}, {"signature_url", terminal->signatureUrl().toStdString()}}));
  };
  run(service.pay(sale(5)));
  // This reply belongs to no request. It is dropped, but its card number must stay out of the log
  // as well.
  terminal->send(Json{{"request_id", "1"}, {"biz_data", {{"card_no", "5555555555554444"}}}});
  // Gives the log lines time to reach the store server, whose requests are searched below.
  settle(300);
  bool logged = false;
  for (const FakeRequest& r : server->requests()) {
    if (!r.path.startsWith("/api/log/")) continue;
    logged = true;
    for (const char* secret : {"4111111111111111", "5555555555554444", "UE5HREFUQQ"})
      EXPECT_FALSE(r.body.contains(secret)) << r.body.toStdString();
  }
  // Without this check the test would also pass when nothing had been logged.
  EXPECT_TRUE(logged);
}

}  // namespace
