#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QLineEdit;
class QLabel;

namespace presentation {

// What the customer's number pad types, without widgets: the text shown for each kind
// ("money", "double", "phone", "int" or any other) and the result it closes with. Money and
// decimals fill from the right in cents, as on a till: from $0.00 the keys 4, 5, "00" give
// $0.04, $0.45, $45.00, and "backspace" then $4.50. A phone number takes the mask
// "###-###-###########".
class NumberInputPad {
 public:
  static inline const QString kBackspace = QStringLiteral("backspace");
  static inline const QString kPhoneMask = QStringLiteral("###-###-###########");
  // Money and decimals take the pads' one engine (a MoneyEntry amount); a whole number is
  // refused at this many digits.
  static constexpr int kMaxDigits = 13;

  // The first text of the kind. "double" needs a decimal value and throws
  // std::invalid_argument ("Wrong initValue type") for anything else.
  static QString getInitValue(const QString& kind, const QVariant& initValue);
  // The text after a key press; the same text when the key does nothing.
  static QString onPress(const QString& kind, const QString& text, const QString& key);
  static QString formatInputText(const QString& kind, const QString& text);
  // Money and decimals as a double, "int" as a qint64 (0 when the text does not read), other
  // kinds the text as shown.
  static QVariant getResult(const QString& kind, const QString& text);

 private:
  static qint64 _cents(const QString& text);
};

// One key of the pad: a square in the light primary colour, outlined in the primary colour;
// "backspace" shows the backspace glyph, every other key its text.
class NumberInputButton : public QFrame {
  Q_OBJECT
 public:
  NumberInputButton(QString key, int side, std::function<void(const QString&)> onPress, QWidget* parent = nullptr);
  const QString& key() const { return _key; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _restyle();
  QString _key;
  std::function<void(const QString&)> _onPress;
};

// The four rows of keys: 1 2 3, 4 5 6, 7 8 9, 00 0 backspace.
class NumberInputPopupKeyboard : public QWidget {
  Q_OBJECT
 public:
  NumberInputPopupKeyboard(int keySide, int spacing, std::function<void(const QString&)> onPress,
                           QWidget* parent = nullptr);
};

// The customer's number pad as a modal dialog: a band in the primary colour with the title and
// the close glyph, the read-only display, the keys and "Confirm". Closes with the result of
// its kind on "Confirm", and with the initial value on the close glyph.
class SecondaryScreenNumberInputPopup : public QFrame {
  Q_OBJECT
 public:
  SecondaryScreenNumberInputPopup(QString title, QString kind, QVariant initValue, QWidget* parent = nullptr);

  QString text() const { return _text; }
  void press(const QString& key);
  QVariant result() const { return NumberInputPad::getResult(_kind, _text); }

 private:
  void _close(const QVariant& result);

  QString _kind;
  QVariant _initValue;
  QString _text;
  QLineEdit* _display = nullptr;
};

}  // namespace presentation
