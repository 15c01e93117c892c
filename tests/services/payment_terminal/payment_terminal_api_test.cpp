/*
 * Checks how the terminal API picks a driver from the terminal type, and what it hands that
 * driver. Fake PAX and Dejavoo terminals record what reaches them, so a test can show that the
 * right terminal was contacted and also that another one was not. Pre-authorisations are the
 * special case: the service remembers which type took a hold, and that memory outlives a single
 * test, so tests that use it clear it at both ends. The Cardconnect calls go through the relay
 * port of the fake store server instead.
 */
#include "services/payment_terminal/payment_terminal_api.h"

#include "local_storage/local_storage.h"
#include "services/payment_terminal/cardconnect_terminal_api.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_dejavoo_terminal.h"
#include "support/fake_pax_terminal.h"
#include "utils/json.h"
#include "utils/pax_utils/pax_utils.h"

namespace {

class PaymentTerminalApiTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    // A standing decline. Its text differs from the not-set-up message, so a test can tell a
    // refusal by the terminal from a call that found no driver.
    pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
    store(QStringLiteral("pax"));
  }
  void TearDown() override {
    pax.reset();
    PaymentTestBase::TearDown();
  }
  // Without an address the fake PAX terminal is used. Tip and signature prompts are both switched
  // on here, so when a request leaves them out, the order was the reason.
  void store(const QString& type, std::optional<QString> address = std::nullopt) {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = type;
    setting.paymentSetting.ipAddress = address.value_or(pax->host());
    setting.paymentSetting.requestTip = true;
    setting.paymentSetting.requestSignature = true;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The request of the last "payment data request: " log line.
  Json loggedRequest() {
    // Stays null when no line matches. The loop does not stop at the first match, so later
    // requests replace earlier ones.
    Json last;
    const QString prefix = QStringLiteral("payment data request: ");
    for (const QString& line : logLines()) {
      const qsizetype at = line.indexOf(prefix);
      if (at < 0) continue;
      // Kept in a variable because the parser is given pointers into it.
      const QByteArray text = line.mid(at + prefix.size()).toUtf8();
      last = Json::parse(text.constData(), text.constData() + text.size());
    }
    return last;
  }

  std::unique_ptr<FakePaxTerminal> pax;
};

TEST_F(PaymentTerminalApiTest, TypesWithoutADriverAnswerTheSetupTextAndReachNoTerminal) {
  EXPECT_TRUE(LocalStorage::setDeviceBrand(QStringLiteral("generic")));
  // "Pax" is in the list because types are matched by exact case: only the lower-case "pax" finds
  // the driver.
  for (const char* type : {"adyen", "adyenTerminal", "adyenCardReader", "clover", "cardconnect", "none", "local", "Pax"}) {
    SCOPED_TRACE(type);
    const PaymentTerminalApi api{QString::fromLatin1(type)};
    const PaymentResult sale = run(api.payCC(QStringLiteral("R1"), false, 10, 1.0));
    EXPECT_FALSE(sale.isSuccess);
    EXPECT_EQ(sale.message, PaymentTerminalApi::kNotSetUp);
    // Each operation reports a missing driver in its own form: sale and refund with the message,
    // void, tip adjust and batch with false, the summary with no value.
    EXPECT_EQ(run(api.refundCC(QStringLiteral("R0"), 5)).message, PaymentTerminalApi::kNotSetUp);
    EXPECT_FALSE(run(api.voidCC(pax->host(), QStringLiteral("R1"), QStringLiteral("T1"), 10)));
    EXPECT_FALSE(run(api.tipAdjustCC(pax->host(), QStringLiteral("R1"), QStringLiteral("T1"), 1, 11)));
    EXPECT_FALSE(run(api.doBatch(pax->host(), QString())));
    EXPECT_FALSE(run(api.getSummary(pax->host())).has_value());
  }
  // Dejavoo does have a driver, but no pre-authorisation, so auth gives the same answer as a type
  // without any driver.
  EXPECT_EQ(run(PaymentTerminalApi(QStringLiteral("dejavoo")).auth(QStringLiteral("R1"), 10)).message,
            PaymentTerminalApi::kNotSetUp);
  EXPECT_TRUE(pax->requests().isEmpty());

  // A known type is not enough. Without a stored setting even "pax" counts as not set up, and
  // nothing is sent.
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
  EXPECT_EQ(run(PaymentTerminalApi(QStringLiteral("pax")).payCC(QStringLiteral("R1"), false, 10, 1.0)).message, PaymentTerminalApi::kNotSetUp);
  EXPECT_FALSE(run(PaymentTerminalApi(QStringLiteral("pax")).getEBTBalance(QStringLiteral("food"), "R1")).has_value());
  EXPECT_TRUE(pax->requests().isEmpty());
}

