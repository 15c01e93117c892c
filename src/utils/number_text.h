#pragma once

#include <QString>

// Locale-free number texts. Every number the program writes (JSON, money,
// durations, text forms) goes through these, never through the process locale.
class NumberText {
 public:
  // Shortest text that reads back to the same double, with ".0" kept for a
  // whole value; exponent form only outside 1e-6 <= |x| < 1e21:
  // 5.0, 0.1, 1.0006944444444446, 1e+21, 5e-7, -0.0. The record kit's form
  // (rec::shortestDouble).
  static QString shortest(double value);

  // Shortest round-trip digits in plain positional form, never an exponent
  // and no ".0" for whole values: 7, 12.5, 0.00000000000000005551115123125783.
  static QString positional(double value);

  // Exactly `decimals` digits after the point: fixed(2.5, 2) is "2.50".
  static QString fixed(double value, int decimals);

  // Reads a decimal number ("12", "-3.5", ".5", "1e3") without the locale;
  // false when the whole text is not one number (out is then unchanged).
  static bool parse(const QString& text, double& out);
};
