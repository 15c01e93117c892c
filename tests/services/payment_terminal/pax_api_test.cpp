#include "services/payment_terminal/pax_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "local_storage/local_storage.h"
#include "platform/device_print_channel.h"
#include "platform/fake_device_channel.h"
#include "services/payment_terminal/pax_certificate_pins.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_pax_terminal.h"
#include "utils/json.h"
#include "utils/pax_utils/pax_utils.h"

namespace {

QByteArray sub(const QList<QByteArray>& parts) { return parts.join('\x1f'); }

// A transaction reply: status, command, version, code, message, host, type, amounts, account,
// trace, three unread sections and the additional information.
QByteArray transactionReply(const QByteArray& code, const QByteArray& message, const QByteArray& info = "EDCTYPE=CREDIT",
                            const QByteArray& account = "1111") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({"1234", "", "200"}), sub({account, "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", info});
}

PaymentTerminalRequest sale(double amount = 12.34, std::optional<double> tip = 2.0) {
  PaymentTerminalRequest r;
  r.amount = amount;
  r.tip = tip;
  r.ecrRefNum = QStringLiteral("ABC123");
  return r;
}

class PaxApiTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void TearDown() override {
    pax.reset();
    PaymentTestBase::TearDown();
  }
  // The one frame that arrived since the last clear.
  QByteArray onlyFrame() {
    const QList<QByteArray> frames = pax->frames();
    EXPECT_EQ(frames.size(), 1);
    EXPECT_EQ(pax->badFrames(), 0);
    return frames.value(0);
  }

  std::unique_ptr<FakePaxTerminal> pax;
};

TEST_F(PaxApiTest, ConfiguredAddressIsReadWhenTheClientIsMade) {
  EXPECT_EQ(PaxApi().ipAddress(), pax->host());
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
  EXPECT_EQ(PaxApi().ipAddress(), "");
}

TEST_F(PaxApiTest, SaleSendsTheFrameUnescapedAndReadsTheApproval) {
  pax->reply(transactionReply("000000", "OK"));
  const PaymentResult result = run(PaxApi().pay(sale()));
  ASSERT_TRUE(result.isSuccess) << result.message.toStdString();
  EXPECT_EQ(result.message, "");
  ASSERT_NE(result.response, nullptr);
  EXPECT_EQ(result.response->authCode, "AUTH42");
  EXPECT_EQ(result.response->terminalIP, pax->host());
  EXPECT_EQ(result.response->statusID, 5);
  EXPECT_DOUBLE_EQ(result.response->totalAmount, 12.34);

  const FakeRequest got = pax->requests().value(0);
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.path, "/");
  PaymentTerminalRequest expected = sale();
  EXPECT_EQ(got.rawQuery, PaxUtils::getCommandBase64(QStringLiteral("Sale"), expected).toLatin1());
  EXPECT_EQ(onlyFrame(), PaxUtils::commandFrame(QStringLiteral("Sale"), expected));
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral(" - ABC123] Payment requested: $12.34 & $2.00")));
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral("] Returned: AUTH42")));
}

