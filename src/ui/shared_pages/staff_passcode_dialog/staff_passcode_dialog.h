#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QString>

#include <optional>

#include "services/staff_service/staff_service.h"
#include "ui/shared_widgets/dialog_card.h"

class Navigator;
class PasscodeWidget;

// The manager-override passcode dialogs of the staff service: the passcode pad on the
// program's dialog navigator. On the hand-held ("handpos") the permission dialog is the bare
// pad; everywhere else, and always for a payment, the pad sits in a frame with rounded corners
// 800 design units wide (1300 tall on a portrait screen). A payment override slides up from the
// bottom as a sheet. Either closes with the typed passcode, or none when dismissed.
class StaffPasscodeDialog : public DialogCard {
  Q_OBJECT

 public:
  static inline const QString permissionRouteName = QStringLiteral("staffPasscodeDialog");
  static inline const QString paymentRouteName = QStringLiteral("staffPaymentPasscodeDialog");

  explicit StaffPasscodeDialog(QWidget* parent = nullptr);

  PasscodeWidget* pad() const { return _pad; }

  // Shows the dialog the request asks for on `navigator`.
  static QCoro::Task<std::optional<QString>> ask(Navigator* navigator, StaffService::PasscodeRequest request);
  // Installs the dialogs as the staff service's passcode prompt, on the dialog navigator
  // (or the navigator of the request's context widget), and the staff service's sign-in as
  // the hand-held passcode pad's.
  static void install();

 private:
  PasscodeWidget* _pad = nullptr;
};
