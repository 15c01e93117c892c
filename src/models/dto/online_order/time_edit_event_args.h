#pragma once

#include "utils/date_time.h"

// The due-time dialog's answer: the new due time and the preparation minutes.
struct TimeEditEventArgs {
  DateTime dueTime;
  qint64 prepMinutes = 0;
};
