#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

#include "ui/shared_widgets/dialog_card.h"

class GuardedAction;
class QLabel;
class QLineEdit;

namespace kiosk {

class KeyboardFlag;

// The guest's name, asked for after a card approval when the store shows guests' names
// ("displayCustomerName" of its self-order settings) and the order has none. The name is
// typed on the kiosk's own keys (the dialog shows in a DialogWithKeyboard); "confirm" refuses an empty one with a line under the field
// and keeps the dialog; a name goes on the order as its customer name (one store call, guarded:
// however often confirm is tapped) and the dialog closes with it. The dialog has no way out but
// a name: a tap beside it does nothing. When the store does not take the name the dialog still
// closes with it: the card is approved and its payment has to be recorded all the same.
class KioskSignatureInputNameDialog : public DialogCard {
  Q_OBJECT
 public:
  // The question above the field, in the guest's language.
  static QString prompt();

  explicit KioskSignatureInputNameDialog(QWidget* parent = nullptr);

  QLineEdit* field() const { return _field; }
  QLabel* error() const { return _error; }
  GuardedAction* confirmAction() const { return _confirm; }
  // Whether the kiosk's keys show (DialogWithKeyboard follows it).
  KeyboardFlag* keyboardFlag() const { return _keyboard; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeyboardFlag* _keyboard = nullptr;
  QLineEdit* _field = nullptr;
  QLabel* _error = nullptr;
  GuardedAction* _confirm = nullptr;
};

// Whether an approved card payment asks the guest's name first: the store wants names shown
// (a missing setting counts as no) and the current order has none.
bool kioskNeedsGuestName();

// Opens the name dialog over the navigator of `context` and waits for it. The name the guest
// confirmed (already on the order when the store took it); nullopt when the dialog went
// without one (the kiosk returned to its start under it, or its reset took it away) or had no
// navigator to show on. `shown`, when given, points at the dialog while it is open.
QCoro::Task<std::optional<QString>> askKioskGuestName(QWidget* context, QPointer<QWidget>* shown = nullptr);

}  // namespace kiosk
