#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "models/store/summary/summary.h"
#include "models/store/summary/summary_order.h"
#include "ui/runtime/page_base.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace handpos {

// The tabs of the summary, by position: all, open, closed ("paid") and void orders.
enum class ReportOrderTye { allOrders, openOrders, closedOrders, voidOrders };

// The entries of a summary report a tab lists, and the totals over them.
struct SummaryPageFigures {
  // The status each tab lists, by position: empty (all), "open", "paid", "void".
  static const QList<QString>& tabStatuses();
  // The entries that pass the filter: all of them without one; else those whose own status is
  // the filter or that have a part of that status. In the report's order.
  static QList<SummaryOrder::Ptr> choose(const QList<SummaryOrder::Ptr>& entries, const QString& statusFilter);
  // The parts of a split entry (two or more parts) a tab shows: all without a filter, else those
  // of that status. Empty for an entry that is not split.
  static QList<SummaryOrder::Ptr> matchingParts(const SummaryOrder& entry, const QString& statusFilter);
  static bool isSplit(const SummaryOrder& entry);
  // The order count, the open count, the amount paid (the smaller of total and paid, nothing for
  // a void or combined order) and the tips, over the chosen entries; the money is added in cents.
  static Summary summarize(const QList<SummaryOrder::Ptr>& chosen, const QString& statusFilter);
  // "paid" → "Paid", "partialVoid" → "PartialVoid".
  static QString capitalized(const QString& text);
};

// One row of the list: the number and the table at the left, the status in the middle, the total
// above the order type at the right, on a white block with a divider below.
class SummaryPageOrderRow : public QWidget {
  Q_OBJECT
 public:
  SummaryPageOrderRow(const QString& label, const QString& status, const QString& total, const QString& orderType,
                      const QString& tableName, QWidget* parent = nullptr);
  QString label() const;
  QString status() const;
  QString total() const;

 private:
  QLabel* _label = nullptr;
  QLabel* _status = nullptr;
  QLabel* _total = nullptr;
};

// One entry of the report: a row for a plain order; a row for each matching part of a split
// order, numbered "order number-place" with the part's place in the split counted from 1.
class SummaryPageOrder : public QWidget {
  Q_OBJECT
 public:
  SummaryPageOrder(SummaryOrder::Ptr entry, const QString& statusFilter, QWidget* parent = nullptr);
  QList<SummaryPageOrderRow*> rows() const { return _rows; }

 private:
  QList<SummaryPageOrderRow*> _rows;
};

// "/summary": the orders of the business day (since the store's last close-out) from the store's
// summary report, under four tabs, with the order count, the amount paid, the tips and the open
// count below the list.
class SummaryPage : public PageBase {
  Q_OBJECT
 public:
  explicit SummaryPage(QWidget* parent = nullptr);

  // Loads the report of the window (refreshing the window first when its start is not today)
  // and shows the entries of the chosen tab with their totals. A failed load shows its message
  // and changes nothing; an older load that ends after a newer one shows nothing.
  QCoro::Task<> _loadSummaryOrders();
  void _tabOnTap(int position);

  int currentTab() const { return _tab; }
  QString statusFilter() const { return _statusFilter; }
  QString windowStart() const { return _windowStart; }
  QString windowEnd() const { return _windowEnd; }
  const Summary& summary() const { return _summary; }
  const QList<SummaryOrder::Ptr>& summaryOrders() const { return _summaryOrders; }
  bool isLoadingFirst() const { return !_firstLoadDone; }
  // Every row of the list, top to bottom.
  QList<SummaryPageOrderRow*> listedRows() const;

 protected:
  void build() override;

 private:
  QCoro::Task<> _firstLoad();
  QCoro::Task<bool> _getLastCloseoutTime(const DateTime& now);
  void _showList();
  void _showTotals();
  void _restyleTabs();

  int _tab = 0;
  QString _statusFilter;
  // The filter the shown entries were chosen by (the rows follow it, not a newer tab's).
  QString _shownFilter;
  Summary _summary;
  QList<SummaryOrder::Ptr> _summaryOrders;
  QString _windowStart;
  QString _windowEnd;
  bool _firstLoadDone = false;
  int _loads = 0;
  QList<QPair<QPushButton*, QWidget*>> _tabs;  // the label and its indicator
  QPointer<QVBoxLayout> _list;
  QPointer<QWidget> _totals;
};

}  // namespace handpos
