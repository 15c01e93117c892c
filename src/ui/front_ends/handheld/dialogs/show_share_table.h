#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <memory>

#include <QCoro/QCoroTask>

#include "models/party/party.h"
#include "ui/shared_widgets/dialog_card.h"

class GuardedAction;
class Navigator;

namespace handpos {

// One order of a party in the shared-table dialog: a tile in its status colour with "# " and
// the number ("0000" without one) and the guests, the seat time, the server and the amount due,
// all in white. Key "ShareTableOrder_" and the order id.
class ShareTableOrderTile : public QAbstractButton {
  Q_OBJECT
 public:
  ShareTableOrderTile(PartyOrder order, QWidget* parent = nullptr);
  const PartyOrder& order() const { return _order; }
  // The four lines, top to bottom.
  static QStringList linesOf(const PartyOrder& order);
  QColor tileColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PartyOrder _order;
};

// The dialog of a table holding several parties or orders (key "ShowShareTable"): a card per
// party ("Party 1", "Party 2" … in list order) with its order tiles two per row and its
// actions clear ("ShareTableClearParty<i>"), combine ("ShareTableCombineParty<i>") and switch
// table ("ShareTableSwitchTable<i>"); last the add-party button ("ShareTableAddParty").
class ShowShareTable : public DialogCard {
  Q_OBJECT
 public:
  struct Result {
    enum class Kind { none, addParty, order };
    Kind kind = Kind::none;
    QString orderId;  // for an order
    Party party;      // the order's party
  };

  ShowShareTable(QList<Party> parties, QString tableName, std::shared_ptr<Result> out, QWidget* parent = nullptr);

  // Shows the dialog; a tap outside it closes it with no result. `floorType` is the floor the
  // table stands on: its party operations act on that floor, never on the order last on screen.
  static QCoro::Task<Result> ask(Navigator* navigator, QList<Party> parties, QString tableName,
                                 QString floorType = QStringLiteral("dinein"));

  static bool allPaid(const Party& party);
  const QList<Party>& parties() const { return _parties; }
  void setFloorType(QString floorType) { _floorType = std::move(floorType); }

 private:
  QCoro::Task<> _clearParty(int index);
  QCoro::Task<> _combineParty(int index);
  QCoro::Task<> _switchTable(int index);
  void _close(Result result);

  QList<Party> _parties;
  QString _tableName;
  QString _floorType = QStringLiteral("dinein");
  std::shared_ptr<Result> _out;
  GuardedAction* _clear = nullptr;
  int _clearing = -1;
};

}  // namespace handpos
