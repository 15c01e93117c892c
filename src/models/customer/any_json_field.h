#pragma once

#include <QList>

#include <optional>

#include "utils/json.h"

// Field conversions for values held exactly as the JSON carried them (any JSON kind), for use
// with a field table's `.custom(read, write)`.
namespace any_json {

inline Json read(const Json& value) { return value; }
inline Json write(const Json& value) { return value; }

// A JSON array whose elements are kept unconverted.
std::optional<QList<Json>> readList(const Json& value);
Json writeList(const std::optional<QList<Json>>& value);

}  // namespace any_json
