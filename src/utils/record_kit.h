#pragma once

// The record kit: every model record declares its fields once, in a table, and gets its JSON
// reader and writer, text form, equality, hash and copy-with-changes from that table.
//
// Declaring a value record (header):
//
//   struct TimePeriod {
//     QString startTime;                       // text, default ""
//     std::optional<QString> endTime;          // optional text: absent when missing
//     qint64 sort = 0;                         // integer, default 0 (member initialiser = default)
//     QList<MenuTag> tags;                     // list of records, empty when missing
//     ReadOnlyList<Option> printers = {Option{}};  // read-only list, one blank option when missing
//     POS_RECORD(TimePeriod)
//   };
//
// and its field table (the record's .cpp), in declaration order:
//
//   POS_RECORD_FIELDS(TimePeriod,
//     POS_FIELD(startTime).required(),          // the reader fails when the key is missing
//     POS_FIELD(endTime).key("end"),            // JSON key other than the field name
//     POS_FIELD(sort).alt("SORT"),              // read "sort", else "SORT"; written as "sort"
//     POS_FIELD(tags),
//     POS_FIELD(printers))
//
// An identity record (compared by identity, shared by std::shared_ptr, linked in place) uses
// POS_IDENTITY_RECORD / POS_IDENTITY_RECORD_FIELDS instead; its `fromJson` returns
// `std::shared_ptr<T>`. Fields assigned after reading (links) are left out of the table.
//
// Field kinds: qint64/int, double, bool, QString, DateTime, Json (an object, held unchanged),
// a value record, std::shared_ptr<identity record>, QList<kind>, ReadOnlyList<kind>, and
// std::optional<kind> for optional fields. A missing key (absent or null) leaves the member's
// initial value; `.required()` makes the reader fail instead; `.orElse(fn)` gives a reader
// default different from the construction default. `.noWrite()` reads a key without writing it,
// `.noRead()` writes a key without reading it, `.omitNull()` leaves an absent value's key out,
// `.custom(read, write)` converts a field by hand. Records are aggregates, so they are built with
// designated initialisers: TimePeriod{.startTime = "11:00"}.
//
// Field kinds holding a record (QList<Tag>, std::optional<Tag>, std::shared_ptr<Tag>, a Tag member,
// ...) have their conversions made once, in the record's source: the record's header names each
// such kind after the record, POS_FIELD_KIND(QList<Tag>);, and its source defines it,
// POS_FIELD_KIND_DEFINE(QList<Tag>);. A source whose table lists a field of a named kind then
// only refers to its conversions (a kind named but not defined fails at link time; one not named
// is converted in each source that lists it). Kinds of plain values are made in the kit's source.
//
// Reading is strict: a wrong JSON kind fails with a type error, a bad date with a format error,
// and any failure fails the whole record with a RecordError naming the key path.
//
// Records read from a JsonView (utils/json_view.h), a value of a parsed document, without any
// tree in between: `Order::fromJson(JsonDocument::parse(body).root())`. A record's members are
// matched to its fields in one pass over the object (a later duplicate key wins). Reading from
// a tree (`fromJson(const Json&)`) writes the tree to text and reads that, so both give the
// same record by the same rules. Only fields held as raw JSON (Json, `.custom`) become trees.
// Records write JSON text directly (`rec::jsonText(record)`, `appendJson`), byte for byte what
// `toJson().dump()` writes; `toJson()` builds the tree for callers that need one.

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <bit>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/date_time.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/record.h"
#include "utils/text_out.h"

