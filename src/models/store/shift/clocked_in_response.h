#pragma once

#include <QString>

#include <memory>

#include "utils/record.h"


// One staff member who is clocked in. Compared by identity.
struct ClockedInResponse {
  QString staffName;
  qint64 staffId = 0;      // reads "staffId", else "staffID"
  qint64 staffTypeId = 0;  // reads "staffTypeId", else "staffTypeID"
  POS_IDENTITY_RECORD(ClockedInResponse)
};
