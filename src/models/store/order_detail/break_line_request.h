#pragma once

#include <QString>
#include <optional>

#include "models/store/request_record.h"

// A break line inserted after one selected line; sent as an array, one per line.
struct BreakLineRequest {
  std::optional<QString> detailId;
  qint64 seat = 0;

  POS_REQUEST_RECORD(BreakLineRequest)
};
