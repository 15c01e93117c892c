#include "utils/date_time.h"

#include <QRegularExpression>

#include <array>

namespace {

constexpr qint64 kMicrosPerSecond = 1000000;
constexpr qint64 kMicrosPerDay = 86400LL * kMicrosPerSecond;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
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

// Wall-clock microseconds of the process time zone for an instant, and back.
qint64 localFieldsFromEpoch(qint64 epochMicros) {
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(floorDiv(epochMicros, 1000), Qt::LocalTime);
  return epochMicros + static_cast<qint64>(local.offsetFromUtc()) * kMicrosPerSecond;
}

qint64 epochFromLocalFields(qint64 fieldMicros) {
  const qint64 days = floorDiv(fieldMicros, kMicrosPerDay);
  const qint64 inDay = floorMod(fieldMicros, kMicrosPerDay);
  const Civil c = civilFromDays(days);
  const qint64 ms = inDay / 1000;
  const qint64 subMs = inDay % 1000;
  const QDate date(static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day));
  const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
  const QDateTime local(date, time, Qt::LocalTime);
  if (local.isValid()) return local.toMSecsSinceEpoch() * 1000 + subMs;
  // A wall-clock time inside a spring-forward gap: use the offset in force just before it.
  const QDateTime before(date.addDays(-1), time, Qt::LocalTime);
  return fieldMicros - static_cast<qint64>(before.offsetFromUtc()) * kMicrosPerSecond;
}

const QRegularExpression& isoPattern() {
  static const QRegularExpression re(QStringLiteral(
      "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
      "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
      "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
  return re;
}

QString pad(qint64 value, int width) {
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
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

DateTime DateTime::fromQDateTime(const QDateTime& value) {
  const qint64 epoch = value.toMSecsSinceEpoch() * 1000;
  return fromEpochMicros(epoch, value.timeSpec() == Qt::UTC);
}

std::optional<DateTime> DateTime::tryParse(const QString& text) {
  const QRegularExpressionMatch m = isoPattern().match(text);
  if (!m.hasMatch()) return std::nullopt;
  const qint64 year = m.captured(1).toLongLong();
  const int month = m.captured(2).toInt();
  const int day = m.captured(3).toInt();
  const int hour = m.hasCaptured(4) ? m.captured(4).toInt() : 0;
  const int minute = m.hasCaptured(5) ? m.captured(5).toInt() : 0;
  const int second = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
  if (month < 1 || month > 12 || day < 1 || day > static_cast<int>(daysInMonth(year, month)) ||
      hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  qint64 fraction = 0;
  if (m.hasCaptured(7)) {
    QString digits = m.captured(7).left(6);
    digits = digits.leftJustified(6, QLatin1Char('0'));
    fraction = digits.toLongLong();
  }
  qint64 micros = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                      kMicrosPerDay +
                  ((static_cast<qint64>(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond +
                  fraction;
  const bool hasZone = m.hasCaptured(8);
  if (hasZone && m.hasCaptured(9)) {
    const int offHours = m.captured(10).toInt();
    const int offMinutes = m.hasCaptured(11) ? m.captured(11).toInt() : 0;
    if (offMinutes > 59) return std::nullopt;
    const qint64 offset = (static_cast<qint64>(offHours) * 60 + offMinutes) * 60 * kMicrosPerSecond;
    micros += m.captured(9) == QLatin1String("-") ? offset : -offset;
  }
  return DateTime(micros, hasZone);
}

DateTime DateTime::parse(const QString& text) {
  if (auto value = tryParse(text)) return *value;
  throw FormatError("invalid date-time text: " + text.toStdString());
}

qint64 DateTime::epochMicros() const { return _utc ? _micros : epochFromLocalFields(_micros); }

DateTime DateTime::toUtc() const { return _utc ? *this : DateTime(epochMicros(), true); }

DateTime DateTime::toLocal() const {
  return _utc ? DateTime(localFieldsFromEpoch(_micros), false) : *this;
}

QDateTime DateTime::toQDateTime() const {
  const qint64 ms = floorDiv(epochMicros(), 1000);
  return QDateTime::fromMSecsSinceEpoch(ms, _utc ? Qt::UTC : Qt::LocalTime);
}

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
  return DateTime(localFieldsFromEpoch(epochMicros() + micros), false);
}

DateTime DateTime::addDays(qint64 days) const {
  return DateTime(_micros + days * kMicrosPerDay, _utc);
}

QString DateTime::_format(char separator) const {
  const qint64 y = year();
  QString out;
  out.reserve(32);
  if (y >= 0 && y <= 9999) {
    out += pad(y, 4);
  } else {
    out += (y < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(y < 0 ? -y : y, 6);
  }
  out += QLatin1Char('-') + pad(month(), 2) + QLatin1Char('-') + pad(day(), 2) +
         QLatin1Char(separator) + pad(hour(), 2) + QLatin1Char(':') + pad(minute(), 2) +
         QLatin1Char(':') + pad(second(), 2) + QLatin1Char('.') + pad(millisecond(), 3);
  if (microsecond() != 0) out += pad(microsecond(), 3);
  if (_utc) out += QLatin1Char('Z');
  return out;
}

QString DateTime::toIso() const { return _format('T'); }
QString DateTime::toText() const { return _format(' '); }

bool DateTime::operator==(const DateTime& other) const {
  return _utc == other._utc && _micros == other._micros;
}

size_t DateTime::hashValue() const {
  return std::hash<qint64>()(_micros) ^ (_utc ? 0x9e3779b97f4a7c15ULL : 0);
}
