#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "utils/json_fwd.h"

// JSON as the records read and write it: objects keep their keys in insertion order.

// A string literal becomes a JSON text value: `Json{{"id", "co-v"}}`, `row["name"] = "Robin"`. The
// JSON library turns a `const char[N]` into a value through about thirty functions made for that N
// alone, so every literal of a new length cost a file about a tenth of a second at -O0 (five
// seconds in the larger tests). Here a character array of any length becomes the tree's string
// type first, whose conversion is made once: the value is the same text (up to the first zero
// byte, as the library's own conversion reads it). Every file that sees the JSON library sees
// this too (the library comes into a file through this header or a precompiled header made from
// it), so the whole program has one definition of a literal's conversion.
namespace nlohmann {

template <std::size_t N>
struct adl_serializer<char[N], void> {
  template <typename BasicJsonType>
  static void to_json(BasicJsonType& j, const char* text) {
    j = typename BasicJsonType::string_t(text);
  }
};

}  // namespace nlohmann
