// The program's own cryptography against published answers: the digests and message codes
// (FIPS 180 examples, RFC 4231), the comparison of secrets and the random source.
#include "utils/crypto/crypto.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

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

}  // namespace
