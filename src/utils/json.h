#pragma once

#include <nlohmann/json.hpp>

// JSON as the records read and write it: objects keep their keys in insertion order.
using Json = nlohmann::ordered_json;