namespace rec {

// Shortest text that reads back to the same double, ".0" kept on whole values
// (5.0, 0.1, 1e+21, 1e-7), as the records' text forms print numbers.
QString shortestDouble(double value);
// Equality and hash of JSON values with objects compared regardless of key order.
bool jsonEquals(const Json& a, const Json& b);
size_t jsonHash(const Json& value);

inline size_t hashCombine(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

[[noreturn]] void typeError(const char* expected, const Json& got);
[[noreturn]] void typeError(const char* expected, const JsonView& got);

// Text writing as Json::dump() writes values: escaped UTF-8 texts, shortest round-trip reals
// ("1.0", "0.1", "1e+300", "-0.0", null for NaN and infinities).
void appendEscaped(TextOut& out, std::string_view utf8);
void appendText(TextOut& out, const QString& text);
void appendInteger(TextOut& out, std::int64_t v);
void appendReal(TextOut& out, double v);
// `"key":` as a record writes it, escaped where the key needs it.
std::string keyText(const char* key);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept ValueRecord = requires(const Json& j, const T& t) {
  { T::fromJson(j) } -> std::same_as<T>;
  { t.toJson() } -> std::same_as<Json>;
};

template <class T>
concept IdentityRecord = requires(const Json& j, const T& t) {
  { T::fromJson(j) } -> std::same_as<std::shared_ptr<T>>;
  { t.toJson() } -> std::same_as<Json>;
};

// Conversion of one field kind: read (value present and not null), write, text, equality, hash.
class Table;

// A walk that tells whether two values write the same JSON text, without writing either:
// records field by field through their tables, a record held in several places (an item placed
// in every menu, a modifier group linked to every item that offers it) once per pair, up to the
// first difference, where the walk ends. Numbers, texts and dates compare as they are written:
// -0.0 is not 0.0, every NaN and infinity writes null, texts compare as they stand.
class SameWalk {
 public:
  SameWalk() = default;
  SameWalk(const SameWalk&) = delete;
  SameWalk& operator=(const SameWalk&) = delete;

  // Whether the two records were met together before in this walk (found the same, or still
  // being compared further up, as in a cycle); marks them met otherwise. A walk that found a
  // difference is over, so a pair met is never one that differs.
  bool met(const void* a, const void* b);

 private:
  void _grow();
  std::vector<std::pair<const void*, const void*>> _slots;  // open addressing, a power of two long
  std::size_t _used = 0;
};

// Whether `a` and `b` write the same JSON text (defined below, after the conversions).
template <class T>
bool sameValue(const T& a, const T& b, SameWalk& walk);
template <class R>
bool sameRecord(const R& a, const R& b, SameWalk& walk);

// Reals as the writer writes them: the shortest round-trip digits, null for NaN and infinities.
inline bool sameReal(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return !std::isfinite(a) && !std::isfinite(b);
  return a == b && std::signbit(a) == std::signbit(b);
}
// Raw JSON values as the writer writes them (as their dumps would compare).
bool sameTree(const Json& a, const Json& b);

template <class T, class Enable = void>
struct Conv;

template <>
struct Conv<qint64> {
  static qint64 read(const Json& v);
  static qint64 read(const JsonView& v);
  static Json write(qint64 v) { return Json(static_cast<std::int64_t>(v)); }
  static void append(TextOut& out, qint64 v) { appendInteger(out, v); }
  static QString text(qint64 v) { return QString::number(v); }
  static bool equal(qint64 a, qint64 b) { return a == b; }
  static size_t hash(qint64 v) { return std::hash<qint64>()(v); }
  static bool same(qint64 a, qint64 b, SameWalk&) { return a == b; }
};

template <>
struct Conv<int> {
  static int read(const Json& v);
  static int read(const JsonView& v);
  static Json write(int v) { return Json(v); }
  static void append(TextOut& out, int v) { appendInteger(out, v); }
  static QString text(int v) { return QString::number(v); }
  static bool equal(int a, int b) { return a == b; }
  static size_t hash(int v) { return std::hash<int>()(v); }
  static bool same(int a, int b, SameWalk&) { return a == b; }
};

template <>
struct Conv<double> {
  static double read(const Json& v) {
    if (!v.is_number()) typeError("a number", v);
    return v.get<double>();
  }
  static double read(const JsonView& v) {
    if (!v.isNumber()) typeError("a number", v);
    return v.numberValue();
  }
  static Json write(double v) { return Json(v); }
  static void append(TextOut& out, double v) { appendReal(out, v); }
  static QString text(double v) { return shortestDouble(v); }
  static bool equal(double a, double b) { return a == b; }
  static size_t hash(double v) { return std::hash<double>()(v == 0.0 ? 0.0 : v); }
  static bool same(double a, double b, SameWalk&) { return sameReal(a, b); }
};

template <>
struct Conv<bool> {
  static bool read(const Json& v) {
    if (!v.is_boolean()) typeError("a bool", v);
    return v.get<bool>();
  }
  static bool read(const JsonView& v) {
    if (!v.isBool()) typeError("a bool", v);
    return v.boolValue();
  }
  static Json write(bool v) { return Json(v); }
  static void append(TextOut& out, bool v) { v ? out.put("true", 4) : out.put("false", 5); }
  static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
  static bool equal(bool a, bool b) { return a == b; }
  static size_t hash(bool v) { return v ? 1231 : 1237; }
  static bool same(bool a, bool b, SameWalk&) { return a == b; }
};

template <>
struct Conv<QString> {
  static QString read(const Json& v) {
    if (!v.is_string()) typeError("a text", v);
    const auto& s = v.get_ref<const std::string&>();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  }
  static QString read(const JsonView& v) {
    if (!v.isText()) typeError("a text", v);
    const std::string_view s = v.text();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  }
  static Json write(const QString& v) { return Json(utf8(v)); }
  static void append(TextOut& out, const QString& v) { appendText(out, v); }
  static std::string utf8(const QString& v);
  static QString text(const QString& v) { return v; }
  static bool equal(const QString& a, const QString& b) { return a == b; }
  static size_t hash(const QString& v) { return qHash(v); }
  static bool same(const QString& a, const QString& b, SameWalk&) { return a == b; }
};

template <>
struct Conv<DateTime> {
  static DateTime read(const Json& v);
  static DateTime read(const JsonView& v);
  static Json write(const DateTime& v) { return Json(v.toIso().toStdString()); }
  static void append(TextOut& out, const DateTime& v) {
    char* p = out.room(DateTime::kMaxIsoLength + 2);
    *p++ = '"';
    p += v.writeIso(p);
    *p++ = '"';
    out.commit(p);
  }
  static QString text(const DateTime& v) { return v.toText(); }
  static bool equal(const DateTime& a, const DateTime& b) { return a == b; }
  static size_t hash(const DateTime& v) { return v.hashValue(); }
  static bool same(const DateTime& a, const DateTime& b, SameWalk&) {
    if (a.fieldMicros() == b.fieldMicros() && a.isUtc() == b.isUtc()) return true;
    char x[DateTime::kMaxIsoLength];
    char y[DateTime::kMaxIsoLength];
    return std::string_view(x, a.writeIso(x)) == std::string_view(y, b.writeIso(y));
  }
};

template <>
struct Conv<Json> {
  static Json read(const Json& v) {
    if (!v.is_object()) typeError("an object", v);
    return v;
  }
  static Json read(const JsonView& v) {
    if (!v.isObject()) typeError("an object", v);
    return v.toJson();
  }
  static Json write(const Json& v) { return v; }
  static void append(TextOut& out, const Json& v) { appendTree(out, v); }
  static QString text(const Json& v) { return QString::fromStdString(v.dump()); }
  static bool equal(const Json& a, const Json& b) { return jsonEquals(a, b); }
  static size_t hash(const Json& v) { return jsonHash(v); }
  static bool same(const Json& a, const Json& b, SameWalk&) { return sameTree(a, b); }
};

// What every list kind shares, made once in the kit's source: the element's index put before a
// failure's path, and the tree of a list built element by element.
void prependIndex(RecordError& error, std::size_t index);
Json treeArray(std::size_t size);
void appendToArray(Json& array, Json&& element);

// A record written through its text writer, or through its tree where it has none.
template <class R>
void appendRecord(TextOut& out, const R& v) {
  if constexpr (requires { v.appendJson(out); }) {
    v.appendJson(out);
  } else {
    appendTree(out, v.toJson());
  }
}

template <ValueRecord R>
struct Conv<R> {
  static R read(const Json& v) {
    if (!v.is_object()) typeError("an object", v);
    return R::fromJson(v);
  }
  static R read(const JsonView& v) {
    if (!v.isObject()) typeError("an object", v);
    return readRecordFrom<R>(v);
  }
  static Json write(const R& v) { return v.toJson(); }
  static void append(TextOut& out, const R& v) { appendRecord(out, v); }
  static QString text(const R& v) { return v.toString(); }
  static bool equal(const R& a, const R& b) { return a == b; }
  static size_t hash(const R& v) { return v.hashValue(); }
  static bool same(const R& a, const R& b, SameWalk& walk) { return sameRecord(a, b, walk); }
};

// What a shared record writes, whatever it compares by: the record, or null for none.
template <class R>
struct SharedRecordWriter {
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
  static bool same(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b, SameWalk& walk) {
    if (a == b) return true;
    if (!a || !b) return false;
    // A record held in one place only is met once: only shared ones are worth remembering.
    if (a.use_count() > 1 && b.use_count() > 1 && walk.met(a.get(), b.get())) return true;
    return sameRecord(*a, *b, walk);
  }
};

// A value record held by std::shared_ptr so that several holders share one object (a modifier
// group linked to many items, a promotion nested in its own covered items). The field reads and
// writes like the record itself, compares by the record's value equality and hashes by its hash.
template <ValueRecord R>
struct Conv<std::shared_ptr<R>> : SharedRecordWriter<R> {
  static std::shared_ptr<R> read(const Json& v) {
    if (!v.is_object()) typeError("an object", v);
    return std::make_shared<R>(R::fromJson(v));
  }
  static std::shared_ptr<R> read(const JsonView& v) {
    if (!v.isObject()) typeError("an object", v);
    return std::make_shared<R>(readRecordFrom<R>(v));
  }
  static bool equal(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
  }
  static size_t hash(const std::shared_ptr<R>& v) { return v ? v->hashValue() : 0x510e527f; }
};

template <IdentityRecord R>
struct Conv<std::shared_ptr<R>> : SharedRecordWriter<R> {
  static std::shared_ptr<R> read(const Json& v) {
    if (!v.is_object()) typeError("an object", v);
    return R::fromJson(v);
  }
  static std::shared_ptr<R> read(const JsonView& v) {
    if (!v.isObject()) typeError("an object", v);
    return readRecordFrom<R>(v);
  }
  static bool equal(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) { return a == b; }
  static size_t hash(const std::shared_ptr<R>& v) { return std::hash<const void*>()(v.get()); }
};

// A value of kind T read from a view through Conv<T>, or through the value as a tree where a
// conversion reads trees only; written as text through Conv<T>, or through its tree.
template <class T>
T readValue(const JsonView& v) {
  if constexpr (requires { Conv<T>::read(v); }) {
    return Conv<T>::read(v);
  } else {
    return Conv<T>::read(v.toJson());
  }
}
template <class T>
void appendValue(TextOut& out, const T& v) {
  if constexpr (requires { Conv<T>::append(out, v); }) {
    Conv<T>::append(out, v);
  } else {
    appendTree(out, Conv<T>::write(v));
  }
}

// Both values written to text and compared, for a kind whose conversion has no compare of its own.
template <class T>
bool sameText(const T& a, const T& b) {
  TextOut x;
  appendValue<T>(x, a);
  TextOut y;
  appendValue<T>(y, b);
  return x.view() == y.view();
}

template <class T>
bool sameValue(const T& a, const T& b, SameWalk& walk) {
  if constexpr (requires { Conv<T>::same(a, b, walk); }) {
    return Conv<T>::same(a, b, walk);
  } else {
    return sameText(a, b);
  }
}

template <class E>
struct ListConv {
  static QList<E> read(const Json& v) {
    if (!v.is_array()) typeError("a list", v);
    QList<E> out(static_cast<qsizetype>(v.size()));
    E* place = const_cast<E*>(out.constData());
    std::size_t index = 0;
    for (const Json& element : v) {
      try {
        if (element.is_null()) typeError("a list element", element);
        place[index] = Conv<E>::read(element);
      } catch (RecordError& e) {
        prependIndex(e, index);
        throw;
      }
      ++index;
    }
    return out;
  }
  static QList<E> read(const JsonView& v) {
    if (!v.isArray()) typeError("a list", v);
    // Slots made once and filled in place: a list read here never grows, so the list's growth
    // and relocation code is not generated for every element kind.
    QList<E> out(static_cast<qsizetype>(v.size()));
    E* place = const_cast<E*>(out.constData());
    std::size_t index = 0;
    v.forEachElement([&](const JsonView& element) {
      try {
        if (element.isNull()) typeError("a list element", element);
        place[index] = readValue<E>(element);
      } catch (RecordError& e) {
        prependIndex(e, index);
        throw;
      }
      ++index;
    });
    return out;
  }
  static void append(TextOut& out, const QList<E>& v) {
    out.put('[');
    bool first = true;
    for (const E& element : v) {
      if (!first) out.put(',');
      first = false;
      appendValue<E>(out, element);
    }
    out.put(']');
  }
  static Json write(const QList<E>& v) {
    Json out = treeArray(static_cast<std::size_t>(v.size()));
    for (const E& element : v) appendToArray(out, Conv<E>::write(element));
    return out;
  }
  static QString text(const QList<E>& v) {
    QString out = QStringLiteral("[");
    for (qsizetype i = 0; i < v.size(); ++i) {
      if (i) out += QStringLiteral(", ");
      out += Conv<E>::text(v.at(i));
    }
    return out + QLatin1Char(']');
  }
  static bool equal(const QList<E>& a, const QList<E>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
      if (!Conv<E>::equal(a.at(i), b.at(i))) return false;
    }
    return true;
  }
  static size_t hash(const QList<E>& v) {
    size_t h = 0x51ed27;
    for (const E& element : v) h = hashCombine(h, Conv<E>::hash(element));
    return h;
  }
  static bool same(const QList<E>& a, const QList<E>& b, SameWalk& walk) {
    if (a.size() != b.size()) return false;
    if (a.isSharedWith(b)) return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
      if (!sameValue<E>(a.at(i), b.at(i), walk)) return false;
    }
    return true;
  }
};

