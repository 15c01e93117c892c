#include "utils/uuid_utils.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "utils/sp_utils.h"

namespace {

TEST(UuidUtils, Version5MatchesRfc4122) {
  EXPECT_EQ(UuidUtils::uuid5(UuidUtils::dnsNamespace, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
  EXPECT_EQ(UuidUtils::uuid5(UuidUtils::dnsNamespace, "www.example.com"), "2ed6657d-e927-568b-95e1-2665a8aea6a2");
  EXPECT_THROW(UuidUtils::uuid5("not-a-uuid", "x"), std::invalid_argument);
}

TEST(UuidUtils, GenUuidIsSixteenLowerHexWithVersionNibble) {
  const QRegularExpression shape(QStringLiteral("^[0-9a-f]{16}\\z"));
  for (int i = 0; i < 50; ++i) {
    const QString id = UuidUtils::genUuid();
    EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(id[12], u'5') << id.toStdString();
  }
  // Same microsecond and terminal give the same reference; the terminal name matters.
  EXPECT_EQ(UuidUtils::genUuid(1700000000123456, "T1"), UuidUtils::genUuid(1700000000123456, "T1"));
  EXPECT_NE(UuidUtils::genUuid(1700000000123456, "T1"), UuidUtils::genUuid(1700000000123456, "T2"));
  QString expected = UuidUtils::uuid5(UuidUtils::dnsNamespace, "1700000000123456T1");
  expected.remove(u'-');
  EXPECT_EQ(UuidUtils::genUuid(1700000000123456, "T1"), expected.left(16));
}

TEST(UuidUtils, Version4IsRandom) {
  const QRegularExpression shape(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"));
  QSet<QString> seen;
  for (int i = 0; i < 200; ++i) {
    const QString id = UuidUtils::uuid4();
    EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200);
}

}  // namespace
