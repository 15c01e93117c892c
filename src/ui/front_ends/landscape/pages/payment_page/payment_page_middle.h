#pragma once

#include <QHash>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/staff/staff_permission.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_left.h"
#include "ui/runtime/guarded_action.h"

class QVBoxLayout;

namespace landscape {

// The narrow column of order actions between the order and the tenders on the payment page:
// print the check, split, undo the split, order discount, surcharge, tip, tax exemption and
// promotion code. Each action checks the staff's right where the store asks for one, asks for
// its input in a dialog and makes one change of the order on screen. The buttons carry the keys
// "paymentAction_" and the action ("paymentAction_printCheck" …). Each button runs as a guarded
// action: the page's (see Guard), which outlives the column's redraws, or the column's own.
class PaymentPageMiddle : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 72;
  static constexpr double kButtonHeight = 73.8;
  static constexpr qint64 kDemoPrintingMs = 1000;
  static QString orderPaidText();
  using Refresh = std::function<void(std::optional<QString> groupId)>;
  // The guarded action that runs the action of that key (by calling runAction on the column
  // shown then); null for the column to make its own.
  using Guard = std::function<GuardedAction*(const QString& key)>;

  PaymentPageMiddle(std::shared_ptr<SplitOrderList> splitOrders, Order order, Refresh refresh,
                    QWidget* parent = nullptr, Guard guard = {});

  // Runs the action of that key as its button does, to its end; dropped for an unknown key.
  QCoro::Task<ActionAnswer> runAction(QString key);

  // The keys of the buttons shown now, top to bottom.
  QStringList shownActions() const;

  // The actions, as the buttons run them.
  QCoro::Task<> doPrint();
  QCoro::Task<> doSplit();
  QCoro::Task<> doCombine();
  QCoro::Task<> doDiscount();
  QCoro::Task<> doSurcharge();
  QCoro::Task<> doTip();
  QCoro::Task<> doTaxExempt();
  QCoro::Task<> doPromotion();

 signals:
  // An action ran to its end (for tests and screens that follow the column).
  void actionFinished(const QString& key);

 private:
  void _build();
  void _buildButton(char32_t icon, const QString& key, std::function<QCoro::Task<>()> action, bool partialPayGuard);
  QCoro::Task<ActionAnswer> _run(QString key, std::function<QCoro::Task<>()> action, bool partialPayGuard);
  QCoro::Task<bool> _checkPermission(QList<StaffPermission> rights, bool skipPopup = false);
  QCoro::Task<> _printCheck(Order order, bool markRequested);
  void _syncUndoSplit();

  std::shared_ptr<SplitOrderList> _splitOrders;
  Order _order;
  Refresh _refresh;
  QVBoxLayout* _column = nullptr;
  QWidget* _undoSplit = nullptr;
  QWidget* _undoSplitLine = nullptr;
  QStringList _keys;
  Guard _guard;
  struct Action {
    std::function<QCoro::Task<>()> run;
    bool partialPayGuard = false;
  };
  QHash<QString, Action> _actions;
};

}  // namespace landscape
