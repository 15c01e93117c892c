#include "utils/record_kit.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "utils/json_view_access.h"

namespace dom = simdjson::dom;

void RecordError::prepend(const std::string& segment) {
  if (path.empty()) {
    path = segment;
  } else if (path.front() == '[') {
    path = segment + path;
  } else {
    path = segment + "." + path;
  }
  _refresh();
}

void RecordError::_refresh() {
  static const char* const kKinds[] = {"type error", "format error"};
  _what = std::string(kKinds[static_cast<int>(kind)]) + (path.empty() ? "" : " at " + path) + ": " +
          detail;
}

namespace rec {

void prependIndex(RecordError& error, std::size_t index) {
  error.prepend("[" + std::to_string(index) + "]");
}

Json treeArray(std::size_t size) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(size);
  return out;
}

void appendToArray(Json& array, Json&& element) {
  array.get_ref<Json::array_t&>().push_back(std::move(element));
}

QString shortestDouble(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  if (value == 0.0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

  // Shortest round-trip digits and the decimal exponent, then the usual layout: positional for
  // 1e-7 < |x| < 1e21, exponential otherwise.
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, result.ptr);
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  const auto ePos = sci.find('e');
  const int exponent = std::stoi(sci.substr(ePos + 1));
  std::string digits = sci.substr(0, ePos);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;

  std::string out;
  if (k <= n && n <= 21) {
    out = digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
  } else if (0 < n && n <= 21) {
    out = digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    const int e = n - 1;
    out = digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += e >= 0 ? "e+" : "e-";
    out += std::to_string(e >= 0 ? e : -e);
  }
  return QString::fromLatin1(sign + out);
}

