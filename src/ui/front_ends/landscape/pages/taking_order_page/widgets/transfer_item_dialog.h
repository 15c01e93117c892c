#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/order/order.h"
#include "models/party/party.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/dialog_card.h"

class QPushButton;
class QVBoxLayout;

namespace landscape {

// Moving lines between the order on screen and another open order of the floor, in two steps.
// TransferItemDialog lists the floor's other orders (tables, number, server, guests) and closes
// with the chosen order's id; _SelectTransferItems shows the lines of both orders side by side,
// moves selected lines either way and carries all the moves out in one store-server call.
//
// How the page opens it: `co_await TransferItemDialog::open(context)` runs both steps (with
// "reselect table" going back to the first) and completes when they are over.
class TransferItemDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit TransferItemDialog(QWidget* parent = nullptr);

  // Both steps on the navigator of `context`.
  static QCoro::Task<> open(QWidget* context);

  const QString& chosenOrderId() const { return _chosen; }
  bool isLoading() const { return _loading; }
  // The rows as shown: order id, tables, number, server, guests.
  struct Row {
    QString orderId, tables, orderNum, staffName, partySize;
  };
  const QList<Row>& rows() const { return _rows; }

 private:
  QCoro::Task<> _load();
  void _list();
  void _choose(const QString& orderId);

  QString _chosen;
  bool _loading = true;
  QList<Party> _parties;
  QList<Row> _rows;
  QWidget* _table = nullptr;
  QVBoxLayout* _tableRows = nullptr;
};

// The second step: the lines of the order on screen (left) and of the chosen order (right).
// Closes with "moved" after a transfer the store server accepted, "reselect" for the first step
// again, nothing when dismissed.
class _SelectTransferItems : public DialogCard {
  Q_OBJECT
 public:
  explicit _SelectTransferItems(QString orderId, QWidget* parent = nullptr);

  static inline const QString kMoved = QStringLiteral("moved");
  static inline const QString kReselect = QStringLiteral("reselect");

  bool isLoading() const { return _loading; }
  const QList<OrderDetail::Ptr>& currentLines() const { return _current; }
  const QList<OrderDetail::Ptr>& targetLines() const { return _target; }
  // The ids the transfer would send now: moved to the chosen order, and received from it.
  QList<QString> transferredIds() const;
  QList<QString> receivedIds() const;

  void _currentOrderItemOnClicked(const OrderDetail::Ptr& line);
  void _selectedOrderItemOnClicked(const OrderDetail::Ptr& line);
  void _transferOnClicked();
  QCoro::Task<> _completeTransferOnClicked();
  QCoro::Task<ActionAnswer> _sendTransfer();

 private:
  QCoro::Task<> _loadSelectedOrder();
  void _body();

  QString _orderId;
  bool _loading = true;
  QList<OrderDetail::Ptr> _current, _target;
  QList<OrderDetail::Ptr> _currentSelection, _targetSelection;
  bool _fromCurrent = false;
  QList<OrderDetail::Ptr> _loadedCurrent, _loadedTarget;
  QWidget* _columns = nullptr;
  GuardedAction* _transfer = nullptr;
};

}  // namespace landscape
