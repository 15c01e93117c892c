#pragma once

#include "ui/front_ends/handheld/pages/split_check_page/split_check_rules.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_mode_content.h"

class QHBoxLayout;

namespace handpos {

// The split by dish: the order's units in the order panel, picked by taps and dropped on the
// check shown beside it (a unit in several checks shares its price), numbered checks added and
// deleted, and the request of line ids with their share counts.
class SplitDishContent : public SplitModeContent {
  Q_OBJECT
 public:
  static inline const QString kNothingAssigned =
      QStringLiteral("Menu items are not assigned yet. Please select them to a check to proceed.");

  explicit SplitDishContent(const Order& order, QWidget* parent = nullptr);

  const SplitDishModel& model() const { return _model; }
  QCoro::Task<SplitAttempt> split() override;

 private:
  void _rebuild();
  SplitDishModel _model;
  QHBoxLayout* _tabs = nullptr;
  QWidget* _body = nullptr;
};

}  // namespace handpos
