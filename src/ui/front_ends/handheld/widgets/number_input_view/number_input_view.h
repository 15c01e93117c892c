#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <QCoro/QCoroTask>

#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/money_mask.h"

class QLineEdit;
class Navigator;

enum class NumberType { price };

// Asks for a new price on a number pad: digits come in from the right and
// Confirm closes the dialog with the amount in dollars.
class NumberInputView : public DialogCard {
  Q_OBJECT
 public:
  NumberInputView(QString titleKey = "enterNewPrice", NumberType numberType = NumberType::price,
                  QWidget* parent = nullptr);
  // Opens the view in a dialog; nothing when it is closed without Confirm.
  static QCoro::Task<std::optional<double>> show(Navigator* navigator);

  double amount() const { return _mask.value(); }
  QString text() const;
  // What a key does ("0" … "9", "00" or "backspace").
  void press(const QString& key);

 private:
  MoneyMask _mask = MoneyMask::money();
  QLineEdit* _field = nullptr;
};
