#include "ui/front_ends/presentation_display/secondary_display_main.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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
  // Full screen on the system's screen of that frame (the frame stays the one to return to).
  QScreen* system = nullptr;
  for (QScreen* candidate : QGuiApplication::screens())
    if (candidate->geometry() == *screen) system = candidate;
  if (system) {
    app->winId();  // the native window, to put it on that screen
    if (QWindow* window = app->windowHandle()) window->setScreen(system);
  }
  app->showFullScreen();
  return app;
}
