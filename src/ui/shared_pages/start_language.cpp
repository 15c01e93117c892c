/*
 * Resets the locale first, then the language number; a standard exception from the second step is
 * logged, and the locale stays reset.
 */
#include "ui/shared_pages/start_language.h"

#include <exception>

#include "providers/language/language_code.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

void backToStartLanguage() {
  Translations::instance().setLocale(QString::fromLatin1(Translations::kFallbackLocale));
  try {
    LanguageCode::read()->setLanguageCode(1);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "the start language cannot be set:" << e.what();
  }
}
