#pragma once

#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_mode_content.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace handpos {

// The split by amounts: amounts typed on a keypad become checks, the rest of the order's total
// is shown as it goes, and the amounts are sent once they add up to the total, to the cent.
class SplitCustomContent : public SplitModeContent {
  Q_OBJECT
 public:
  static inline const QString kInvalidAmount = QStringLiteral("Invalid Amount");

  explicit SplitCustomContent(const Order& order, QWidget* parent = nullptr);

  const SplitCustomModel& model() const { return _model; }
  void press(const QString& key);
  void onAdd();
  void onRemainder();
  void onDelete(int index);

  QCoro::Task<SplitAttempt> split() override;
  void orderChanged(const Order& order) override;

 private:
  void _show();
  SplitCustomModel _model;
  QLabel* _total = nullptr;
  QLabel* _remaining = nullptr;
  QLineEdit* _entry = nullptr;
  QPushButton* _remainder = nullptr;
  QPushButton* _add = nullptr;
  QWidget* _checks = nullptr;
};

}  // namespace handpos
