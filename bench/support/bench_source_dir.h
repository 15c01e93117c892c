#pragma once

#include <filesystem>

// The checkout the benchmarks were built from, for the demo assets they read; POS_SOURCE_DIR in
// the environment wins. The folder is in the flags of this one file only, so that no other
// object depends on where the checkout lies.
std::filesystem::path benchSourceDir();
