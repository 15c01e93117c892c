#include "models/customer/qr_code_login_info.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "utils/json.h"

namespace {

const char* kFull = R"({"sessionId": "abc", "customerId": "c9", "branchId": "b1", "tableName": "T4",
    "createTime": "2024-05-01T13:45:00.000001Z", "expiredTime": "2024-05-01T13:48:00Z"})";

TEST(QRCodeLoginInfo, RequiredKeysOneAtATime) {
  const Json full = Json::parse(kFull);
  const QRCodeLoginInfo info = QRCodeLoginInfo::fromJson(full);
  EXPECT_EQ(info.customerId, "c9");
  EXPECT_EQ(info.createTime.microsecond(), 1);
  EXPECT_EQ(QRCodeLoginInfo::fromJson(info.toJson()), info);
  EXPECT_EQ(info.toJson()["createTime"], "2024-05-01T13:45:00.000001Z");

  Json noCustomer = full;
  noCustomer.erase("customerId");
  EXPECT_FALSE(QRCodeLoginInfo::fromJson(noCustomer).customerId.has_value());

  for (const char* key : {"sessionId", "branchId", "tableName", "createTime", "expiredTime"}) {
    Json missing = full;
    missing.erase(key);
    EXPECT_THROW(QRCodeLoginInfo::fromJson(missing), RecordError) << key;
    Json null = full;
    null[key] = nullptr;
    EXPECT_THROW(QRCodeLoginInfo::fromJson(null), RecordError) << key;
  }
  Json badDate = full;
  badDate["expiredTime"] = "soon";
  EXPECT_THROW(QRCodeLoginInfo::fromJson(badDate), RecordError);
}

TEST(QRCodeLoginInfo, NewSessionIsRandomAndExpiresAfterThreeMinutes) {
  const DateTime now = DateTime::fromFields(2024, 5, 1, 13, 45, 0, 0, 0, true);
  const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}\\z"));
  QSet<QString> seen;
  for (int i = 0; i < 50; ++i) {
    const QRCodeLoginInfo info = QRCodeLoginInfo::create("b1", "T4", now);
    EXPECT_TRUE(shape.match(info.sessionId).hasMatch()) << info.sessionId.toStdString();
    seen.insert(info.sessionId);
  }
  EXPECT_EQ(seen.size(), 50);  // the same moment gives different sessions
  // All 128 bits are random: no digit is fixed (a version-4 UUID would fix two of them).
  QSet<QChar> at12, at16;
  for (int i = 0; i < 64; ++i) {
    const QString id = QRCodeLoginInfo::newSessionId();
    at12.insert(id.at(12));
    at16.insert(id.at(16));
  }
  EXPECT_GT(at12.size(), 4);
  EXPECT_GT(at16.size(), 4);

  const QRCodeLoginInfo info = QRCodeLoginInfo::create("b1", "T4", now.toLocal());
  EXPECT_EQ(info.branchId, "b1");
  EXPECT_EQ(info.tableName, "T4");
  EXPECT_FALSE(info.customerId.has_value());
  EXPECT_TRUE(info.createTime.isUtc());
  EXPECT_TRUE(info.expiredTime.isUtc());
  EXPECT_EQ(info.createTime, now);
  EXPECT_EQ(info.expiredTime.microsSince(now), 180LL * 1000000);
  EXPECT_FALSE(info.isExpiredAt(now.addSeconds(180)));
  EXPECT_TRUE(info.isExpiredAt(now.addSeconds(180).addMicroseconds(1)));
}

}  // namespace