TEST_F(PaxApiTest, EachOperationSendsItsFrameToItsAddress) {
  pax->reply(transactionReply("000000", "OK"));
  PaymentTerminalRequest adjust = sale(25.0, 3.0);
  adjust.terminalIP = pax->host();
  PaymentTerminalRequest noTip = adjust;
  noTip.tip = 0;
  PaymentTerminalRequest voidReq = sale(0, std::nullopt);
  voidReq.terminalIP = pax->host();
  voidReq.transactionNum = QStringLiteral("7");
  struct Case {
    const char* name;
    std::function<QCoro::Task<PaymentResult>()> call;
    QByteArray frame;
  };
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
    QString shown;
  };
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
  wrongLrc.back() = char(wrongLrc.back() ^ 1);
  struct Case {
    const char* name;
    FakeReply reply;
    QString message;
  };
  const Case cases[] = {
      {"cut short", FakePaxTerminal::answer(transactionReply("000000", "OK").left(60)),
       QStringLiteral("The PAX terminal's reply is cut short")},
      {"no check byte", FakePaxTerminal::answer(transactionReply("000000", "OK").chopped(1)),
       QStringLiteral("The PAX terminal's reply is cut short")},
      {"wrong check byte", FakePaxTerminal::answer(wrongLrc),
       QStringLiteral("The PAX terminal's reply is damaged (wrong check byte)")},
      {"not a frame", FakeReply::text(QStringLiteral("busy")), QStringLiteral("The PAX terminal's reply is not a POSLink frame")},
      {"refused status", FakeReply::text(QStringLiteral("no such command"), 404), QStringLiteral("no such command")},
      {"server error", FakeReply::text(QStringLiteral("boom"), 500), QStringLiteral("Request failed with status 500")},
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
    ASSERT_TRUE(pax->waitForRequests(1));
    clock.advance(c.limitMs - 1);
    settle(50);
    EXPECT_FALSE(pending->done);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return pending->done; }));
    EXPECT_TRUE(timedOut(*pending));
  }
}

TEST_F(PaxApiTest, BatchCloseSendsB00ToTheGivenAddress) {
  pax->replyOnce(FakePaxTerminal::answer(FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "BATCH OK"})));
  const PaymentResult ok = run(PaxApi(QStringLiteral("10.255.255.1")).batchClose(pax->host()));
  EXPECT_TRUE(ok.isSuccess);
  EXPECT_EQ(ok.message, "BATCH OK");
  EXPECT_EQ(onlyFrame(), PaxUtils::batchCloseCommandFrame());

  pax->replyOnce(FakePaxTerminal::answer(FakePaxTerminal::frame({"0", "B01", "1.28", "100001", "NO TRANS"})));
  const PaymentResult refused = run(PaxApi().batchClose(pax->host()));
  EXPECT_FALSE(refused.isSuccess);
  EXPECT_EQ(refused.message, "NO TRANS");
  EXPECT_TRUE(logged(u'[' + pax->host() + QStringLiteral("] Batch requested")));
}

TEST_F(PaxApiTest, EbtBalance) {
  PaymentTerminalRequest r = sale(0, std::nullopt);
  r.ebtType = QStringLiteral("credit");
  const PaymentResult invalid = run(PaxApi().getEbtBalance(r));
  EXPECT_FALSE(invalid.isSuccess);
  EXPECT_EQ(invalid.message, "");
  ASSERT_NE(invalid.response, nullptr);
  EXPECT_EQ(invalid.response->message, "Invalid EBT Type");
  EXPECT_TRUE(pax->requests().isEmpty());

  r.ebtType = QStringLiteral("Food");
  pax->replyOnce(FakePaxTerminal::answer(
      FakePaxTerminal::frame({"0", "T05", "1.28", "000000", "OK", "", "", sub({"", "", "", "", "", "", "7", "40"}), "4321"})));
  const PaymentResult balance = run(PaxApi().getEbtBalance(r));
  ASSERT_TRUE(balance.isSuccess);
  EXPECT_DOUBLE_EQ(balance.response->ebtFoodBalance, 40);
  EXPECT_EQ(onlyFrame(), PaxUtils::ebtCommandFrame(r));
}

TEST_F(PaxApiTest, AddressThatIsNotAnIpAddressSendsNothing) {
  for (const QString& address : {QString(), QStringLiteral("pax.local"), QStringLiteral("1.2.3.4/x?")}) {
    SCOPED_TRACE(address.toStdString());
    const PaymentResult r = run(PaxApi(address).pay(sale()));
    EXPECT_FALSE(r.isSuccess);
    EXPECT_FALSE(r.message.isEmpty());
  }
  EXPECT_TRUE(pax->requests().isEmpty());
}

