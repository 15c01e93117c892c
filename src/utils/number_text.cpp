#include "utils/number_text.h"

#include "utils/record_kit.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

QString _nonFinite(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

}  // namespace

QString NumberText::shortest(double value) { return rec::shortestDouble(value); }

QString NumberText::positional(double value) {
  if (!std::isfinite(value)) return _nonFinite(value);
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return QString::fromLatin1(buf, res.ptr - buf);
}

QString NumberText::fixed(double value, int decimals) {
  if (!std::isfinite(value)) return _nonFinite(value);
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return _nonFinite(value);
  return QString::fromLatin1(buf, res.ptr - buf);
}

bool NumberText::parse(const QString& text, double& out) {
  const QByteArray bytes = text.toLatin1();
  const char* begin = bytes.constData();
  const char* end = begin + bytes.size();
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return false;
  }
  if (begin == end) return false;
  double v = 0;
  auto res = std::from_chars(begin, end, v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != end) return false;
  out = v;
  return true;
}
