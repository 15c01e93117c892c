#include "utils/json.h"
#include "utils/json_util.h"
#include "utils/json_text.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonUtil, ConvertBodyToJsonMap) {
  const Json map = JsonUtil::convertBodyToJsonMap(QByteArray(R"({"token":"abc","n":2,"nested":{"x":[1]}})"));
  EXPECT_EQ(map.at("token"), "abc");
  EXPECT_EQ(map.at("nested").at("x").at(0), 1);
  EXPECT_EQ(map.begin().key(), "token");
  EXPECT_EQ(JsonUtil::convertBodyToJsonMap(QStringLiteral(R"({"name":"café"})")).at("name"), "café");

  EXPECT_THROW(JsonUtil::convertBodyToJsonMap(QByteArray("{broken")), Json::parse_error);
  EXPECT_THROW(JsonUtil::convertBodyToJsonMap(QByteArray("")), Json::parse_error);
  EXPECT_THROW(JsonUtil::convertBodyToJsonMap(QByteArray("[1,2]")), Json::type_error);
  EXPECT_THROW(JsonUtil::convertBodyToJsonMap(QByteArray("\"text\"")), Json::type_error);
}

std::string nested(int depth, const std::string& inner = "1") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += i % 2 ? "{\"k\":" : "[";
  text += inner;
  for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "}" : "]";
  return text;
}

// A document nested some thousands of levels deep would overflow the stack in the
// recursive readers and writers: it is refused before anything walks it.
TEST(JsonText, DocumentsNestedTooDeeplyAreRefused) {
  const std::string deep = nested(100000);
  EXPECT_TRUE(jsonNestsDeeperThan(deep.data(), deep.data() + deep.size(), maxJsonDepth));
  EXPECT_THROW(parseJsonText(deep.data(), deep.data() + deep.size()), Json::parse_error);
  EXPECT_TRUE(parseJsonTextOrDiscarded(deep.data(), deep.data() + deep.size()).is_discarded());
  const QByteArray deepObject = QByteArray::fromStdString("{\"a\":" + nested(5000) + "}");
  EXPECT_THROW(JsonUtil::convertBodyToJsonMap(deepObject), Json::parse_error);

  // At the limit the document reads and writes back.
  const std::string atLimit = nested(maxJsonDepth);
  const Json value = parseJsonText(atLimit.data(), atLimit.data() + atLimit.size());
  EXPECT_EQ(value.dump(), atLimit);
  const std::string over = nested(maxJsonDepth + 1);
  EXPECT_THROW(parseJsonText(over.data(), over.data() + over.size()), Json::parse_error);

  // Brackets inside strings, escaped quotes included, are text, not nesting.
  const std::string inString = "{\"note\":\"" + std::string(2000, '[') + "\\\"" + std::string(2000, '{') + "\"}";
  EXPECT_EQ(parseJsonText(inString.data(), inString.data() + inString.size()).at("note").get<std::string>().size(), 4001u);
}

}  // namespace
