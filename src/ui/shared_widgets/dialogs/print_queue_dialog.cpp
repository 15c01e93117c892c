/*
 * Shows the jobs waiting in a PrinterPool as rows under printer headings and lets a person take
 * one out. _refresh rebuilds the rows from the pool; it runs at construction, on the pool's two
 * signals, when the terminal settings change and after an accepted removal, so a row is not
 * updated in place. A press on "Remove" stores the job's id in _removing and triggers the guarded
 * action, whose work asks for confirmation and then cancels the job. The pool is held through a
 * QPointer and is checked before use, because it may go away while the dialog is open.
 */
#include "ui/shared_widgets/dialogs/print_queue_dialog.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/clock.h"

namespace {

constexpr int kWidth = 720;

// Gives the age in whole units, rounded down: 59 s stays "59 s", 150 s becomes "2 min" and 7500 s
// becomes "2 h 5 min".
QString _waited(qint64 addedMs) {
  // The clock counts microseconds and addedMs milliseconds, hence the first division. A job
  // stamped later than the present clock reads 0 s, not a negative age.
  const qint64 seconds = std::max<qint64>(0, (Clock::instance().nowMicrosUtc() / 1000 - addedMs) / 1000);
  if (seconds < 60) return QStringLiteral("%1 s").arg(seconds);
  if (seconds < 3600) return QStringLiteral("%1 min").arg(seconds / 60);
  return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg((seconds % 3600) / 60);
}

}  // namespace

QString PrintQueueDialog::printerLabel(const PrinterPool::WaitingJob& job) {
  // A USB job has no address to look up, so its name comes from the job itself.
  if (job.key == PrinterPool::usbKey) return job.printerName.isEmpty() ? QStringLiteral("USB") : job.printerName;
  const PosTerminalLocalPrinterSetting printers = PosTerminalSettings::getPosTerminalSetting().localPrinterSetting;
  // The first option that leads to a named printer wins. A matching address without a usable name
  // does not end the search, as a later list may hold one.
  for (const auto* list : {&printers.salesPrinters, &printers.runnerPrinters, &printers.packerPrinters,
                           &printers.reportPrinters}) {
    for (const PosTerminalLocalPrinterSettingOption& option : list->list()) {
      if (option.ip != job.key || option.id.isEmpty()) continue;
      // The lookup may find nothing, the shared pointer may be empty and the name may be unset, so
      // each is tested before the next is read.
      const std::shared_ptr<Printer>* found = LocalStorage::printers().find(option.id);
      if (found && *found && (*found)->name && !(*found)->name->isEmpty())
        return QStringLiteral("%1 (%2)").arg(*(*found)->name, job.key);
    }
  }
  return job.key;
}

PrintQueueDialog::PrintQueueDialog(PrinterPool& pool, QWidget* parent)
    : DialogCard(DialogParts::bandCard("PrintQueueDialog", QStringLiteral("Print Queue"), kWidth,
                                       [this] { closeDialog(this); }, 12),
                 parent),
      _pool(&pool) {
  setObjectName("PrintQueueDialog");
  _empty = DialogParts::label(this, "PrintQueueDialogEmpty", QStringLiteral("Nothing waits at the printers."), 20,
                              QFont::Normal, KitStyle::Ink::text);
  body()->addWidget(_empty);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("PrintQueueDialogList");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  _list = new QWidget(scroll);
  _list->setObjectName("PrintQueueDialogRows");
  _list->setAutoFillBackground(false);
  _rows = new QVBoxLayout(_list);
  _rows->setContentsMargins(0, 0, 0, 0);
  _rows->setSpacing(8);
  scroll->setWidget(_list);
  scroll->setFixedHeight(420);
  body()->addWidget(scroll);

  // The id is passed to _remove by value, so a later press that overwrites _removing cannot change
  // the job already being confirmed.
  _removal = new GuardedAction(this, {.name = QStringLiteral("PrintQueueRemove"),
                                      .work = [this](GuardedRun&) { return _remove(_removing); },
                                      .onAccepted = [this]() -> QCoro::Task<> {
                                        _refresh();
                                        co_return;
                                      }});
  connect(&pool, &PrinterPool::jobAttempted, this, [this] { _refresh(); });
  connect(&pool, &PrinterPool::drainFinished, this, [this] { _refresh(); });
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refresh(); });
  // The signals report only later changes, so the first fill has to be made here.
  _refresh();
}

