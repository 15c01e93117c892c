#pragma once

#include <QList>
#include <QString>

#include "models/store/cc_transaction/cc_transaction_response.h"
#include "ui/runtime/page_base.h"

class GuardedAction;

namespace handpos {

enum class ReceiptOption { noReceipt, print, text, email };

// The full-screen sheet after an approved card payment: "Payment Approved", the amount, and how
// the customer wants the receipt. No receipt and Print close it (Print starts the order's
// receipt with the card transaction and does not wait); Text and Email open the address entry
// over it, and a confirmed entry closes it too, while Back there returns to the choice.
class CreditCardReceiptPage : public PageBase {
  Q_OBJECT
 public:
  CreditCardReceiptPage(double amount, QList<CcTransactionResponse> transactions, QWidget* parent = nullptr);

  // "ReceiptOption." and the value's name.
  static QString optionText(ReceiptOption option);
  static QString optionName(ReceiptOption option);
  // The label: "No Receipt", else the name with its first letter upper-cased.
  static QString optionLabel(ReceiptOption option);

  void receiptOptionOnSelected(ReceiptOption option);

 protected:
  void build() override;

 private:
  QCoro::Task<> _showTextOrEmail(QString type);
  double _amount;
  QList<CcTransactionResponse> _transactions;
  GuardedAction* _print = nullptr;
  bool _asking = false;
};

}  // namespace handpos
