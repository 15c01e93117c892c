/*
 * Keeps the selected tab index in a named child of the screen, which later lookups find again.
 */
#include "hooks/use_custom_tab_controller.h"

#include <QWidget>

CustomTabController::CustomTabController(QWidget* screen) : QObject(screen) {
  setObjectName("customTabController");
}

void CustomTabController::animateTo(int index) {
  if (index < 0 || index >= kLength || index == _index) return;
  // Stored before the signal, so slots that call index() see the new tab.
  _index = index;
  emit indexChanged(index);
}

CustomTabController* useCustomTabController(QWidget* screen) {
  if (auto* existing = screen->findChild<CustomTabController*>("customTabController", Qt::FindDirectChildrenOnly))
    return existing;
  return new CustomTabController(screen);
}
