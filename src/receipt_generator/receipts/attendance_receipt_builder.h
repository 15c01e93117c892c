#pragma once

#include "models/company/branch.h"
#include "models/pos_terminal_setting.h"
#include "models/store/shift/attendance.h"
#include "models/store/shift/shift.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class PrinterPool;

// A clock-out that cannot be printed (no stored branch, no clock-in or clock-out time,
// a shift without its times). Nothing is queued.
class AttendanceReceiptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The clock-out report of one staff member: who, when, how long and, with a scheduled
// shift, the shift, its lunch break and the overtime.
class AttendanceReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Attendance";

  // Network printer `option.ip`, beeping `option.beep` times. Logs
  // "[" + ip + "] Attendance Print job created: " + id. The branch is the stored one unless
  // given; raises AttendanceReceiptError when something the report needs is missing.
  static QueuedPrint printAttendance(const PosTerminalLocalPrinterSettingOption& option, const Attendance& attendance,
                                     const clockin::Shift* shift, bool escPosText, PrinterPool& pool,
                                     const std::optional<Branch>& branch = std::nullopt);
  static QList<QueuedPrint> printAttendanceUSB(const PosTerminalLocalPrinterSettingOption& option,
                                               const Attendance& attendance, const clockin::Shift* shift,
                                               PrinterPool& pool, const PrinterNameLookup& printerName = {},
                                               const std::optional<Branch>& branch = std::nullopt);

  static void getAttendanceImage(IReceiptBuilder& b, const Attendance& attendance, const clockin::Shift* shift,
                                 const Branch& branch);
};
