#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "models/dto/codepay/codepay_key.h"
#include "models/dto/codepay/codepay_request.h"
#include "support/fresh_process.h"
#include "utils/async/clock.h"
#include "utils/async/fake_clock.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

// Runs openssl with an argument list; the test fails on a non-zero exit.
bool _openssl(const QStringList& args, QByteArray* output = nullptr) {
  QProcess process;
  process.start(QStringLiteral("openssl"), args);
  if (!process.waitForFinished(60000)) return false;
  if (output) *output = process.readAllStandardOutput() + process.readAllStandardError();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool _write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A throwaway RSA key pair made for the test run, never kept.
class CodepayKeyTest : public TempStoreTestBase {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir;
    ASSERT_TRUE(dir->isValid());
    keyPath = dir->filePath("key.pem");
    publicPath = dir->filePath("public.pem");
    ASSERT_TRUE(_openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", keyPath}));
    ASSERT_TRUE(QFile::setPermissions(keyPath, kOwnerOnly));
    ASSERT_TRUE(_openssl({"pkey", "-in", keyPath, "-pubout", "-out", publicPath}));
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  // openssl's own verdict on a Base64 signature of `text`.
  static bool verifies(const QString& text, const QString& base64Signature) {
    const QString data = dir->filePath("data.txt");
    const QString signature = dir->filePath("signature.bin");
    if (!_write(data, text.toUtf8()) || !_write(signature, QByteArray::fromBase64(base64Signature.toLatin1())))
      return false;
    QByteArray output;
    const bool ok = _openssl({"dgst", "-sha256", "-verify", publicPath, "-signature", signature, data}, &output);
    return ok && output.contains("Verified OK");
  }

  static inline QTemporaryDir* dir = nullptr;
  static inline QString keyPath;
  static inline QString publicPath;
};

TEST(CodepayRequestTest, WritesTwelveKeysInOrderWithNulls) {
  const CodepayRequest request{.app_id = "app-1", .trans_no = "T9", .tip_amount = 2.0};
  EXPECT_EQ(request.toJson().dump(),
            R"({"sign":null,"app_id":"app-1","merchant_order_no":null,"trans_no":"T9","trans_amount":null,)"
            R"("tip_amount":2.0,"order_amount":null,"surcharge_amount":null,"sales_tax_amount":null,)"
            R"("service_charge_amount":null,"merchant_no":null,"store_no":null})");
}

TEST(CodepayRequestTest, SigningTextKeepsNumbersAndNonEmptyTextsSortedByKey) {
  EXPECT_EQ((CodepayRequest{.app_id = "app-1", .trans_no = "T9", .tip_amount = 1.5}).signingText(),
            "app_id=app-1&tip_amount=1.5&trans_no=T9");
  EXPECT_EQ((CodepayRequest{.app_id = "app-1", .trans_no = "T9", .tip_amount = 2}).signingText(),
            "app_id=app-1&tip_amount=2.0&trans_no=T9");
  // An earlier signature, empty texts and nulls drop out; upper-case keys would sort first.
  EXPECT_EQ((CodepayRequest{.sign = "old", .app_id = "a", .merchant_order_no = "", .merchant_no = "M1", .store_no = ""})
                .signingText(),
            "app_id=a&merchant_no=M1");
  EXPECT_EQ(CodepayRequest{}.signingText(), "");
}

TEST(CodepayRequestTest, OrderNumberAndMerchantNumber) {
  FakeClock clock(0x1a2b3c4d5e6f7LL);
  ScopedClock scope(clock);
  EXPECT_EQ(CodepayRequest::newMerchantOrderNo(), "a2b3c4d5e6f7");
  EXPECT_EQ(CodepayRequest::merchantNoFrom("TID=5;MID=a=b=M-77"), "M-77");
  EXPECT_EQ(CodepayRequest::merchantNoFrom("M-77"), "M-77");
  EXPECT_EQ(CodepayRequest::merchantNoFrom(""), "");
}

TEST_F(CodepayKeyTest, SignatureVerifiesWithThePublicKey) {
  const CodepayKey key = CodepayKey::fromFile(keyPath);
  CodepayRequest request{.app_id = "app-1", .trans_no = "T9", .tip_amount = 1.5};
  request.applySignature(key);
  ASSERT_TRUE(request.sign.has_value());
  EXPECT_EQ(QByteArray::fromBase64(request.sign->toLatin1()).size(), 256);
  EXPECT_TRUE(verifies("app_id=app-1&tip_amount=1.5&trans_no=T9", *request.sign));
  // The signature covers exactly the signing text.
  EXPECT_FALSE(verifies("app_id=app-1&tip_amount=2.0&trans_no=T9", *request.sign));
  // Signing again skips the old "sign" and gives the same text signed (PKCS #1 v1.5 is deterministic).
  const QString first = *request.sign;
  request.applySignature(key);
  EXPECT_EQ(*request.sign, first);
  EXPECT_EQ(request.toJson()["sign"], first.toStdString());
}

// PKCS #1 v1.5 signatures are deterministic: ours are openssl's own bytes, from the key in either
// of its PEM forms.
TEST_F(CodepayKeyTest, SignaturesAreOpensslsOwnBytesFromEitherPemForm) {
  const QString traditional = dir->filePath("traditional.pem");
  ASSERT_TRUE(_openssl({"pkey", "-in", keyPath, "-traditional", "-out", traditional}));
  ASSERT_TRUE(QFile::setPermissions(traditional, kOwnerOnly));
  const QString data = dir->filePath("signed.txt");
  const QString signature = dir->filePath("openssl.sig");
  const QByteArray text = "app_id=app-1&merchant_no=M1&trans_no=T9";
  ASSERT_TRUE(_write(data, text));
  ASSERT_TRUE(_openssl({"dgst", "-sha256", "-sign", keyPath, "-out", signature, data}));
  QFile theirs(signature);
  ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
  const QByteArray expected = theirs.readAll();
  ASSERT_EQ(expected.size(), 256);
  for (const QString& path : {keyPath, traditional}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(CodepayKey::fromFile(path).sign(text), expected);
  }
}

// A key behind a passphrase is refused at once with why: the terminal never asks for one (the
// library's own prompt would wait on the terminal's console).
TEST_F(CodepayKeyTest, AKeyBehindAPassphraseIsRefusedWithoutAskingForIt) {
  const QString locked = dir->filePath("locked.pem");
  ASSERT_TRUE(_openssl({"pkey", "-in", keyPath, "-aes256", "-passout", "pass:secret", "-out", locked}));
  ASSERT_TRUE(QFile::setPermissions(locked, kOwnerOnly));
  try {
    CodepayKey::fromFile(locked);
    ADD_FAILURE() << "a key behind a passphrase was read";
  } catch (const CodepayKeyError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("locked.pem")) << e.what();
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("passphrase")) << e.what();
  }
}

