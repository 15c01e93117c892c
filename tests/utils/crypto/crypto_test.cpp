// The program's own cryptography against published answers: the digests and message codes
// (FIPS 180 examples, RFC 4231), AES-CBC (the NIST SP 800-38A examples), the comparison of
// secrets and the random source; the ciphers' module loaded from many threads at once, and every
// operation's refusal without it.
#include "utils/crypto/crypto.h"

#include <QSet>
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "support/fresh_process.h"
#include "utils/fernet.h"
#include "utils/fernet_example.h"

namespace {

// NIST SP 800-38A, F.2.1 and F.2.5: four blocks under AES-128 and AES-256 with the vector 00 … 0f.
// PKCS #7 adds a fifth block (sixteen bytes of 0x10), whose ciphertext comes from openssl enc.
const QByteArray kNistIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kNistPlain = QByteArray::fromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const QByteArray kNistKey128 = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kNistCipher128 = QByteArray::fromHex(
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
const QByteArray kPaddingBlock128 = QByteArray::fromHex("8cb82807230e1321d3fae00d18cc2012");
const QByteArray kNistKey256 = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray kNistCipher256 = QByteArray::fromHex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
const QByteArray kPaddingBlock256 = QByteArray::fromHex("3f461796d6b0d6b2e0c2a72b4d80e644");

TEST(Crypto, DigestsAndMessageCodesGiveThePublishedAnswers) {
  struct Row {
    const char* name;
    QByteArray got;
    const char* hex;
  };
  const Row rows[] = {
      {"SHA-1 of abc", Crypto::sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"SHA-1 of nothing", Crypto::sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"SHA-1 over two blocks", Crypto::sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"HMAC-SHA256, case 1", Crypto::hmacSha256(QByteArray(20, '\x0b'), "Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"HMAC-SHA256, case 2", Crypto::hmacSha256("Jefe", "what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"HMAC-SHA256, case 6 (a key longer than a block)",
       Crypto::hmacSha256(QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got.toHex(), QByteArray(row.hex));
  }
}

TEST(Crypto, SecretsCompareEqualOnlyWhenEveryByteIsTheSame) {
  const QByteArray mac = QByteArray::fromHex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  auto changed = [&](qsizetype at) {
    QByteArray out = mac;
    out[at] = char(out[at] ^ 0x01);
    return out;
  };
  const struct {
    const char* name;
    QByteArray a;
    QByteArray b;
    bool equal;
  } rows[] = {
      {"the same bytes", mac, QByteArray(mac.constData(), mac.size()), true},
      {"both empty", QByteArray(), QByteArray(), true},
      {"the first byte differs", mac, changed(0), false},
      {"a middle byte differs", mac, changed(17), false},
      {"the last byte differs", mac, changed(31), false},
      {"one is a prefix of the other", mac, mac.left(31), false},
      {"one is empty", mac, QByteArray(), false},
      {"equal but for the high bit", QByteArray("\x80", 1), QByteArray("\x00", 1), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Crypto::equalInConstantTime(row.a, row.b), row.equal);
    EXPECT_EQ(Crypto::equalInConstantTime(row.b, row.a), row.equal);
  }
}

TEST(Crypto, RandomBytesHaveTheLengthAskedForAndDoNotRepeat) {
  for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(3), qsizetype(16), qsizetype(33)}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(Crypto::randomBytes(count).size(), count);
  }
  // 128 bits at a time: a repeat, or a byte position that never changes, is a broken source.
  QSet<QByteArray> seen;
  QByteArray seenBits(16, '\0');
  const QByteArray first = Crypto::randomBytes(16);
  for (int i = 0; i < 200; ++i) {
    const QByteArray draw = Crypto::randomBytes(16);
    seen.insert(draw);
    for (int b = 0; b < 16; ++b) seenBits[b] = char(seenBits[b] | (draw[b] ^ first[b]));
  }
  EXPECT_EQ(seen.size(), 200);
  for (int b = 0; b < 16; ++b) EXPECT_EQ(quint8(seenBits[b]), 0xff) << "byte " << b;
}

TEST(Crypto, AesCbcGivesThePublishedCiphertextsAndReadsThemBack) {
  const struct {
    const char* name;
    QByteArray key;
    QByteArray cipher;
  } rows[] = {
      {"AES-128", kNistKey128, kNistCipher128 + kPaddingBlock128},
      {"AES-256", kNistKey256, kNistCipher256 + kPaddingBlock256},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QString problem;
    EXPECT_EQ(Crypto::aesCbcEncrypt(row.key, kNistIv, kNistPlain, &problem), row.cipher) << problem.toStdString();
    EXPECT_EQ(Crypto::aesCbcDecrypt(row.key, kNistIv, row.cipher, &problem), kNistPlain) << problem.toStdString();
  }
}

TEST(Crypto, AesCbcPadsEveryLengthToWholeBlocks) {
  for (const qsizetype length : {0, 1, 15, 16, 17, 31, 32, 1000}) {
    SCOPED_TRACE(length);
    const QByteArray plain = kNistPlain.repeated(16).left(length);
    for (const QByteArray& key : {kNistKey128, kNistKey256}) {
      const std::optional<QByteArray> cipher = Crypto::aesCbcEncrypt(key, kNistIv, plain);
      ASSERT_TRUE(cipher.has_value());
      // Always some padding, at most one whole block of it.
      EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
      EXPECT_EQ(Crypto::aesCbcDecrypt(key, kNistIv, *cipher), plain);
    }
  }
}

TEST(Crypto, AesCbcRefusesWrongSizesAndBadPaddingWithAReason) {
  // One block of text enciphers to itself and a block of padding; changing the first block's last
  // byte changes the padding's last byte alike (CBC), 0x10 to 0x00, which is never padding.
  const QByteArray sixteen("0123456789abcdef");
  QByteArray badPadding = *Crypto::aesCbcEncrypt(kNistKey128, kNistIv, sixteen);
  badPadding[15] = char(badPadding[15] ^ 0x10);
  const struct {
    const char* name;
    QByteArray key;
    QByteArray iv;
    QByteArray cipher;
    const char* reason;
  } rows[] = {
      {"a 24-byte key", QByteArray(24, 'k'), kNistIv, kNistCipher128, "16 or 32 bytes, not 24"},
      {"no key", QByteArray(), kNistIv, kNistCipher128, "16 or 32 bytes, not 0"},
      {"a 15-byte vector", kNistKey128, kNistIv.left(15), kNistCipher128, "vector is 16 bytes, not 15"},
      {"no ciphertext", kNistKey128, kNistIv, QByteArray(), "not a whole number of blocks"},
      {"a block and a byte", kNistKey128, kNistIv, kNistCipher128.left(17), "not a whole number of blocks"},
      {"a last byte that is no padding", kNistKey128, kNistIv, badPadding, "padding"},
      // The published ciphertext has no padding block: its last plaintext byte (0x10) asks for a
      // whole block of padding that is not there.
      {"no padding at all", kNistKey128, kNistIv, kNistCipher128, "padding"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QString problem;
    EXPECT_FALSE(Crypto::aesCbcDecrypt(row.key, row.iv, row.cipher, &problem).has_value());
    EXPECT_TRUE(problem.contains(QLatin1String(row.reason))) << problem.toStdString();
  }
  QString problem;
  EXPECT_FALSE(Crypto::aesCbcEncrypt(QByteArray(24, 'k'), kNistIv, "x", &problem).has_value());
  EXPECT_TRUE(problem.contains(QLatin1String("16 or 32 bytes"))) << problem.toStdString();
  EXPECT_FALSE(Crypto::aesCbcEncrypt(kNistKey256, kNistIv.left(8), "x", &problem).has_value());
  EXPECT_TRUE(problem.contains(QLatin1String("vector is 16 bytes"))) << problem.toStdString();
}

// The first use of the ciphers may come from several threads at once (store events are
// deciphered on workers): the module loads once, and every thread gets the right answer.
TEST(Crypto, TheModuleLoadsOnceForThreadsThatAllUseItFirst) {
  expectInFreshProcess([](FreshProcessReport& report) {
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::optional<QByteArray>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        answers[size_t(i)] = Crypto::aesCbcEncrypt(kNistKey256, kNistIv, kNistPlain);
      });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i)
      report.expect(answers[size_t(i)] == kNistCipher256 + kPaddingBlock256,
                    QStringLiteral("thread %1's answer").arg(i));
    report.expect(Crypto::moduleAvailable(), QStringLiteral("the module is there"));
  });
}

