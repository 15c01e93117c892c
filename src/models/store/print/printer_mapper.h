#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// The store server's copy of one of this terminal's shared label printers.
struct PrinterMapper {
  QString printerId;
  QString printerIp;
  qint64 heightmm = 0;  // the label height in inches times 25, cut to a whole number
  qint64 widthmm = 0;   // the same for the width
  qint64 beeps = 0;
  QString commandSet;  // "zpl" or "tspl"

  // A height or width in inches as stored here: times 25, cut to a whole number; 0 when unset.
  static qint64 fromInches(std::optional<double> inches);
  // A stored height or width back in inches.
  static double toInches(qint64 stored);

  POS_RECORD(PrinterMapper)
};