bool jsonEquals(const Json& a, const Json& b) {
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const auto other = b.find(it.key());
      if (other == b.end() || !jsonEquals(it.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!jsonEquals(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

size_t jsonHash(const Json& value) {
  if (value.is_object()) {
    // Key order does not count: combine the entries commutatively.
    size_t h = 0xcbf29ce4;
    for (auto it = value.begin(); it != value.end(); ++it) {
      h += hashCombine(std::hash<std::string>()(it.key()), jsonHash(it.value()));
    }
    return h;
  }
  if (value.is_array()) {
    size_t h = 0x84222325;
    for (const auto& element : value) h = hashCombine(h, jsonHash(element));
    return h;
  }
  if (value.is_number()) return std::hash<double>()(value.get<double>());
  return std::hash<std::string>()(value.dump());
}

void typeError(const char* expected, const Json& got) {
  throw RecordError(RecordError::Kind::Type, "",
                    std::string("expected ") + expected + ", got " + got.type_name());
}

void typeError(const char* expected, const JsonView& got) {
  throw RecordError(RecordError::Kind::Type, "",
                    std::string("expected ") + expected + ", got " + got.typeName());
}

void appendEscaped(TextOut& out, std::string_view utf8) {
  // As Json::dump() escapes (UTF-8 kept as it is): quote, backslash, the short escapes, and
  // \u00xx in lower-case hex for the other control characters.
  static const char kHex[] = "0123456789abcdef";
  out.put('"');
  const char* run = utf8.data();
  const char* const end = utf8.data() + utf8.size();
  for (const char* p = run; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.put(run, static_cast<std::size_t>(p - run));
    run = p + 1;
    switch (c) {
      case '"': out.put("\\\"", 2); break;
      case '\\': out.put("\\\\", 2); break;
      case '\b': out.put("\\b", 2); break;
      case '\f': out.put("\\f", 2); break;
      case '\n': out.put("\\n", 2); break;
      case '\r': out.put("\\r", 2); break;
      case '\t': out.put("\\t", 2); break;
      default: {
        const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.put(u, sizeof u);
      }
    }
  }
  out.put(run, static_cast<std::size_t>(end - run));
  out.put('"');
}

void appendText(TextOut& out, const QString& text) {
  // ASCII texts without anything to escape (most of them) are copied straight from UTF-16 in
  // one pass; others go through UTF-8 and the escaper.
  const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
  const std::size_t n = static_cast<std::size_t>(text.size());
  char* p = out.room(n + 2);
  *p++ = '"';
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = data[i];
    if (c >= 0x80 || c < 0x20 || c == u'"' || c == u'\\') {
      appendEscaped(out, Conv<QString>::utf8(text));
      return;
    }
    *p++ = static_cast<char>(c);
  }
  *p++ = '"';
  out.commit(p);
}

void appendInteger(TextOut& out, std::int64_t v) {
  char* p = out.room(24);
  out.commit(std::to_chars(p, p + 24, v).ptr);
}

void appendReal(TextOut& out, double v) {
  if (!std::isfinite(v)) {
    out.put("null", 4);
    return;
  }
  // The tree writer's own conversion, so both write the same digits.
  char* p = out.room(64);
  out.commit(nlohmann::detail::to_chars(p, p + 64, v));
}

void appendTree(TextOut& out, const Json& tree) { out.put(tree.dump()); }

bool sameTree(const Json& a, const Json& b) {
  if (&a == &b) return true;
  // What dump() writes, without writing: NaN and infinities as null, integers by their digits
  // (signed or not), reals never like integers (they keep ".0"), objects in their key order.
  const auto writesNull = [](const Json& v) {
    return v.is_null() || (v.is_number_float() && !std::isfinite(v.get<double>()));
  };
  if (writesNull(a) || writesNull(b)) return writesNull(a) && writesNull(b);
  if (a.is_number_float() || b.is_number_float()) {
    return a.is_number_float() && b.is_number_float() && sameReal(a.get<double>(), b.get<double>());
  }
  if (a.is_number_integer() || b.is_number_integer()) {
    if (!a.is_number_integer() || !b.is_number_integer()) return false;
    const bool aNegative = !a.is_number_unsigned() && a.get<std::int64_t>() < 0;
    const bool bNegative = !b.is_number_unsigned() && b.get<std::int64_t>() < 0;
    if (aNegative || bNegative) return aNegative && bNegative && a.get<std::int64_t>() == b.get<std::int64_t>();
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
  }
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameTree(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key() || !sameTree(x.value(), y.value())) return false;
    }
    return true;
  }
  return a == b;  // texts byte for byte, booleans, binary values
}

bool SameWalk::met(const void* a, const void* b) {
  if (2 * (_used + 1) > _slots.size()) _grow();
  const std::size_t mask = _slots.size() - 1;
  const auto h = std::hash<const void*>()(a) * 0x9e3779b97f4a7c15ULL ^ std::hash<const void*>()(b);
  for (std::size_t at = (h ^ (h >> 29)) & mask;; at = (at + 1) & mask) {
    auto& slot = _slots[at];
    if (slot.first == nullptr) {
      slot = {a, b};
      ++_used;
      return false;
    }
    if (slot.first == a && slot.second == b) return true;
  }
}

void SameWalk::_grow() {
  std::vector<std::pair<const void*, const void*>> old(std::max<std::size_t>(64, 2 * _slots.size()));
  old.swap(_slots);
  _used = 0;
  for (const auto& [a, b] : old) {
    if (a != nullptr) met(a, b);
  }
}

std::string keyText(const char* key) {
  TextOut out;
  appendEscaped(out, key);
  out.put(':');
  return out.str();
}

namespace {

std::uint32_t keyHash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

std::uint64_t keyWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// A table's key against a member's, eight bytes at a time and without a call: both may be read
// a word past their end, the table's keys because the index keeps them padded, the document's
// because its string buffer holds a terminator after every text and padding after the last.
bool sameKey(std::string_view tableKey, std::string_view memberKey) {
  std::size_t n = tableKey.size();
  if (n != memberKey.size()) return false;
  const char* a = tableKey.data();
  const char* b = memberKey.data();
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    if (keyWord(a) != keyWord(b)) return false;
  }
  return n == 0 || ((keyWord(a) ^ keyWord(b)) & (~std::uint64_t{0} >> (64 - 8 * n))) == 0;
}

}  // namespace