template <class E>
struct Conv<QList<E>> : ListConv<E> {};

template <class E>
struct Conv<ReadOnlyList<E>> {
  static ReadOnlyList<E> read(const Json& v) { return ReadOnlyList<E>(ListConv<E>::read(v)); }
  static ReadOnlyList<E> read(const JsonView& v) { return ReadOnlyList<E>(ListConv<E>::read(v)); }
  static Json write(const ReadOnlyList<E>& v) { return ListConv<E>::write(v.list()); }
  static void append(TextOut& out, const ReadOnlyList<E>& v) { ListConv<E>::append(out, v.list()); }
  static QString text(const ReadOnlyList<E>& v) { return ListConv<E>::text(v.list()); }
  static bool equal(const ReadOnlyList<E>& a, const ReadOnlyList<E>& b) {
    return ListConv<E>::equal(a.list(), b.list());
  }
  static size_t hash(const ReadOnlyList<E>& v) { return ListConv<E>::hash(v.list()); }
  static bool same(const ReadOnlyList<E>& a, const ReadOnlyList<E>& b, SameWalk& walk) {
    return ListConv<E>::same(a.list(), b.list(), walk);
  }
};

template <class T>
struct Conv<std::optional<T>> {
  static std::optional<T> read(const Json& v) { return Conv<T>::read(v); }
  static std::optional<T> read(const JsonView& v) { return readValue<T>(v); }
  static Json write(const std::optional<T>& v) { return v ? Conv<T>::write(*v) : Json(); }
  static void append(TextOut& out, const std::optional<T>& v) {
    if (v) {
      appendValue<T>(out, *v);
    } else {
      out.put("null", 4);
    }
  }
  static QString text(const std::optional<T>& v) {
    return v ? Conv<T>::text(*v) : QStringLiteral("null");
  }
  static bool equal(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || Conv<T>::equal(*a, *b);
  }
  static size_t hash(const std::optional<T>& v) { return v ? Conv<T>::hash(*v) : 0x6a09e667; }
  static bool same(const std::optional<T>& a, const std::optional<T>& b, SameWalk& walk) {
    if (a.has_value() != b.has_value()) return false;
    return !a || sameValue<T>(*a, *b, walk);
  }
};

