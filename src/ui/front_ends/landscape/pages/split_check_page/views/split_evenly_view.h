#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

#include "models/order/order.h"
#include "ui/front_ends/landscape/pages/split_check_page/split_check_rules.h"

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace landscape {

// The view of an even split: "Split By" with the number of checks (a tap opens the number
// picker, 2 to 24 for a store that orders by seat, else 2 to 99) and one preview receipt per
// check, each the order on screen with every line's share of the count. The count lives in the
// page's parameters; the previews follow it.
class SplitEvenlyView : public QWidget {
  Q_OBJECT
 public:
  explicit SplitEvenlyView(std::shared_ptr<SplitCheckParams> params, QWidget* parent = nullptr);

  // The preview checks: the order on screen once per check.
  const QList<Order::Ptr>& previewOrders() const { return _previewOrders; }
  // Opens the count picker and takes the number picked.
  QCoro::Task<> countOnClicked();

 private:
  void _build();
  void _splitEvenly();

  std::shared_ptr<SplitCheckParams> _params;
  QList<Order::Ptr> _previewOrders;
};

}  // namespace landscape
