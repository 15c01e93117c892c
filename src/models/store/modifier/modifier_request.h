#pragma once

#include <QString>
#include <optional>

#include "models/store/request_record.h"

// A modifier switched on or off, or removed, on a line (or on a combo line when `isCombo`).
// Sent as query parameters; this is the record's JSON form.
struct ModifierRequest {
  std::optional<QString> detailId;
  qint64 modifierId = 0;
  bool isCombo = false;
  std::optional<double> price;

  POS_REQUEST_RECORD(ModifierRequest)
};

// A modifier's new quantity on a line or combo line.
struct ModifierQuantityRequest {
  std::optional<QString> detailId;
  qint64 modifierId = 0;
  bool isCombo = false;
  qint64 quantity = 0;

  POS_REQUEST_RECORD(ModifierQuantityRequest)
};