// Is the value missing for the reader's purposes (absent, null)?
template <class T>
bool isAbsent(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return !value.has_value();
  } else if constexpr (std::is_same_v<T, Json>) {
    return value.is_null();
  } else if constexpr (requires { value == nullptr; }) {
    return value == nullptr;
  } else {
    return false;
  }
}

// What the kit does with a value of one field kind, through untyped pointers to the member:
// one table of functions per kind (not per record or field), so that a record's reader,
// writers, text, equality and hash are one loop over its fields in the kit's own code, and a
// record source instantiates only the conversions of the kinds its fields have.
struct FieldOps {
  using AnyFn = void (*)();
  void (*read)(const JsonView& value, void* member);  // value present and not null
  void (*append)(TextOut& out, const void* member);
  Json (*write)(const void* member);
  QString (*text)(const void* member);
  bool (*equal)(const void* a, const void* b);
  size_t (*hash)(const void* member);
  bool (*absent)(const void* member);
  bool (*same)(const void* a, const void* b, SameWalk& walk);  // the same JSON text
};

// A field's own reader default, custom reader and custom writer, called with their types: made
// only for the kinds of fields that have one (`orElse`, `custom`), in the source that lists them,
// so that a kind's conversions do not carry them.
struct FieldExtras {
  using AnyFn = FieldOps::AnyFn;
  void (*assignDefault)(void* member, AnyFn fn);
  void (*customRead)(void* member, AnyFn fn, const Json& value);
  Json (*customWrite)(const void* member, AnyFn fn);
};

