#pragma once

#include <QString>

#include "utils/record.h"


// Average sale per order and per dine-in guest.
struct AverageSales {
  qint64 orderCount = 0;
  double perOrder = 0;
  qint64 dineinCount = 0;
  double perDinein = 0;
  POS_RECORD(AverageSales)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(AverageSales);
