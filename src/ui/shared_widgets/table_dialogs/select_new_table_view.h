#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

#include "ui/shared_widgets/table_dialogs/table_choice_dialog.h"

class GuardedAction;
class Navigator;

// The table picker of the table operations (key "SelectNewTableDialog"): the tables of a floor
// type (dine-in when none is given) less the one to leave out, sorted as plain text, one button
// each ("SelectNewTableButton_" and the name, in "SelectNewTableList"); a single choice. Done
// ("SelectNewTableDoneButton") with nothing chosen does nothing. Given a party, Done seats that
// party at the chosen table on the store server and closes with true once the store agreed (a
// refusal is shown and the view stays open); without one it closes with the chosen name and
// asks nothing.
class SelectNewTableView : public TableChoiceDialog {
  Q_OBJECT
 public:
  struct Options {
    std::optional<QString> currentTableName;  // left out of the list
    std::optional<QString> partyId;           // the party to move; none: only a name is chosen
    std::optional<QString> floorType;         // "dinein" or "bar"; none: "dinein"
  };
  explicit SelectNewTableView(Options options, QWidget* parent = nullptr);

  // Name-picking: the chosen table's name; nothing when closed without one.
  static QCoro::Task<std::optional<QString>> pickTable(Navigator* navigator, std::optional<QString> currentTableName,
                                                       std::optional<QString> floorType = std::nullopt);
  // Moving: true once the party sits at the chosen table; false when closed without a move.
  static QCoro::Task<bool> moveParty(Navigator* navigator, std::optional<QString> currentTableName, QString partyId,
                                     std::optional<QString> floorType = std::nullopt);

  // The names offered: without `leaveOut`, ascending by character codes ("T1", "T10", "T2").
  static QList<QString> offered(QList<QString> names, const std::optional<QString>& leaveOut);

  const QList<QString>& tables() const { return _tables; }
  const QString& selectedTable() const { return _selected; }
  void choose(const QString& table);
  bool isLoaded() const { return _loaded; }

 private:
  QCoro::Task<> _load();
  void _showTables();
  void _done();

  Options _o;
  QList<QString> _tables;
  QString _selected;
  bool _loaded = false;
  GuardedAction* _move = nullptr;
};
