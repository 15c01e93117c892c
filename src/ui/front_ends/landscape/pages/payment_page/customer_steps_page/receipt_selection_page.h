#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_step.h"

class Button;
class QLabel;
class QLineEdit;

namespace landscape {

class CustomerFacingFlow;

// The receipt step after a full card payment: text message, e-mail, print or no receipt. The
// choice sets the app-wide no-receipt flag that the payment page reads when it completes the
// order; text and e-mail lead to the contact step.
class ReceiptSelectionPage : public QWidget {
  Q_OBJECT
 public:
  explicit ReceiptSelectionPage(CustomerFacingFlow* flow, QWidget* parent = nullptr);
  // One button's choice: the receipt kind (none: unchanged), the flag, the next step, the log line.
  void choose(const QString& button);

 private:
  void _build();
  QPointer<CustomerFacingFlow> _flow;
};

// The contact step: the guest types a phone number or an e-mail address for the receipt; Done
// checks it and asks the e-receipt service to send the receipt there.
class EmailPhonePage : public CustomerStep {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("sendTextReceipt");
  static constexpr qint64 kDebounceMs = 300;

  // The message for a contact that the rules refuse, or an empty text. The text is checked
  // without its surrounding blanks. An e-mail address must match the address pattern; a phone
  // number must be the ten digits of the mask xxx-xxx-xxxx.
  static QString validate(const QString& receiptKind, const QString& text);
  // The phone field's shaping: only "-", "," and digits are taken, then the digits go through
  // the mask xxx-xxx-xxxx.
  static QString shapePhone(const QString& typed);

  explicit EmailPhonePage(CustomerFacingFlow* flow, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  QString errorText() const;
  void _onDone();
  void _send();

 private:
  void _showError(const QString& text);
  void _restyleClear();

  QPointer<CustomerFacingFlow> _flow;
  QString _kind;
  QLineEdit* _field = nullptr;
  QLabel* _error = nullptr;
  Button* _clear = nullptr;
};

}  // namespace landscape
