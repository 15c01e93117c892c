#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/store/summary/summary_order.h"
#include "ui/runtime/page_base.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace landscape {

// One order of the summary table, with its 13 figures. A combined order (two or more
// sub-orders) shows "▼" and folds its sub-orders out and in on a tap; an ordinary order, and
// each sub-order, opens its preview.
class SummaryOrderListRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 13;
  // The type as the table writes it: dine-in for "stay" at a table, stay without one, the
  // translated to-go, pick-up and delivery, any other with its first letter upper-cased.
  static QString getOrderType(const SummaryOrder& order);
  // Nothing, the one code with its first letter upper-cased, or "Multiple".
  static QString getPaymentType(const std::optional<QList<QString>>& payments);
  // The 13 texts of the order's row, and of the sub-order at `position` (from 1) of `parent`.
  static QStringList orderTableCells(const SummaryOrder& order);
  static QStringList subOrderTableCells(const SummaryOrder& parent, const SummaryOrder& sub, int position);
  static bool isCombined(const SummaryOrder& order);

  explicit SummaryOrderListRow(SummaryOrder::Ptr order, QWidget* parent = nullptr);
  bool isExpanded() const { return _expanded; }
  const SummaryOrder::Ptr& order() const { return _order; }

 private:
  void _tapped();
  void _openPreview(const std::optional<QString>& id);
  void _show();

  SummaryOrder::Ptr _order;
  bool _expanded = false;
  QLabel* _sign = nullptr;
  QList<QLabel*> _cells;
  QWidget* _subRows = nullptr;
};

// The summary's order table: the header row, a black line and one row per order of the
// filtered report, sorted by order number as text. Rows are made as they scroll into view.
class SummaryOrderList : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kBatch = 30;  // rows made at a time
  // Sorted by order number compared as text ("10" before "9"); a missing number counts as "".
  static void sortByOrderNumberText(QList<SummaryOrder::Ptr>& orders);

  explicit SummaryOrderList(QWidget* parent = nullptr);
  int shownRows() const { return _shown; }
  int rowCount() const { return int(_orders.size()); }
  QScrollArea* scrollArea() const { return _scroll; }

 protected:
  void build() override;

 private:
  void _more();

  QList<SummaryOrder::Ptr> _orders;
  int _shown = 0;
  QScrollArea* _scroll = nullptr;
  QVBoxLayout* _rows = nullptr;
};

}  // namespace landscape
