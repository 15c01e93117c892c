#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QFont;
class QLabel;
class QWidget;

#include "ui/shared_widgets/kit_style.h"

namespace kiosk {

// A centred, wrapping label of the checkout pages that lets taps through to what it lies on.
QLabel* kioskCentredLabel(const QString& name, const QString& text, const QFont& font, KitStyle::Ink ink,
                          QWidget* parent);

// The panel that sends the guest to the counter: the heading (by default
// "kiosk.creditCard.paymentFailed"), the warning picture, "# " and the order's number
// (a small gap when it has none), the message, and "ok", which closes it with true. With a
// print step a second button runs it under the dialog's guarded action (a press while it
// prints does nothing) and closes the dialog with true once it ended. 716 × 550 design units,
// white, rounded.
struct KioskCashierDialogOptions {
  QString key;            // the card's object name; its parts are named after it
  QString number;         // shown after "# "
  QString messageKey;     // translation key of the text under the number
  QString titleKey = QStringLiteral("kiosk.creditCard.paymentFailed");  // translation key of the heading
  std::function<QCoro::Task<>()> print;  // shows the print button when given
};
QWidget* kioskCashierDialog(KioskCashierDialogOptions options);

// Closes the dialog that holds this widget with the value (it is the top of its navigator or
// taken out of it).
void closeKioskDialog(QWidget* inside, bool value);

}  // namespace kiosk
