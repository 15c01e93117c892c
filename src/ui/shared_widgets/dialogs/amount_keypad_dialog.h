#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "ui/runtime/navigator.h"
#include <QList>
#include <QString>

#include "ui/shared_widgets/dialog_card.h"

class QLabel;

// The cash-register entry of the amount keypad, a MoneyEntry amount: digits come in from the
// right in cents, a suggestion sets a whole amount that the next key starts over from.
class AmountKeypadEntry {
 public:
  static QList<int> suggestions() { return {5, 10, 20, 50, 100}; }

  qint64 cents() const { return _cents; }
  bool replaceNext() const { return _replaceNext; }
  QString text() const;
  void inputNumber(const QString& key);
  void deleteNumber();
  void setInput(double dollars);
  double value() const { return double(_cents) / 100.0; }

 private:
  qint64 _cents = 0;
  bool _replaceNext = true;
};

// Asks for one amount of money: Confirm closes with the dollars as a real number, the close
// glyph with nothing.
class AmountKeypadDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit AmountKeypadDialog(QString title, QWidget* parent = nullptr);
  // Opens it over the navigator of `context`: the dollars confirmed, nothing when it was closed.
  static QCoro::Task<std::optional<double>> ask(QWidget* context, QString title, DialogOptions dialog = {});
  const AmountKeypadEntry& entry() const { return _entry; }
  // "$5" for a whole amount, the currency form otherwise.
  static QString suggestionLabel(double dollars);

 private:
  AmountKeypadEntry _entry;
  QLabel* _amount = nullptr;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::AmountKeypadEntry;
using ::AmountKeypadDialog;
}  // namespace landscape
