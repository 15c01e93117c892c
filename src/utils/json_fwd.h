#pragma once

#include <nlohmann/json_fwd.hpp>

// The JSON tree type by name only. Headers that pass trees by reference or declare functions
// that return them include this; code that builds, reads or writes trees includes
// utils/json.h (the whole JSON library, a few seconds of compile time in every file that has it).
using Json = nlohmann::ordered_json;
