#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "models/store/summary/print_order_summary_req.h"
#include "models/store/summary/summary_data.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/page_base.h"

class QVBoxLayout;

namespace landscape {

class PosMainContent;
class SummaryDisplayFilter;
class SummaryFooter;
class SummaryHeader;

// The day's sales report ("/summary"): every order since the last close-out with its figures,
// the view tabs and filters over them, the totals, the day's payouts, and the "Orders Summary"
// print of what is on screen. The report is loaded once per visit; until it has loaded the page
// shows a progress ring. A load that fails stops the ring, says so in a failed alert and leaves
// the page showing the failure with a Retry button that loads again.
class SummaryPage : public PageBase {
  Q_OBJECT
 public:
  // The payment text of a printed line: "Multiple", "Loyalty", "Cash", "Credit Card" …
  static QString getPaymentType(const QList<QString>& payments);
  // The print request of the report as shown, for the selected employees.
  static PrintOrderSummaryReq printRequest(const SummaryData& data, const QList<QString>& servers);

  explicit SummaryPage(QWidget* parent = nullptr);

  PosMainContent* frame() const { return _frame; }
  bool isLoaded() const { return _loaded; }
  bool isLoading() const { return _progress != nullptr; }
  SummaryDisplayFilter* displayFilter() const { return _filter; }
  SummaryHeader* header() const { return _header; }
  SummaryFooter* footer() const { return _footer; }
  QWidget* table() const { return _table; }
  // Prints the report as shown, one print at a time (a tap while one runs does nothing); a
  // printer that did not take it is named and the print offered again.
  void onPrint();
  bool isPrinting() const;

 protected:
  // The parts it holds follow on their own; only the failure of a load is built again.
  void build() override;

 private:
  QCoro::Task<> _load();
  QCoro::Task<ActionAnswer> _print();
  void _showBody();
  // The ring in the body while a load runs; the failure with its Retry button after one failed.
  void _showProgress();
  void _showFailure(const QString& message);
  void _retry();
  void _clearState();
  void _showTable();

  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QVBoxLayout* _column = nullptr;
  QWidget* _progress = nullptr;
  QWidget* _failure = nullptr;
  QString _failureMessage;
  SummaryDisplayFilter* _filter = nullptr;
  SummaryHeader* _header = nullptr;
  QPointer<QWidget> _table;
  SummaryFooter* _footer = nullptr;
  bool _loaded = false;
  GuardedAction* _printAction = nullptr;
};

}  // namespace landscape
