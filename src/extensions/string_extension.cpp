/*
 * Filters, parses and formats short texts. The character filters hand _strip a pattern of what is
 * not allowed, and it deletes every match; the number parsers and the phone formatter run such a
 * filter first and then work on what is left. Text that does not read as a number gives 0 and no
 * error, so a caller that must tell "0" from bad input has to check the text itself. No function
 * changes its argument.
 */
#include "extensions/string_extension.h"

#include <QRegularExpression>

#include "utils/number_text.h"

namespace {

// The fixed patterns, compiled together at first use and read-only afterwards.
struct Patterns {
  const QRegularExpression NOT_NUMERIC{QStringLiteral("[^0-9]")};
  const QRegularExpression NOT_NUMERIC_DECIMAL{QStringLiteral("[^0-9.]")};
  const QRegularExpression NOT_NUMERIC_DECIMAL_COMMA{QStringLiteral("[^0-9.,]")};
  const QRegularExpression NOT_ALPHA{QStringLiteral("[^a-zA-Z]")};
  const QRegularExpression NOT_ALPHANUMERIC{QStringLiteral("[^0-9a-zA-Z]")};
  const QRegularExpression NUMERIC{QStringLiteral("[0-9]")};
};

// A function-local static is initialised once even when several threads make the first call
// together.
const Patterns& _patterns() {
  static const Patterns patterns;
  return patterns;
}

// "\z" instead of "$": the address must end the text, a trailing newline included.
const QString kIpPattern = QStringLiteral(
    R"(^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\z|)"
    R"(^((([0-9a-fA-F]{1,4}:){7,7}[0-9a-fA-F]{1,4}|([0-9a-fA-F]{1,4}:){1,7}:|)"
    R"(([0-9a-fA-F]{1,4}:){1,6}:[0-9a-fA-F]{1,4}|([0-9a-fA-F]{1,4}:){1,5}(:[0-9a-fA-F]{1,4}){1,2}|)"
    R"(([0-9a-fA-F]{1,4}:){1,4}(:[0-9a-fA-F]{1,4}){1,3}|([0-9a-fA-F]{1,4}:){1,3}(:[0-9a-fA-F]{1,4}){1,4}|)"
    R"(([0-9a-fA-F]{1,4}:){1,2}(:[0-9a-fA-F]{1,4}){1,5}|[0-9a-fA-F]{1,4}:((:[0-9a-fA-F]{1,4}){1,6})|)"
    R"(:((:[0-9a-fA-F]{1,4}){1,7}|:)|fe80:(:[0-9a-fA-F]{0,4}){0,4}%[0-9a-zA-Z]{1,}|)"
    R"(::(ffff(:0{1,4}){0,1}:){0,1}((25[0-5]|(2[0-4]|1{0,1}[0-9]){0,1}[0-9])\.){3,3})"
    R"((25[0-5]|(2[0-4]|1{0,1}[0-9]){0,1}[0-9])))\z)");

// remove() edits in place, so it works on a copy and the caller's text stays as it was.
QString _strip(const QString& text, const QRegularExpression& re) {
  QString out = text;
  out.remove(re);
  return out;
}

}  // namespace

namespace StringExtension {

QString toNumeric(const QString& text) { return _strip(text, _patterns().NOT_NUMERIC); }
QString toNumericAndDecimal(const QString& text) { return _strip(text, _patterns().NOT_NUMERIC_DECIMAL); }
QString toNumericAndDecimalComma(const QString& text) { return _strip(text, _patterns().NOT_NUMERIC_DECIMAL_COMMA); }
QString toAlpha(const QString& text) { return _strip(text, _patterns().NOT_ALPHA); }
QString toAlphaNumberic(const QString& text) { return _strip(text, _patterns().NOT_ALPHANUMERIC); }

bool isNumeric(const QString& text) { return text.contains(_patterns().NUMERIC); }

qint64 toInt(const QString& text) {
  if (text.isEmpty()) return 0;
  // Cutting at the point comes before filtering; otherwise "12.7" would become 127. A comma is
  // simply dropped: "1,234.56" gives "1,234" and then 1234.
  const QString digits = toNumeric(text.section(u'.', 0, 0));
  if (digits.isEmpty()) return 0;
  bool ok = false;
  const qint64 value = digits.toLongLong(&ok, 10);
  // Digits beyond the range of qint64 make the conversion fail, which gives 0 and not a clipped
  // value.
  return ok ? value : 0;
}

double toDouble(const QString& text) {
  if (text.isEmpty()) return 0;
  // A minus sign is dropped here, so "-3" reads as 3; "1.2.3" keeps two points and gives 0 below.
  const QString cleaned = toNumericAndDecimal(text);
  // Only digits and points are left: anything but one optional point is not a number.
  if (cleaned.count(u'.') > 1 || cleaned == QStringLiteral(".")) return 0;
  double value = 0;
  return NumberText::parse(cleaned, value) ? value : 0;
}

QString first(const QString& text, qsizetype n) {
  // The guard is needed because QString::left() returns the whole text for a negative count.
  if (n <= 0) return QString();
  return text.left(n);
}

QString last(const QString& text, qsizetype n) {
  if (n <= 0) return QString();
  return text.right(n);
}

bool isIpAddress(const QString& text) {
  // Compiled once per thread: the pattern is large, and every request to the store server
  // checks its address (compiling it each time cost more than the rest of building the request).
  static thread_local const QRegularExpression re(kIpPattern);
  return re.match(text).hasMatch();
}

QString formatPhoneNumber(const QString& text) {
  if (text.isEmpty()) return QString();
  const QString d = toNumeric(text);
  if (d.size() <= 3) return d;
  if (d.size() <= 6) return d.left(3) + u'-' + d.mid(3);
  // Digits after the sixth all go to the last group: "5551234567" becomes "555-123-4567".
  // Formatting the result again changes nothing, since toNumeric drops the dashes.
  return d.left(3) + u'-' + d.mid(3, 3) + u'-' + d.mid(6);
}

QString removeWhiteSpaces(const QString& text) {
  // With the Unicode option \s also matches spaces outside ASCII, such as the no-break space.
  static thread_local const QRegularExpression re(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  return _strip(text, re);
}

QString captializeFirstLetter(const QString& text) {
  if (text.isEmpty()) return text;
  // Works on the text as a whole, not word by word: "new YORK" becomes "New york".
  return text.left(1).toUpper() + text.mid(1).toLower();
}

}  // namespace StringExtension

namespace NullableStringExtension {

bool isNullOrEmpty(const std::optional<QString>& text) { return !text.has_value() || text->isEmpty(); }
bool isNotNullOrEmpty(const std::optional<QString>& text) { return !isNullOrEmpty(text); }

}  // namespace NullableStringExtension