TEST_F(PaymentTerminalApiTest, TipAndSignatureAreAskedOnlyWhenTheOrderAllowsIt) {
  struct Row {
    const char* name;
    bool dineinOverride;
    bool expected;
  };
  // The stored setting asks for both prompts in both rows, so the override alone decides: false
  // suppresses them, true lets the setting through.
  for (const Row& row : {Row{"dine-in order", false, false}, Row{"other order", true, true}}) {
    SCOPED_TRACE(row.name);
    pax->clearRequests();
    // The result is dropped on purpose, as the terminal declines. What matters is the request
    // written to the log.
    run(PaymentTerminalApi(QStringLiteral("pax")).payCC(QStringLiteral("R1"), row.dineinOverride, 12.5, 2.0, QStringLiteral("INV-9")));
    EXPECT_EQ(pax->frames().size(), 1);
    const Json request = loggedRequest();
    EXPECT_EQ(request["requestTip"], row.expected) << request.dump();
    EXPECT_EQ(request["requestSignature"], row.expected);
    EXPECT_EQ(request["ecrRefNum"], "R1");
    EXPECT_EQ(request["invoiceNumber"], "INV-9");
    EXPECT_DOUBLE_EQ(request["amount"].get<double>(), 12.5);
  }
}

TEST_F(PaymentTerminalApiTest, PaxSaleGoesToThePaxTerminal) {
  const PaymentResult declined = run(PaymentTerminalApi(QStringLiteral("pax")).payCC(QStringLiteral("R1"), false, 12.5, 2.0));
  EXPECT_FALSE(declined.isSuccess);
  // The sale fails either way. The different message, together with the one frame below, proves
  // that the decline came from the terminal.
  EXPECT_NE(declined.message, PaymentTerminalApi::kNotSetUp);
  EXPECT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(pax->badFrames(), 0);
}

TEST_F(PaymentTerminalApiTest, DejavooVoidCarriesTheAmountToTheTransactionsTerminal) {
  FakeDejavooTerminal dejavoo;
  dejavoo.reply(FakeDejavooTerminal::xml(QStringLiteral("<xmp><response><Message>Declined</Message></response></xmp>")));
  // Replaces the PAX setting from SetUp() with the second fake and its address.
  store(QStringLiteral("dejavoo"), dejavoo.host());
  const PaymentTerminalApi api(QStringLiteral("dejavoo"));
  EXPECT_FALSE(run(api.voidCC(dejavoo.host(), QStringLiteral("R1"), QStringLiteral("T9"), 23.45)));
  ASSERT_EQ(dejavoo.requests().size(), 1);
  const QString voidText = FakeDejavooTerminal::transaction(dejavoo.requests()[0]);
  // The amount is looked for as text, so 23.45 must arrive in dollars with its decimals. Passing
  // on only the reference and transaction number would fail here.
  EXPECT_TRUE(voidText.contains(QStringLiteral("23.45"))) << voidText.toStdString();
  EXPECT_TRUE(voidText.contains(QStringLiteral("R1"))) << voidText.toStdString();
}

// A pre-authorisation is raised and captured on the terminal type that took it, not on a fixed
// one: after the stored type changed, the increment and the capture of a tab opened on the PAX
// terminal still reach it, while a tab this run does not know goes to the stored type.
TEST_F(PaymentTerminalApiTest, PreAuthIsRaisedAndCapturedOnTheTerminalThatTookIt) {
  // The remembered holds live in the service and not in the fixture, so one left by an earlier
  // test could affect the lookup below.
  PaymentTerminalService::forgetPreAuthsForTesting();
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  // A standing approval that answers the hold and, later, the increment and the capture. Its
  // amount of 2000 is the 20.00 of the hold in cents.
  pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                     part({"2000", "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                     part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"}));
  const PaymentResult opened = run(PaymentTerminalService::auth(QStringLiteral("R1"), 20));
  ASSERT_TRUE(opened.isSuccess) << opened.message.toStdString();
  ASSERT_TRUE(opened.response && opened.response->transactionNumber);
  // Taken from the response, not written out, because this is the key under which the service
  // remembers the terminal type.
  const QString number = *opened.response->transactionNumber;
  ASSERT_EQ(pax->frames().size(), 1);
  PaymentTerminalRequest asked;
  asked.ecrRefNum = QStringLiteral("R1");
  asked.amount = 20;
  // The hold is opened without a tip, and the frame must carry a tip of zero, which is not the
  // same as leaving the field unset.
  asked.tip = 0.0;
  EXPECT_EQ(pax->frames()[0], PaxUtils::commandFrame(QStringLiteral("Auth"), asked));
  EXPECT_EQ(PaymentTerminalService::preAuthTerminalType(number), "pax");

  FakeDejavooTerminal dejavoo;
  // From here on the stored type points to Dejavoo. Only the remembered type can still lead the
  // next two calls to the PAX terminal.
  store(QStringLiteral("dejavoo"), dejavoo.host());
  // Drops the Auth frame, so the two frames counted below are the increment and the capture.
  pax->clearRequests();
  const PaymentResult raised = run(PaymentTerminalService::incrementalAuth(pax->host(), QStringLiteral("R1"), number, 5));
  EXPECT_TRUE(raised.isSuccess) << raised.message.toStdString();
  const PaymentResult captured = run(PaymentTerminalService::postAuth(pax->host(), QStringLiteral("R1"), number, 25, 4));
  EXPECT_TRUE(captured.isSuccess) << captured.message.toStdString();
  ASSERT_EQ(pax->frames().size(), 2);
  PaymentTerminalRequest increment;
  increment.ecrRefNum = QStringLiteral("R1");
  increment.amount = 5;
  increment.tip = 0.0;
  // Unlike the Auth frame, the follow-up requests name the terminal and the transaction they
  // belong to.
  increment.terminalIP = pax->host();
  increment.transactionNum = number;
  EXPECT_EQ(pax->frames()[0], PaxUtils::commandFrame(QStringLiteral("IncrementalAuth"), increment));
  // Same terminal, reference and transaction as the increment. The amount is the full 25, the hold
  // of 20 plus the increment of 5, and not just the difference.
  PaymentTerminalRequest capture = increment;
  capture.amount = 25;
  capture.tip = 4;
  EXPECT_EQ(pax->frames()[1], PaxUtils::commandFrame(QStringLiteral("PostAuth"), capture));
  EXPECT_TRUE(dejavoo.requests().isEmpty());

  // A tab unknown to this run: the stored type, which has no pre-authorisation here.
  pax->clearRequests();
  // The address is still the PAX terminal's, but nothing was remembered for 999. The type comes
  // from the setting, Dejavoo, so the call ends as not set up and neither terminal hears of it.
  const PaymentResult unknown =
      run(PaymentTerminalService::incrementalAuth(pax->host(), QStringLiteral("R9"), QStringLiteral("999"), 5));
  EXPECT_FALSE(unknown.isSuccess);
  EXPECT_EQ(unknown.message, PaymentTerminalApi::kNotSetUp);
  EXPECT_TRUE(pax->frames().isEmpty());
  EXPECT_TRUE(dejavoo.requests().isEmpty());
  PaymentTerminalService::forgetPreAuthsForTesting();
}

