#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include "models/order/order.h"
#include "models/party/party.h"
#include "ui/shared_widgets/table_dialogs/table_choice_dialog.h"

class ActionAnswer;
class GuardedAction;
class Navigator;

namespace handpos {

// Merges other orders of the party into the order on screen (key "CombineOrderDialog"): the
// party's orders less the order itself, one row each ("CombineOrderButton_" and the order id,
// in "CombineOrderList"); a tap chooses or unchooses a row. Done ("CombineOrderDoneButton")
// with nothing chosen closes with true; otherwise it asks the store server to combine the
// chosen orders, in the order they were chosen, into the order this terminal holds locked, and
// (for an order that is not a bar order) seats the party at the order's table. It closes with
// true once the store agreed; a refusal or a failure is shown and the view stays open.
class CombineOrderView : public TableChoiceDialog {
  Q_OBJECT
 public:
  CombineOrderView(Order::Ptr order, std::optional<Party> party, QWidget* parent = nullptr);

  static QCoro::Task<bool> combine(Navigator* navigator, Order::Ptr order, std::optional<Party> party);
  static QList<PartyOrder> candidates(const Order& order, const std::optional<Party>& party);

  const QList<PartyOrder>& orders() const { return _orders; }
  QList<QString> selectedOrderIds() const;
  void toggle(const QString& orderId);

 private:
  QCoro::Task<ActionAnswer> _combineChosen();

  Order::Ptr _order;
  std::optional<Party> _party;
  QList<PartyOrder> _orders;
  QList<PartyOrder> _selected;
  GuardedAction* _combine = nullptr;
};

// Hands the order this terminal holds locked to another server (key "AssignStaffDialog"): one
// button per staff member of the store data ("AssignStaffButton_" and the nick name, in
// "AssignStaffList"), a single choice. Done ("AssignStaffDoneButton") with nobody chosen does
// nothing; otherwise it asks the store server and closes with true once it agreed; a refusal or
// a failure is shown and the view stays open.
class AssignNewStaffView : public TableChoiceDialog {
  Q_OBJECT
 public:
  explicit AssignNewStaffView(QWidget* parent = nullptr);

  static QCoro::Task<bool> assign(Navigator* navigator);
  // The nick names of the store data's staff, in stored order.
  static QList<QString> staffNames();

  const QString& selectedName() const { return _selected; }
  void choose(const QString& name);

 private:
  QString _selected;
  GuardedAction* _assign = nullptr;
};

}  // namespace handpos
