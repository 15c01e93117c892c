/*
 * Copies JSON arrays to lists and back, leaving their elements unconverted.
 */
#include "models/customer/any_json_field.h"

#include "utils/record_kit.h"

namespace any_json {

std::optional<QList<Json>> readList(const Json& value) {
  if (!value.is_array()) rec::typeError("a list", value);
  QList<Json> out;
  out.reserve(static_cast<qsizetype>(value.size()));
  for (const Json& element : value) out.append(element);
  return out;
}

Json writeList(const std::optional<QList<Json>>& value) {
  // An absent list becomes JSON null and an empty one an empty array, keeping the two apart.
  if (!value) return Json();
  Json out = Json::array();
  for (const Json& element : *value) out.push_back(element);
  return out;
}

}  // namespace any_json
