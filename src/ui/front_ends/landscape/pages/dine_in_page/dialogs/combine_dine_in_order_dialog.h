#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>

#include <optional>

#include "models/dto/order/simple_party_order.h"
#include "models/order/order.h"
#include "models/party/party.h"
#include "ui/shared_widgets/dialog_card.h"

class QVBoxLayout;

namespace landscape {

// Picks, among the unpaid orders of the store's seated parties, the ones to combine into the
// order on screen (never that order itself). Closes with the rows chosen, in the order they
// were tapped, from "done" (an empty list too), or with nothing when dismissed.
class CombineDineInOrderDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kWidth = 500;
  explicit CombineDineInOrderDialog(Order order, QWidget* parent = nullptr);

  // The rows of the parties for `order`: every order of every party but `order` itself and
  // the paid ones, party by party.
  static QList<SimplePartyOrder> rowsOf(const QList<Party>& parties, const QString& currentOrderId);

  const QList<SimplePartyOrder>& rows() const { return _rows; }
  const QList<SimplePartyOrder>& chosen() const { return _chosen; }
  void toggle(const SimplePartyOrder& row);

  static QCoro::Task<std::optional<QList<SimplePartyOrder>>> ask(QWidget* context, Order order);

 private:
  QCoro::Task<> _loadOrders();
  void _showRows();

  Order _order;
  QList<SimplePartyOrder> _rows;
  QList<SimplePartyOrder> _chosen;
  QVBoxLayout* _list = nullptr;
};

}  // namespace landscape

Q_DECLARE_METATYPE(QList<SimplePartyOrder>)
