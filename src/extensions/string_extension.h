#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Clean-up and parsing of texts typed by staff or sent by terminals; the first
// argument is the text.
namespace StringExtension {

QString toNumeric(const QString& text);                 // digits only
QString toNumericAndDecimal(const QString& text);       // digits and "."
QString toNumericAndDecimalComma(const QString& text);  // digits, "." and ","
QString toAlpha(const QString& text);                   // ASCII letters only
QString toAlphaNumberic(const QString& text);           // ASCII letters and digits

// True when the text holds at least one digit anywhere.
bool isNumeric(const QString& text);

// The digits before the first "." as an integer; 0 when there are none ("12.7" -> 12, "-3" -> 3).
qint64 toInt(const QString& text);

// The digits and points read as a number; 0 when that is not one number ("$4.50" -> 4.5).
double toDouble(const QString& text);

// The first / last min(n, length) characters; empty for n <= 0.
QString first(const QString& text, qsizetype n);
QString last(const QString& text, qsizetype n);

// A dotted IPv4 address with parts 0-255, or an IPv6 address (full, compressed,
// link-local with zone, IPv4-mapped). Nothing else, not even a trailing newline.
bool isIpAddress(const QString& text);

// Typing aid: the digits grouped as ddd, ddd-d…, ddd-ddd-d….
QString formatPhoneNumber(const QString& text);

QString removeWhiteSpaces(const QString& text);

// "hELLO" -> "Hello".
QString captializeFirstLetter(const QString& text);

}  // namespace StringExtension

namespace NullableStringExtension {

bool isNullOrEmpty(const std::optional<QString>& text);
bool isNotNullOrEmpty(const std::optional<QString>& text);

}  // namespace NullableStringExtension