template <class T>
struct FieldOpsOf {
  using AnyFn = FieldOps::AnyFn;
  static void read(const JsonView& v, void* m) { *static_cast<T*>(m) = readValue<T>(v); }
  static void append(TextOut& out, const void* m) { appendValue<T>(out, *static_cast<const T*>(m)); }
  static Json write(const void* m) { return Conv<T>::write(*static_cast<const T*>(m)); }
  static QString text(const void* m) { return Conv<T>::text(*static_cast<const T*>(m)); }
  static bool equal(const void* a, const void* b) {
    return Conv<T>::equal(*static_cast<const T*>(a), *static_cast<const T*>(b));
  }
  static size_t hash(const void* m) { return Conv<T>::hash(*static_cast<const T*>(m)); }
  static bool absent(const void* m) { return isAbsent(*static_cast<const T*>(m)); }
  static bool same(const void* a, const void* b, SameWalk& walk) {
    return sameValue<T>(*static_cast<const T*>(a), *static_cast<const T*>(b), walk);
  }
};

template <class T>
struct FieldExtrasOf {
  using AnyFn = FieldOps::AnyFn;
  static void assignDefault(void* m, AnyFn fn) { *static_cast<T*>(m) = reinterpret_cast<T (*)()>(fn)(); }
  static void customRead(void* m, AnyFn fn, const Json& v) {
    *static_cast<T*>(m) = reinterpret_cast<T (*)(const Json&)>(fn)(v);
  }
  static Json customWrite(const void* m, AnyFn fn) {
    return reinterpret_cast<Json (*)(const T&)>(fn)(*static_cast<const T*>(m));
  }
};

template <class T>
const FieldOps& fieldOps() {
  using O = FieldOpsOf<T>;
  static constexpr FieldOps ops{&O::read,  &O::append, &O::write,  &O::text,
                                &O::equal, &O::hash,   &O::absent, &O::same};
  return ops;
}

template <class T>
const FieldExtras& fieldExtras() {
  using E = FieldExtrasOf<T>;
  static constexpr FieldExtras extras{&E::assignDefault, &E::customRead, &E::customWrite};
  return extras;
}

