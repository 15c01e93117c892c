/*
 * Turns a failed print into a message for the staff and repeats the print for as long as they ask
 * for it. check() loops over the current report: failureText() words the question, and the report
 * of each new attempt replaces the old one, until one is fine or the staff stop.
 */
#include "ui/front_ends/landscape/widgets/print_outcome.h"

#include <QPointer>
#include <QStringList>

#include "local_storage/local_storage.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialogs/two_choice_dialog.h"
#include "utils/log_categories.h"

namespace landscape::print_outcome {

QString failureText(const PrintReport& report, const QString& document) {
  if (report.ok()) return {};
  QStringList lines;
  for (const PrinterFailure& failure : report.failures) {
    QString name;
    if (const std::shared_ptr<Printer> printer = LocalStorage::getPrinter(failure.printerId))
      name = printer->name.value_or(QString());
    // The name falls back in steps: the stored printer's name, then the printer id, then a general
    // wording.
    if (name.isEmpty()) name = failure.printerId.isEmpty() ? i18n("pos.print.aPrinter") : failure.printerId;
    QString line = i18n("pos.print.notPrintedOn", {{"document", document}, {"printer", name}});
    if (!failure.ip.isEmpty()) line += QStringLiteral(" (%1)").arg(failure.ip);
    if (!failure.message.isEmpty()) line += QStringLiteral(": ") + failure.message;
    lines.append(line + u'.');
  }
  // The same failure reported twice for one printer is shown as one line.
  lines.removeDuplicates();
  return lines.join(u'\n');
}

QCoro::Task<bool> check(QWidget* context, PrintReport report, QString document,
                        std::function<QCoro::Task<PrintReport>()> reprint) {
  QPointer<QWidget> held(context);
  while (!report.ok()) {
    if (!held) co_return false;
    // Every argument of an awaited call is a named value.
    TwoChoiceDialog::Options asked{.title = i18n("pos.print.notPrinted"),
                                   .message = failureText(report, document),
                                   .firstOption = i18n("pos.print.printAgain"),
                                   .secondOption = i18n("pos.print.close"),
                                   .direction = Qt::Horizontal,
                                   .hideCloseButton = true};
    const DialogOptions shown = DialogOptions().dismissible(false).named("PrintFailedDialog");
    QWidget* over = held.data();
    const std::optional<int> choice = co_await TwoChoiceDialog::ask(over, std::move(asked), shown);
    // Only answer 1 prints again. Another answer, no answer, a widget that has gone or a missing
    // `reprint` ends with false.
    if (!held || choice != 1 || !reprint) co_return false;
    PrintReport again;
    try {
      again = co_await reprint();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "print: the document did not print again:" << e.what();
      // An exception becomes a failure of its own, so its text appears in the next question
      // instead of leaving the loop.
      again.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
    }
    report = std::move(again);
  }
  co_return true;
}

}  // namespace landscape::print_outcome
