#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>

#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

class MoneyTextController;
class QLabel;
class QLineEdit;

namespace landscape {

// One amount of a custom split: "Check #" and its number with a delete action, and the amount.
class SplitCustomOrderCard : public QFrame {
  Q_OBJECT
 public:
  SplitCustomOrderCard(int number, double amount, std::function<void()> onDelete, QWidget* parent = nullptr);
};

// The view of a split by custom amounts. The cashier types the amount of each new check on the
// keypad (from the right, in cents) and adds it with the check mark, or takes what is left of
// the order's total with "Remainder". What is left is worked out in whole cents, so amounts that
// use up the total exactly are always taken. The amounts go into the page's parameters, one
// card each.
class SplitCustomView : public QWidget {
  Q_OBJECT
 public:
  explicit SplitCustomView(std::shared_ptr<SplitCheckParams> params, QWidget* parent = nullptr);

  const SplitCustomAmounts& amounts() const { return _amounts; }
  MoneyTextController* entry() const { return _entry; }

  // The cashier's actions, as the taps run them.
  void onNumberClick(const QString& key);
  void onDeleteClick();
  void addOnClicked();
  void amountRemainingOnClicked();
  void deleteOnClicked(qsizetype position);

 private:
  void _publish();
  void _build();
  QWidget* _splitOrders();

  std::shared_ptr<SplitCheckParams> _params;
  SplitCustomAmounts _amounts;
  MoneyTextController* _entry = nullptr;
  QLineEdit* _field = nullptr;
};

}  // namespace landscape
