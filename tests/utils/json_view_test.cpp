#include "utils/json_view.h"

#include <gtest/gtest.h>

#include <string>

#include "utils/json.h"
#include "utils/json_view_testing.h"

namespace {

// The parser's own count of members stops at a cap; past it a view counts by walking and a
// tree keeps merging repeated keys however often its member list has to grow. The cap is
// lowered here so the case needs a few thousand members instead of sixteen million.
class JsonViewPastTheTapeCount : public ::testing::Test {
 protected:
  void SetUp() override { JsonViewTesting::setTapeCountCap(16); }
  void TearDown() override { JsonViewTesting::setTapeCountCap(0); }
};

// Keys short enough to live inside the stored member itself.
std::string shortKey(int i) { return "k" + std::to_string(i); }

TEST_F(JsonViewPastTheTapeCount, RepeatedKeysMergeAndCountsAreWhole) {
  constexpr int kKeys = 3000;
  std::string text = "{";
  for (int i = 0; i < kKeys; ++i) text += "\"" + shortKey(i) + "\":" + std::to_string(i) + ",";
  // Every key again, each later value replacing the first in its place.
  for (int i = 0; i < kKeys; ++i) text += "\"" + shortKey(i) + "\":" + std::to_string(-i) + ",";
  text += "\"list\":[";
  for (int i = 0; i < 100; ++i) text += (i ? "," : "") + std::to_string(i);
  text += "]}";

  const JsonDocument doc = JsonDocument::parse(text);
  EXPECT_EQ(doc.root().size(), std::size_t(2 * kKeys + 1)) << "counted by walking past the cap";
  EXPECT_EQ(doc.root()["list"].size(), 100u);

  const Json tree = doc.root().toJson();
  ASSERT_TRUE(tree.is_object());
  ASSERT_EQ(tree.size(), std::size_t(kKeys + 1));
  int at = 0;
  for (const auto& [key, value] : tree.items()) {
    if (at == kKeys) {
      EXPECT_EQ(key, "list");
      EXPECT_EQ(value.size(), 100u);
      break;
    }
    ASSERT_EQ(key, shortKey(at));
    ASSERT_EQ(value.get<int>(), -at) << key;
    ++at;
  }
  EXPECT_EQ(tree, Json::parse(text)) << "the same tree as the tree parser builds";
}

}  // namespace
