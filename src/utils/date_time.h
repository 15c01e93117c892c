#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>

// A point in time with microsecond precision and a flag saying whether it is a UTC instant
// or a local wall-clock time. A local value keeps its wall-clock fields as they were read, so
// it reads and writes back unchanged whatever the process time zone; it becomes an instant
// (through the process time zone) only when compared with, or converted to, a UTC value.
class DateTime {
 public:
  struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  DateTime() = default;  // 1970-01-01 00:00:00.000, local

  // `micros` counts from 1970-01-01 00:00 of the value's own clock: UTC for a UTC value, the
  // wall clock for a local one.
  static DateTime fromFieldMicros(qint64 micros, bool utc);
  // A UTC instant given as microseconds since the epoch, as UTC or converted to local time.
  static DateTime fromEpochMicros(qint64 epochMicros, bool utc);
  static DateTime fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int millisecond = 0, int microsecond = 0,
                             bool utc = false);
  static DateTime fromQDateTime(const QDateTime& value);

  // ISO-8601 reader: "2024-05-01", "20240501T134500", "2024-05-01 13:45", "…T13:45:00.250391Z",
  // "…+05:30". A zone makes the value UTC with the offset applied. Throws FormatError.
  static DateTime parse(const QString& text);
  static std::optional<DateTime> tryParse(const QString& text);

  bool isUtc() const { return _utc; }
  qint64 fieldMicros() const { return _micros; }
  // Microseconds since 1970-01-01 UTC of the instant this value denotes.
  qint64 epochMicros() const;

  DateTime toUtc() const;
  DateTime toLocal() const;
  QDateTime toQDateTime() const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  int microsecond() const;
  int weekday() const;  // 1 = Monday … 7 = Sunday

  // Moves the instant (across a daylight-saving change a local wall clock moves by the same
  // amount of real time, not by calendar units).
  DateTime addMicroseconds(qint64 micros) const;
  DateTime addMilliseconds(qint64 ms) const { return addMicroseconds(ms * 1000); }
  DateTime addSeconds(qint64 s) const { return addMicroseconds(s * 1000000); }
  // Calendar days on the value's own clock: the same wall-clock time n days later.
  DateTime addDays(qint64 days) const;
  // Microseconds from `other` to this value, between the instants.
  qint64 microsSince(const DateTime& other) const { return epochMicros() - other.epochMicros(); }

  // "2024-05-01T13:45:00.000", three more digits when the microseconds are not zero, "Z" when UTC.
  QString toIso() const;
  // The toIso() text written to `out` (room for kMaxIsoLength bytes); gives its length.
  static constexpr std::size_t kMaxIsoLength = 40;
  std::size_t writeIso(char* out) const;
  // "2024-05-01 13:45:00.000", same rules.
  QString toText() const;

  // Same instant and same kind (both UTC or both local).
  bool operator==(const DateTime& other) const;
  bool operator!=(const DateTime& other) const { return !(*this == other); }
  bool isBefore(const DateTime& other) const { return epochMicros() < other.epochMicros(); }
  bool isAfter(const DateTime& other) const { return epochMicros() > other.epochMicros(); }
  size_t hashValue() const;

 private:
  DateTime(qint64 micros, bool utc) : _micros(micros), _utc(utc) {}
  QString _format(char separator) const;
  std::size_t _write(char* buf, char separator) const;

  qint64 _micros = 0;
  bool _utc = false;
};

inline size_t qHash(const DateTime& value, size_t seed = 0) noexcept {
  return value.hashValue() ^ seed;
}
