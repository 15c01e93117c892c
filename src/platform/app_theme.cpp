/*
 * Turns a theme's ARGB numbers into the Qt palette and font that applyTo() sets on a widget, and
 * registers fallback font families.
 */
#include "platform/app_theme.h"

QPalette AppTheme::palette() const {
  QPalette p;
  const QColor primary = color(primaryColor);
  // Setting a role without a colour group covers active, inactive and disabled alike, so disabled
  // widgets get these same colours.
  p.setColor(QPalette::Window, color(scaffoldBackgroundColor));
  p.setColor(QPalette::Base, color(0xFFFFFFFF));
  p.setColor(QPalette::AlternateBase, color(primaryColorLight));
  p.setColor(QPalette::Button, primary);
  p.setColor(QPalette::ButtonText, color(colorScheme.onPrimary));
  p.setColor(QPalette::Highlight, color(selectionColor));
  p.setColor(QPalette::HighlightedText, color(0xFFFFFFFF));
  p.setColor(QPalette::Text, color(0xFF000000));
  p.setColor(QPalette::WindowText, color(0xFF000000));
  p.setColor(QPalette::Link, color(primaryColorDark));
  return p;
}

QFont AppTheme::font(double pointSize) const {
  QFont f(fontFamily);
  // Zero or less keeps Qt's default size. applyTo() can pass -1, which pointSizeF() gives for a
  // font sized in pixels.
  if (pointSize > 0) f.setPointSizeF(pointSize);
  return f;
}

void installFontSubstitutions() {
  // Simplified and traditional Chinese families of the design, and the
  // fallbacks for Roboto when a glyph is missing.
  QFont::insertSubstitutions("YaHei", {"Noto Sans CJK SC", "Roboto"});
  QFont::insertSubstitutions("Microsoft YaHei", {"Noto Sans CJK SC", "Roboto"});
  QFont::insertSubstitutions("JhengHei", {"Noto Sans CJK TC", "Roboto"});
  QFont::insertSubstitutions("Microsoft JhengHei", {"Noto Sans CJK TC", "Roboto"});
  QFont::insertSubstitutions("Roboto", {"Noto Sans CJK SC"});
}
