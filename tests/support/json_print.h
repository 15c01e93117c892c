#pragma once

// JSON trees in test failures as their text, by one function compiled once. Without it
// GoogleTest takes a tree for a container and instantiates its printers for it (container,
// pointer and stream printers, element by element) in every file that compares two trees, about
// half a second of compile time each. Every test program's precompiled header has it, so that
// all files print trees the same way.

#include <iosfwd>

#include <nlohmann/json_fwd.hpp>

NLOHMANN_JSON_NAMESPACE_BEGIN
void PrintTo(const ordered_json& value, std::ostream* os);
NLOHMANN_JSON_NAMESPACE_END
