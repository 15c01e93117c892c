/*
 * Holds the length of a day as a typed compile-time duration.
 */
#pragma once

#include <chrono>

class DurationConstants {
 public:
  static constexpr std::chrono::seconds DAY{86400};
};
