#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

namespace list_extension_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Elements may be records or pointers to records.
template <class T>
const auto& deref(const T& v) {
  if constexpr (requires { *v; } && !std::is_arithmetic_v<T>)
    return *v;
  else
    return v;
}

// A field that may be optional: true and the value when present.
template <class F, class V>
bool present(const F& field, V& out) {
  if constexpr (IsOptional<F>::value) {
    if (!field) return false;
    out = *field;
  } else {
    out = field;
  }
  return true;
}

// Views such as std::views::filter are not const-iterable, so sequences come by forwarding reference.
template <class Sequence, class Selector>
auto sum(Sequence&& items, Selector selector) {
  using Value = std::decay_t<decltype(selector(*std::ranges::begin(items)))>;
  Value total = 0;
  for (auto&& item : items) total = total + selector(item);
  return total;
}

}  // namespace list_extension_detail

// Sums and de-duplication of lists.
namespace ListExtension {

// 0 plus the selected value of each element, in order; the result has the
// selector's type (an integer sum of integers, a real sum of reals).
template <class List, class Selector>
auto sum(const List& list, Selector selector) {
  return list_extension_detail::sum(list, selector);
}

// Removes in place every element equal to an earlier one; first occurrences stay in order.
template <class List>
void distinct(List& list) {
  using T = std::decay_t<decltype(*std::begin(list))>;
  auto out = std::begin(list);
  if constexpr (requires(const T& t) { qHash(t); }) {
    QSet<T> seen;
    for (auto it = std::begin(list); it != std::end(list); ++it) {
      if (seen.contains(*it)) continue;
      seen.insert(*it);
      if (out != it) *out = std::move(*it);
      ++out;
    }
  } else {
    for (auto it = std::begin(list); it != std::end(list); ++it) {
      bool dup = false;
      for (auto k = std::begin(list); k != out; ++k)
        if (*k == *it) {
          dup = true;
          break;
        }
      if (dup) continue;
      if (out != it) *out = std::move(*it);
      ++out;
    }
  }
  list.erase(out, std::end(list));
}

}  // namespace ListExtension

namespace IterableExtension {

// As ListExtension::sum, over any sequence (for example a filtered view).
template <class Sequence, class Selector>
auto sum(Sequence&& items, Selector selector) {
  return list_extension_detail::sum(std::forward<Sequence>(items), selector);
}

}  // namespace IterableExtension

// Stable keys for automated UI tests, built from a list of name records.
class getName {
 public:
  // The English (languageID 1) localName, white space removed, lower-cased;
  // empty when the list has no English entry with a local name.
  template <class Names>
  static QString getTestingName(const Names& names) {
    for (const auto& entry : names) {
      const auto& name = list_extension_detail::deref(entry);
      qint64 language = 0;
      if (!list_extension_detail::present(name.languageID, language) || language != 1) continue;
      QString local;
      if (!list_extension_detail::present(name.localName, local)) return QString();
      return _squash(local);
    }
    return QString();
  }

 private:
  static QString _squash(const QString& text);
};
