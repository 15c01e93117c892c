#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/order/order.h"
#include "ui/runtime/guarded_action.h"

namespace landscape {

// One online order in full over the board: the header with its number and platform status, the
// customer details, the buttons its platform status allows, the lines and the totals. A press
// beside the panel closes it. It changes nothing itself: its buttons call back into the board,
// and only its print button locks the order, hands it to the print and releases it.
class OnlineOrderPreview : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanelWidth = 360;
  // The buttons of an origin status: (key, label key, accept flag); "print" has no flag.
  struct Action {
    QString key;
    QString labelKey;
    bool accept = true;
  };
  static QList<Action> actionsFor(const Order& order);
  // The totals' rows: (label, amount text, larger).
  struct TotalRow {
    QString label;
    QString amount;
    bool large = false;
  };
  static QList<TotalRow> totalsOf(const Order& order);
  // The detail lines: (label key, value).
  static QList<std::pair<QString, QString>> detailsOf(const Order& order);

  OnlineOrderPreview(Order order, std::function<void()> onClose, std::function<void(bool)> onAction,
                     QWidget* parent = nullptr);
  const Order& order() const { return _order; }
  // Print: one guarded run that locks the order, starts its print and unlocks it. A lock the
  // store refuses prints nothing, sends no unlock and says the print could not start; a print
  // that fails on a printer is shown with the printers that did not take it.
  QCoro::Task<> doPrint();

 private:
  QWidget* buildHeader();
  QWidget* buildCustomerDetails();
  QWidget* buildActions();
  QWidget* buildOrderDetails();
  QWidget* buildTotals();

  QCoro::Task<ActionAnswer> _lockAndPrint(GuardedRun& run);

  Order _order;
  GuardedAction* _print = nullptr;
  std::function<void()> _onClose;
  std::function<void(bool)> _onAction;
};

}  // namespace landscape
