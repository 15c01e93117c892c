#pragma once

#include <QString>

#include <memory>

#include "models/order/order.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QLabel;
class QLineEdit;
struct TextControllerHolder;

namespace kiosk {

// "/receipt-options": the e-receipt of a paid order, by text message (a phone number typed on
// the digit keypad, in the "###-###-####" form) or by e-mail (typed on the on-screen keyboard). The fields start from the
// order's stored phone (when it is ten digits) and e-mail. "confirm" checks the entry, asks the
// e-receipt service to send the receipt, and goes on to "/order-complete" once the service has
// taken it; a send that is not taken says so on the page, and the guest may try again or go
// back. "back" returns to the receipt choice.
class KioskReceiptOptionsPage : public PageBase {
  Q_OBJECT
 public:
  KioskReceiptOptionsPage(Order::Ptr order, QString type, QWidget* parent = nullptr);
  ~KioskReceiptOptionsPage() override;

  bool isPhone() const { return _type == QLatin1String("text"); }
  // The entry of the visible view.
  QString phoneText() const { return _phone; }
  QString emailText() const { return _email; }
  GuardedAction* confirmAction() const { return _confirm; }

  void numberClick(const QString& digit);
  void backSpaceClick();
  void backClick();

 protected:
  void build() override;

 private:
  void _showError(const QString& key);

  Order::Ptr _order;
  QString _type;
  QString _phone;
  QString _email;
  QString _errorKey;
  bool _sent = false;
  std::shared_ptr<TextControllerHolder> _keyboardTarget;
  QLineEdit* _field = nullptr;
  QLabel* _error = nullptr;
  GuardedAction* _confirm = nullptr;
};

}  // namespace kiosk