// Without the module every cipher operation fails, saying which module is missing and why, and
// the log says so; what QtCore does goes on working.
TEST(Crypto, WithoutTheModuleEveryCipherFailsWithTheModulesNameAndWhy) {
  expectInFreshProcess(
      [](FreshProcessReport& report) {
        qputenv("POS_CRYPTO_MODULE", "/nonexistent/libpos_crypto.so");
        const QString why = QStringLiteral("no pos_crypto module found");
        // Each operation's answer and reason, read before the report names them.
        const auto refused = [&](const char* what, bool failed, const QString& problem) {
          report.expect(failed && problem == why,
                        QStringLiteral("%1 failed: %2, said: %3").arg(what).arg(failed).arg(problem));
        };
        QString problem;
        bool failed = !Crypto::moduleAvailable(&problem);
        refused("moduleAvailable", failed, problem);
        problem.clear();
        failed = !Crypto::aesCbcEncrypt(kNistKey256, kNistIv, kNistPlain, &problem);
        refused("aesCbcEncrypt", failed, problem);
        problem.clear();
        failed = !Crypto::aesCbcDecrypt(kNistKey256, kNistIv, kNistCipher256, &problem);
        refused("aesCbcDecrypt", failed, problem);
        problem.clear();
        Crypto::RsaPrivateKey::Problem kind = Crypto::RsaPrivateKey::Problem::none;
        failed = !Crypto::RsaPrivateKey::fromPem("-----BEGIN PRIVATE KEY-----", &kind, &problem);
        refused("RsaPrivateKey::fromPem", failed && kind == Crypto::RsaPrivateKey::Problem::moduleMissing, problem);
        problem.clear();
        failed = Fernet::encrypt(QByteArrayLiteral("0123456789abcdef0123456789ABCDEF"), "x", 100, &problem).isEmpty();
        refused("Fernet::encrypt", failed, problem);
        // A token that is well signed still cannot be read.
        problem.clear();
        failed = !Fernet::decrypt(fernetExampleKey(), kFernetExampleToken, &problem);
        refused("Fernet::decrypt", failed, problem);
        report.expect(Crypto::sha1("abc").toHex() == "a9993e364706816aba3e25717850c26c9cd0d89d", "SHA-1 goes on");
        report.expect(Crypto::randomBytes(16).size() == 16, "random bytes go on");
      },
      "cryptography: no pos_crypto module found - nothing can be enciphered, deciphered or signed");
}

}  // namespace
