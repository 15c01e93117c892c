/*
 * Prints one staff member's clock-out report, on a network printer or through the system printer.
 * Both print methods check their inputs first, then have getAttendanceImage write the rows into a
 * renderer and hand the built result to ReceiptFrame for queueing. The content method knows
 * nothing of printers, so both paths print the same rows. Inputs that fail the check raise
 * AttendanceReceiptError before a renderer exists or a job is queued.
 */
#include "receipt_generator/receipts/attendance_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "extensions/int_extension.h"
#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/escpos/capability_profile.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/report_rows.h"
#include "utils/async/clock.h"

using namespace ReportRows;

namespace {

const QString kPattern = QStringLiteral("MM/dd/yyyy hh:mm a");

QString local(const std::optional<DateTime>& time) {
  return time ? DateTimeExtension::format(time->toLocal(), kPattern) : QString();
}

// Formats the time without toLocal(), unlike local(). Shift times go through here, clock-in and
// clock-out times through local(); swapping the two would shift the printed hours wherever the
// conversion changes them.
QString asHeld(const std::optional<DateTime>& time) {
  return time ? DateTimeExtension::format(*time, kPattern) : QString();
}

// Returns the branch to print, the given one ahead of the stored one, or throws. A null shift
// passes, because the report can end without its shift part; a shift that is present must have
// both times.
Branch requireInputs(const Attendance& attendance, const clockin::Shift* shift, const std::optional<Branch>& given) {
  const std::optional<Branch> branch = given ? given : LocalStorage::branch();
  if (!branch) throw AttendanceReceiptError("clock-out report: no branch is stored");
  if (!attendance.start || !attendance.end)
    throw AttendanceReceiptError("clock-out report: the attendance has no clock-in or clock-out time");
  if (shift && (!shift->start || !shift->end))
    throw AttendanceReceiptError("clock-out report: the shift has no start or end");
  return *branch;
}

}  // namespace

// Does no checking of its own: a direct caller with a missing time gets a blank value, not an
// exception.
void AttendanceReceiptBuilder::getAttendanceImage(IReceiptBuilder& b, const Attendance& attendance,
                                                  const clockin::Shift* shift, const Branch& branch) {
  line(b, QLatin1String("Print Time: ") + DateTimeExtension::format(Clock::instance().now(), kPattern));
  line(b, QLatin1String("Branch: ") + branch.name.value_or(QString()));
  line(b, QLatin1String("Address: ") + branch.getFormattedAddress());
  line(b, QLatin1String("Phone: ") + StringExtension::formatPhoneNumber(branch.phone.value_or(QString())));
  b.drawSolidLine();
  b.write1(cell(QStringLiteral("Clock Out Report"), 16).setAlignment(Alignment::center));
  b.moveY(10);

  // A missing id or a lookup without a result leaves the name or role blank; the report still
  // prints.
  const std::optional<Staff> staff = attendance.staffId ? LocalStorage::getStaff(*attendance.staffId) : std::nullopt;
  const std::optional<StaffType> type =
      attendance.staffTypeId ? LocalStorage::getStaffType(*attendance.staffTypeId) : std::nullopt;
  pair(b, QStringLiteral("Employee Name:"), staff ? staff->getFullName() : QString());
  pair(b, QStringLiteral("Role:"), type ? type->name.value_or(QString()) : QString());
  pair(b, QStringLiteral("Clock In:"), local(attendance.start));
  pair(b, QStringLiteral("Clock Out:"), local(attendance.end));
  pair(b, QStringLiteral("Total Hours:"), IntExtension::toDurationString(attendance.mins.value_or(0)));
  // Without a shift the report ends here, so recorded overtime is not printed either.
  if (!shift) return;
  b.drawDashedLine();
  pair(b, QStringLiteral("Scheduled Shift:"), asHeld(shift->start));
  // The end time gets a right-aligned row of its own below the start, with a leading "-" that
  // joins the two into a range.
  b.write1(right(cell(QLatin1Char('-') + asHeld(shift->end))));
  pair(b, QStringLiteral("Shift Duration:"), IntExtension::toDurationString(shift->duration.value_or(0)));
  // value_or(0) > 0 drops both an absent and a zero break, and it proves the optional holds a
  // value before it is dereferenced. Overtime follows the same rule.
  if (shift->lunchBreak.value_or(0) > 0)
    pair(b, QStringLiteral("Lunch Break:"), IntExtension::toDurationString(*shift->lunchBreak));
  if (attendance.overMins.value_or(0) > 0)
    pair(b, QStringLiteral("Overtime:"), IntExtension::toDurationString(*attendance.overMins));
}

QueuedPrint AttendanceReceiptBuilder::printAttendance(const PosTerminalLocalPrinterSettingOption& option,
                                                      const Attendance& attendance, const clockin::Shift* shift,
                                                      bool escPosText, PrinterPool& pool,
                                                      const std::optional<Branch>& branch) {
  const Branch store = requireInputs(attendance, shift, branch);
  const std::unique_ptr<IReceiptBuilder> builder = ReceiptFrame::makeRenderer(escPosText);
  getAttendanceImage(*builder, attendance, shift, store);
  // The first option.ip is the tag for the log line, the second the printer's address.
  return ReceiptFrame::queueNetworkJob(pool, option.ip, option.ip, builder->build(), int(option.beep),
                                       QLatin1String(documentWord));
}

QList<QueuedPrint> AttendanceReceiptBuilder::printAttendanceUSB(const PosTerminalLocalPrinterSettingOption& option,
                                                                const Attendance& attendance,
                                                                const clockin::Shift* shift, PrinterPool& pool,
                                                                const PrinterNameLookup& printerName,
                                                                const std::optional<Branch>& branch) {
  // Tested before the inputs, so an option for a network printer gives an empty list even when the
  // attendance is incomplete.
  if (option.ip != PrinterPool::usbKey) return {};
  const Branch store = requireInputs(attendance, shift, branch);
  const PrinterNameLookup names = printerName ? printerName : ReceiptFrame::cachedPrinterNames();
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight, CapabilityProfile::load());
  getAttendanceImage(builder, attendance, shift, store);
  // The lambda holds references to `names` and `option`, so it must be called before this method
  // returns.
  return ReceiptFrame::queueUsbParts(
      pool, builder.getRawReceiptParts(), [&] { return names(option.id); }, ReceiptFrame::usbTag,
      QLatin1String(documentWord));
}