KeyIndex::KeyIndex(const char* const* keys, const char* const* alts, std::size_t count) {
  std::vector<std::pair<std::string_view, std::uint32_t>> pairs;
  for (std::size_t i = 0; i < count; ++i) {
    if (keys[i] != nullptr) pairs.emplace_back(keys[i], static_cast<std::uint32_t>(2 * i));
    if (alts[i] != nullptr) pairs.emplace_back(alts[i], static_cast<std::uint32_t>(2 * i + 1));
  }
  // Targets grouped by key, so that one key (shared by two fields) fills every slot it names.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t size = 4;
  while (size < 2 * pairs.size()) size *= 2;
  _entries.resize(size);
  // The keys' bytes, each with a word of zeros after it (see sameKey).
  std::size_t bytes = 0;
  for (const auto& pair : pairs) bytes += pair.first.size() + 8;
  _keyBytes = std::make_unique<char[]>(bytes);
  char* keyAt = _keyBytes.get();
  for (std::size_t i = 0; i < pairs.size();) {
    std::size_t j = i;
    while (j < pairs.size() && pairs[j].first == pairs[i].first) _targets.push_back(pairs[j++].second);
    std::size_t at = keyHash(pairs[i].first) & (size - 1);
    while (_entries[at].count != 0) at = (at + 1) & (size - 1);
    std::memcpy(keyAt, pairs[i].first.data(), pairs[i].first.size());
    _entries[at] = Entry{std::string_view(keyAt, pairs[i].first.size()),
                         static_cast<std::uint32_t>(_targets.size() - (j - i)), static_cast<std::uint32_t>(j - i)};
    keyAt += pairs[i].first.size() + 8;
    i = j;
  }
  // Zeroed: no guesses yet. A table too large for 16-bit guesses (none is) goes without them.
  if (_entries.size() < 0xFFFF) _next = std::make_unique<std::atomic<std::uint16_t>[]>(_entries.size() + 1);
}

const KeyIndex::Entry* KeyIndex::_find(std::string_view key) const {
  const std::size_t mask = _entries.size() - 1;
  for (std::size_t at = keyHash(key) & mask;; at = (at + 1) & mask) {
    const Entry& e = _entries[at];
    if (e.count == 0) return nullptr;
    if (sameKey(e.key, key)) return &e;
  }
}

void KeyIndex::collect(const JsonView& object, JsonView* places) const {
  if (object.isAbsent()) return;
  dom::object members;
  if (JsonViewAccess::element(object).get_object().get(members)) return;
  std::size_t after = 0;  // where the guess for the next member is kept
  for (const dom::key_value_pair member : members) {
    const Entry* e = nullptr;
    if (_next) {
      const std::uint16_t guess = _next[after].load(std::memory_order_relaxed);
      if (guess != 0 && sameKey(_entries[guess - 1u].key, member.key)) {
        e = &_entries[guess - 1u];
      } else if ((e = _find(member.key)) != nullptr) {
        _next[after].store(static_cast<std::uint16_t>(e - _entries.data() + 1), std::memory_order_relaxed);
      }
    } else {
      e = _find(member.key);
    }
    // A key the table does not read leaves the guess where it was, for the member after it.
    if (e == nullptr) continue;
    after = static_cast<std::size_t>(e - _entries.data()) + 1;
    const JsonView value = JsonViewAccess::view(member.value);
    for (std::uint32_t t = 0; t < e->count; ++t) places[_targets[e->first + t]] = value;
  }
}

namespace {

template <class I>
I readInteger(const JsonView& v) {
  switch (v.kind()) {
    case JsonView::Kind::Int: {
      const std::int64_t s = v.intValue();
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) typeError("an integer in range", v);
      return static_cast<I>(s);
    }
    case JsonView::Kind::Uint: {
      const std::uint64_t u = v.uintValue();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) typeError("an integer in range", v);
      return static_cast<I>(u);
    }
    case JsonView::Kind::Real: {
      const double d = std::trunc(v.numberValue());
      if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
          d >= static_cast<double>(std::numeric_limits<I>::max())) {
        typeError("an integer in range", v);
      }
      return static_cast<I>(d);
    }
    default: typeError("a number", v);
  }
}

