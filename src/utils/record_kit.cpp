#include "utils/record_kit.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace rec {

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
  for (std::size_t i = 0; i < pairs.size();) {
    std::size_t j = i;
    while (j < pairs.size() && pairs[j].first == pairs[i].first) _targets.push_back(pairs[j++].second);
    std::size_t at = keyHash(pairs[i].first) & (size - 1);
    while (_entries[at].count != 0) at = (at + 1) & (size - 1);
    _entries[at] = Entry{pairs[i].first, static_cast<std::uint32_t>(_targets.size() - (j - i)),
                         static_cast<std::uint32_t>(j - i)};
    i = j;
  }
}

const KeyIndex::Entry* KeyIndex::_find(std::string_view key) const {
  const std::size_t mask = _entries.size() - 1;
  for (std::size_t at = keyHash(key) & mask;; at = (at + 1) & mask) {
    const Entry& e = _entries[at];
    if (e.count == 0) return nullptr;
    if (e.key == key) return &e;
  }
}

void KeyIndex::collect(const JsonView& object, JsonView* places) const {
  object.forEachMember([&](std::string_view key, const JsonView& value) {
    if (const Entry* e = _find(key)) {
      for (std::uint32_t t = 0; t < e->count; ++t) places[_targets[e->first + t]] = value;
    }
  });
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
