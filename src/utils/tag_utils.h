#pragma once

#include <QString>
#include <optional>
#include <type_traits>

class TagUtils {
 public:
  // True when a tag of the list (records or pointers to records with a `tagId`)
  // has exactly this id; case matters.
  template <class Tags>
  static bool containsTag(const Tags& tags, const QString& tagId) {
    for (const auto& entry : tags) {
      const auto& tag = _deref(entry);
      if constexpr (requires { tag.tagId.has_value(); }) {
        if (tag.tagId.has_value() && *tag.tagId == tagId) return true;
      } else {
        if (tag.tagId == tagId) return true;
      }
    }
    return false;
  }

 private:
  template <class T>
  static const auto& _deref(const T& v) {
    if constexpr (requires { v->tagId; })
      return *v;
    else
      return v;
  }
};
