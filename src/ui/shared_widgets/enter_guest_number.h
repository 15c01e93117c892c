#pragma once

#include <QString>
#include <QWidget>

#include "ui/shared_widgets/dialog_card.h"
#include <optional>
#include <QCoro/QCoroTask>

class QLineEdit;
class Navigator;

// Asks how many guests sit down: Confirm closes with the entry (possibly
// empty), the close button with "0".
class EnterGuestNumber : public DialogCard {
  Q_OBJECT
 public:
  explicit EnterGuestNumber(QWidget* parent = nullptr);
  // Opens the panel as a bottom sheet; nothing when it is closed another way.
  static QCoro::Task<std::optional<QString>> show(Navigator* navigator);
  // The entry read as a guest count; nothing when it is empty, not above 0
  // or too long for a number.
  static std::optional<int> guestCount(const QString& answer);

  QString entry() const { return _entry; }
  void press(const QString& key);  // a digit or "backspace"

 private:
  QString _entry;
  QLineEdit* _field = nullptr;
};
