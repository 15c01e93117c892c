#pragma once

#include <QWidget>

#include "platform/app_theme.h"

// The theme a front end's root hands down to its pages: widgets read the
// theme of their nearest ancestor that has one (or the default theme).
class ThemeScope {
 public:
  static void set(QWidget* root, const AppTheme& theme);
  static AppTheme of(const QWidget* widget);
};
