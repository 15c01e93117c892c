/*
 * Reads, writes, compares, hashes and prints staff records through one shared field table, and
 * answers what a staff member may do. A question about a right goes to the staff type of the first
 * link, and later links are not consulted. The JSON forms are written from the record itself,
 * while the text form is made from a masked copy.
 */
#include "models/staff/staff.h"

#include "utils/record_kit.h"

// The key is given by hand because it ends in "ID" where the member ends in "Id".
POS_RECORD_FIELDS(StaffStaffType,
  POS_FIELD(staffId), POS_FIELD(staffTypeId).key("staffTypeID"), POS_FIELD(staffType))

namespace {

// The staff table; the text form is built from it too, with the passcode hidden.
struct StaffTable {
  using Self = Staff;
  static const auto& get() {
    // Built on the first call and then shared; the language makes this first build happen once
    // even with several threads.
    static const auto table = std::make_tuple(
        POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(nickName),
        POS_FIELD(firstName), POS_FIELD(lastName), POS_FIELD(fileID), POS_FIELD(posPin),
        POS_FIELD(employeeCard), POS_FIELD(isUsingFingerprint), POS_FIELD(active),
        POS_FIELD(isDeleted), POS_FIELD(isNeedClockIn), POS_FIELD(isSuperUser),
        POS_FIELD(isSelfOrderUser), POS_FIELD(permissionsList));
    return table;
  }
};

}  // namespace

Staff Staff::fromJson(const JsonView& json) {
  Staff staff{};
  rec::readFields(json, staff, StaffTable::get());
  return staff;
}

Staff Staff::fromJson(const Json& json) {
  Staff staff{};
  rec::readFields(json, staff, StaffTable::get());
  return staff;
}

Json Staff::toJson() const { return rec::writeRecord(*this, StaffTable::get()); }

void Staff::appendJson(rec::TextOut& out) const { rec::appendRecordText(out, *this, StaffTable::get()); }

QString Staff::toString() const {
  Staff shown = *this;
  // An unset passcode stays unset, so the text still tells whether there is one.
  if (shown.posPin) shown.posPin = QStringLiteral("***");
  return rec::recordText(shown, "Staff", StaffTable::get());
}

bool Staff::operator==(const Staff& other) const {
  return rec::recordEquals(*this, other, StaffTable::get());
}

size_t Staff::hashValue() const { return rec::recordHash(*this, "Staff", StaffTable::get()); }

QString Staff::getFullName() const {
  // The trim removes the joining space when either name is missing, and gives an empty text when
  // both are.
  return (firstName.value_or(QString()) + QLatin1Char(' ') + lastName.value_or(QString())).trimmed();
}

const StaffType* Staff::primaryStaffType() const {
  if (permissionsList.isEmpty() || !permissionsList.first().staffType) return nullptr;
  // Points into the first link of this record's list, so the pointer must not outlive that list.
  return &*permissionsList.first().staffType;
}

bool Staff::hasPermission(StaffPermission permission) const {
  const StaffType* type = primaryStaffType();
  return type != nullptr && type->hasPermission(permission);
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Staff>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<StaffStaffType>);
