/*
 * Converts between ISO text, calendar fields, Qt values and the pair a DateTime holds: a signed
 * count of microseconds on its own clock and a UTC flag. Reading fields and writing text is
 * integer arithmetic on that count; the time zone comes in only when a local value must become an
 * instant or an instant a local value, through epochFromLocalFields() and localFieldsFromEpoch().
 * Parsing goes in two steps, shape first in readIso(), then ranges in tryParse(). The one piece of
 * changing state is the offset localOffsetSeconds() keeps per thread.
 */
#include "utils/date_time.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;
constexpr qint64 kMicrosPerDay = 86400LL * kMicrosPerSecond;
constexpr qint64 kMaxYear = 275760;

// Counts before 1970 are negative, and C++ division rounds toward zero: floorDiv(-1, 1000) is -1
// where -1 / 1000 is 0, and floorMod(-1, 1000) is 999.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
  // Years are counted from March, so that the leap day comes last and the days before each month
  // follow one formula. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080; 4 *
  // 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const qint64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<qint64>(doe) - 719468;
}

struct Civil {
  qint64 year;
  unsigned month;
  unsigned day;
};

// The same steps backwards. Day 0 gives era 4 and doe 135080, then yoe 369, doy 306, mp 10, d 1
// and m 1; January and February belong to the next calendar year, hence 1970.
Civil civilFromDays(qint64 z) {
  z += 719468;
  const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const qint64 y = static_cast<qint64>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  return {y + (m <= 2), m, d};
}

bool isLeap(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(qint64 y, unsigned m) {
  static constexpr std::array<unsigned, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// The process time zone's offset from UTC at an instant, in seconds, as Qt's local time gives it
// (Qt reads the zone again at every conversion, and a receipt converts a dozen instants within a
// few minutes of each other): Qt is asked at both ends of the instant's quarter of an hour, and
// when they agree (no change of offset in that quarter) the offset is kept for the rest of the
// quarter, on this thread, while "TZ" names the same zone and for the second it was asked in, so
// that a zone set in "TZ" shows at once and a changed system time zone within a second, as before.
// Before 1970, where Qt's answers near a change of offset are its own, Qt is asked every time.
int localOffsetSeconds(qint64 epochMs) {
  constexpr qint64 kQuarterMs = 15 * 60 * 1000;
  const auto asked = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc(); };
  if (epochMs < 0) return asked(epochMs);
  struct Kept {
    // No real quarter has this value, so the first lookup on a thread asks Qt.
    qint64 quarter = std::numeric_limits<qint64>::min();
    qint64 second = std::numeric_limits<qint64>::min();
    QByteArray zone;
    int offset = 0;
  };
  thread_local Kept kept;
  const qint64 second =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const qint64 quarter = floorDiv(epochMs, kQuarterMs);
  const char* zone = std::getenv("TZ");
  const QByteArrayView zoneNow = zone ? QByteArrayView(zone) : QByteArrayView();
  if (quarter == kept.quarter && second == kept.second && zoneNow == kept.zone) return kept.offset;
  // 1,000,000 ms lies in quarter 1, asked at 900,000 and 1,799,999 ms. When the answers differ,
  // the new offset is not kept and the earlier entry stays.
  const int first = asked(quarter * kQuarterMs);
  if (asked(quarter * kQuarterMs + kQuarterMs - 1) != first) return asked(epochMs);
  kept = {quarter, second, zoneNow.toByteArray(), first};
  return first;
}

// Wall-clock microseconds of the process time zone for an instant, and back.
qint64 localFieldsFromEpoch(qint64 epochMicros) {
  return epochMicros + static_cast<qint64>(localOffsetSeconds(floorDiv(epochMicros, 1000))) * kMicrosPerSecond;
}

qint64 epochFromLocalFields(qint64 fieldMicros) {
  const qint64 days = floorDiv(fieldMicros, kMicrosPerDay);
  const qint64 inDay = floorMod(fieldMicros, kMicrosPerDay);
  const Civil c = civilFromDays(days);
  // QTime holds whole milliseconds, so the microseconds below them go round Qt and are added back.
  const qint64 ms = inDay / 1000;
  const qint64 subMs = inDay % 1000;
  const QDate date(static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day));
  const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
  const QDateTime local(date, time, Qt::LocalTime);
  if (local.isValid()) return local.toMSecsSinceEpoch() * 1000 + subMs;
  // A wall-clock time inside a spring-forward gap: use the offset in force just before it.
  const QDateTime before(date.addDays(-1), time, Qt::LocalTime);
  // With -18000 s in force before the gap, 02:30 gives 07:30 UTC, which reads as 03:30 once the
  // offset is -14400 s.
  return fieldMicros - static_cast<qint64>(before.offsetFromUtc()) * kMicrosPerSecond;
}