TEST_F(PaxApiTest, CertificateIsPinnedOnFirstUseAndAChangeIsRefused) {
  pax->reply(transactionReply("000000", "OK"));
  EXPECT_FALSE(PaxCertificatePins::pinOf(pax->host()));
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  EXPECT_EQ(QFileInfo(PaxCertificatePins::filePath()).dir(), QFileInfo(SpUtil::storeFilePath()).dir());
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);

  const QString pinned = pax->fingerprint();
  pax->useNewCertificate();
  pax->clearRequests();
  const PaymentResult refused = run(PaxApi().pay(sale()));
  EXPECT_FALSE(refused.isSuccess);
  EXPECT_TRUE(refused.message.contains(pax->host())) << refused.message.toStdString();
  EXPECT_TRUE(refused.message.contains(QStringLiteral("changed")));
  EXPECT_TRUE(pax->requests().isEmpty());  // nothing went over the refused connection
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pinned);

  // Renewing the pin by hand lets the new certificate in.
  ASSERT_TRUE(PaxCertificatePins::forget(pax->host()));
  EXPECT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
}

TEST_F(PaxApiTest, PinsAreKeptPerAddress) {
  FakePaxTerminal second;
  pax->reply(transactionReply("000000", "OK"));
  second.reply(transactionReply("000000", "OK"));
  PaymentTerminalRequest there = sale(0, std::nullopt);
  there.terminalIP = second.host();
  ASSERT_TRUE(run(PaxApi().pay(sale())).isSuccess);
  ASSERT_TRUE(run(PaxApi().voidTransaction(there)).isSuccess);
  EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  EXPECT_EQ(PaxCertificatePins::pinOf(second.host()), second.fingerprint());
  EXPECT_NE(pax->fingerprint(), second.fingerprint());
}

TEST_F(PaxApiTest, CertificateOfAnUnknownAuthorityIsNotPinned) {
  pax->useAuthoritySignedCertificate();
  pax->reply(transactionReply("000000", "OK"));
  const PaymentResult r = run(PaxApi().pay(sale()));
  EXPECT_FALSE(r.isSuccess);
  EXPECT_TRUE(pax->requests().isEmpty());
  EXPECT_FALSE(PaxCertificatePins::pinOf(pax->host()));
}

