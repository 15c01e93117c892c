#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "ui/runtime/navigator.h"

namespace kiosk {

// At most one kiosk dialog is open at a time: showing one first closes the one open (which
// completes with false). The dialog is modal, cannot be closed by a tap outside it, and lies on
// the root navigator of the key's navigator, named "portrait_kiosk_exclusive_dialog". The task
// completes with the value the dialog is closed with (a boolean for the yes/no dialogs), or
// with no value when the key has no navigator to show it on.
QCoro::Task<QVariant> showPortraitKioskExclusiveDialog(NavigatorKey& key, std::function<QWidget*()> builder);
// Closes the exclusive dialog that is open (with false); nothing when none is.
void dismissPortraitKioskExclusiveDialog();
// The exclusive dialog's route while one is open.
Route* portraitKioskExclusiveDialog();

inline const QString kExclusiveDialogName = QStringLiteral("portrait_kiosk_exclusive_dialog");

}  // namespace kiosk
