#pragma once

// A value record held by std::shared_ptr so that several holders share one object (a modifier
// group linked to many items, a promotion nested in its own covered items). The field reads and
// writes like the record itself, compares by the record's value equality and hashes by its hash.

#include <memory>

#include "utils/record_kit.h"

namespace rec {

template <ValueRecord R>
struct Conv<std::shared_ptr<R>> {
  static std::shared_ptr<R> read(const Json& v) {
    if (!v.is_object()) typeError("an object", v);
    return std::make_shared<R>(R::fromJson(v));
  }
  static std::shared_ptr<R> read(const JsonView& v) {
    if (!v.isObject()) typeError("an object", v);
    return std::make_shared<R>(readRecordFrom<R>(v));
  }
  static Json write(const std::shared_ptr<R>& v) { return v ? v->toJson() : Json(); }
  static void append(TextOut& out, const std::shared_ptr<R>& v) {
    if (v) {
      appendRecord(out, *v);
    } else {
      out.put("null", 4);
    }
  }
  static QString text(const std::shared_ptr<R>& v) {
    return v ? v->toString() : QStringLiteral("null");
  }
  static bool equal(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
  }
  static size_t hash(const std::shared_ptr<R>& v) { return v ? v->hashValue() : 0x510e527f; }
};

}  // namespace rec
