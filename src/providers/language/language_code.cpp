#include "providers/language/language_code.h"

#include "local_storage/local_storage.h"
#include "utils/async/providers.h"

namespace {
std::function<void()>& _renewer() {
  static std::function<void()> renew;
  return renew;
}
}  // namespace

LanguageCode::LanguageCode() : ValueHolder<qint64>(LocalStorage::currentLanguage()) {}

void LanguageCode::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<LanguageCode>(); });
}

std::shared_ptr<LanguageCode> LanguageCode::read() {
  return Providers::read<LanguageCode>(providerName);
}

qint64 LanguageCode::current() {
  try {
    const std::shared_ptr<LanguageCode> code = read();
    return code ? code->state() : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

void LanguageCode::setLanguageCode(qint64 languageId) {
  if (const auto& renew = _renewer()) renew();
  setState(languageId);
}

void LanguageCode::setRefreshKeyRenewer(std::function<void()> renew) {
  _renewer() = std::move(renew);
}
