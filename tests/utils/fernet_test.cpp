// Fernet tokens against the reference implementation of the format (python3-cryptography), in
// both directions, and the refusals of a reader: another key, a changed byte, another version.
#include "utils/fernet.h"

#include <QProcess>
#include <gtest/gtest.h>

#include "utils/fernet_example.h"

namespace {

const QByteArray kKey = QByteArrayLiteral("0123456789abcdef0123456789ABCDEF");

// Runs a python3 snippet with the arguments; its standard output, or none when python3 or its
// cryptography package is not there.
std::optional<QByteArray> python(const char* script, const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + args);
  if (!p.waitForStarted(5000) || !p.waitForFinished(20000) || p.exitCode() != 0) return std::nullopt;
  return p.readAllStandardOutput().trimmed();
}
bool havePythonFernet() {
  return python("import cryptography.fernet", {}).has_value();
}

const char* const kDecrypt =
    "import sys, base64\n"
    "from cryptography.fernet import Fernet\n"
    "f = Fernet(base64.urlsafe_b64encode(sys.argv[1].encode()))\n"
    "sys.stdout.write(f.decrypt(sys.argv[2].encode()).decode())\n";
const char* const kEncrypt =
    "import sys, base64\n"
    "from cryptography.fernet import Fernet\n"
    "f = Fernet(base64.urlsafe_b64encode(sys.argv[1].encode()))\n"
    "sys.stdout.write(f.encrypt_at_time(sys.argv[2].encode(), int(sys.argv[3])).decode())\n";

TEST(Fernet, TheReferenceReadsOurTokensAndWeReadItsTokens) {
  if (!havePythonFernet()) GTEST_SKIP() << "python3 with the cryptography package is not installed";
  // Lengths around the block size, and text beyond ASCII.
  for (const QString& plain : {QStringLiteral(""), QStringLiteral("x"), QStringLiteral("0123456789abcde"),
                              QStringLiteral("0123456789abcdef"), QStringLiteral("{\"tableName\":\"桌 12\"}")}) {
    SCOPED_TRACE(plain.toStdString());
    const QString ours = Fernet::encrypt(kKey, plain.toUtf8(), 1766000000);
    ASSERT_FALSE(ours.isEmpty());
    const auto read = python(kDecrypt, {QString::fromLatin1(kKey), ours});
    ASSERT_TRUE(read.has_value()) << ours.toStdString();
    EXPECT_EQ(QString::fromUtf8(*read), plain);

    const auto theirs = python(kEncrypt, {QString::fromLatin1(kKey), plain, QStringLiteral("1766000000")});
    ASSERT_TRUE(theirs.has_value());
    const auto back = Fernet::decrypt(kKey, QString::fromLatin1(*theirs));
    ASSERT_TRUE(back.has_value()) << theirs->toStdString();
    EXPECT_EQ(QString::fromUtf8(*back), plain);
  }
}

TEST(Fernet, ThePublishedExampleTokenReads) {
  const QByteArray key = fernetExampleKey();
  const QString& token = kFernetExampleToken;
  ASSERT_EQ(key.size(), 32);
  EXPECT_EQ(Fernet::decrypt(key, token), QByteArray("hello"));
  // The same token with the last byte of its signature changed is refused.
  QByteArray raw = QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding);
  raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 0x01);
  EXPECT_FALSE(Fernet::decrypt(key, QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding))).has_value());
}

TEST(Fernet, TheTokenCarriesTheVersionTheTimeAndAFreshIv) {
  const QString a = Fernet::encrypt(kKey, "same", 0x0102030405);
  const QString b = Fernet::encrypt(kKey, "same", 0x0102030405);
  const QByteArray raw = QByteArray::fromBase64(a.toLatin1(), QByteArray::Base64UrlEncoding);
  ASSERT_EQ(raw.size(), 1 + 8 + 16 + 16 + 32);
  EXPECT_EQ(quint8(raw[0]), 0x80);
  EXPECT_EQ(raw.mid(1, 8), QByteArray::fromHex("0000000102030405"));
  EXPECT_NE(a, b);  // the IV differs
  EXPECT_EQ(a.size() % 4, 0);  // padded
  EXPECT_EQ(Fernet::decrypt(kKey, a), QByteArray("same"));
  EXPECT_EQ(Fernet::decrypt(kKey, b), QByteArray("same"));
}

TEST(Fernet, ReaderRefusesWhatTheKeyDidNotSign) {
  const QString token = Fernet::encrypt(kKey, "customer 42", 100);
  QByteArray raw = QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding);
  auto text = [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding)); };
  // Another key: its signing half differs, so the signature fails. (A key whose cipher half alone
  // differs signs alike; its refusal would rest on the padding, which one decryption in 256 passes.)
  QByteArray otherKey = kKey;
  otherKey[4] = 'z';
  QByteArray flipped = raw;
  flipped[30] = char(flipped[30] ^ 1);
  QByteArray version = raw;
  version[0] = char(0x81);
  const struct {
    const char* what;
    QByteArray key;
    QString token;
  } rows[] = {
      {"another key", otherKey, token},
      {"a changed ciphertext byte", kKey, text(flipped)},
      {"another version", kKey, text(version)},
      {"cut short", kKey, text(raw.left(raw.size() - 1))},
      {"not Base64", kKey, QStringLiteral("***")},
      {"a short key", kKey.left(31), token},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(Fernet::decrypt(row.key, row.token).has_value());
  }
  EXPECT_TRUE(Fernet::encrypt(kKey.left(31), "x", 0).isEmpty());
}

}  // namespace