// The kinds most fields have are converted in the kit's own source, once for the program.
#define POS_RECORD_KIT_COMMON_KINDS(X)                                                         \
  X(qint64) X(int) X(double) X(bool) X(QString) X(DateTime) X(Json) X(std::optional<qint64>)   \
  X(std::optional<int>) X(std::optional<double>) X(std::optional<bool>)                        \
  X(std::optional<QString>) X(std::optional<DateTime>) X(std::optional<Json>) X(QList<QString>) \
  X(QList<qint64>) X(QList<int>) X(std::optional<QList<QString>>) X(std::optional<QList<qint64>>) \
  X(std::optional<QList<Json>>) X(ReadOnlyList<QString>) X(ReadOnlyList<qint64>)               \
  X(ReadOnlyList<Json>) X(ReadOnlyList<std::optional<QString>>) X(std::optional<ReadOnlyList<QString>>)
#define POS_RECORD_KIT_EXTERN_(T) extern template const FieldOps& fieldOps<T>();
POS_RECORD_KIT_COMMON_KINDS(POS_RECORD_KIT_EXTERN_)
#undef POS_RECORD_KIT_EXTERN_

// A field with its type taken away: where its member lies in the record and how its kind is
// converted.
struct AnyField {
  const char* name = nullptr;
  const char* jsonKey = nullptr;
  const char* altKey = nullptr;
  bool isRequired = false;
  bool writes = true;
  bool reads = true;
  bool omitsNull = false;
  // How the table's reader reads the field: 0 through `ops`, else the kit's own inline reader
  // of a common kind (set when the table is made).
  std::uint8_t readAs = 0;
  std::ptrdiff_t offset = 0;
  const FieldOps* ops = nullptr;
  const FieldExtras* extras = nullptr;  // set for a field with a reader default or custom conversion
  FieldOps::AnyFn readDefault = nullptr;
  FieldOps::AnyFn customRead = nullptr;
  FieldOps::AnyFn customWrite = nullptr;

  void* in(void* record) const { return static_cast<char*>(record) + offset; }
  const void* in(const void* record) const { return static_cast<const char*>(record) + offset; }
};

// One row of a field table. `Extras` is set by `orElse` and `custom`: only such rows need the
// typed calls of their reader default or conversion.
template <class R, class T, bool Extras = false>
struct Field {
  using Record = R;
  using Type = T;

  T R::*member;
  const char* name;
  const char* jsonKey;
  const char* altKey = nullptr;
  bool isRequired = false;
  bool writes = true;
  bool reads = true;
  bool omitsNull = false;
  T (*readDefault)() = nullptr;
  T (*customRead)(const Json&) = nullptr;
  Json (*customWrite)(const T&) = nullptr;

  constexpr Field key(const char* k) const {
    Field f = *this;
    f.jsonKey = k;
    return f;
  }
  constexpr Field alt(const char* k) const {
    Field f = *this;
    f.altKey = k;
    return f;
  }
  constexpr Field required() const {
    Field f = *this;
    f.isRequired = true;
    return f;
  }
  constexpr Field noWrite() const {
    Field f = *this;
    f.writes = false;
    return f;
  }
  constexpr Field noRead() const {
    Field f = *this;
    f.reads = false;
    return f;
  }
  constexpr Field omitNull() const {
    Field f = *this;
    f.omitsNull = true;
    return f;
  }
  constexpr Field<R, T, true> orElse(T (*fn)()) const {
    Field<R, T, true> f = withExtras();
    f.readDefault = fn;
    return f;
  }
  constexpr Field<R, T, true> custom(T (*read)(const Json&), Json (*write)(const T&)) const {
    Field<R, T, true> f = withExtras();
    f.customRead = read;
    f.customWrite = write;
    return f;
  }
  constexpr Field<R, T, true> withExtras() const {
    return Field<R, T, true>{member,   name,        jsonKey,    altKey,     isRequired, writes,
                             reads,    omitsNull,   readDefault, customRead, customWrite};
  }

  // The row without its types (a table's rows become these once, when the table is made).
  operator AnyField() const {  // NOLINT: implicit by design, a table lists Fields
    static_assert(sizeof(T R::*) == sizeof(std::ptrdiff_t), "a data member pointer is its offset");
    AnyField f;
    f.name = name;
    f.jsonKey = jsonKey;
    f.altKey = altKey;
    f.isRequired = isRequired;
    f.writes = writes;
    f.reads = reads;
    f.omitsNull = omitsNull;
    // The Itanium C++ ABI, which the compilers this program builds with follow, holds a
    // pointer to a data member as the member's offset in its class.
    f.offset = std::bit_cast<std::ptrdiff_t>(member);
    f.ops = &fieldOps<T>();
    if constexpr (Extras) f.extras = &fieldExtras<T>();
    f.readDefault = reinterpret_cast<FieldOps::AnyFn>(readDefault);
    f.customRead = reinterpret_cast<FieldOps::AnyFn>(customRead);
    f.customWrite = reinterpret_cast<FieldOps::AnyFn>(customWrite);
    return f;
  }
};

template <class R, class T>
constexpr Field<R, T> field(T R::*member, const char* name) {
  return Field<R, T>{member, name, name};
}

// A member that record R has from a base it shares with other records (`field<R>(&R::x, "x")`).
template <class R, class T, class B>
  requires(std::is_base_of_v<B, R> && !std::is_same_v<B, R>)
