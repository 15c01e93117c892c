#pragma once

#include <QPointer>

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/staff/staff.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/payment/payment_response.h"
#include "models/staff/staff_permission.h"
#include "models/store/batch_summary/batch_summary.h"
#include "ui/shared_widgets/dialog_card.h"

class ActionAnswer;
class GuardedAction;
class QAbstractButton;

namespace landscape {

class GuardedSteps;

// The summary of card transactions by card type: the period, a line per card type with its
// count, sales, tips, returns, fees and total (sales + tips - returns; fees are not part of it),
// the totals line, and a print button that prints the batch receipt again.
class BatchSummaryView : public DialogCard {
  Q_OBJECT

 public:
  static constexpr int kColumnWidth = 140;
  static inline const QStringList kHeaderKeys = {
      "ccTransactionPage.cardType", "ccTransactionPage.count",  "ccTransactionPage.sales",
      "ccTransactionPage.tip",      "ccTransactionPage.return", "ccTransactionPage.fees",
      "ccTransactionPage.total"};

  BatchSummaryView(BatchSummary summary, QString staffName, QWidget* parent = nullptr);

  // The texts of the lines: one per card type, then the totals line (its first cell the
  // translated "total").
  static QList<QStringList> linesOf(const BatchSummary& summary);
  // "MMMM dd, h:mm a - MMMM dd, h:mm a".
  static QString periodOf(const BatchSummary& summary);
  void print() const;

 private:
  BatchSummary _summary;
  QString _staffName;
};

// The action panel at the right of the card-transactions page: void, refund, summary,
// reprint, tip adjust and batch close, each asking its right first, and the tip keypad for
// staff who may adjust tips. Every card or store-server record that a right was asked for
// names the staff member who gave it.
class CcTransactionAction : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 240;
  static constexpr int kButtonHeight = 40;
  enum class ActionButton { delete_, refund, summary, print, tipAdjust, batch };
  static QList<ActionButton> buttons();
  static QString nameOf(ActionButton button);  // "delete", "refund" …

  static QString cardOrderFirstText();
  static QString selectToRefundText();
  // The terminal refused a void (or no driver serves its type): the card stays charged.
  static QString voidRefusedMessage(const CcTransactionResponse& transaction);
  // The terminal refunded the card but the store server did not record it (kept or not).
  // The card voided at its terminal, the store's record of the void not taken.
  static QString voidNotRecordedMessage(const CcTransactionResponse& transaction);
  static QString refundNotRecordedMessage(const PaymentResponse& response, bool kept);

  explicit CcTransactionAction(QWidget* parent = nullptr);

  // The rights of a void: the own transaction's void, or another server's too.
  static QList<StaffPermission> voidPermissions(const std::optional<QString>& serverName, const QString& nickName);
  // The rights of a refund: with a transaction chosen, `tipAdjustRefund`; without one (money
  // back to a card the store has no record of) a manager's `fullAccessOrder` as well.
  static QList<StaffPermission> refundPermissions(bool hasSelection);
  // Whether the batch close settles the terminals themselves (the store's setting "follow").
  static bool skipsTerminalBatch();

  // Shows the staff passcode dialog for the rights and gives the staff member who granted them.
  QCoro::Task<std::optional<Staff>> checkPermission(QList<StaffPermission> permissions);
  QCoro::Task<> actionOnClicked(ActionButton button);
  // A press of a button: its step as a run of the panel's one guarded action; false (and
  // nothing runs) while another step runs.
  bool press(ActionButton button);
  bool isBusy() const;

  QCoro::Task<> voidTransaction();
  QCoro::Task<> refund();
  QCoro::Task<> summary();
  QCoro::Task<> reprint();
  QCoro::Task<> tipAdjust();
  // One batch close at a time: the right, the question, the tip adjustments and the close
  // under the loading mask, then the summary. A tap meanwhile does nothing.
  QCoro::Task<> batchClose();

  // The keypad's keys.
  void onKeypadDigits(const QString& digits);
  void onKeypadBackspace();

 private:
  void _build();
  QCoro::Task<ActionAnswer> _askAndBatchClose();
  QCoro::Task<ActionAnswer> _adjustTipsFirst();
  QCoro::Task<ActionAnswer> _closeBatch();

  GuardedSteps* _steps = nullptr;       // every button's press, one at a time
  QList<QPointer<QAbstractButton>> _buttons;
  GuardedAction* _batchAsk = nullptr;    // the tap: the right, the questions, the close, the summary
  GuardedAction* _batchTips = nullptr;   // the tips adjusted before the close, under the mask
  GuardedAction* _batchClose = nullptr;  // the close itself, under the mask
  std::optional<Staff> _batchApprover;
  int _batchTipFailures = 0;
  std::optional<BatchSummary> _closedBatch;
};

}  // namespace landscape
