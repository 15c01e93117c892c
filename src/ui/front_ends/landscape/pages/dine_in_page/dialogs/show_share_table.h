#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include "models/party/party.h"
#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// The five party actions of the share-order view, in their order.
enum class ActionButton { clearParty, combineParty, undoSplit, switchTable, check };
QString nameOf(ActionButton action);   // "clearParty" …
char32_t glyphOf(ActionButton action);

// The status colour of a table status as an opaque colour; the theme's muted grey for none.
QColor shareTileColor(const QString& status);
// The first line of a party's tile: "# ", the first order's number ("0000" without one), then
// " (", the party size and ")".
QString sharePartyTitle(const Party& party);

// The parties of a table, one tile each (coloured by the party's status, with a badge counting
// its orders when it has two or more), and a tile that seats another party. Closes with the
// party tapped, with the text "addParty", or with nothing from the close glyph.
class ShowShareTable : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kTile = 110;
  static constexpr int kGap = 20;
  ShowShareTable(QList<Party> parties, QString tableName, QWidget* parent = nullptr);
  // The least width of the tiles: 150 × parties + 150 below five parties, 600 from five on.
  static int minimumWrapWidth(int parties);
  static QCoro::Task<QVariant> ask(QWidget* context, QList<Party> parties, QString tableName);
};

// The orders of one party, four tiles a row, and the party actions under them. Closes with the
// order tapped (PartyOrder), with an ActionButton, or with nothing.
class ShowShareOrder : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kWidth = 500;
  explicit ShowShareOrder(Party party, QWidget* parent = nullptr);
  static QCoro::Task<QVariant> ask(QWidget* context, Party party);
};

}  // namespace landscape

Q_DECLARE_METATYPE(Party)
Q_DECLARE_METATYPE(PartyOrder)
Q_DECLARE_METATYPE(landscape::ActionButton)
