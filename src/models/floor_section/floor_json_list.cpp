#include "models/floor_section/floor_json_list.h"

#include "utils/record_kit.h"

namespace FloorJsonList {

Json read(const Json& value) {
  if (!value.is_array()) rec::typeError("a list", value);
  return value;
}

Json write(const Json& value) { return value; }

}  // namespace FloorJsonList
