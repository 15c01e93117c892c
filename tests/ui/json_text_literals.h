#pragma once

// The screens' tests build their JSON trees from string literals: `Json{{"id", "co-v"}}`,
// `row["name"] = "Robin"`. The JSON library turns a `const char[N]` into a value through about
// thirty functions made for that N alone, so every literal of a new length cost a test file
// about a tenth of a second at -O0 (five seconds in the larger ones). Here a character array of
// any length becomes a std::string first, whose conversion is made once: the value is the same
// string (up to the first zero byte, as before).
//
// This comes first in the screens' tests' precompiled header, before anything converts a
// literal. The program's libraries keep the library's own conversion; both give the same value,
// so whichever copy of a literal's constructor the linker keeps for the test program, the tree
// is the same.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace nlohmann {

template <std::size_t N>
struct adl_serializer<char[N], void> {
  template <typename BasicJsonType>
  static void to_json(BasicJsonType& j, const char* text) {
    j = typename BasicJsonType::string_t(text);
  }
};

}  // namespace nlohmann