template <class I>
I readInteger(const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) typeError("an integer in range", v);
      return static_cast<I>(u);
    }
    const auto s = v.get<std::int64_t>();
    if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) {
      typeError("an integer in range", v);
    }
    return static_cast<I>(s);
  }
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d >= static_cast<double>(std::numeric_limits<I>::max())) {
      typeError("an integer in range", v);
    }
    return static_cast<I>(d);
  }
  typeError("a number", v);
}

}  // namespace

std::string Conv<QString>::utf8(const QString& v) {
  // Most texts are ASCII: copy them straight, one allocation instead of two.
  const char16_t* data = reinterpret_cast<const char16_t*>(v.utf16());
  const qsizetype n = v.size();
  std::string out;
  out.resize(static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    if (data[i] >= 0x80) return v.toStdString();
    out[static_cast<std::size_t>(i)] = static_cast<char>(data[i]);
  }
  return out;
}

qint64 Conv<qint64>::read(const Json& v) { return readInteger<qint64>(v); }
int Conv<int>::read(const Json& v) { return readInteger<int>(v); }
qint64 Conv<qint64>::read(const JsonView& v) { return readInteger<qint64>(v); }
int Conv<int>::read(const JsonView& v) { return readInteger<int>(v); }

DateTime Conv<DateTime>::read(const JsonView& v) {
  if (!v.isText()) typeError("a date-time text", v);
  const std::string_view s = v.text();
  if (auto parsed = DateTime::tryParse(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())))) {
    return *parsed;
  }
  throw RecordError(RecordError::Kind::Format, "", "invalid date-time text \"" + std::string(s) + "\"");
}

DateTime Conv<DateTime>::read(const Json& v) {
  if (!v.is_string()) typeError("a date-time text", v);
  const auto& s = v.get_ref<const std::string&>();
  if (auto parsed = DateTime::tryParse(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())))) {
    return *parsed;
  }
  throw RecordError(RecordError::Kind::Format, "", "invalid date-time text \"" + s + "\"");
}

}  // namespace rec

namespace rec {

namespace {

KeyIndex indexOf(const std::vector<AnyField>& fields) {
  std::vector<const char*> keys;
  std::vector<const char*> alts;
  keys.reserve(fields.size());
  alts.reserve(fields.size());
  for (const AnyField& f : fields) {
    keys.push_back(f.reads ? f.jsonKey : nullptr);
    alts.push_back(f.reads ? f.altKey : nullptr);
  }
  return KeyIndex(keys.data(), alts.data(), fields.size());
}

std::vector<std::string> keyTextsOf(const std::vector<AnyField>& fields) {
  std::vector<std::string> texts;
  texts.reserve(fields.size());
  for (const AnyField& f : fields) texts.push_back("," + keyText(f.jsonKey));
  return texts;
}

// The kinds most fields have, read by the table's reader itself, straight from the parsed
// document: a field of another kind, or a value these cannot take, goes through its kind's
// conversion (which gives the failure, worded as ever).
enum ReadAs : std::uint8_t { kThroughOps = 0, kInt64, kOptInt64, kInt, kOptInt, kReal, kOptReal, kBool, kOptBool, kText, kOptText };

std::uint8_t readAsOf(const AnyField& f) {
  if (f.customRead) return kThroughOps;
  const FieldOps* ops = f.ops;
  if (ops == &fieldOps<qint64>()) return kInt64;
  if (ops == &fieldOps<std::optional<qint64>>()) return kOptInt64;
  if (ops == &fieldOps<int>()) return kInt;
  if (ops == &fieldOps<std::optional<int>>()) return kOptInt;
  if (ops == &fieldOps<double>()) return kReal;
  if (ops == &fieldOps<std::optional<double>>()) return kOptReal;
  if (ops == &fieldOps<bool>()) return kBool;
  if (ops == &fieldOps<std::optional<bool>>()) return kOptBool;
  if (ops == &fieldOps<QString>()) return kText;
  if (ops == &fieldOps<std::optional<QString>>()) return kOptText;
  return kThroughOps;
}

// An integer as readInteger reads it, false where that fails.
template <class I>
bool integerOf(const dom::element& v, I& out) {
  switch (v.type()) {
    case dom::element_type::INT64: {
      const std::int64_t s = v.get_int64().value_unsafe();
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) return false;
      out = static_cast<I>(s);
      return true;
    }
    case dom::element_type::UINT64: {
      const std::uint64_t u = v.get_uint64().value_unsafe();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
      out = static_cast<I>(u);
      return true;
    }
    case dom::element_type::DOUBLE: {
      const double d = std::trunc(double(v.get_double().value_unsafe()));
      if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
          d >= static_cast<double>(std::numeric_limits<I>::max())) {
        return false;
      }
      out = static_cast<I>(d);
      return true;
    }
    default: return false;
  }
}

