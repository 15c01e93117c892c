#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

#include "services/store/printer/printer_service.h"

class QWidget;

namespace landscape {

// What a print told the staff: every printer that did not take the document is named, with
// why, and the staff may print it again (the new attempt is checked the same way) or close.
namespace print_outcome {

// "The close-out report did not print on Front Receipt (127.0.0.5): offline." One line per
// printer that failed; empty when the report is fine.
QString failureText(const PrintReport& report, const QString& document);

// Nothing when the report is fine; otherwise asks "Print Again" / "Close" (dialog name
// "PrintFailedDialog") until a print goes through or the staff close. True when the document
// printed in the end.
QCoro::Task<bool> check(QWidget* context, PrintReport report, QString document,
                        std::function<QCoro::Task<PrintReport>()> reprint);

}  // namespace print_outcome

}  // namespace landscape
