#include "utils/json_util.h"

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

}  // namespace
