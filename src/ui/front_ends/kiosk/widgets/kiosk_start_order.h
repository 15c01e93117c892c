#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class GuardedAction;

namespace kiosk {

// The guarded start of a guest's order, shared by the pages that begin one: a new order of the
// type given (one guest, no delivery fee, the staff filled in by the service), then the menu.
// The store's answer decides: without an order the guest stays on the page. `customerId`, when
// given, names the member the order is for.
struct StartOrder {
  QString name;                                  // the action's object name
  std::function<QString()> orderType;            // "stay" or "to go"
  std::function<QString()> customerId = {};      // empty: no customer
  QString logLine;                               // logged before the order is made, if any
};
GuardedAction* startOrderAction(QWidget* page, StartOrder start);

}  // namespace kiosk
