#pragma once

#include <QWidget>

class GuardedAction;

namespace kiosk {

// "Start a new order" on the kiosk's checkout pages: after a "yes" to the exclusive question the
// kiosk is back at its start in English and the order is voided in the background ("Customer
// left"); an order that holds a payment is only let go, never voided.
class NewOrderButton : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kVoidReason = QStringLiteral("Customer left");
  explicit NewOrderButton(QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }

 private:
  GuardedAction* _action = nullptr;
};

}  // namespace kiosk
