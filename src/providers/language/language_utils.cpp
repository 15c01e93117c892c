#include "providers/language/language_utils.h"

QString LanguageUtils::getSecondLanguage(const std::optional<QString>& secondLanguage) {
  const QString code = secondLanguage.value_or(QStringLiteral("zh-Hant"));
  if (code == QStringLiteral("zh-Hans")) return QStringLiteral("简体");
  if (code == QStringLiteral("es-MX")) return QStringLiteral("Español");
  return QStringLiteral("繁體");
}

QString LanguageUtils::getCurrentLanguageCode(const QString& localeName) {
  for (const char* whole : {"zh-Hans", "zh-Hant", "es-MX"}) {
    if (localeName == QLatin1String(whole)) return localeName;
  }
  QString language = localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
  // Deprecated codes as their current ones.
  if (language == QStringLiteral("iw")) return QStringLiteral("he");
  if (language == QStringLiteral("in")) return QStringLiteral("id");
  if (language == QStringLiteral("ji")) return QStringLiteral("yi");
  return language.toLower();
}

double LanguageUtils::getTabletHeaderButtonWidth(const QString& localeName, double widthScale) {
  const double width = getCurrentLanguageCode(localeName) == QStringLiteral("es-MX") ? 460 : 300;
  return width * widthScale;
}
