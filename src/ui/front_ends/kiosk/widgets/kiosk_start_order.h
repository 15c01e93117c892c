#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class GuardedAction;

namespace kiosk {

// The member an order is made for.
struct OrderCustomer {
  QString id;
  QString name;
  QString phone;
};
// Makes the guest's order: the type given, one guest, no delivery fee, the staff filled in by
// the service, and the member when one is given. True when the store answered with an order.
QCoro::Task<bool> createGuestOrder(QString orderType, std::optional<OrderCustomer> customer = std::nullopt);

// The guarded start of a guest's order, shared by the pages that begin one: a new order of the
// type given (one guest, no delivery fee, the staff filled in by the service), then the menu.
// The store's answer decides: without an order the guest stays on the page.
struct StartOrder {
  QString name;                                  // the action's object name
  std::function<QString()> orderType;            // "stay" or "to go"
  QString logLine;                               // logged before the order is made, if any
};
GuardedAction* startOrderAction(QWidget* page, StartOrder start);

}  // namespace kiosk
