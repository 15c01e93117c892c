#include "utils/json_text.h"

#include <string>

#include "utils/json.h"
#include "utils/json_view.h"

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

Json parseJsonText(const char* begin, const char* end) { return JsonDocument::parse(begin, end).root().toJson(); }

Json parseJsonTextOrDiscarded(const char* begin, const char* end) {
  const JsonDocument doc = JsonDocument::tryParse(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  if (!doc.ok()) return Json(Json::value_t::discarded);
  return doc.root().toJson();
}