// ISO-8601 text, as the grammar
//   [+-]?YYYY(YY)? -? MM -? DD ( [T ] hh ( :? mm ( :? ss ( [.,] fraction )? )? )? zone? )?
//   zone: " "? [zZ]  |  " "? [+-] hh ( :? mm )?
// A year takes six, five or four digits, the longest that lets the rest match.
struct IsoFields {
  qint64 year = 0;
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;
  qint64 fraction = 0;  // microseconds
  bool hasZone = false;
  int offsetSign = 0, offsetHours = 0, offsetMinutes = 0;
};

// A cursor over the text. Copying it saves the position, and assigning the copy back undoes
// whatever was taken since; take() and twoDigits() move only when they match.
class IsoReader {
 public:
  IsoReader(const QChar* text, qsizetype size, qsizetype pos) : _t(text), _n(size), _p(pos) {}
  bool atEnd() const { return _p == _n; }
  bool peek(char c) const { return _p < _n && _t[_p] == QLatin1Char(c); }
  bool take(char c) {
    if (!peek(c)) return false;
    ++_p;
    return true;
  }
  bool peekDigit() const { return _p < _n && _t[_p] >= QLatin1Char('0') && _t[_p] <= QLatin1Char('9'); }
  bool twoDigits(int& out) {
    if (_p + 2 > _n || !isDigit(_t[_p]) || !isDigit(_t[_p + 1])) return false;
    out = (_t[_p].unicode() - '0') * 10 + (_t[_p + 1].unicode() - '0');
    _p += 2;
    return true;
  }
  qsizetype pos() const { return _p; }
  const QChar* text() const { return _t; }
  static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

 private:
  const QChar* _t;
  qsizetype _n;
  qsizetype _p;
};

// Each separator is optional by itself, so "2024-0501" passes. Month, day and, after T or a space,
// the hour are required; the parts after them may be absent. No range is checked here.
bool readAfterYear(IsoReader& r, IsoFields& f) {
  r.take('-');
  if (!r.twoDigits(f.month)) return false;
  r.take('-');
  if (!r.twoDigits(f.day)) return false;
  if (r.atEnd()) return true;
  if (!r.take('T') && !r.take(' ')) return false;
  if (!r.twoDigits(f.hour)) return false;
  {
    // Minutes, seconds and fraction are each tried from a saved position. Giving back the
    // separator makes "13:" fail at the zone instead of passing as 13 o'clock.
    IsoReader save = r;
    r.take(':');
    if (r.twoDigits(f.minute)) {
      IsoReader saveSeconds = r;
      r.take(':');
      if (r.twoDigits(f.second)) {
        if (r.peek('.') || r.peek(',')) {
          IsoReader saveFraction = r;
          r.take('.') || r.take(',');
          if (r.peekDigit()) {
            int digits = 0;
            qint64 micros = 0;
            while (r.peekDigit()) {
              // Digits after the sixth are read but dropped: ".1234567" gives 123456. Shorter
              // fractions are scaled up below, ".25" to 250000.
              if (digits < 6) micros = micros * 10 + (r.text()[r.pos()].unicode() - '0');
              ++digits;
              r.take(static_cast<char>(r.text()[r.pos()].unicode()));
            }
            for (int d = digits; d < 6; ++d) micros *= 10;
            f.fraction = micros;
          } else {
            r = saveFraction;
          }
        }
      } else {
        r = saveSeconds;
      }
    } else {
      r = save;
    }
  }
  if (r.atEnd()) return true;
  // Z sets hasZone and leaves offsetSign at 0. Text left after the zone fails the whole attempt.
  IsoReader zone = r;
  zone.take(' ');
  if (zone.take('Z') || zone.take('z')) {
    f.hasZone = true;
  } else if (zone.peek('+') || zone.peek('-')) {
    f.offsetSign = zone.take('+') ? 1 : (zone.take('-'), -1);
    if (!zone.twoDigits(f.offsetHours)) return false;
    IsoReader saveMinutes = zone;
    zone.take(':');
    if (!zone.twoDigits(f.offsetMinutes)) {
      zone = saveMinutes;
      f.offsetMinutes = 0;
    }
    f.hasZone = true;
  } else {
    return false;
  }
  return zone.atEnd();
}

