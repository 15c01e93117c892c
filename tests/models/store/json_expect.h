#pragma once

// Comparing a writer's output with the JSON text a request is expected to carry.

#include <gtest/gtest.h>

#include "utils/json.h"

namespace message_test {

// Same keys in the same order with the same values, nulls included.
inline void expectJsonText(const Json& actual, const char* expected) {
  EXPECT_EQ(actual.dump(), Json::parse(expected).dump());
}

}  // namespace message_test
