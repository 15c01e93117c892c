#include "models/store/print/printer_mapper.h"

#include <cmath>

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PrinterMapper,
  POS_FIELD(printerId), POS_FIELD(printerIp), POS_FIELD(heightmm), POS_FIELD(widthmm),
  POS_FIELD(beeps), POS_FIELD(commandSet))

qint64 PrinterMapper::fromInches(std::optional<double> inches) {
  if (!inches || !std::isfinite(*inches)) return 0;
  return static_cast<qint64>(std::trunc(*inches * 25));
}

double PrinterMapper::toInches(qint64 stored) { return static_cast<double>(stored) / 25; }
