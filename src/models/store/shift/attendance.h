#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "utils/record.h"


// One clock-in and clock-out of a staff member. Compared by identity.
struct Attendance {
  std::optional<QString> id;
  std::optional<QString> shiftId;  // reads "shiftId", else "shiftID"
  std::optional<DateTime> start;   // clock-in
  std::optional<DateTime> end;     // clock-out
  std::optional<QString> staffName;
  std::optional<qint64> staffId;      // reads "staffId", else "staffID"
  std::optional<qint64> staffTypeId;  // reads "staffTypeId", else "staffTypeID"
  std::optional<DateTime> date;
  std::optional<bool> isLate;
  std::optional<bool> isOverTime;
  std::optional<bool> isLeaveEarly;
  std::optional<qint64> overMins;  // overtime minutes
  std::optional<qint64> otRequestStatus;
  std::optional<qint64> mins;  // minutes worked

  // "05/01/2024 09:00 AM to 05/01/2024 05:00 PM (8.0 hr(s))", the times in local time.
  QString getClockIO() const;
  // Whole minutes from the clock-in to now (0 without a clock-in).
  qint64 getDuration() const;

  POS_IDENTITY_RECORD(Attendance)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::shared_ptr<Attendance>);
