#pragma once

#include "utils/json.h"

// The "chairs" of the floor records: any JSON array, kept and written back as received.
namespace FloorJsonList {
Json read(const Json& value);
Json write(const Json& value);
}  // namespace FloorJsonList
