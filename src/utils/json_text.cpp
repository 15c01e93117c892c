#include "utils/json_text.h"

#include <string>

bool jsonNestsDeeperThan(const char* begin, const char* end, int limit) {
  int depth = 0;
  bool inString = false;
  for (const char* p = begin; p < end; ++p) {
    const char c = *p;
    if (inString) {
      if (c == '\\') {
        ++p;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return false;
}

Json parseJsonText(const char* begin, const char* end) {
  if (jsonNestsDeeperThan(begin, end, maxJsonDepth)) {
    throw Json::parse_error::create(
        100, 0, "document nests deeper than " + std::to_string(maxJsonDepth) + " levels", nullptr);
  }
  return Json::parse(begin, end);
}

Json parseJsonTextOrDiscarded(const char* begin, const char* end) {
  if (jsonNestsDeeperThan(begin, end, maxJsonDepth)) return Json(Json::value_t::discarded);
  return Json::parse(begin, end, nullptr, false);
}
