// The benchmarks load the program's ciphers' module from this build, as the tests do (a module
// named in the environment wins). Set before main: the benchmarks bring no main of their own.
#include <cstdlib>

namespace {

const bool _benchModulesPointedAt = [] {
  setenv("POS_CRYPTO_MODULE", POS_CRYPTO_MODULE_FILE, 0);
  return true;
}();

}  // namespace
