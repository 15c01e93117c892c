#include "ui/runtime/ui_runtime.h"

#include <QApplication>

#include "platform/app_theme.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/web_engine_view.h"

bool UiRuntime::initialize() {
  installFontSubstitutions();
  // The theme's family is the program's default too. A page is built before it joins its root,
  // whose font it then takes; what measures a text meanwhile (a line field does in its
  // constructor) would otherwise load the platform's default family, and its list of fallbacks,
  // for nothing.
  QApplication::setFont(AppTheme{}.font(QApplication::font().pointSizeF()));
  Overlay::defineProvider();
  WebEngineView::install();
  // The fallback table now, the others when chosen.
  return Translations::instance().load({}, Translations::Reading::AsNeeded);
}

void UiRuntime::installRoot(QWidget* root, QSizeF designSize, bool textByWidth) {
  ScreenUtil::attach(root, designSize, textByWidth);
  OverlayHost::install(root);
}
