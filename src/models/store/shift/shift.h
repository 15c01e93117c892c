#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "utils/record.h"


// The shift of the clock-in replies (not the scheduled shift of the store payload).
namespace clockin {

// A scheduled shift as the clock-in endpoints give it. Compared by identity.
struct Shift {
  std::optional<QString> id;  // sent as "shiftID" when clocking in on it
  std::optional<DateTime> start;
  std::optional<DateTime> end;
  std::optional<qint64> staffId;      // reads "staffId", else "staffID"
  std::optional<qint64> staffTypeId;  // reads "staffTypeId", else "staffTypeID"
  std::optional<QString> shiftTypeID;
  std::optional<qint64> lunchBreak;  // minutes
  std::optional<qint64> duration;    // minutes

  // "05/01/2024 09:00 AM to 05/01/2024 05:00 PM (8.0 hr(s))", the times as they were read.
  QString getActiveShift() const;
  // "9:00 AM - 5:00 PM", the times as they were read.
  QString getShiftRange() const;

  POS_IDENTITY_RECORD(Shift)
};

}  // namespace clockin

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::shared_ptr<clockin::Shift>);
