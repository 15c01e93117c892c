#pragma once

#include <cstddef>

// Test seams of the JSON views.
namespace JsonViewTesting {

// Lowers the count at which the parser's own count of an array's elements or an object's
// members stops (0xFFFFFF; 0 puts it back), so tests reach arrays and objects past it without
// building one of that size.
void setTapeCountCap(std::size_t cap);

}  // namespace JsonViewTesting
