#pragma once

#include <QString>

#include "models/staff/staff.h"

// The staff member the order tests sign in with: id 7, "Ann".
inline Staff signedInStaff() {
  Staff ann;
  ann.id = 7;
  ann.nickName = QStringLiteral("Ann");
  return ann;
}
