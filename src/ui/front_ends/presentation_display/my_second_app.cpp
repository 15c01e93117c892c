#include "ui/front_ends/presentation_display/my_second_app.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/presentation_display.h"
#include "ui/front_ends/presentation_display/secondary_screen_page/secondary_screen_page.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/ui_runtime.h"
#include "ui/shared_widgets/kit_style.h"
#include "services/theme_service/theme_utils.h"
#include "ui/runtime/theme_scope.h"

namespace presentation {

QWidget* generateSecondaryScreenRoute(const RouteSettings& settings) {
  const QString name = settings.name.isEmpty() ? settings.path : settings.name;
  if (name == u"blank") {
    auto* blank = new QWidget;
    blank->setObjectName("SecondaryScreenBlank");
    return blank;
  }
  if (name == u"secondScreen") return new SecondaryScreenPage;
  auto* page = new QWidget;
  page->setObjectName("SecondaryScreenNoRoute");
  KitStyle::frame(page, {.fill = KitStyle::Ink::cardFill});
  auto* column = new QVBoxLayout(page);
  auto* text = new QLabel("No route defined for " + name, page);
  text->setObjectName("SecondaryScreenNoRouteText");
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  column->addWidget(text);
  return page;
}

MySecondApp::MySecondApp(QWidget* parent) : QWidget(parent) {
  setObjectName("MySecondApp");
  setWindowTitle("Presentation display");
  ThemeScope::set(this, ThemeUtils::getPosTheme(QStringLiteral("null")), FrontEnd::presentationDisplay);
  RouteTable table;
  table.setUnknownRoute(&generateSecondaryScreenRoute);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  _navigator = new Navigator(std::move(table), nullptr, this);
  _navigator->setObjectName("SecondaryScreenNavigator");
  layout->addWidget(_navigator);
  UiRuntime::installRoot(this, QSizeF(kDesignWidth, kDesignHeight));
  // The main display names the route to show; each one replaces what is shown.
  PresentationDisplay::instance().listenForRoutes(this, [this](const QString& routeName) {
    if (currentRouteName() == routeName) return;  // the shown page keeps its state
    _navigator->replaceAll({RouteSettings::named(routeName)});
  });
}

QString MySecondApp::currentRouteName() const {
  Route* top = _navigator->top();
  return top ? top->name() : QString();
}

void MySecondApp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!_navigator->stack().isEmpty()) return;
  ScreenUtil::setScreenSize(QSizeF(size()));
  _navigator->pushRoute(RouteSettings::named("blank"));
}

}  // namespace presentation