bool realOf(const dom::element& v, double& out) {
  switch (v.type()) {
    case dom::element_type::INT64: out = static_cast<double>(std::int64_t(v.get_int64().value_unsafe())); return true;
    case dom::element_type::UINT64: out = static_cast<double>(std::uint64_t(v.get_uint64().value_unsafe())); return true;
    case dom::element_type::DOUBLE: out = double(v.get_double().value_unsafe()); return true;
    default: return false;
  }
}

// Texts that come again and again in a payload (the company and branch ids on every record, a
// colour, a unit, a short name) are made once per thread and then shared: a QString shares its
// text until one of its holders changes it, so a repeated text costs a reference instead of an
// allocation and a conversion. A small table by the text's bytes; a text that is not there
// takes the place of the one that was. A slot keeps the text itself only from its second
// sighting on: most texts never come again (an item's name), and a kept one that gives up its
// place is released, a touch of memory that its holders left long ago.
class RepeatedTexts {
 public:
  QString get(std::string_view s) {
    if (s.empty() || s.size() > kLongest) return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    std::uint32_t h = 2166136261u;
    for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Slot& slot = _slots[(h ^ (h >> 16)) & (kSlots - 1)];
    if (slot.length == s.size() && std::memcmp(slot.bytes, s.data(), s.size()) == 0) {
      if (slot.text.isNull()) slot.text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
      return slot.text;
    }
    if (!slot.text.isNull()) slot.text = QString();
    slot.length = static_cast<std::uint8_t>(s.size());
    std::memcpy(slot.bytes, s.data(), s.size());
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  }

 private:
  static constexpr std::size_t kLongest = 23;
  static constexpr std::size_t kSlots = 512;
  struct Slot {
    QString text;  // null until the bytes come a second time
    std::uint8_t length = 0;  // 0: empty
    char bytes[kLongest];
  };
  std::unique_ptr<Slot[]> _slots = std::make_unique<Slot[]>(kSlots);
};

QString readText(std::string_view s) {
  thread_local RepeatedTexts texts;
  return texts.get(s);
}

template <class T>
void put(void* member, T&& value) {
  *static_cast<std::remove_cvref_t<T>*>(member) = std::forward<T>(value);
}

