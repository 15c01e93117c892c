#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include "receipt_generator/printer_pool.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/dialog_card.h"

class QLabel;
class QVBoxLayout;
class GuardedAction;

// What waits at the printers: every job still in the print queue under its printer (its name
// when the terminal's printer settings know the address), how long it has waited, how often it
// was tried and why its last attempt failed. A job leaves the queue only when printed or when a
// person takes it out: "Remove" asks to confirm first and runs once at a time. The list follows
// the queue as jobs print or fail; the close glyph closes it.
class PrintQueueDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit PrintQueueDialog(PrinterPool& pool, QWidget* parent = nullptr);
  // Opens it over the navigator of `context` (the program's queue when none is given).
  static QCoro::Task<> open(QWidget* context, PrinterPool* pool = nullptr);

  // How the list names a printer's queue: "USB" jobs by their installed printer, a network
  // printer by the name the terminal's printer settings give its address, else the address.
  static QString printerLabel(const PrinterPool::WaitingJob& job);
  // The rows shown now, for the screen's tests: one per job, in queue order.
  QStringList shownJobIds() const { return _shownIds; }

 private:
  void _refresh();
  QCoro::Task<ActionAnswer> _remove(QString id);

  QPointer<PrinterPool> _pool;
  QVBoxLayout* _rows = nullptr;
  QWidget* _list = nullptr;
  QLabel* _empty = nullptr;
  QStringList _shownIds;
  QString _removing;  // the job the run under way takes out
  GuardedAction* _removal = nullptr;
};
