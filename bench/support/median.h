#pragma once

// The benchmarks' figure for rounds a loaded machine may hold up: the middle of the values (the
// mean of the two middle ones for an even count). One round the scheduler held up moves a mean,
// not a median.

#include <algorithm>
#include <vector>

namespace bench_support {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench_support
