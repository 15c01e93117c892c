#include "ui/front_ends/presentation_display/secondary_display_main.h"

#include "platform/presentation_display.h"
#include "ui/front_ends/presentation_display/my_second_app.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/ui_runtime.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"
#include "utils/sp_utils.h"

QWidget* secondaryDisplayMain() {
  if (!UiRuntime::initialize()) qCWarning(lcUi) << "second screen: the translation tables could not be read";
  // English (United States) only.
  Translations::instance().setLocale(QString::fromLatin1(Translations::kFallbackLocale));
  SpUtil::getInstance();
  if (FlavorUtils::getMode() != u"pos") return nullptr;
  const std::optional<QRect> screen = PresentationDisplay::secondScreen();
  if (!screen) return nullptr;
  auto* app = new presentation::MySecondApp;
  app->setWindowFlag(Qt::FramelessWindowHint);
  app->setGeometry(*screen);
  app->showFullScreen();
  return app;
}