// Without the ciphers' module no request can be signed: the refusal names the key file, the
// module and why, and the key file stays as it was.
TEST_F(CodepayKeyTest, WithoutTheCipherModuleTheKeyIsRefusedAndItsFileKept) {
  expectInFreshProcess([](FreshProcessReport& report) {
    qputenv("POS_CRYPTO_MODULE", "/nonexistent/libpos_crypto.so");
    const auto contents = [] {
      QFile pem(keyPath);
      return pem.open(QIODevice::ReadOnly) ? pem.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    QString message;
    try {
      CodepayKey::fromFile(keyPath);
    } catch (const CodepayKeyError& e) {
      message = QString::fromUtf8(e.what());
    }
    report.expect(message.contains(keyPath) && message.contains("no pos_crypto module found"),
                  "the refusal: " + message);
    report.expect(!before.isEmpty() && contents() == before, QStringLiteral("the key file is kept as it was"));
  });
}

TEST_F(CodepayKeyTest, KeyComesFromTheFileTheSettingsName) {
  SpUtil::getInstance();
  EXPECT_EQ(CodepayKey::keyFilePath(), QDir(qEnvironmentVariable("POS_DATA_DIR")).filePath("codepay_private_key.pem"));
  EXPECT_THROW(CodepayKey::fromSettings(), CodepayKeyError);
  EXPECT_TRUE(SpUtil::putString(CodepayKey::kPathPreference, keyPath));
  EXPECT_EQ(CodepayKey::keyFilePath(), keyPath);
  CodepayRequest request{.app_id = "app-1", .merchant_no = "M1"};
  request.applySignature(CodepayKey::fromSettings());
  EXPECT_TRUE(verifies("app_id=app-1&merchant_no=M1", *request.sign));
}

TEST_F(CodepayKeyTest, RefusesUnprotectedMissingAndWrongFiles) {
  QFile pem(keyPath);
  ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
  const QByteArray bytes = pem.readAll();
  const QByteArray keyBody = bytes.mid(bytes.indexOf('\n') + 1, 40);

  const QString open = dir->filePath("open.pem");
  ASSERT_TRUE(_write(open, bytes));
  ASSERT_TRUE(QFile::setPermissions(open, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  try {
    CodepayKey::fromFile(open);
    ADD_FAILURE() << "a key file others may read was accepted";
  } catch (const CodepayKeyError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("open.pem"));
    EXPECT_FALSE(QByteArray(e.what()).contains(keyBody)) << "the error must not carry the key";
  }

  EXPECT_THROW(CodepayKey::fromFile(dir->filePath("missing.pem")), CodepayKeyError);

  const QString garbage = dir->filePath("garbage.pem");
  ASSERT_TRUE(_write(garbage, "-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n"));
  ASSERT_TRUE(QFile::setPermissions(garbage, kOwnerOnly));
  EXPECT_THROW(CodepayKey::fromFile(garbage), CodepayKeyError);

  const QString ec = dir->filePath("ec.pem");
  ASSERT_TRUE(_openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", ec}));
  ASSERT_TRUE(QFile::setPermissions(ec, kOwnerOnly));
  EXPECT_THROW(CodepayKey::fromFile(ec), CodepayKeyError);
}

}  // namespace
