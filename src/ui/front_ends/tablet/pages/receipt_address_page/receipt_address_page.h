#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include "ui/runtime/page_base.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLabel;
class QLineEdit;

namespace tablet {

// The two digital-receipt pages: "/receipt-email" takes an e-mail address, "/receipt-text" a phone
// number in the "xxx-xxx-xxxx" mask (digits only; ten at most). Cancel goes back to the receipt
// choice, Clear empties the field and its message, Done checks the field (only then) and, 300 ms
// after the last press, asks the e-receipt service to send the receipt (the text page sends the
// digits). The thank-you page follows, in this page's place, only once the service accepted the
// request; a request it refused or that did not reach it is shown as a refusal and the page stays
// with what was typed. The footer shows only while the on-screen keyboard is hidden.
class ReceiptAddressPage : public PageBase {
  Q_OBJECT
 public:
  enum class Kind { email, text };
  static constexpr qint64 kDoneDebounceMs = 300;

  explicit ReceiptAddressPage(Kind kind, QWidget* parent = nullptr);

  Kind kind() const { return _kind; }
  QLineEdit* field() const { return _field; }
  QString error() const;
  GuardedAction* action() const { return _send; }
  // The debounce tag of Done: "sendEmail" or "sendText".
  QString doneTag() const;
  // The message key of what the field holds, or "" when it passes.
  static QString check(Kind kind, const QString& text);

  void cancelPressed();
  void clearPressed();
  void donePressed();

 protected:
  void build() override;

 private:
  QString _prefix() const;
  QCoro::Task<ActionAnswer> _sendReceipt(GuardedRun& run);

  Kind _kind;
  QString _text;
  QString _errorKey;
  QString _sentText;  // the field as typed when the request went out
  QPointer<QLineEdit> _field;
  QPointer<QLabel> _error;
  QPointer<QWidget> _footer;
  GuardedAction* _send = nullptr;
};

class ReceiptEmailPage : public ReceiptAddressPage {
  Q_OBJECT
 public:
  explicit ReceiptEmailPage(QWidget* parent = nullptr) : ReceiptAddressPage(Kind::email, parent) {}
};

class ReceiptTextPage : public ReceiptAddressPage {
  Q_OBJECT
 public:
  explicit ReceiptTextPage(QWidget* parent = nullptr) : ReceiptAddressPage(Kind::text, parent) {}
};

}  // namespace tablet
