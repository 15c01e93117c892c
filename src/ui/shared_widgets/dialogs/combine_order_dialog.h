#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/order/order.h"
#include "models/order/simple_order.h"
#include "ui/shared_widgets/dialog_card.h"

class QVBoxLayout;
class QPushButton;

// Picks other open orders of the same order type to combine into `order`. Closes with the
// chosen orders (QList<SimpleOrder>, in the order they were tapped, possibly empty) from
// "done"; it combines nothing itself.
class CombineOrderDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit CombineOrderDialog(Order order, QWidget* parent = nullptr);

  // The candidates: the open orders of `order`'s type other than itself, from the last
  // close-out to a day after `now`, in the order the store server lists them.
  static QCoro::Task<QList<SimpleOrder>> loadCandidates(Order order, DateTime now);

  const QList<SimpleOrder>& orders() const { return _orders; }
  const QList<SimpleOrder>& selectedOrders() const { return _selected; }

 private:
  void _showRows();
  void _toggle(const SimpleOrder& order);

  Order _order;
  QList<SimpleOrder> _orders;
  QList<SimpleOrder> _selected;
  QVBoxLayout* _rows = nullptr;
};


Q_DECLARE_METATYPE(QList<SimpleOrder>)

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::CombineOrderDialog;
}  // namespace landscape
