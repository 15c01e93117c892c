#include <gtest/gtest.h>

#include <QString>

#include "local_storage/ordered_map.h"

namespace {

// Sizes on both sides of the point where a map starts hashing its keys: every map keeps its
// first-put order, finds every key it holds and none it does not, and a key put again keeps its
// place with the new value, whether it was put before or after the map grew.
TEST(OrderedMap, KeepsOrderAndFindsKeysSmallAndGrown) {
  for (const int count : {0, 1, 8, 9, 40}) {
    SCOPED_TRACE(count);
    OrderedMap<qint64, QString> map;
    for (int i = 0; i < count; ++i) map.insert(100 - i, QString::number(i));
    // Every third key again, with a new value.
    for (int i = 0; i < count; i += 3) map.insert(100 - i, QStringLiteral("again %1").arg(i));
    ASSERT_EQ(map.size(), count);
    EXPECT_EQ(map.isEmpty(), count == 0);

    qsizetype at = 0;
    for (const auto& [key, value] : map) {
      const int i = static_cast<int>(at++);
      EXPECT_EQ(key, 100 - i);
      EXPECT_EQ(value, i % 3 == 0 ? QStringLiteral("again %1").arg(i) : QString::number(i));
    }
    for (int i = 0; i < count; ++i) {
      ASSERT_NE(map.find(100 - i), nullptr);
      EXPECT_EQ(*map.find(100 - i), map.values().at(i));
      EXPECT_TRUE(map.contains(100 - i));
    }
    EXPECT_EQ(map.find(101), nullptr);
    EXPECT_EQ(map.find(100 - count), nullptr);
    EXPECT_FALSE(map.contains(-5));

    // A value changed through find is the one iteration sees.
    if (count > 0) {
      *map.find(100 - (count - 1)) = QStringLiteral("last");
      EXPECT_EQ(map.values().last(), QStringLiteral("last"));
    }
    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(map.find(100), nullptr);
    // Filled again after clearing, past the point of hashing.
    for (int i = 0; i < 12; ++i) map.insert(i, QString::number(i));
    EXPECT_EQ(map.keys().size(), 12);
    EXPECT_EQ(*map.find(11), QStringLiteral("11"));
    EXPECT_EQ(map.find(12), nullptr);
  }
}

TEST(OrderedMap, TextKeysAndReservedMaps) {
  OrderedMap<QString, int> map;
  map.reserve(20);
  for (int i = 0; i < 20; ++i) map.insert(QStringLiteral("p%1").arg(i), i);
  map.insert(QStringLiteral("p3"), 33);
  EXPECT_EQ(map.size(), 20);
  EXPECT_EQ(*map.find(QStringLiteral("p3")), 33);
  EXPECT_EQ(map.keys().first(), QStringLiteral("p0"));
  EXPECT_EQ(map.find(QStringLiteral("p20")), nullptr);
}

}  // namespace
