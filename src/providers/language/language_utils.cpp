#include "providers/language/language_utils.h"

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"

namespace {

std::function<QString()>& localeSource() {
  static std::function<QString()> source;
  return source;
}

}  // namespace

QString LanguageUtils::getSecondLanguage() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->posDisplaySetting) return getSecondLanguage(std::nullopt);
  return getSecondLanguage(data->posDisplaySetting->secondLanguage);
}

QString LanguageUtils::getSecondLanguage(const std::optional<QString>& secondLanguage) {
  const QString code = secondLanguage.value_or(QStringLiteral("zh-Hant"));
  if (code == QStringLiteral("zh-Hans")) return QStringLiteral("简体");
  if (code == QStringLiteral("es-MX")) return QStringLiteral("Español");
  return QStringLiteral("繁體");
}

QString LanguageUtils::getCurrentLanguageCode() {
  const auto& source = localeSource();
  return getCurrentLanguageCode(source ? source() : QStringLiteral("en_US"));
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

double LanguageUtils::getTabletHeaderButtonWidth(double widthScale) {
  const double width = getCurrentLanguageCode() == QStringLiteral("es-MX") ? 460 : 300;
  return width * widthScale;
}

double LanguageUtils::getTabletHeaderButtonWidth(const QString& localeName, double widthScale) {
  const double width = getCurrentLanguageCode(localeName) == QStringLiteral("es-MX") ? 460 : 300;
  return width * widthScale;
}

void LanguageUtils::setLocaleSource(std::function<QString()> source) { localeSource() = std::move(source); }
