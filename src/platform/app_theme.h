#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The colour roles that this program sets on the toolkit's scheme; the others
// keep the light defaults.
struct ColorScheme {
  quint32 primary = 0xFF6750A4;
  quint32 onPrimary = 0xFFFFFFFF;
  quint32 primaryContainer = 0xFFEADDFF;
  quint32 secondary = 0xFF625B71;
  quint32 tertiary = 0xFF7D5260;
  quint32 surface = 0xFFFFFBFE;
  quint32 surfaceContainer = 0xFFF3EDF7;
  quint32 background = 0xFFFFFBFE;
  quint32 error = 0xFFB3261E;
  bool operator==(const ColorScheme&) const = default;
};

// One front end's look: a font family and a set of colours (32-bit ARGB).
struct AppTheme {
  QString fontFamily = "Roboto";
  quint32 primaryColor = 0xFF6CBEBF;
  quint32 primaryColorLight = 0xFFE9F5F5;
  quint32 primaryColorDark = 0xFF137391;
  quint32 cursorColor = 0xFF8A8A8A;
  quint32 selectionColor = 0xFF4A4A4A;
  quint32 selectionHandleColor = 0xFF6CBEBF;
  quint32 dialogBackgroundColor = 0xFFFFFFFF;
  quint32 scaffoldBackgroundColor = 0xFFFFFFFF;
  ColorScheme colorScheme;
  bool operator==(const AppTheme&) const = default;

  static QColor color(quint32 argb) { return QColor::fromRgba(argb); }
  QPalette palette() const;
  QFont font(double pointSize = 0) const;
  // Sets palette and font on the widget (and so on its children).
  template <class W>
  void applyTo(W* widget) const {
    widget->setPalette(palette());
    widget->setFont(font(widget->font().pointSizeF()));
  }
};

// Maps the font families the design names to the fonts installed from Debian
// (Roboto, Noto Sans CJK). Safe to call more than once.
void installFontSubstitutions();
