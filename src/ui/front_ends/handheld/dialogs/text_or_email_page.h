#pragma once

#include <QString>

#include "ui/runtime/page_base.h"

class QLabel;
class QLineEdit;
class GuardedAction;

namespace handpos {

// The address entry of an e-receipt: a phone number typed on its own keypad ("text") or an
// e-mail address on the device keyboard (any other type). Confirm checks the field, starts the
// sending and closes with "confirm"; Back closes with no value.
class TextOrEmailPage : public PageBase {
  Q_OBJECT
 public:
  explicit TextOrEmailPage(QString type, QWidget* parent = nullptr);

  // The digits of a text in the mask 000-000-0000: a dash before the fourth and the seventh
  // digit, digits beyond the tenth dropped.
  static QString maskPhone(const QString& text);
  // The message under the field, or an empty text when it is valid.
  static QString phoneError(const QString& text);
  static QString emailError(const QString& text);

  bool isPhone() const { return _type == QLatin1String("text"); }
  QLineEdit* field() const { return _field; }

  void numberClick(const QString& digit);
  void backSpaceClick();
  void backClick();

 protected:
  void build() override;

 private:
  QString _type;
  QString _text;  // kept across rebuilds
  QLineEdit* _field = nullptr;
  QLabel* _error = nullptr;
  GuardedAction* _send = nullptr;
};

}  // namespace handpos
