#pragma once

// Checks shared by the configuration record tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/json.h"
#include "utils/record_kit.h"

namespace config_test {

inline std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Reads `json`, writes it, reads the output again: both reads equal and the two outputs match.
template <class T>
void expectValueRoundTrip(const Json& json) {
  const T first = T::fromJson(json);
  const Json written = first.toJson();
  const T second = T::fromJson(written);
  EXPECT_EQ(first, second) << written.dump();
  EXPECT_EQ(first.hashValue(), second.hashValue());
  EXPECT_EQ(written.dump(), second.toJson().dump());
}

// The same for a record compared by identity: the outputs match.
template <class T>
void expectIdentityRoundTrip(const Json& json) {
  const auto first = T::fromJson(json);
  const Json written = first->toJson();
  EXPECT_EQ(written.dump(), T::fromJson(written)->toJson().dump());
}

// Every key of `json` that the record reads comes back with the same value.
inline void expectKeysKept(const Json& json, const Json& written) {
  for (auto it = json.begin(); it != json.end(); ++it) {
    ASSERT_TRUE(written.contains(it.key())) << it.key();
    EXPECT_TRUE(rec::jsonEquals(written.at(it.key()), it.value()))
        << it.key() << ": " << written.at(it.key()).dump() << " vs " << it.value().dump();
  }
}

template <class T>
RecordError readError(const Json& json) {
  try {
    T::fromJson(json);
  } catch (const RecordError& e) {
    return e;
  }
  ADD_FAILURE() << "no error for " << json.dump();
  return RecordError(RecordError::Kind::Type, "", "");
}

}  // namespace config_test
