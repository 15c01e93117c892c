#include "ui/runtime/ui_runtime.h"

#include "platform/app_theme.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/web_engine_view.h"

bool UiRuntime::initialize() {
  installFontSubstitutions();
  Overlay::defineProvider();
  WebEngineView::install();
  return Translations::instance().load();
}

void UiRuntime::installRoot(QWidget* root, QSizeF designSize, bool textByWidth) {
  ScreenUtil::attach(root, designSize, textByWidth);
  OverlayHost::install(root);
}