// A terminal that answers a hold, its increment and its capture with the whole account: each
// answer holds the last four digits only, so no whole number reaches the order or the screen.
TEST_F(PaymentTerminalApiTest, HoldAnswersHoldTheLastFourDigitsOnly) {
  PaymentTerminalService::forgetPreAuthsForTesting();
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  // The account section holds all sixteen digits, so the shortening has to happen on this side.
  pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                     "01", part({"2000", "", "0"}),
                                     part({"4111111111111111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                     part({"78", "R2", "20261216"}), "", "", "", "EDCTYPE=CREDIT"}));
  const PaymentResult opened = run(PaymentTerminalService::auth(QStringLiteral("R2"), 20));
  ASSERT_TRUE(opened.isSuccess && opened.response) << opened.message.toStdString();
  const QString number = opened.response->transactionNumber.value_or(QString());
  // The entries of a braced list are evaluated in order, so the increment runs before the capture,
  // and both run after the hold whose number they use.
  const struct {
    const char* name;
    PaymentResult answer;
  } rows[] = {{"hold", opened},
              {"increment", run(PaymentTerminalService::incrementalAuth(pax->host(), QStringLiteral("R2"), number, 5))},
              {"capture", run(PaymentTerminalService::postAuth(pax->host(), QStringLiteral("R2"), number, 25, 4))}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.answer.isSuccess && row.answer.response) << row.answer.message.toStdString();
    EXPECT_EQ(row.answer.response->cardNum.value_or(QString()), "1111");
  }
  PaymentTerminalService::forgetPreAuthsForTesting();
}

TEST_F(PaymentTerminalApiTest, CardconnectCaptureIsTrueOnlyFor200) {
  struct Row {
    const char* name;
    int status;
    bool expected;
  };
  // 201 is a success in HTTP terms but still not a capture, which rules out a check for the whole
  // 2xx range.
  const QList<Row> rows = {{"200", 200, true}, {"201", 201, false}, {"404", 404, false}};
  const CardconnectTerminalApi api;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    // The reply is scripted for the relay port only, and the port of the recorded request is
    // checked as well.
    server->replyOnce("POST", "/api/cardconnect/capture", FakeReply::json(Json::object(), row.status),
                      FakeStoreServer::kRelayPort);
    EXPECT_EQ(run(api.capture(CardconnectRequest::capture(12.5, QStringLiteral("RN1")))), row.expected);
    const QList<FakeRequest> got = server->requests("POST", "/api/cardconnect/capture");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].port, FakeStoreServer::kRelayPort);
    EXPECT_EQ(got[0].json()["transactionID"], "RN1");
  }
  // A void sends its reference under the same transactionID key as a capture.
  server->replyOnce("POST", "/api/cardconnect/void", FakeReply::json(Json::object()), FakeStoreServer::kRelayPort);
  EXPECT_TRUE(run(api.deleteTransaction(CardconnectRequest::voidOf(QStringLiteral("POS-1")))));
  EXPECT_EQ(server->last("POST", "/api/cardconnect/void")->json()["transactionID"], "POS-1");
}

}  // namespace
