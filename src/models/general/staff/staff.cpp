#include "models/general/staff/staff.h"

POS_RECORD_FIELDS(StaffStaffType,
  POS_FIELD(staffId), POS_FIELD(staffTypeId).key("staffTypeID"), POS_FIELD(staffType))

POS_RECORD_FIELDS(Staff,
  POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(nickName),
  POS_FIELD(firstName), POS_FIELD(lastName), POS_FIELD(fileID), POS_FIELD(posPin),
  POS_FIELD(employeeCard), POS_FIELD(isUsingFingerprint), POS_FIELD(active),
  POS_FIELD(isDeleted), POS_FIELD(isNeedClockIn), POS_FIELD(isSuperUser),
  POS_FIELD(isSelfOrderUser), POS_FIELD(permissionsList))

QString Staff::getFullName() const {
  return (firstName.value_or(QString()) + QLatin1Char(' ') + lastName.value_or(QString())).trimmed();
}

const StaffType* Staff::primaryStaffType() const {
  if (permissionsList.isEmpty() || !permissionsList.first().staffType) return nullptr;
  return &*permissionsList.first().staffType;
}

bool Staff::hasPermission(StaffPermission permission) const {
  const StaffType* type = primaryStaffType();
  return type != nullptr && type->hasPermission(permission);
}
