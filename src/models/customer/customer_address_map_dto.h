#pragma once

#include <optional>

#include "utils/record.h"


// The state of the map beside the address editor: shown or not, and the position it shows.
struct CustomerAddressMapDto {
  bool toggleMap = false;
  std::optional<double> lng;
  std::optional<double> lat;
  POS_RECORD(CustomerAddressMapDto)
};