// Reads a present, non-null value of a common kind into the member; false when the value is not
// of that kind (nothing is written then).
bool readInline(std::uint8_t as, const dom::element& v, void* member) {
  switch (as) {
    case kInt64:
    case kOptInt64: {
      qint64 out = 0;
      if (!integerOf(v, out)) return false;
      if (as == kInt64) {
        put(member, out);
      } else {
        *static_cast<std::optional<qint64>*>(member) = out;
      }
      return true;
    }
    case kInt:
    case kOptInt: {
      int out = 0;
      if (!integerOf(v, out)) return false;
      if (as == kInt) {
        put(member, out);
      } else {
        *static_cast<std::optional<int>*>(member) = out;
      }
      return true;
    }
    case kReal:
    case kOptReal: {
      double out = 0;
      if (!realOf(v, out)) return false;
      if (as == kReal) {
        put(member, out);
      } else {
        *static_cast<std::optional<double>*>(member) = out;
      }
      return true;
    }
    case kBool:
    case kOptBool: {
      if (v.type() != dom::element_type::BOOL) return false;
      const bool out = v.get_bool().value_unsafe();
      if (as == kBool) {
        put(member, out);
      } else {
        *static_cast<std::optional<bool>*>(member) = out;
      }
      return true;
    }
    case kText:
    case kOptText: {
      if (v.type() != dom::element_type::STRING) return false;
      QString out = readText(v.get_string().value_unsafe());
      if (as == kText) {
        put(member, std::move(out));
      } else {
        *static_cast<std::optional<QString>*>(member) = std::move(out);
      }
      return true;
    }
    default: return false;
  }
}

// Absent or JSON null, read from the tape in place.
bool isMissingValue(const JsonView& v) {
  return v.isAbsent() || JsonViewAccess::element(v).type() == dom::element_type::NULL_VALUE;
}

void readField(const JsonView& primary, const JsonView& second, void* record, const AnyField& f) {
  if (!f.reads) return;
  const char* key = f.jsonKey;
  JsonView value = primary;
  if (f.altKey != nullptr && isMissingValue(value)) {
    key = f.altKey;
    value = second;
  }
  void* member = f.in(record);
  if (isMissingValue(value)) {
    if (f.isRequired) throw RecordError(RecordError::Kind::Type, f.jsonKey, "required key is missing");
    if (f.readDefault) f.extras->assignDefault(member, f.readDefault);
    return;
  }
  if (f.readAs != kThroughOps && readInline(f.readAs, JsonViewAccess::element(value), member)) return;
  try {
    if (f.customRead) {
      f.extras->customRead(member, f.customRead, value.toJson());
    } else {
      f.ops->read(value, member);
    }
  } catch (RecordError& e) {
    e.prepend(key);
    throw;
  } catch (const DateTime::FormatError& e) {
    throw RecordError(RecordError::Kind::Format, key, e.what());
  } catch (const Json::exception& e) {
    throw RecordError(RecordError::Kind::Type, key, e.what());
  }
}

std::vector<AnyField> withReaders(std::initializer_list<AnyField> fields) {
  std::vector<AnyField> out(fields);
  for (AnyField& f : out) f.readAs = readAsOf(f);
  return out;
}

}  // namespace

Table::Table(std::initializer_list<AnyField> fields)
    : _fields(withReaders(fields)), _keyTexts(keyTextsOf(_fields)), _index(indexOf(_fields)) {}

void Table::read(const JsonView& json, void* record) const {
  if (json.isAbsent() || JsonViewAccess::element(json).type() != dom::element_type::OBJECT) {
    typeError("an object", json);
  }
  // Two places a field (its key and its second key); most tables fit on the stack, where only
  // the places of this table's fields are cleared.
  constexpr std::size_t kOnStack = 64;
  const std::size_t n = _fields.size();
  union StackPlaces {
    StackPlaces() {}
    JsonView at[2 * kOnStack];
  } stackPlaces;
  std::vector<JsonView> heapPlaces;
  JsonView* places = stackPlaces.at;
  if (n > kOnStack) {
    heapPlaces.resize(2 * n);
    places = heapPlaces.data();
  } else {
    // An absent view is a null document and place 0, all zeros: cleared as bytes, in a few wide
    // stores instead of a store per view.
    static_assert(std::is_trivially_copyable_v<JsonView> && sizeof(JsonView) == sizeof(void*) + sizeof(std::size_t));
    std::memset(static_cast<void*>(places), 0, 2 * n * sizeof(JsonView));
  }
  _index.collect(json, places);
  for (std::size_t i = 0; i < n; ++i) readField(places[2 * i], places[2 * i + 1], record, _fields[i]);
}

