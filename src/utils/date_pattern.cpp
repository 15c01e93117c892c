/*
 * Builds the text in one pass over the pattern, left to right: a quoted stretch is copied, a run
 * of one pattern letter becomes a field, and other characters go through as they are. _field()
 * turns letter and run length into digits, AM/PM or an English name from the tables here, so
 * neither locale nor stored state plays a part.
 */
#include "utils/date_pattern.h"

#include <array>

namespace {

constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                               "Friday", "Saturday", "Sunday"};

// The sign comes on top of the width, and longer numbers are not cut: -44 at width 4 gives
// "-0044", 2025 at width 1 gives "2025".
QString _padded(qint64 value, qsizetype width) {
  const bool negative = value < 0;
  QString digits = QString::number(negative ? -value : value).rightJustified(width, u'0');
  return negative ? u'-' + digits : digits;
}

// A name in full (4+ letters), narrow (5 letters) or abbreviated to three.
QString _name(const char* full, qsizetype count) {
  const QString name = QString::fromLatin1(full);
  // Five must be tested before the general case of four or more, which would give the full name.
  if (count == 5) return name.left(1);
  if (count >= 4) return name;
  return name.left(3);
}

QString _fraction(const DateTime& value, qsizetype count) {
  // Milliseconds then microseconds as digits, cut or padded to the run's length.
  QString digits = _padded(value.millisecond(), 3) + _padded(value.microsecond(), 3);
  // Cut, not rounded: 250391 microseconds give "25" for SS and "25039100" for eight letters.
  if (count <= digits.size()) return digits.left(count);
  return digits.leftJustified(count, u'0');
}

QString _field(const DateTime& value, QChar letter, qsizetype count) {
  switch (letter.unicode()) {
    case 'y': {
      const qint64 year = value.year();
      // Adding 100 lifts the negative remainder of a negative year (-44 gives 56); the second %
      // brings 125 back to 25 for 2025.
      if (count == 2) return _padded(((year % 100) + 100) % 100, 2);
      return _padded(year, count);
    }
    case 'M':
    case 'L':
      if (count >= 3) return _name(kMonths[static_cast<size_t>(value.month() - 1)], count);
      return _padded(value.month(), count);
    case 'd':
      return _padded(value.day(), count);
    case 'E':
      return _name(kWeekdays[static_cast<size_t>(value.weekday() - 1)], count);
    case 'h': {
      const int h = value.hour() % 12;
      return _padded(h == 0 ? 12 : h, count);
    }
    case 'H':
      return _padded(value.hour(), count);
    case 'k':
      return _padded(value.hour() == 0 ? 24 : value.hour(), count);
    case 'K':
      return _padded(value.hour() % 12, count);
    case 'm':
      return _padded(value.minute(), count);
    case 's':
      return _padded(value.second(), count);
    case 'S':
      return _fraction(value, count);
    case 'a':
      return value.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    default:
      return QString(count, letter);
  }
}

// Keep in step with _field(): a letter missing here is copied as text, and one missing there comes
// back as its own run.
bool _isPatternLetter(QChar c) {
  switch (c.unicode()) {
    case 'y': case 'M': case 'L': case 'd': case 'E': case 'h': case 'H':
    case 'k': case 'K': case 'm': case 's': case 'S': case 'a':
      return true;
    default:
      return false;
  }
}

}  // namespace

QString DatePattern::format(const DateTime& value, const QString& pattern) {
  QString out;
  out.reserve(pattern.size() + 8);
  qsizetype i = 0;
  const qsizetype n = pattern.size();
  while (i < n) {
    const QChar c = pattern[i];
    if (c == u'\'') {
      if (i + 1 < n && pattern[i + 1] == u'\'') {
        out += u'\'';
        i += 2;
        continue;
      }
      // Quoted literal up to the closing quote ('' inside stands for one quote).
      ++i;
      // Without a closing quote the rest of the pattern is literal. At 14:00, "h 'o''clock' a"
      // gives "2 o'clock PM".
      while (i < n) {
        if (pattern[i] == u'\'') {
          if (i + 1 < n && pattern[i + 1] == u'\'') {
            out += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += pattern[i++];
      }
      continue;
    }
    if (_isPatternLetter(c)) {
      qsizetype run = 1;
      while (i + run < n && pattern[i + run] == c) ++run;
      out += _field(value, c, run);
      i += run;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}
