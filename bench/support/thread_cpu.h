#pragma once

// The processor time the calling thread has used, in milliseconds: what a round cost the UI
// thread itself, whatever its workers did meanwhile.

#include <ctime>

namespace bench_support {

inline double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace bench_support
