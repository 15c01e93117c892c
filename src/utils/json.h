#pragma once

#include <nlohmann/json.hpp>

#include "utils/json_fwd.h"

// JSON as the records read and write it: objects keep their keys in insertion order.
