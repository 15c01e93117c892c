#pragma once

#include <QString>

#include "utils/record.h"


// A dialog result asking the page that opened the dialog to show a failure alert
// with this text (for example a value below the number popup's minimum).
struct FailedAlertMessage {
  QString message;
  POS_RECORD(FailedAlertMessage)
};
