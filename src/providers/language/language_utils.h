#pragma once

#include <QString>

#include <optional>

// Small language helpers of the front ends.
class LanguageUtils {
 public:
  // The display name of the branch's second language code ("zh-Hans" 简体, "es-MX" Español,
  // anything else or none 繁體).
  static QString getSecondLanguage(const std::optional<QString>& secondLanguage);
  // The language code of a translation locale: "en_US" gives "en", "zh_CH" gives "zh"; the
  // locales "zh-Hans", "zh-Hant" and "es-MX" are their own codes.
  static QString getCurrentLanguageCode(const QString& localeName);
  // The tablet header's button width under that locale, before the design-size scale.
  static double getTabletHeaderButtonWidth(const QString& localeName, double widthScale = 1.0);
};