void PrintQueueDialog::_refresh() {
  // Deleting a layout item does not delete its widget, so both are handled. The widget goes later
  // because its own handler may still be running; the closing stretch has no widget.
  while (QLayoutItem* item = _rows->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  _shownIds.clear();
  // A vanished pool counts as an empty queue. The loop below can therefore use _pool without a
  // test of its own.
  const QList<PrinterPool::WaitingJob> jobs = _pool ? _pool->waiting() : QList<PrinterPool::WaitingJob>{};
  _empty->setVisible(jobs.isEmpty());
  QString lastPrinter;
  for (const PrinterPool::WaitingJob& job : jobs) {
    const QString printer = printerLabel(job);
    // Only neighbours are compared: labels A, A, B give two headings, while A, B, A would give
    // three.
    if (printer != lastPrinter) {
      lastPrinter = printer;
      const bool failing = _pool->hasFailedJob(job.key);
      _rows->addWidget(DialogParts::label(_list, "PrintQueuePrinter_" + job.key,
                                          failing ? printer + QStringLiteral(" - not printing") : printer, 22,
                                          QFont::DemiBold, failing ? KitStyle::Ink::danger : KitStyle::Ink::primaryDark,
                                          Qt::AlignLeft | Qt::AlignVCenter));
    }
    auto* row = new QWidget(_list);
    row->setObjectName("PrintQueueJob_" + job.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 0, 0);
    line->setSpacing(12);
    // The parts join into one sentence, such as "Waiting 2 min, tried 3 times: " followed by the
    // last problem.
    QString text = QStringLiteral("Waiting %1").arg(_waited(job.addedMs));
    if (job.attempts == 1) text += QStringLiteral(", tried once");
    if (job.attempts > 1) text += QStringLiteral(", tried %1 times").arg(job.attempts);
    if (!job.lastProblem.isEmpty()) text += QStringLiteral(": ") + job.lastProblem;
    auto* about = DialogParts::label(row, "PrintQueueJobText_" + job.id, text, 18, QFont::Normal, KitStyle::Ink::text,
                                     Qt::AlignLeft | Qt::AlignVCenter);
    about->setWordWrap(true);
    line->addWidget(about, 1);
    // The handler outlives the local job list, so it needs its own copy of the id.
    const QString id = job.id;
    auto* remove = DialogParts::button(row, "PrintQueueRemove_" + job.id, QStringLiteral("Remove"), 18, QFont::Normal,
                                       DialogParts::outlined(), [this, id] {
                                         // The id must be stored before the trigger, because the
                                         // action's work reads it from the member.
                                         _removing = id;
                                         _removal->trigger();
                                       },
                                       44);
    remove->setFixedWidth(120);
    line->addWidget(remove);
    _rows->addWidget(row);
    _shownIds.append(job.id);
  }
  _rows->addStretch(1);
}

QCoro::Task<ActionAnswer> PrintQueueDialog::_remove(QString id) {
  // The dialog can be closed while the question is open. The QPointer then turns null, and no
  // member may be touched after the wait.
  QPointer<PrintQueueDialog> self(this);
  const bool sure = co_await ConfirmAlert::ask(
      this, QStringLiteral("Remove this ticket from the print queue? It will not be printed."));
  if (!self || !sure) co_return ActionAnswer::dropped();
  if (!_pool) co_return ActionAnswer::refused(QStringLiteral("The print queue is gone"));
  // The job may have left the queue while the question was open; a failed cancel is then answered
  // with this message.
  co_return ActionAnswer::of(_pool->cancelJob(id), QStringLiteral("The ticket has printed or left the queue already"));
}

QCoro::Task<> PrintQueueDialog::open(QWidget* context, PrinterPool* pool) {
  auto* dialog = new PrintQueueDialog(pool ? *pool : PrinterPool::instance());
  // The answer is not used: removals go to the pool while the dialog is open, and the wait only
  // lasts until it closes.
  co_await askDialog<bool>(context, dialog, DialogOptions().dismissible(true).named("PrintQueueDialog"));
}