TEST_F(PaxApiTest, DamagedPinFileIsKeptAsideAndNotTrusted) {
  QDir dir = QFileInfo(PaxCertificatePins::filePath()).dir();
  struct Case {
    const char* name;
    QByteArray text;
  };
  const Case cases[] = {
      {"not JSON", "{\"127.0.0.1\": \"ab"},
      {"not an object", "[1, 2]"},
      {"a pin that is not a fingerprint", "{\"10.0.0.1\": \"xyz\"}"},
  };
  pax->reply(transactionReply("000000", "OK"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& old : dir.entryList({PaxCertificatePins::kFileName + QStringLiteral(".damaged-*")})) dir.remove(old);
    QFile file(PaxCertificatePins::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    file.close();

    EXPECT_TRUE(run(PaxApi().pay(sale())).isSuccess);
    const QStringList aside = dir.entryList({PaxCertificatePins::kFileName + QStringLiteral(".damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), c.text);
    EXPECT_EQ(PaxCertificatePins::pinOf(pax->host()), pax->fingerprint());
  }
}

TEST_F(PaxApiTest, NoCardDataInLogLines) {
  const QByteArray pan = "4111111111111111";
  pax->replyOnce(FakePaxTerminal::answer(transactionReply("000000", "OK", "SIGNDATA=0,0^10,10^20,20^~|EDCTYPE=CREDIT", pan)));
  pax->replyOnce(FakeReply::text(QStringLiteral("card ") + QString::fromLatin1(pan) + QStringLiteral(" refused"), 400));
  const PaymentResult approved = run(PaxApi().pay(sale()));
  ASSERT_TRUE(approved.isSuccess);
  const QString signature = approved.response->signature.value_or(QString());
  ASSERT_FALSE(signature.isEmpty());
  EXPECT_FALSE(run(PaxApi().pay(sale())).isSuccess);
  const QStringList lines = logLines();
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_FALSE(line.contains(QString::fromLatin1(pan)));
    EXPECT_FALSE(line.contains(QStringLiteral("JANE")));
    EXPECT_FALSE(line.contains(QStringLiteral("SIGNDATA")));
    EXPECT_FALSE(line.contains(signature.left(40)));
  }
}

// --- the hand-held road ---

class PaxHandheldTest : public PaxApiTest {
 protected:
  void SetUp() override {
    PaxApiTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
    channel = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
    DeviceChannel::install(channel);
  }
  void TearDown() override {
    DeviceChannel::uninstall(Paxpay::channelName);
    PaxApiTest::TearDown();
  }
  void answer(Json reply) {
    channel->answer = [reply](const FakeDeviceChannel::Call&) { return reply; };
  }
  static Json reply(const char* code, const char* text) {
    return {{"resultCode", code},
            {"resultTxt", text},
            {"totalAmount", 14.34},
            {"transactionNumber", "T9"},
            {"additionalInfo", "<TipAmount>200</TipAmount><ECRRefNum>ABC123</ECRRefNum>"}};
  }
  std::shared_ptr<FakeDeviceChannel> channel;
};

TEST_F(PaxHandheldTest, SalesAndAuthorisationsGoThroughTheDeviceChannel) {
  answer(reply("000000", "OK"));
  PaymentTerminalRequest r = sale();
  r.invoiceNumber = QStringLiteral("42");
  for (auto call : {&PaxApi::pay, &PaxApi::auth, &PaxApi::postAuth, &PaxApi::incrementalAuth}) {
    PaxApi api;
    const PaymentResult result = run((api.*call)(r));
    ASSERT_TRUE(result.isSuccess) << result.message.toStdString();
    EXPECT_DOUBLE_EQ(result.response->tipAmount, 2.0);
    EXPECT_DOUBLE_EQ(result.response->saleAmount, 12.34);
    EXPECT_EQ(result.response->statusID, 5);
    EXPECT_EQ(result.response->transactionType, "credit");
    EXPECT_EQ(result.response->terminalType, "pax");
    EXPECT_EQ(result.response->ecrRefNum, "ABC123");
  }
  ASSERT_EQ(channel->calls.size(), 4);
  EXPECT_EQ(channel->calls[0].arguments["ticketNum"], "42");
  EXPECT_EQ(channel->calls[0].arguments["saleAmount"], "1234");
  EXPECT_TRUE(pax->requests().isEmpty());

  // Void and batch close still go to the terminal over HTTPS.
  pax->reply(transactionReply("000000", "OK"));
  EXPECT_TRUE(run(PaxApi().voidTransaction(sale(0, std::nullopt))).isSuccess);
  EXPECT_EQ(pax->requests().size(), 1);
  EXPECT_EQ(channel->calls.size(), 4);
}

TEST_F(PaxHandheldTest, DeviceOutcomes) {
  struct Case {
    const char* name;
    Json reply;
    bool ok;
    QString message;
  };
  Json noInfo = reply("000000", "OK");
  noInfo.erase("additionalInfo");
  Json unreadable = reply("000000", "OK");
  unreadable["totalAmount"] = "lots";
  Json silent = reply("000100", "");
  silent.erase("resultTxt");
  const Case cases[] = {
      {"partial approval", reply("000002", "PARTIAL"), true, {}},
      {"declined", reply("000100", "DECLINED"), false, QStringLiteral("DECLINED")},
      {"declined without a text", silent, false, QStringLiteral("Unknown error")},
      {"duplicate invoice", reply("000100", "DUP INVOICE"), false, QStringLiteral("Duplicated transaction")},
      {"no additional information", noInfo, false,
       QStringLiteral("The payment application's reply has no additional information")},
      {"unreadable reply", unreadable, false, QStringLiteral("The payment application's reply could not be read")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.reply);
    const PaymentResult r = run(PaxApi().pay(sale()));
    EXPECT_EQ(r.isSuccess, c.ok);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_TRUE(logged(QStringLiteral("] Partial Pay: transactionNumber-T9")));
}

}  // namespace
