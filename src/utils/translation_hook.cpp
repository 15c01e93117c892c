#include "utils/translation_hook.h"

#include <mutex>

namespace {

std::mutex& _mutex() {
  static std::mutex m;
  return m;
}

TranslationHook::Lookup& _lookup() {
  static TranslationHook::Lookup lookup;
  return lookup;
}

}  // namespace

void TranslationHook::install(Lookup lookup) {
  std::lock_guard guard(_mutex());
  _lookup() = std::move(lookup);
}

QString TranslationHook::tr(const QString& key) {
  Lookup lookup;
  {
    std::lock_guard guard(_mutex());
    lookup = _lookup();
  }
  return lookup ? lookup(key) : key;
}
