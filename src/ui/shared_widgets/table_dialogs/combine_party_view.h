#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

#include "models/party/party.h"
#include "ui/shared_widgets/table_dialogs/table_choice_dialog.h"

class GuardedAction;
class Navigator;

// Combines other parties of the floor into one party (key "CombinePartyDialog"): the parties of
// the floor type less the party itself, one row each ("CombinePartyButton_" and the party id,
// in "CombinePartyList") with its tables, creator, guests and amount due; a tap chooses or
// unchooses a row. Done ("CombinePartyDoneButton") asks the store server to combine the chosen
// parties into the party (also with none chosen) and closes with true once it agreed; a refusal
// is shown and the view stays open.
class CombinePartyView : public TableChoiceDialog {
  Q_OBJECT
 public:
  CombinePartyView(Party party, QString tableName, std::optional<QString> floorType, QWidget* parent = nullptr);

  // True after a combine the store server agreed to; false when closed otherwise.
  static QCoro::Task<bool> combine(Navigator* navigator, Party party, QString tableName,
                                   std::optional<QString> floorType = std::nullopt);
  // The parties offered: all but the party itself, when exactly one of them bears its id.
  static QList<Party> offered(QList<Party> parties, const std::optional<QString>& partyId);

  const QList<Party>& parties() const { return _parties; }
  const QList<QString>& selectedPartyIds() const { return _selected; }
  void toggle(const QString& partyId);
  bool isLoaded() const { return _loaded; }

 private:
  QCoro::Task<> _load();
  void _showParties();

  Party _party;
  QString _tableName;
  std::optional<QString> _floorType;
  QList<Party> _parties;
  QList<QString> _selected;
  bool _loaded = false;
  GuardedAction* _combine = nullptr;
};
