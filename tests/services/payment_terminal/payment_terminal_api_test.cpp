#include "services/payment_terminal/payment_terminal_api.h"

#include "local_storage/local_storage.h"
#include "services/payment_terminal/cardconnect_terminal_api.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_dejavoo_terminal.h"
#include "support/fake_pax_terminal.h"
#include "utils/json.h"

namespace {

class PaymentTerminalApiTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
    store(QStringLiteral("pax"));
  }
  void TearDown() override {
    pax.reset();
    PaymentTestBase::TearDown();
  }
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
    Json last;
    const QString prefix = QStringLiteral("payment data request: ");
    for (const QString& line : logLines()) {
      const qsizetype at = line.indexOf(prefix);
      if (at < 0) continue;
      const QByteArray text = line.mid(at + prefix.size()).toUtf8();
      last = Json::parse(text.constData(), text.constData() + text.size());
    }
    return last;
  }

  std::unique_ptr<FakePaxTerminal> pax;
};

TEST_F(PaymentTerminalApiTest, TypesWithoutADriverAnswerTheSetupTextAndReachNoTerminal) {
  EXPECT_TRUE(LocalStorage::setDeviceBrand(QStringLiteral("generic")));
  for (const char* type : {"adyen", "adyenTerminal", "adyenCardReader", "clover", "cardconnect", "none", "local", "Pax"}) {
    SCOPED_TRACE(type);
    const PaymentTerminalApi api{QString::fromLatin1(type)};
    const PaymentResult sale = run(api.payCC(QStringLiteral("R1"), false, 10, 1.0));
    EXPECT_FALSE(sale.isSuccess);
    EXPECT_EQ(sale.message, PaymentTerminalApi::kNotSetUp);
    EXPECT_EQ(run(api.refundCC(QStringLiteral("R0"), 5)).message, PaymentTerminalApi::kNotSetUp);
    EXPECT_FALSE(run(api.voidCC(pax->host(), QStringLiteral("R1"), QStringLiteral("T1"), 10)));
    EXPECT_FALSE(run(api.tipAdjustCC(pax->host(), QStringLiteral("R1"), QStringLiteral("T1"), 1, 11)));
    EXPECT_FALSE(run(api.doBatch(pax->host(), QString())));
    EXPECT_FALSE(run(api.getSummary(pax->host())).has_value());
  }
  EXPECT_EQ(run(PaymentTerminalApi(QStringLiteral("dejavoo")).auth(QStringLiteral("R1"), 10)).message,
            PaymentTerminalApi::kNotSetUp);
  EXPECT_TRUE(pax->requests().isEmpty());

  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
  EXPECT_EQ(run(PaymentTerminalService::payCC(QStringLiteral("R1"), 10, 1.0)).message, PaymentTerminalApi::kNotSetUp);
  EXPECT_FALSE(run(PaymentTerminalApi(QStringLiteral("pax")).getEBTBalance(QStringLiteral("food"), "R1")).has_value());
  EXPECT_TRUE(pax->requests().isEmpty());
}

TEST_F(PaymentTerminalApiTest, TipAndSignatureAreAskedOnlyWhenTheOrderAllowsIt) {
  struct Row {
    const char* name;
    bool dineinOverride;
    bool expected;
  };
  for (const Row& row : {Row{"dine-in order", false, false}, Row{"other order", true, true}}) {
    SCOPED_TRACE(row.name);
    pax->clearRequests();
    run(PaymentTerminalService::payCC(QStringLiteral("R1"), 12.5, 2.0, row.dineinOverride, QStringLiteral("INV-9")));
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
  const PaymentResult declined = run(PaymentTerminalService::payCC(QStringLiteral("R1"), 12.5, 2.0));
  EXPECT_FALSE(declined.isSuccess);
  EXPECT_NE(declined.message, PaymentTerminalApi::kNotSetUp);
  EXPECT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(pax->badFrames(), 0);
}

TEST_F(PaymentTerminalApiTest, DejavooVoidCarriesTheAmountToTheTransactionsTerminal) {
  FakeDejavooTerminal dejavoo;
  dejavoo.reply(FakeDejavooTerminal::xml(QStringLiteral("<xmp><response><Message>Declined</Message></response></xmp>")));
  store(QStringLiteral("dejavoo"), dejavoo.host());
  const PaymentTerminalApi api(QStringLiteral("dejavoo"));
  EXPECT_FALSE(run(api.voidCC(dejavoo.host(), QStringLiteral("R1"), QStringLiteral("T9"), 23.45)));
  ASSERT_EQ(dejavoo.requests().size(), 1);
  const QString voidText = FakeDejavooTerminal::transaction(dejavoo.requests()[0]);
  EXPECT_TRUE(voidText.contains(QStringLiteral("23.45"))) << voidText.toStdString();
  EXPECT_TRUE(voidText.contains(QStringLiteral("R1"))) << voidText.toStdString();
}

TEST_F(PaymentTerminalApiTest, CardconnectCaptureIsTrueOnlyFor200) {
  struct Row {
    const char* name;
    int status;
    bool expected;
  };
  const QList<Row> rows = {{"200", 200, true}, {"201", 201, false}, {"404", 404, false}};
  const CardconnectTerminalApi api;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    server->replyOnce("POST", "/api/cardconnect/capture", FakeReply::json(Json::object(), row.status),
                      FakeStoreServer::kRelayPort);
    EXPECT_EQ(run(api.capture(CardconnectRequest::capture(12.5, QStringLiteral("RN1")))), row.expected);
    const QList<FakeRequest> got = server->requests("POST", "/api/cardconnect/capture");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].port, FakeStoreServer::kRelayPort);
    EXPECT_EQ(got[0].json()["transactionID"], "RN1");
  }
  server->replyOnce("POST", "/api/cardconnect/void", FakeReply::json(Json::object()), FakeStoreServer::kRelayPort);
  EXPECT_TRUE(run(api.deleteTransaction(CardconnectRequest::voidOf(QStringLiteral("POS-1")))));
  EXPECT_EQ(server->last("POST", "/api/cardconnect/void")->json()["transactionID"], "POS-1");
}

}  // namespace
