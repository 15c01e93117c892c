#pragma once

#include <QCoro/QCoroTask>

#include "platform/app_theme.h"
#include "utils/async/async_value.h"
#include "utils/async/state_holder.h"

// Publishes the landscape theme; recomputed after a data reload or a language switch.
class PosThemeService : public StateHolder {
  Q_OBJECT
 public:
  static constexpr const char* kProviderName = "posThemeServiceProvider";
  static void defineProvider();

  explicit PosThemeService(QObject* parent = nullptr);
  const AsyncValue<AppTheme>& state() const { return _state; }
  // The theme of the moment, or the fallback while none is published.
  AppTheme themeOr(const AppTheme& fallback) const { return _state.valueOr(fallback); }

  // True when the freshly computed theme differs and replaced the published one.
  QCoro::Task<bool> refreshTheme();

 private:
  AsyncValue<AppTheme> _state;
};
