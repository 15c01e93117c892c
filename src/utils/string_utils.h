#pragma once

#include <QString>

class StringUtils {
 public:
  // Exactly ten digits as ddd-ddd-dddd; anything else gives the empty text.
  static QString formatPhoneNumber(const QString& text);
};
