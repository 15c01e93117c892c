/*
 * Holds the landscape theme, computed in the constructor so that readers have one at once, and
 * replaces it when refreshTheme computes a different one.
 */
#include "services/theme_service/pos_theme_service.h"

#include <stdexcept>

#include "services/theme_service/theme_utils.h"
#include "utils/async/providers.h"

void PosThemeService::defineProvider() {
  Providers::define(kProviderName, [] { return std::make_shared<PosThemeService>(); });
}

PosThemeService::PosThemeService(QObject* parent)
    : StateHolder(parent), _state(AsyncValue<AppTheme>::data(ThemeUtils::getPosTheme())) {}

QCoro::Task<bool> PosThemeService::refreshTheme() {
  if (_state.hasError()) throw std::runtime_error(_state.errorMessage().toStdString());
  const AppTheme next = ThemeUtils::getPosTheme();
  // An equal theme is kept without changed(), so listeners do no needless work.
  if (_state.hasValue() && _state.value() == next) co_return false;
  _state = AsyncValue<AppTheme>::data(next);
  emit changed();
  co_return true;
}