bool readIso(const QString& text, IsoFields& f) {
  const QChar* t = text.constData();
  const qsizetype n = text.size();
  qsizetype p = 0;
  int sign = 1;
  if (n > 0 && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))) {
    sign = t[0] == QLatin1Char('-') ? -1 : 1;
    p = 1;
  }
  qsizetype run = 0;
  while (p + run < n && IsoReader::isDigit(t[p + run])) ++run;
  // "20240501" read with year 202405 leaves month 01 and no day, and with 20240 only one digit for
  // the day, so 2024 wins. A fresh `attempt` each time keeps fields of a failed try out of the
  // result; fewer than four digits do not enter the loop.
  for (qsizetype len = std::min<qsizetype>(6, run); len >= 4; --len) {
    IsoFields attempt;
    qint64 year = 0;
    for (qsizetype i = 0; i < len; ++i) year = year * 10 + (t[p + i].unicode() - '0');
    attempt.year = sign * year;
    IsoReader r(t, n, p + len);
    if (readAfterYear(r, attempt)) {
      f = attempt;
      return true;
    }
  }
  return false;
}

// Writes `value` as `width` digits (zero-padded) at `out`, returns the end.
char* putDigits(char* out, qint64 value, int width) {
  // Filled from the right; `value` must not be negative, and digits beyond `width` are lost.
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

}  // namespace

DateTime DateTime::fromFieldMicros(qint64 micros, bool utc) { return DateTime(micros, utc); }

DateTime DateTime::fromEpochMicros(qint64 epochMicros, bool utc) {
  return utc ? DateTime(epochMicros, true) : DateTime(localFieldsFromEpoch(epochMicros), false);
}

