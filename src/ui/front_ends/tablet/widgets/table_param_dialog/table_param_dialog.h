#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include "models/staff/staff_permission.h"
#include "ui/shared_widgets/dialog_card.h"

class ActionAnswer;
class GuardedAction;
class QLineEdit;

namespace tablet {

// The table parameters of the order open on the branded menu: move it to another table, or
// change its guest count. Each needs a staff right (switchTable, changeGuestNumber): in staff
// mode without passcode protection the serving staff member's right lets it run at once;
// otherwise, and always at a guest tablet, a staff passcode is asked first. In other modes
// the buttons do nothing. The guest count is asked over `parentContext` once this dialog has
// gone. Both changes go to the store through the guarded action.
class TableParamDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit TableParamDialog(QWidget* parentContext, QWidget* parent = nullptr);

  // The guarded guest-count change of a page (made on first use).
  static GuardedAction* guestsAction(QWidget* page);

  void onSwitchTable();
  void onChangeNumOfGuest();

 private:
  // Runs `action` at once, asks the passcode first, or does nothing, by the tablet's mode.
  void _gate(StaffPermission right, void (TableParamDialog::*action)(bool viaPasscode));
  void _passcode(QLineEdit* entry, StaffPermission right, void (TableParamDialog::*action)(bool viaPasscode));
  void _switchTable(bool viaPasscode);
  void _changeNumOfGuest(bool viaPasscode);
  QCoro::Task<ActionAnswer> _switchWork();

  QPointer<QWidget> _parentContext;
  bool _viaPasscode = false;
  GuardedAction* _switch = nullptr;
};

}  // namespace tablet
