#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/staff/staff.h"
#include "models/staff/staff_permission.h"
#include "models/store/shift/clocked_in_response.h"
#include "models/store/shift/shift_response.h"
#include "utils/async/state_holder.h"

struct Data;

// "StaffPermission." followed by the value's name ("StaffPermission.cardOrder").
QString staffPermissionText(StaffPermission permission);

// The staff member signed in at this terminal, and every question whether a staff member may
// do a protected action. Provider "staffServiceProvider"; its state is the signed-in `Staff`,
// none at start. Rights come from the staff type embedded in the first link of the staff
// member's `permissionsList`; payment rights from the copy of that staff type in the store
// payload in use. When the signed-in staff lacks a right, an override asks for the passcode of
// a staff member who has it. UI thread only.
class StaffService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("staffServiceProvider");
  // Translation key of the refusal message.
  static inline const QString noPermissionKey = QStringLiteral("noPermission");

  using StateHolder::StateHolder;

  static void defineProvider();
  static std::shared_ptr<StaffService> read();

  // The signed-in staff member; none when nobody is signed in.
  const std::optional<Staff>& state() const { return _staff; }

  // Signs `staff` in (none signs out).
  QCoro::Task<> setStaff(std::optional<Staff> staff);
  // Signs in the one staff member of the payload in use whose passcode is `passcode`. False,
  // changing nothing, when none or several have it, or no payload is in use.
  QCoro::Task<bool> loginStaff(QString passcode);

  // The right of `staff` (not necessarily the signed-in one); false without a staff member, a
  // first link or its staff type.
  static bool hasPermission(const std::optional<Staff>& staff, StaffPermission permission);
  // Whether the signed-in staff may see customer information.
  bool checkPermission() const;
  // True at once when the signed-in staff has the right; otherwise the outcome of an override.
  QCoro::Task<bool> isAllow(StaffPermission permission, QObject* context = nullptr);
  // Asks for an overriding passcode; true when a staff member with the right entered it. On the
  // landscape POS ("posMode" "pos") that staff member becomes the signed-in staff.
  QCoro::Task<bool> passcodeDialog(StaffPermission permission, QObject* context = nullptr);

  // A manager's word: asks for a passcode whoever is signed in, and answers the staff member
  // who entered it when they have the right (none otherwise, or when the pad was dismissed).
  // The signed-in staff never changes.
  QCoro::Task<std::optional<Staff>> managerOverride(StaffPermission permission, QObject* context = nullptr);

  // Whether `staff` may take payments of the type: from the staff type in the payload in use
  // with the id of the staff member's embedded staff type; type 11 is allowed to every staff
  // type that permits any payment type.
  static bool hasPaymentPermission(const std::optional<Staff>& staff, qint64 paymentTypeId);
  QCoro::Task<bool> isAllowDoPayment(qint64 paymentTypeId, QObject* context = nullptr);
  // The same override for a payment type; the signed-in staff never changes.
  QCoro::Task<bool> passcodePaymentDialog(qint64 paymentTypeId, QObject* context = nullptr);

  // The signed-in staff first, then everyone the store server reports on shift except them.
  // Throws when nobody is signed in (the store server's list is empty when it cannot be asked).
  QCoro::Task<QList<Staff>> getWorkingStaff();
  // Whether the store server reports the staff member on shift; false when it cannot be asked.
  static QCoro::Task<bool> isStaffClockedIn(qint64 staffId);
  // The staff member's current shift as the store server gives it (attendance and shift);
  // none when there is none or the store server cannot be asked.
  static QCoro::Task<ShiftResponse::Ptr> getShift(qint64 staffId);
  // The shifts the staff member may clock in to; empty when none or on failure.
  static QCoro::Task<QList<clockin::Shift::Ptr>> getAvailableShifts(qint64 staffId);
  // Clocks the staff member in (on that shift, or without one); true when the store server
  // recorded it, false when it refused or could not be asked.
  static QCoro::Task<bool> clockIn(qint64 staffId, std::optional<QString> shiftId);
  // Who is clocked in now; empty on failure.
  static QCoro::Task<QList<ClockedInResponse::Ptr>> getClockedInStaff();
  // Clocks the staff member out ("clock out" or "request overtime"), their open orders going to
  // `transferOrdersTo` when given; the closed shift state, or none when refused or on failure.
  static QCoro::Task<ShiftResponse::Ptr> clockOut(qint64 staffId, std::optional<qint64> transferOrdersTo,
                                                  QString clockOutType);

  // The passcode pad. The UI installs the dialogs at start-up; without one an override is
  // refused. It gives the typed passcode, or none when the dialog was closed without one.
  struct PasscodeRequest {
    enum class Kind { permission, payment };
    Kind kind = Kind::permission;
    QString posMode;  // the stored "posMode": "handpos" shows the bare pad
    QPointer<QObject> context;
  };
  using PasscodePrompt = std::function<QCoro::Task<std::optional<QString>>(PasscodeRequest)>;
  static void setPasscodePrompt(PasscodePrompt prompt);

 private:
  void _replace(std::optional<Staff> staff);
  // The one staff member of the payload in use with the passcode; none when none or several.
  static std::optional<Staff> _findByPasscode(const QString& passcode);
  QCoro::Task<std::optional<Staff>> _askOverride(PasscodeRequest::Kind kind, QObject* context);

  std::optional<Staff> _staff;
};
