/*
 * Pops the route holding a widget when it is current and can be popped, and otherwise removes that
 * route from the stack.
 */
#include "ui/shared_widgets/kit_dialog.h"

#include "ui/runtime/navigator.h"

bool closeDialog(QWidget* content, const QVariant& result) {
  Route* route = Navigator::routeOf(content);
  if (!route || !route->isActive()) return false;
  Navigator* navigator = route->navigator();
  if (route->isCurrent() && navigator->canPop()) return navigator->pop(result);
  navigator->removeRoute(route, result);
  return true;
}
