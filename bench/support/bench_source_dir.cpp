/*
 * Looks the folder up on each call; a variable set but empty still wins.
 */
#include "support/bench_source_dir.h"

#include <cstdlib>

std::filesystem::path benchSourceDir() {
  if (const char* dir = std::getenv("POS_SOURCE_DIR")) return dir;
  return POS_BENCH_SOURCE_DIR;
}
