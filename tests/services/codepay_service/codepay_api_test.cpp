/*
 * Runs the payment cloud client against an HTTPS fake and checks both the requests it signs and
 * the results it makes of the replies. One RSA key pair is made for the whole suite with the
 * openssl command. Before each test the private key's path, the fake's address and an app id go
 * into preferences, where the client looks them up. Signatures are checked by openssl with the
 * public key, so the client's signing code is not its own judge. Tests about exact times install a
 * fake clock before the call starts.
 */
#include "services/codepay_service/codepay_api.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "models/dto/codepay/codepay_key.h"
#include "services/card_terminal_test_base.h"
#include "utils/async/fake_clock.h"
#include "utils/codepay_utils/codepay_utils.h"
#include "utils/json.h"

namespace {

// Applied to the private key after openssl has written it, so its mode does not depend on what the
// tool or the umask left.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Needs openssl on the PATH. False covers a program that did not start, one that ran past 60
// seconds and a non-zero exit, which is also how openssl reports a signature that does not match.
bool _openssl(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral("openssl"), args);
  if (!process.waitForFinished(60000)) return false;
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A short write counts as a failure. The file is closed when the function returns, so an openssl
// process started afterwards reads the flushed content.
bool _write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The payload is JSON text inside JSON: {"trans_no": "T-1"} travels as one string value, so the
// client parses twice. The code is the string "0"; RepliesAndRefusals shows that the number 0 is a
// failure.
Json _success(const Json& data) { return {{"code", "0"}, {"msg", "ok"}, {"data", data.dump()}}; }

// The key files are static and shared, because generating an RSA key is slow and no test changes
// them.
class CodepayApiTest : public CardTerminalTestBase {
 protected:
  // The order matters: the directory gives the paths, and the public key is derived from the
  // private file, so that file has to exist first.
  static void SetUpTestSuite() {
    dir = new QTemporaryDir;
    ASSERT_TRUE(dir->isValid());
    keyPath = dir->filePath("key.pem");
    publicPath = dir->filePath("public.pem");
    ASSERT_TRUE(_openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", keyPath}));
    ASSERT_TRUE(QFile::setPermissions(keyPath, kOwnerOnly));
    ASSERT_TRUE(_openssl({"pkey", "-in", keyPath, "-pubout", "-out", publicPath}));
  }
  // Deleting the directory object removes the key files too.
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  // The base goes first, because the fake whose authority is stored here is created there.
  void SetUp() override {
    CardTerminalTestBase::SetUp();
    EXPECT_TRUE(SpUtil::putString(CodepayKey::kPathPreference, keyPath));
    EXPECT_TRUE(SpUtil::putString(CodepayUtils::kCloudHostKey, cloud->authority()));
    EXPECT_TRUE(SpUtil::putString(CodepayUtils::kAppIdKey, QStringLiteral("app-1")));
  }

  // The signature checked by openssl against the public key.
  static bool verifies(const QString& text, const QString& base64Signature) {
    // The two file names are reused by each call. Opening for writing truncates, so a shorter text
    // leaves no tail of the previous one.
    const QString data = dir->filePath("data.txt");
    const QString signature = dir->filePath("signature.bin");
    if (!_write(data, text.toUtf8()) || !_write(signature, QByteArray::fromBase64(base64Signature.toLatin1())))
      return false;
    return _openssl({"dgst", "-sha256", "-verify", publicPath, "-signature", signature, data});
  }

  static inline QTemporaryDir* dir = nullptr;
  static inline QString keyPath;
  static inline QString publicPath;
  CodepayApi api;
};

TEST_F(CodepayApiTest, EveryRequestIsSignedOverItsSortedKeys) {
  // The clock is fixed because a void takes its order number from it: the last twelve hex digits
  // of 0x1a2b3c4d5e6f7 are a2b3c4d5e6f7, the value the void rows expect.
  FakeClock clock(0x1a2b3c4d5e6f7LL);
  ScopedClock scope(clock);
  cloud->reply("POST", "/api/payments/*", FakeReply::json(_success({{"trans_no", "T-1"}})));
  // Keys that go out as null unless a row sets them; the body names them even when the call has no
  // value for them.
  const Json nulls = {{"trans_no", nullptr}, {"trans_amount", nullptr}, {"tip_amount", nullptr},
                      {"order_amount", nullptr}, {"surcharge_amount", nullptr}, {"sales_tax_amount", nullptr},
                      {"service_charge_amount", nullptr}, {"merchant_no", nullptr}, {"store_no", nullptr}};
  struct Row {
    const char* name;
    // A function and not a started task, so that a row's request goes out after the record has
    // been cleared for it.
    std::function<QCoro::Task<PaymentResult>()> call;
    QString path;
    Json set;  // the keys besides "sign" that are not null
    // The text that is signed: the pairs sorted by key and joined with "&", without "sign" and
    // without null or empty values. With an empty transaction number the body still has trans_no
    // as "", but the text ends after merchant_order_no. A tip of 3 is written as 3.0.
    QString signedText;
  };
  const QList<Row> rows = {
      {"void", [&] { return api.voidTransaction({.transactionNum = "T-1"}); }, "/api/payments/cancel",
       {{"app_id", "app-1"}, {"merchant_order_no", "a2b3c4d5e6f7"}, {"trans_no", "T-1"}},
       "app_id=app-1&merchant_order_no=a2b3c4d5e6f7&trans_no=T-1"},
      {"tip adjust: tip_amount sorts before trans_no",
       [&] { return api.tipAdjust({.tip = 3, .transactionNum = "T-1"}); }, "/api/payments/tip-adjustment",
       {{"app_id", "app-1"}, {"trans_no", "T-1"}, {"tip_amount", 3.0}}, "app_id=app-1&tip_amount=3.0&trans_no=T-1"},
      {"batch close", [&] { return api.batchClose("merchantNo=M-77"); }, "/api/payments/batch-close",
       {{"app_id", "app-1"}, {"merchant_no", "M-77"}}, "app_id=app-1&merchant_no=M-77"},
      {"batch close without a merchant number", [&] { return api.batchClose("merchantNo="); },
       "/api/payments/batch-close", {{"app_id", "app-1"}, {"merchant_no", ""}}, "app_id=app-1"},
      {"void of an empty transaction number", [&] { return api.voidTransaction({.transactionNum = ""}); },
       "/api/payments/cancel", {{"app_id", "app-1"}, {"merchant_order_no", "a2b3c4d5e6f7"}, {"trans_no", ""}},
       "app_id=app-1&merchant_order_no=a2b3c4d5e6f7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->clearRequests();
    EXPECT_TRUE(run(row.call()).isSuccess);
    ASSERT_EQ(cloud->requests().size(), 1);
    const FakeRequest r = cloud->requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, row.path);
    Json body = r.json();
    ASSERT_TRUE(body["sign"].is_string());
    const QString sign = QString::fromStdString(body["sign"].get<std::string>());
    EXPECT_EQ(body.begin().key(), "sign") << "the body lists every key, sign first";
    // Nine nullable keys plus app_id, merchant_order_no and sign make twelve. This check has to
    // come before the loop below, because body[key] on a non-const Json adds a missing key as null
    // and would hide its absence.
    EXPECT_EQ(body.size(), 12u);
    // This check and the next belong together: the first shows that openssl runs and accepts the
    // text, the second that it rejects a changed one.
    EXPECT_TRUE(verifies(row.signedText, sign)) << row.signedText.toStdString();
    EXPECT_FALSE(verifies(row.signedText + "&x=1", sign)) << "the check can fail";
    // Starts from all nulls and overlays the row's values, so a key filled by mistake is noticed
    // as well.
    Json expected = nulls;
    for (auto it = row.set.begin(); it != row.set.end(); ++it) expected[it.key()] = it.value();
    for (auto it = expected.begin(); it != expected.end(); ++it) EXPECT_EQ(body[it.key()], it.value()) << it.key();
  }
}

// No fake clock is installed here, so the two voids read different microseconds. Twelve hex digits
// hold 2^48 microseconds, so the numbers start over after about 8.9 years.
TEST_F(CodepayApiTest, AVoidsOrderNumberIsTwelveHexDigitsAndChanges) {
  cloud->reply("POST", "/api/payments/cancel", FakeReply::json(_success(Json::object())));
  run(api.voidTransaction({.transactionNum = "T"}));
  run(api.voidTransaction({.transactionNum = "T"}));
  ASSERT_EQ(cloud->requests().size(), 2);
  const QRegularExpression hex12(QStringLiteral("^[0-9a-f]{12}$"));
  const std::string a = cloud->requests()[0].json()["merchant_order_no"].get<std::string>();
  const std::string b = cloud->requests()[1].json()["merchant_order_no"].get<std::string>();
  EXPECT_TRUE(hex12.match(QString::fromStdString(a)).hasMatch()) << a;
  EXPECT_NE(a, b);
}

// Shows where a failure's message comes from: "msg" in a 200 reply, the body text for another
// status, and a fixed sentence when the reply has no text. A 202 is a failure although it is a
// 2xx.
TEST_F(CodepayApiTest, RepliesAndRefusals) {
  struct Row {
    const char* name;
    FakeReply reply;
    bool ok;
    QString message;
  };
  const QList<Row> rows = {
      {"success", FakeReply::json(_success({{"trans_no", "T-1"}, {"cardNum", "1111"}, {"cardType", "visa"},
                                            {"trans_amount", "12.5"}, {"tip_amount", "2"}, {"authCode", "A1"}})),
       true, ""},
      {"code 0 as a number is a failure", FakeReply::json({{"code", 0}, {"msg", "numeric"}}), false, "numeric"},
      {"refused", FakeReply::json({{"code", "E1"}, {"msg", "Transaction not found"}}), false, "Transaction not found"},
      {"refused without text", FakeReply::json({{"code", "E1"}}), false, "The CodePay service refused the request"},
      {"bad request", FakeReply::text("bad sign", 400), false, "bad sign"},
      {"accepted but not done", FakeReply::text("later", 202), false, "later"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->replyOnce("POST", "/api/payments/tip-adjustment", row.reply);
    const PaymentResult result = run(api.tipAdjust({.tip = 2, .transactionNum = "T-1"}));
    EXPECT_EQ(result.isSuccess, row.ok);
    EXPECT_EQ(result.message, row.message);
    // The amounts arrive as text, so "12.5" has to become 12.5, and the card type is put in upper
    // case.
    if (row.ok) {
      EXPECT_DOUBLE_EQ(result.response->totalAmount, 12.5);
      EXPECT_DOUBLE_EQ(result.response->tipAmount, 2);
      EXPECT_EQ(result.response->cardType, "VISA");
      EXPECT_EQ(result.response->statusID, 5);
      EXPECT_EQ(result.response->terminalType, "codepay");
    }
  }
  // A reply with code "0" whose inner text does not parse raises an exception instead of giving a
  // failed result, so callers have to be ready for both.
  cloud->replyOnce("POST", "/api/payments/cancel", FakeReply::json({{"code", "0"}, {"data", "{broken"}}));
  EXPECT_THROW(run(api.voidTransaction({.transactionNum = "T"})), std::invalid_argument);
}

// The key is read before anything is sent: a missing file gives a failed result that names it, and
// the cloud sees no request.
TEST_F(CodepayApiTest, AnUnusableKeySendsNothing) {
  EXPECT_TRUE(SpUtil::putString(CodepayKey::kPathPreference, dir->filePath("missing.pem")));
  const PaymentResult result = run(api.batchClose("merchantNo=M"));
  EXPECT_FALSE(result.isSuccess);
  EXPECT_TRUE(result.message.contains("missing.pem")) << result.message.toStdString();
  EXPECT_TRUE(cloud->requests().isEmpty());
}

TEST_F(CodepayApiTest, TheCloudIsReachedOnlyOverVerifiedTlsAndWithinItsDeadline) {
  // A cloud whose authority the client was not told to trust (on an address of its own, so no
  // connection is shared with the trusted one).
  FakeCloudServer untrusted;
  // The reply would be a success, so the failure below can come only from the connection.
  untrusted.reply("POST", "/api/payments/*", FakeReply::json(_success(Json::object())));
  // The same api object is used throughout; it picks up the new host because the preference is
  // read for each call.
  EXPECT_TRUE(SpUtil::putString(CodepayUtils::kCloudHostKey, untrusted.authority()));
  EXPECT_FALSE(run(api.batchClose("merchantNo=M")).isSuccess);
  EXPECT_TRUE(untrusted.requests().isEmpty()) << "an untrusted certificate ends the call before the request";
  EXPECT_TRUE(SpUtil::putString(CodepayUtils::kCloudHostKey, cloud->authority()));

  // The reply is held back so that the deadline, not an answer, ends the call.
  cloud->reply("POST", "/api/payments/*", FakeReply::json(_success(Json::object())).after(20000));

  FakeClock clock;
  // Installed before the call, so that the call's deadline is measured on this clock.
  ScopedClock scope(clock);
  QCoro::Task<PaymentResult> task = api.batchClose("merchantNo=M");
  // Time may move only after the request has arrived; before that the deadline would be tested
  // against the connection set-up.
  ASSERT_TRUE(cloud->waitForRequests(1));
  // 29999 ms must leave the call waiting and one more ms must end it, which puts the deadline at
  // exactly 30 seconds. The pause between them gives a call that ends too early time to show it.
  clock.advance(29999);
  settle(50);
  EXPECT_FALSE(task.isReady());
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return task.isReady(); }));
  const PaymentResult result = run(std::move(task));
  EXPECT_FALSE(result.isSuccess);
  EXPECT_EQ(result.message, "Request timed out");
}

TEST_F(CodepayApiTest, LogLinesCarryNeitherKeyNorSignature) {
  cloud->reply("POST", "/api/payments/*", FakeReply::json(_success({{"cardNum", "4111111111111111"}})));
  run(api.tipAdjust({.tip = 1, .transactionNum = "T-1"}));
  const QString sign = QString::fromStdString(cloud->requests()[0].json()["sign"].get<std::string>());
  QFile pem(keyPath);
  ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
  const QStringList pemLines = QString::fromLatin1(pem.readAll()).split(u'\n');
  expectNoLogLineHolds({sign.left(40), pemLines.value(1).left(40), "4111111111111111"});
}

}  // namespace