namespace {

// A question to the next table that writes: which table writes `record`?
struct WriterQuestion {
  bool asked = false;
  const void* record = nullptr;
  const Table* table = nullptr;
};
thread_local WriterQuestion tWriterQuestion;

}  // namespace

const Table* writerTable(const void* record, void (*write)(TextOut& out, const void* record)) {
  WriterQuestion& q = tWriterQuestion;
  q = WriterQuestion{.asked = true, .record = record, .table = nullptr};
  TextOut scratch;
  try {
    write(scratch, record);
  } catch (...) {
    q.asked = false;
    throw;
  }
  q.asked = false;
  return q.table;
}

void Table::appendText(TextOut& out, const void* record) const {
  if (tWriterQuestion.asked) [[unlikely]] {
    // The answer, not the text: the writer asked about writes nothing.
    tWriterQuestion.asked = false;
    if (record == tWriterQuestion.record && !_shortLived) tWriterQuestion.table = this;
    return;
  }
  out.put('{');
  bool first = true;
  for (std::size_t i = 0; i < _fields.size(); ++i) {
    const AnyField& f = _fields[i];
    if (!f.writes) continue;
    const void* member = f.in(record);
    if (f.omitsNull && f.ops->absent(member)) continue;
    const std::string_view key(_keyTexts[i]);
    out.put(first ? key.substr(1) : key);
    first = false;
    if (f.customWrite) {
      appendTree(out, f.extras->customWrite(member, f.customWrite));
    } else {
      f.ops->append(out, member);
    }
  }
  out.put('}');
}

Json Table::write(const void* record) const {
  Json out = Json::object();
  auto& object = out.get_ref<Json::object_t&>();
  object.reserve(_fields.size());
  for (const AnyField& f : _fields) {
    if (!f.writes) continue;
    const void* member = f.in(record);
    if (f.omitsNull && f.ops->absent(member)) continue;
    // Keys of a table are distinct, so append through the ordered map's own container (its
    // public base) without the map's search for an existing key.
    object.Json::object_t::Container::emplace_back(
        f.jsonKey, f.customWrite ? f.extras->customWrite(member, f.customWrite) : f.ops->write(member));
  }
  return out;
}

QString Table::text(const void* record, const char* typeName) const {
  QString out = QString::fromLatin1(typeName) + QLatin1Char('(');
  bool first = true;
  for (const AnyField& f : _fields) {
    if (!first) out += QStringLiteral(", ");
    first = false;
    out += QLatin1String(f.name) + QStringLiteral(": ") + f.ops->text(f.in(record));
  }
  return out + QLatin1Char(')');
}

bool Table::equal(const void* a, const void* b) const {
  for (const AnyField& f : _fields) {
    if (!f.ops->equal(f.in(a), f.in(b))) return false;
  }
  return true;
}

bool Table::same(const void* a, const void* b, SameWalk& walk) const {
  for (const AnyField& f : _fields) {
    if (!f.writes) continue;
    const void* x = f.in(a);
    const void* y = f.in(b);
    if (f.omitsNull) {
      const bool absent = f.ops->absent(x);
      if (absent != f.ops->absent(y)) return false;
      if (absent) continue;
    }
    if (f.customWrite) {
      if (!sameTree(f.extras->customWrite(x, f.customWrite), f.extras->customWrite(y, f.customWrite))) return false;
    } else if (!f.ops->same(x, y, walk)) {
      return false;
    }
  }
  return true;
}

size_t Table::hash(const void* record, const char* typeName) const {
  size_t h = std::hash<std::string_view>()(typeName);
  for (const AnyField& f : _fields) h = hashCombine(h, f.ops->hash(f.in(record)));
  return h;
}

#define POS_RECORD_KIT_INSTANTIATE_(T) template const FieldOps& fieldOps<T>();
POS_RECORD_KIT_COMMON_KINDS(POS_RECORD_KIT_INSTANTIATE_)
#undef POS_RECORD_KIT_INSTANTIATE_

}  // namespace rec
