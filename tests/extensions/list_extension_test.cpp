#include "extensions/list_extension.h"

#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <ranges>
#include <vector>

#include "utils/tag_utils.h"

namespace {

struct Line {
  qint64 quantity;
  double price;
};

struct Name {
  qint64 languageID;
  QString localName;
};

struct OptionalName {
  std::optional<qint64> languageID;
  std::optional<QString> localName;
};

struct Tag {
  std::optional<QString> tagId;
};

TEST(ListExtension, SumKeepsTheSelectorsType) {
  const QList<Line> lines{{2, 1.25}, {3, 2.5}};
  const auto count = ListExtension::sum(lines, [](const Line& l) { return l.quantity; });
  static_assert(std::is_same_v<decltype(count), const qint64>);
  EXPECT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(ListExtension::sum(lines, [](const Line& l) { return l.price * l.quantity; }), 10.0);
  const QList<Line> none;
  EXPECT_EQ(ListExtension::sum(none, [](const Line& l) { return l.quantity; }), 0);

  // A sequence that can be walked only through a non-const reference, as lazy views are.
  struct MutableOnly {
    std::vector<int> values{2, 4};
    auto begin() { return values.begin(); }
    auto end() { return values.end(); }
  } evens;
  EXPECT_EQ(IterableExtension::sum(evens, [](int v) { return v; }), 6);
}

TEST(ListExtension, DistinctKeepsFirstOccurrencesInPlace) {
  QList<int> list{3, 1, 3, 2, 1};
  const int* before = list.constData();
  ListExtension::distinct(list);
  EXPECT_EQ(list, (QList<int>{3, 1, 2}));
  EXPECT_EQ(list.constData(), before);

  std::vector<QString> names{"b", "a", "b", "c", "a"};
  ListExtension::distinct(names);
  EXPECT_EQ(names, (std::vector<QString>{"b", "a", "c"}));

  // Elements without a hash fall back to equality.
  struct P {
    int v;
    bool operator==(const P&) const = default;
  };
  std::vector<P> ps{{1}, {2}, {1}};
  ListExtension::distinct(ps);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[1].v, 2);
}

TEST(GetName, TestingNameFromTheEnglishEntry) {
  const QList<Name> names{{2, QStringLiteral("牛肉 面")}, {1, QStringLiteral(" Beef  Noodle\tSoup ")}, {1, "Other"}};
  EXPECT_EQ(getName::getTestingName(names), "beefnoodlesoup");

  const QList<OptionalName> optional{{std::nullopt, "X"}, {1, std::nullopt}};
  EXPECT_EQ(getName::getTestingName(optional), "");
  const QList<Name> noEnglish{{2, "Fideos"}};
  EXPECT_EQ(getName::getTestingName(noEnglish), "");

  const QList<std::shared_ptr<Name>> pointers{std::make_shared<Name>(Name{1, "Hot Tea"})};
  EXPECT_EQ(getName::getTestingName(pointers), "hottea");
}

TEST(TagUtils, ContainsTagComparesExactly) {
  const QList<Tag> tags{{std::nullopt}, {QStringLiteral("Spicy")}};
  EXPECT_TRUE(TagUtils::containsTag(tags, "Spicy"));
  EXPECT_FALSE(TagUtils::containsTag(tags, "spicy"));
  EXPECT_FALSE(TagUtils::containsTag(QList<Tag>{}, "Spicy"));
}

}  // namespace