constexpr Field<R, T> field(T B::*member, const char* name) {
  return Field<R, T>{static_cast<T R::*>(member), name, name};
}

// Where each member of an object goes: a table's keys and second keys hashed once, so one pass
// over an object's members puts every member in its field's slot, and a field whose key is
// absent costs nothing to look up. Slot 2i holds field i's key, 2i+1 its second key; a later
// duplicate member replaces an earlier one, as in the tree parser.
//
// Objects of one kind mostly list their keys in one order, so the index also remembers, after
// each key, which key came next the last time: the next member is compared with that key first
// and hashed only when it is another one. What is remembered is only a guess, checked every
// time, so objects in any order read the same.
class KeyIndex {
 public:
  // keys[i] / alts[i]: field i's key and second key, nullptr for none (or a field not read).
  KeyIndex(const char* const* keys, const char* const* alts, std::size_t count);
  void collect(const JsonView& object, JsonView* places) const;

 private:
  struct Entry {
    std::string_view key;
    std::uint32_t first = 0;  // into _targets
    std::uint32_t count = 0;
  };
  const Entry* _find(std::string_view key) const;
  std::vector<Entry> _entries;  // open addressing, a power of two long
  std::unique_ptr<char[]> _keyBytes;  // what the entries' keys view
  std::vector<std::uint32_t> _targets;
  // _next[0]: the entry (+1, 0 for none) of the key that came first last time; _next[e + 1]: of
  // the key that came after entry e. Shared by every thread that reads with the table: each
  // guess is one relaxed load or store, and a stale one only costs the hash it saves.
  std::unique_ptr<std::atomic<std::uint16_t>[]> _next;
};

// A record's field table, made once: its rows, the key index of its reader and the `,"key":`
// texts of its writer. Every record operation is a loop over it, in the kit's own source.
class Table {
 public:
  Table(std::initializer_list<AnyField> fields);
  template <class... F>
  static Table of(const std::tuple<F...>& fields) {
    return std::apply([](const F&... f) { return Table({AnyField(f)...}); }, fields);
  }

  const std::vector<AnyField>& fields() const { return _fields; }

  // Reads the object's members into `record`; fails as the kit's readers fail.
  void read(const JsonView& json, void* record) const;
  void appendText(TextOut& out, const void* record) const;
  Json write(const void* record) const;
  QString text(const void* record, const char* typeName) const;
  bool equal(const void* a, const void* b) const;
  size_t hash(const void* record, const char* typeName) const;
  // Whether the two records write the same JSON text (see SameWalk).
  bool same(const void* a, const void* b, SameWalk& walk) const;

  // A table made for one call only (tableOf below), which no compare may keep.
  void markShortLived() { _shortLived = true; }

 private:
  bool _shortLived = false;
  std::vector<AnyField> _fields;
  std::vector<std::string> _keyTexts;  // `,"key":` of each field
  KeyIndex _index;
};

// Tables written as tuples of Fields (by hand, outside the record macros) become a Table once:
// the first tuple seen is kept; another tuple of the same type (rare) is converted each time.
template <class... F>
const Table& tableOf(const std::tuple<F...>& fields, std::optional<Table>& own) {
  static const std::tuple<F...>* const keptFields = &fields;
  static const Table kept = Table::of(fields);
  if (&fields == keptFields) return kept;
  own.emplace(Table::of(fields));
  own->markShortLived();
  return *own;
}

// The table that a record's text writer writes `record` through, or null when the writer writes
// otherwise (found by asking the writer once, which then writes nothing).
const Table* writerTable(const void* record, void (*write)(TextOut& out, const void* record));

template <class R>
bool sameRecord(const R& a, const R& b, SameWalk& walk) {
  if (&a == &b) return true;
  if constexpr (requires(TextOut& out) { a.appendJson(out); }) {
    static const Table* const table =
        writerTable(&a, [](TextOut& out, const void* record) { static_cast<const R*>(record)->appendJson(out); });
    if (table) return table->same(&a, &b, walk);
  }
  TextOut x;
  appendRecord(x, a);
  TextOut y;
  appendRecord(y, b);
  return x.view() == y.view();
}

template <class R>
void readFields(const JsonView& json, R& record, const Table& table) {
  table.read(json, &record);
}
template <class R, class... F>
void readFields(const JsonView& json, R& record, const std::tuple<F...>& fields) {
  std::optional<Table> own;
  tableOf(fields, own).read(json, &record);
}

// A tree read by the same rules: written to text and read from there.
template <class R, class Fields>
void readFields(const Json& json, R& record, const Fields& fields) {
  if (!json.is_object()) typeError("an object", json);
  const JsonDocument doc = JsonDocument::fromTree(json);
  readFields(doc.root(), record, fields);
}

