#pragma once

#include <QList>
#include <QString>

#include "ui/runtime/page_base.h"

class GuardedAction;
struct Data;

namespace tablet {

// "/receipt": after a completed card payment, the order number and the amount paid, and the
// receipt kinds the store offers (its self-order "receiptOptions": 0 print, 1 text, 2 e-mail),
// always in the order text, e-mail, print, and always "no receipt". Every choice is pushed, so
// Cancel on the e-mail and text pages comes back here. Print starts the receipt without waiting
// for the printer and opens the thank-you page with the printed line.
class TabletOrderReceiptPage : public PageBase {
  Q_OBJECT
 public:
  enum class Choice { text, email, print, none };

  explicit TabletOrderReceiptPage(QWidget* parent = nullptr);

  // The choices offered under the store data, in their order.
  static QList<Choice> choicesOf(const Data* data);
  // "1234.50": the amount with exactly two decimals, no sign and no grouping.
  static QString billAmount(double amount);
  GuardedAction* printAction() const { return _print; }

 protected:
  void build() override;

 private:
  void _choose(Choice choice);
  GuardedAction* _print = nullptr;
};

}  // namespace tablet
