#pragma once

// What a record's header needs: the declarations the record macros add to a struct, its errors,
// the read-only list, and its JSON text. The field tables and conversions that define those
// members are in utils/record_kit.h, which only record sources (and code that builds trees)
// include; a header including this one does not bring in the JSON library.

#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "utils/date_time.h"
#include "utils/json_fwd.h"
#include "utils/json_view.h"
#include "utils/text_out.h"

// Changing a read-only list.
struct UnsupportedOperationError : std::logic_error {
  using std::logic_error::logic_error;
};

// A record could not be read. `path` names the key where it failed ("seatList[2].price").
struct RecordError : std::runtime_error {
  // A missing required key is a type error, like a value of the wrong kind.
  enum class Kind { Type, Format };
  RecordError(Kind kind, std::string path, std::string message)
      : std::runtime_error(message), kind(kind), path(std::move(path)), detail(std::move(message)) {
    _refresh();
  }
  const char* what() const noexcept override { return _what.c_str(); }
  // The key (or "[index]") the failing value was found under, put before the path.
  void prepend(const std::string& segment);

  Kind kind;
  std::string path;
  std::string detail;

 private:
  void _refresh();
  std::string _what;
};

// A list that a record hands out read-only: every attempt to change it fails with
// UnsupportedOperationError and leaves it as it was.
template <class T>
class ReadOnlyList {
 public:
  using value_type = T;
  using const_iterator = typename QList<T>::const_iterator;
  using iterator = const_iterator;

  ReadOnlyList() = default;
  ReadOnlyList(QList<T> items) : _items(std::move(items)) {}  // NOLINT: implicit by design
  ReadOnlyList(std::initializer_list<T> items) : _items(items) {}

  const QList<T>& list() const { return _items; }
  operator const QList<T>&() const { return _items; }  // NOLINT
  qsizetype size() const { return _items.size(); }
  qsizetype count() const { return _items.size(); }
  bool isEmpty() const { return _items.isEmpty(); }
  const T& at(qsizetype i) const { return _items.at(i); }
  const T& operator[](qsizetype i) const { return _items.at(i); }
  const T& first() const { return _items.first(); }
  const T& last() const { return _items.last(); }
  const_iterator begin() const { return _items.cbegin(); }
  const_iterator end() const { return _items.cend(); }
  // Spelled out: a defaulted comparison is checked where the class is completed, and an
  // element type may still be incomplete there (a record holding a list of itself).
  bool operator==(const ReadOnlyList& other) const { return _items == other._items; }

  [[noreturn]] void append(const T&) { _refuse(); }
  [[noreturn]] void insert(qsizetype, const T&) { _refuse(); }
  [[noreturn]] void removeAt(qsizetype) { _refuse(); }
  [[noreturn]] void replace(qsizetype, const T&) { _refuse(); }
  [[noreturn]] void clear() { _refuse(); }
  template <class Less = std::less<T>>
  [[noreturn]] void sort(Less = {}) {
    _refuse();
  }

 private:
  [[noreturn]] static void _refuse() {
    throw UnsupportedOperationError("a read-only list cannot be changed");
  }
  QList<T> _items;
};

namespace rec {

// The conversions of one field kind (utils/record_kit.h defines both).
struct FieldOps;
template <class T>
const FieldOps& fieldOps();

// A tree's text appended as Json::dump() writes it.
void appendTree(TextOut& out, const Json& tree);

template <class T>
concept HasHashValue = requires(const T& t) {
  { t.hashValue() } -> std::convertible_to<size_t>;
};

// The view as a tree, looked up only where a record is read (this header does not see the
// tree type whole).
template <class R, class View>
auto treeFor(const View& v) {
  return v.toJson();
}

// A record read from a view through its own view reader, or, for a record whose reader takes
// trees only, through the value as a tree.
template <class R>
auto readRecordFrom(const JsonView& v) {
  if constexpr (requires { R::fromJson(v); }) {
    return R::fromJson(v);
  } else {
    return R::fromJson(treeFor<R>(v));
  }
}
// A record's JSON text (through its text writer, or its tree for a record that has none).
template <class R>
std::string jsonText(const R& record) {
  TextOut out;
  if constexpr (requires { record.appendJson(out); }) {
    record.appendJson(out);
  } else {
    appendTree(out, record.toJson());
  }
  return out.str();
}
template <class R>
std::string jsonText(const std::shared_ptr<R>& record) {
  if (!record) return "null";
  return jsonText(*record);
}

}  // namespace rec

template <rec::HasHashValue T>
struct std::hash<T> {
  size_t operator()(const T& value) const noexcept { return value.hashValue(); }
};

// Declarations a value record carries (put inside the struct, last).
#define POS_RECORD(T)                                                           \
  static T fromJson(const Json& json);                                          \
  static T fromJson(const JsonView& json);                                      \
  Json toJson() const;                                                          \
  void appendJson(::rec::TextOut& out) const;                                   \
  QString toString() const;                                                     \
  bool operator==(const T& other) const;                                        \
  size_t hashValue() const;                                                     \
  friend size_t qHash(const T& record, size_t seed = 0) noexcept {              \
    return record.hashValue() ^ seed;                                           \
  }                                                                             \
  template <class Change>                                                       \
  T copyWith(Change&& change) const {                                           \
    T copy = *this;                                                             \
    std::forward<Change>(change)(copy);                                         \
    return copy;                                                                \
  }

// Declarations an identity record carries: compared by identity, shared by pointer.
#define POS_IDENTITY_RECORD(T)                                                  \
  using Ptr = std::shared_ptr<T>;                                               \
  static std::shared_ptr<T> fromJson(const Json& json);                         \
  static std::shared_ptr<T> fromJson(const JsonView& json);                     \
  Json toJson() const;                                                          \
  void appendJson(::rec::TextOut& out) const;                                   \
  QString toString() const;                                                     \
  template <class Change>                                                       \
  std::shared_ptr<T> copyWith(Change&& change) const {                          \
    auto copy = std::make_shared<T>(*this);                                     \
    std::forward<Change>(change)(*copy);                                        \
    return copy;                                                                \
  }

// A field kind holding one record type (a list of the record, an optional one, a shared one, or
// the record itself as a member) whose conversions are made once, in that record's source
// (POS_FIELD_KIND_DEFINE there), instead of in every source whose table lists such a field.
// Written after the record in its header, outside any namespace: POS_FIELD_KIND(QList<Tag>);
#define POS_FIELD_KIND(...) extern template const ::rec::FieldOps& ::rec::fieldOps<__VA_ARGS__>()
