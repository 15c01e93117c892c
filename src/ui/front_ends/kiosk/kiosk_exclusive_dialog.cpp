#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"

#include <QPointer>

namespace kiosk {
namespace {

QPointer<Route>& _slot() {
  static QPointer<Route> route;
  return route;
}

}  // namespace

Route* portraitKioskExclusiveDialog() { return _slot(); }

QCoro::Task<QVariant> showPortraitKioskExclusiveDialog(NavigatorKey& key, std::function<QWidget*()> builder) {
  dismissPortraitKioskExclusiveDialog();
  Navigator* keyed = key.currentNavigator();
  if (!keyed || !keyed->isVisible()) co_return QVariant();
  Navigator* root = Navigator::rootOf(keyed);
  if (!root) root = keyed;
  Route* route = root->pushDialog(builder(), DialogOptions().named(kExclusiveDialogName).dismissible(false));
  _slot() = route;
  QPointer<Route> mine(route);
  const QVariant value = co_await route->result();
  // A newer dialog may have taken the slot meanwhile; only this one's entry is cleared.
  if (_slot() == mine || _slot().isNull()) _slot() = nullptr;
  co_return value;
}

void dismissPortraitKioskExclusiveDialog() {
  Route* route = _slot();
  if (!route) return;
  if (route->isActive() && route->navigator() && route->navigator()->top() == route) {
    route->navigator()->pop(false);
    return;
  }
  if (route->isActive() && route->navigator()) {
    // Something lies over it: it is closed where it is, still with false.
    route->navigator()->removeRoute(route, false);
    return;
  }
  _slot() = nullptr;
}

}  // namespace kiosk
