#pragma once

// A JsonView as the simdjson DOM element it spells out, for the few sources of this library that
// walk a parsed document's tape themselves (the views, the record kit's reader). Nothing outside
// them includes this: the parser's headers stay out of the rest of the program.

#include <simdjson.h>

#include <cstring>
#include <type_traits>

#include "utils/json_view.h"

static_assert(sizeof(simdjson::dom::element) == sizeof(const void*) + sizeof(std::size_t));
static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);

struct JsonViewAccess {
  static simdjson::dom::element element(const JsonView& v) {
    simdjson::dom::element e;
    std::memcpy(static_cast<void*>(&e), &v._doc, sizeof(const void*));
    std::memcpy(reinterpret_cast<char*>(&e) + sizeof(const void*), &v._index, sizeof(std::size_t));
    return e;
  }
  static JsonView view(const simdjson::dom::element& e) {
    JsonView v;
    std::memcpy(&v._doc, &e, sizeof(const void*));
    std::memcpy(&v._index, reinterpret_cast<const char*>(&e) + sizeof(const void*), sizeof(std::size_t));
    return v;
  }
};
