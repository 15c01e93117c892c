#include "ui/runtime/theme_scope.h"

#include <QVariant>

namespace {
constexpr const char* kProperty = "_appTheme";
}

void ThemeScope::set(QWidget* root, const AppTheme& theme) {
  root->setProperty(kProperty, QVariant::fromValue(theme));
  theme.applyTo(root);
}

AppTheme ThemeScope::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kProperty);
    if (v.isValid()) return v.value<AppTheme>();
  }
  return AppTheme{};
}
