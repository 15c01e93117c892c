#include "utils/record_kit.h"

#include <algorithm>
#include <charconv>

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

namespace {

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

DateTime Conv<DateTime>::read(const Json& v) {
  if (!v.is_string()) typeError("a date-time text", v);
  const auto& s = v.get_ref<const std::string&>();
  if (auto parsed = DateTime::tryParse(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())))) {
    return *parsed;
  }
  throw RecordError(RecordError::Kind::Format, "", "invalid date-time text \"" + s + "\"");
}

}  // namespace rec
