#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

#include "ui/shared_widgets/dialog_card.h"
#include <functional>

#include "ui/shared_widgets/money_mask.h"

class QLineEdit;

// The entry of the numeric pop-up without widgets: the text shown and how each key changes it.
// "money" and "double" take digits from the right in whole cents, as a MoneyEntry amount; "phone" runs through the mask
// ###-###-####; "int" and any other kind append digits as they stand.
class NumberInputEntry {
 public:
  // Raises std::invalid_argument("Wrong initValue type") for a "double" whose initValue is no number.
  NumberInputEntry(QString inputType, QVariant initValue);

  const QString& inputType() const { return _type; }
  const QString& text() const { return _text; }
  bool isAmount() const { return _type == "money" || _type == "double"; }
  // A key of the pad: "0" to "9", "00" or "backspace".
  void press(const QString& label);
  // A character of a physical keyboard or a card reader.
  void type(QChar character);
  // What Confirm gives: a real number for "money" and "double", an integer for "int", else the text.
  QVariant result() const;
  // The text written for the kind.
  QString format(const QString& entered) const;

 private:
  qint64 _cents() const;
  void _setCents(qint64 cents);

  QString _type;
  QString _text;
};

// The landscape pop-up for typing one value on its own keypad. Closes with the result of the
// entry, with a FailedAlertMessage when a number lies below `minValue`, or with `initValue`
// (nothing when there is none, or with `closeGivesNothing`) from the close glyph.
class NumberInputPopup : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    QString inputType;
    QVariant initValue;
    QWidget* extraButton = nullptr;
    bool listenKeyboard = false;
    std::optional<double> minValue;
    // The highest amount the entry takes: a key that would go beyond it changes nothing.
    std::optional<double> maxValue;
    // The close glyph closes with nothing instead of `initValue` (an entry whose starting value
    // is no answer, such as a weight of 0).
    bool closeGivesNothing = false;
  };
  explicit NumberInputPopup(Options options, QWidget* parent = nullptr);
  const NumberInputEntry& entry() const { return _entry; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _press(const QString& label);
  // Applies a change of the entry unless it takes an amount beyond maxValue.
  void _change(const std::function<void(NumberInputEntry&)>& change);
  void _onConfirm();
  void _show();

  Options _o;
  NumberInputEntry _entry;
  QLineEdit* _field = nullptr;
  bool _closed = false;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::NumberInputEntry;
using ::NumberInputPopup;
}  // namespace landscape
