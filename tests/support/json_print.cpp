/*
 * Prints through dump(), unindented; argument-dependent lookup finds it in nlohmann's namespace.
 */
#include "support/json_print.h"

#include <ostream>

#include "utils/json.h"

NLOHMANN_JSON_NAMESPACE_BEGIN
void PrintTo(const ordered_json& value, std::ostream* os) { *os << value.dump(); }
NLOHMANN_JSON_NAMESPACE_END