// The record as JSON text appended to `out`: its keys in declaration order, as
// writeRecord(...).dump() writes them.
template <class R>
void appendRecordText(TextOut& out, const R& record, const Table& table) {
  table.appendText(out, &record);
}
template <class R, class... F>
void appendRecordText(TextOut& out, const R& record, const std::tuple<F...>& fields) {
  std::optional<Table> own;
  tableOf(fields, own).appendText(out, &record);
}

template <class R>
Json writeRecord(const R& record, const Table& table) {
  return table.write(&record);
}
template <class R, class... F>
Json writeRecord(const R& record, const std::tuple<F...>& fields) {
  std::optional<Table> own;
  return tableOf(fields, own).write(&record);
}

template <class R>
QString recordText(const R& record, const char* typeName, const Table& table) {
  return table.text(&record, typeName);
}
template <class R, class... F>
QString recordText(const R& record, const char* typeName, const std::tuple<F...>& fields) {
  std::optional<Table> own;
  return tableOf(fields, own).text(&record, typeName);
}

template <class R>
bool recordEquals(const R& a, const R& b, const Table& table) {
  return table.equal(&a, &b);
}
template <class R, class... F>
bool recordEquals(const R& a, const R& b, const std::tuple<F...>& fields) {
  std::optional<Table> own;
  return tableOf(fields, own).equal(&a, &b);
}

template <class R>
size_t recordHash(const R& record, const char* typeName, const Table& table) {
  return table.hash(&record, typeName);
}
template <class R, class... F>
size_t recordHash(const R& record, const char* typeName, const std::tuple<F...>& fields) {
  std::optional<Table> own;
  return tableOf(fields, own).hash(&record, typeName);
}

}  // namespace rec

// A row of a field table: the member and, by default, its name as the JSON key.
#define POS_FIELD(member) ::rec::field<Self>(&Self::member, #member)

#define POS_RECORD_TABLE_(T, ...)                                               \
  namespace {                                                                   \
  struct T##_RecordTable {                                                      \
    using Self = T;                                                             \
    static const auto& get() {                                                  \
      static const ::rec::Table table{__VA_ARGS__};                              \
      return table;                                                             \
    }                                                                           \
  };                                                                            \
  }

// The field table of a value record and the members derived from it (in the record's .cpp).
#define POS_RECORD_FIELDS(T, ...)                                               \
  POS_RECORD_TABLE_(T, __VA_ARGS__)                                             \
  T T::fromJson(const JsonView& json) {                                         \
    T record{};                                                                 \
    ::rec::readFields(json, record, T##_RecordTable::get());                    \
    return record;                                                              \
  }                                                                             \
  T T::fromJson(const Json& json) {                                             \
    if (!json.is_object()) ::rec::typeError("an object", json);                 \
    const JsonDocument doc = JsonDocument::fromTree(json);                      \
    return fromJson(doc.root());                                                \
  }                                                                             \
  Json T::toJson() const { return ::rec::writeRecord(*this, T##_RecordTable::get()); } \
  void T::appendJson(::rec::TextOut& out) const {                               \
    ::rec::appendRecordText(out, *this, T##_RecordTable::get());                \
  }                                                                             \
  QString T::toString() const {                                                 \
    return ::rec::recordText(*this, #T, T##_RecordTable::get());                \
  }                                                                             \
  bool T::operator==(const T& other) const {                                    \
    return ::rec::recordEquals(*this, other, T##_RecordTable::get());           \
  }                                                                             \
  size_t T::hashValue() const { return ::rec::recordHash(*this, #T, T##_RecordTable::get()); }

// The field table of an identity record.
#define POS_IDENTITY_RECORD_FIELDS(T, ...)                                      \
  POS_RECORD_TABLE_(T, __VA_ARGS__)                                             \
  std::shared_ptr<T> T::fromJson(const JsonView& json) {                        \
    auto record = std::make_shared<T>();                                        \
    ::rec::readFields(json, *record, T##_RecordTable::get());                   \
    return record;                                                              \
  }                                                                             \
  std::shared_ptr<T> T::fromJson(const Json& json) {                            \
    if (!json.is_object()) ::rec::typeError("an object", json);                 \
    const JsonDocument doc = JsonDocument::fromTree(json);                      \
    return fromJson(doc.root());                                                \
  }                                                                             \
  Json T::toJson() const { return ::rec::writeRecord(*this, T##_RecordTable::get()); } \
  void T::appendJson(::rec::TextOut& out) const {                               \
    ::rec::appendRecordText(out, *this, T##_RecordTable::get());                \
  }                                                                             \
  QString T::toString() const {                                                 \
    return ::rec::recordText(*this, #T, T##_RecordTable::get());                \
  }

// The conversions of a kind declared with POS_FIELD_KIND, made here (in the record's source,
// outside any namespace): POS_FIELD_KIND_DEFINE(QList<Tag>);
#define POS_FIELD_KIND_DEFINE(...) template const ::rec::FieldOps& ::rec::fieldOps<__VA_ARGS__>()
