#pragma once

#include <QString>

#include <functional>
#include <optional>

// Small language helpers of the front ends.
class LanguageUtils {
 public:
  // The display name of the branch's second language, read from the display setting of the
  // store data in use ("zh-Hant" when there is no store data or no setting).
  static QString getSecondLanguage();
  // The same rule for a given code: "zh-Hans" 简体, "es-MX" Español, anything else or none 繁體.
  static QString getSecondLanguage(const std::optional<QString>& secondLanguage);
  // The language code of the translation lookup's current locale.
  static QString getCurrentLanguageCode();
  // The language code of a translation locale: "en_US" gives "en", "zh_CH" gives "zh"; the
  // locales "zh-Hans", "zh-Hant" and "es-MX" are their own codes.
  static QString getCurrentLanguageCode(const QString& localeName);
  // The tablet header's button width under the current locale, times the design-size scale.
  static double getTabletHeaderButtonWidth(double widthScale);
  static double getTabletHeaderButtonWidth(const QString& localeName, double widthScale = 1.0);

  // Where the translation lookup's current locale is read. The user-interface runtime, which
  // owns the translations, installs it at start-up; until then the locale is "en_US".
  static void setLocaleSource(std::function<QString()> source);
};
