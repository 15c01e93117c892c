#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/providers.h"

class ActionAnswer;
class GuardedAction;
class QLabel;
class QLineEdit;
class PrimaryColorButton;

namespace tablet {

// The texts of the branded calls for service, English and Chinese on two lines.
namespace VqCallServiceText {
inline const QString callServer = QStringLiteral("Asked for help\n請求幫助");
}  // namespace VqCallServiceText

// The branded call for service: the bill (through the checkout question, opened over the
// context this dialog was opened from once it has closed), more water, or help. Water and help
// go to the POS terminals for the tablet's table; the success notice shows once the store has
// taken the call, and the dialog closes either way.
class VQTabletOrderCallService : public DialogCard {
  Q_OBJECT
 public:
  explicit VQTabletOrderCallService(QWidget* context, QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }
  // A choice by its translation key: "kiosk.checkOut", "kiosk.addMoreWater" or
  // "tabletOrder.menuPage.callService.callServer".
  void submitOnClicked(const QString& key);
  void onCheckOut();

 private:
  QPointer<QWidget> _context;
  QString _key;
  GuardedAction* _action = nullptr;
};

// The promotion code of the order: apply the code typed, or remove the one on the order. A
// refused code is shown under the field (without "Exception: ") until the guest types again; the
// typed code stays and the button still applies, for the guest to correct it.
class VQTabletOrderMenuPagePromoCode : public DialogCard {
  Q_OBJECT
 public:
  explicit VQTabletOrderMenuPagePromoCode(QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  QString errorText() const { return _error; }
  // Whether the action button removes (only while the order holds a code).
  bool removes() const;
  GuardedAction* action() const { return _action; }
  void onApply();

 private:
  void _follow();
  QCoro::Task<ActionAnswer> _run();
  QLineEdit* _field = nullptr;
  QLabel* _errorLabel = nullptr;
  PrimaryColorButton* _button = nullptr;
  QString _error;
  GuardedAction* _action = nullptr;
  ProviderWatch _orderWatch;
};

}  // namespace tablet
