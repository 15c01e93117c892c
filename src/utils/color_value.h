#pragma once

#include <QtGlobal>
#include <cmath>

// A colour of four sRGB channels, each 0..1. Foundation code cannot use QColor
// (Qt Gui); the UI turns this into one with QColor::fromRgba(toArgb32()).
struct ColorValue {
  double a = 1;
  double r = 0;
  double g = 0;
  double b = 0;

  static ColorValue fromArgb32(quint32 argb) {
    return ColorValue{((argb >> 24) & 0xff) / 255.0, ((argb >> 16) & 0xff) / 255.0,
                      ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0};
  }

  // A channel as a byte, halves away from zero.
  static int toByte(double channel) { return static_cast<int>(std::round(channel * 255)); }

  quint32 toArgb32() const {
    return (quint32(toByte(a)) << 24) | (quint32(toByte(r)) << 16) | (quint32(toByte(g)) << 8) |
           quint32(toByte(b));
  }

  friend bool operator==(const ColorValue&, const ColorValue&) = default;
};