DateTime DateTime::fromFields(int year, int month, int day, int hour, int minute, int second,
                              int millisecond, int microsecond, bool utc) {
  const qint64 days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const qint64 micros = days * kMicrosPerDay +
                        ((static_cast<qint64>(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond +
                        static_cast<qint64>(millisecond) * 1000 + microsecond;
  return DateTime(micros, utc);
}

// Qt gives milliseconds, so the microseconds are 0. A value in another zone or at a fixed offset
// becomes local time of the same instant.
DateTime DateTime::fromQDateTime(const QDateTime& value) {
  const qint64 epoch = value.toMSecsSinceEpoch() * 1000;
  return fromEpochMicros(epoch, value.timeSpec() == Qt::UTC);
}

std::optional<DateTime> DateTime::tryParse(const QString& text) {
  IsoFields f;
  if (!readIso(text, f)) return std::nullopt;
  // Microseconds in 64 bits reach some 292,000 years either side of 1970; years past
  // ±275,760 (the usual limit of date types) are refused before any arithmetic.
  if (f.year > kMaxYear || f.year < -kMaxYear) return std::nullopt;
  // The month test comes before daysInMonth(), which indexes its table by it. Two digits cannot be
  // negative, so the time parts need only upper bounds.
  if (f.month < 1 || f.month > 12 || f.day < 1 ||
      f.day > static_cast<int>(daysInMonth(f.year, static_cast<unsigned>(f.month))) || f.hour > 23 ||
      f.minute > 59 || f.second > 59 || f.offsetMinutes > 59) {
    return std::nullopt;
  }
  qint64 micros =
      daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) * kMicrosPerDay +
      ((static_cast<qint64>(f.hour) * 60 + f.minute) * 60 + f.second) * kMicrosPerSecond + f.fraction;
  // An offset ahead of UTC is taken off: 13:45 at +05:30 is 330 minutes less, 08:15 UTC. Text
  // without a zone stays a local value.
  if (f.offsetSign != 0) {
    micros -= f.offsetSign * (static_cast<qint64>(f.offsetHours) * 60 + f.offsetMinutes) * 60 * kMicrosPerSecond;
  }
  return DateTime(micros, f.hasZone);
}

DateTime DateTime::parse(const QString& text) {
  if (auto value = tryParse(text)) return *value;
  throw FormatError("invalid date-time text: " + text.toStdString());
}

// A local value is resolved with the zone in force at the call, so the result may change if the
// process time zone does.
qint64 DateTime::epochMicros() const { return _utc ? _micros : epochFromLocalFields(_micros); }

DateTime DateTime::toUtc() const { return _utc ? *this : DateTime(epochMicros(), true); }

DateTime DateTime::toLocal() const {
  return _utc ? DateTime(localFieldsFromEpoch(_micros), false) : *this;
}

QDateTime DateTime::toQDateTime() const {
  const qint64 ms = floorDiv(epochMicros(), 1000);
  return QDateTime::fromMSecsSinceEpoch(ms, _utc ? Qt::UTC : Qt::LocalTime);
}

// The field getters work on the stored count alone, with no time zone. Floor division puts a count
// of -1 on day -1, 1969-12-31, at 23:59:59.999999.
int DateTime::year() const {
  return static_cast<int>(civilFromDays(floorDiv(_micros, kMicrosPerDay)).year);
}
int DateTime::month() const {
  return static_cast<int>(civilFromDays(floorDiv(_micros, kMicrosPerDay)).month);
}
int DateTime::day() const {
  return static_cast<int>(civilFromDays(floorDiv(_micros, kMicrosPerDay)).day);
}
int DateTime::hour() const {
  return static_cast<int>(floorMod(_micros, kMicrosPerDay) / (3600 * kMicrosPerSecond));
}
int DateTime::minute() const {
  return static_cast<int>(floorMod(_micros, 3600 * kMicrosPerSecond) / (60 * kMicrosPerSecond));
}
int DateTime::second() const {
  return static_cast<int>(floorMod(_micros, 60 * kMicrosPerSecond) / kMicrosPerSecond);
}
int DateTime::millisecond() const {
  return static_cast<int>(floorMod(_micros, kMicrosPerSecond) / 1000);
}
int DateTime::microsecond() const { return static_cast<int>(floorMod(_micros, 1000)); }
int DateTime::weekday() const {
  // 1970-01-01 was a Thursday (4).
  return static_cast<int>(floorMod(floorDiv(_micros, kMicrosPerDay) + 3, 7)) + 1;
}

DateTime DateTime::addMicroseconds(qint64 micros) const {
  if (_utc) return DateTime(_micros + micros, true);
  // Out to the instant and back: where the clock goes from 02:00 to 03:00, 01:30 plus 3600 s reads
  // 03:30.
  return DateTime(localFieldsFromEpoch(epochMicros() + micros), false);
}

DateTime DateTime::addDays(qint64 days) const {
  // No zone is asked, so a local result may fall in a spring-forward gap; epochMicros() settles
  // that when needed.
  return DateTime(_micros + days * kMicrosPerDay, _utc);
}

// Writes no terminating zero; callers need the returned length. The longest text, with a signed
// six-digit year, microseconds and Z, takes 30 bytes.
std::size_t DateTime::_write(char* buf, char separator) const {
  const qint64 days = floorDiv(_micros, kMicrosPerDay);
  const qint64 inDay = floorMod(_micros, kMicrosPerDay);
  const Civil c = civilFromDays(days);
  char* out = buf;
  // Years outside 0 to 9999 get a sign and six digits (-44 is "-000044"), the length readIso()
  // tries first when reading back.
  if (c.year >= 0 && c.year <= 9999) {
    out = putDigits(out, c.year, 4);
  } else {
    *out++ = c.year < 0 ? '-' : '+';
    out = putDigits(out, c.year < 0 ? -c.year : c.year, 6);
  }
  *out++ = '-';
  out = putDigits(out, c.month, 2);
  *out++ = '-';
  out = putDigits(out, c.day, 2);
  *out++ = separator;
  out = putDigits(out, inDay / (3600 * kMicrosPerSecond), 2);
  *out++ = ':';
  out = putDigits(out, inDay / (60 * kMicrosPerSecond) % 60, 2);
  *out++ = ':';
  out = putDigits(out, inDay / kMicrosPerSecond % 60, 2);
  *out++ = '.';
  out = putDigits(out, inDay / 1000 % 1000, 3);
  if (inDay % 1000 != 0) out = putDigits(out, inDay % 1000, 3);
  if (_utc) *out++ = 'Z';
  return static_cast<std::size_t>(out - buf);
}

QString DateTime::_format(char separator) const {
  char buf[kMaxIsoLength];
  return QString::fromLatin1(buf, static_cast<qsizetype>(_write(buf, separator)));
}

std::size_t DateTime::writeIso(char* out) const { return _write(out, 'T'); }

QString DateTime::toIso() const { return _format('T'); }
QString DateTime::toText() const { return _format(' '); }

// A UTC and a local value of the same instant are unequal, though neither isBefore() nor isAfter()
// the other.
bool DateTime::operator==(const DateTime& other) const {
  return _utc == other._utc && _micros == other._micros;
}

size_t DateTime::hashValue() const {
  // Built from just the two members operator== compares, so equal values hash alike.
  return std::hash<qint64>()(_micros) ^ (_utc ? 0x9e3779b97f4a7c15ULL : 0);
}
