#pragma once

#include <QString>

#include <optional>

#include "models/staff/staff_permission.h"
#include "models/staff/staff_type.h"
#include "utils/record.h"

// A staff member's link to a staff type, carrying a whole copy of the staff type.
struct StaffStaffType {
  std::optional<qint64> staffId;
  std::optional<qint64> staffTypeId;  // key "staffTypeID"
  std::optional<StaffType> staffType;
  POS_RECORD(StaffStaffType)
};

// A staff member. The first entry of `permissionsList` decides every right.
struct Staff {
  std::optional<qint64> id;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  QString nickName;  // the name orders, payouts and card orders record
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<qint64> fileID;
  std::optional<QString> posPin;  // the passcode; the text form shows "***" in its place
  std::optional<QString> employeeCard;
  std::optional<bool> isUsingFingerprint;
  std::optional<bool> active;
  std::optional<bool> isDeleted;
  std::optional<bool> isNeedClockIn;
  std::optional<bool> isSuperUser;
  std::optional<bool> isSelfOrderUser;
  ReadOnlyList<StaffStaffType> permissionsList;

  // First and last name joined by a space, trimmed.
  QString getFullName() const;
  // The right as the staff type of the first link answers it; false without such a staff type.
  bool hasPermission(StaffPermission permission) const;
  // The staff type of the first link, when there is one.
  const StaffType* primaryStaffType() const;

  POS_RECORD(Staff)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Staff>);
POS_FIELD_KIND(ReadOnlyList<StaffStaffType>);
