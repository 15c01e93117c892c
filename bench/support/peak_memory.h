#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

// Peak memory of one phase of a benchmark, from the process's own status (Linux).
namespace bench_support {

inline long readStatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return 0;
}

// Peak memory above the starting point, measured around one run of `fn`.
template <class Fn>
double peakMegabytesOf(Fn&& fn) {
  malloc_trim(0);  // hand freed pages back, so that the phase's own pages count
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // resets the high-water mark
  const long before = readStatusKb("VmRSS");
  fn();
  return static_cast<double>(readStatusKb("VmHWM") - before) / 1024.0;
}

}  // namespace bench_support
