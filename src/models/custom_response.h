#pragma once

#include <QString>
#include <optional>

#include "utils/json.h"
#include "utils/record.h"


// The answer of a server operation that has no record of its own:
// 200 for success, 500 for failure, a message and an optional payload.
struct CustomResponse {
  qint64 code = 0;
  std::optional<QString> message;
  std::optional<Json> data;  // a JSON object, compared by content
  POS_RECORD(CustomResponse)
};
