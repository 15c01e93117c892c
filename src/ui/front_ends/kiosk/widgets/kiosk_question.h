#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

namespace kiosk {

// A yes/no question of the kiosk for its exclusive dialog: a white panel 716 × 396 with the
// question and two equal buttons, "no" (closes with false) and "yes" (closes with true). With
// `beforeYes`, "yes" first runs that step under the guarded action (once at a time) and closes
// the panel with true only if the panel is still open when the step ends.
struct KioskQuestion {
  QString key;          // the panel's object name; its buttons are key + "No" and key + "Yes"
  QString question;     // the text shown
  std::function<QCoro::Task<>()> beforeYes;
};
QWidget* kioskQuestionCard(KioskQuestion question);

// Closes the dialog that holds the widget with that value (nothing when it is not in one).
void closeKioskDialog(QWidget* inDialog, const QVariant& value);

}  // namespace kiosk
