/*
 * Lays out one column of two rows and gives each a direct effect, without passing through the held
 * terminal settings that the page's Save stores. The button row starts a coroutine that asks for a
 * passcode, then for a yes, then sends the request and ends in one of two alerts. The text row
 * writes its preference straight from the change handler. The coroutine waits on dialogs and on
 * the network, so it checks that the widget still exists before using it again after a wait.
 */
#include "ui/front_ends/landscape/pages/terminal_page/solutions/terminal_page_solutions.h"

#include <QPointer>
#include <QVBoxLayout>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "providers/cc_transaction_provider/cc_transaction.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

TerminalPageSolutions::TerminalPageSolutions(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageSolutions");
  auto* left = new TerminalPageContentLeftPart("TerminalPageSolutionsLeft");
  auto* right = new TerminalPageContentRightPart("TerminalPageSolutionsRight");
  // The click handler is a plain lambda and cannot wait, so spawn starts the coroutine and the
  // click returns.
  _markBatched = new TerminalPageButton({.key = "VerifyCcTransactions",
                                         .title = "Verify CC Transactions",
                                         .buttonText = "Mark all batched",
                                         .onPressed = [this] { spawn(markAllBatched(), this); }});
  left->add(_markBatched);
  _printDelay = new TerminalPageTextInput({.key = "PosPrintDelay",
                                           .title = "POS Print Delay",
                                           .value = QString::number(LocalStorage::printDelay()),
                                           .onChanged = [](const QString& typed) {
                                             // A write that fails is logged here, with no alert.
                                             if (!LocalStorage::setPrintDelay(StringExtension::toInt(typed)))
                                               LocalStorage::logNotStored(LocalStorage::Keys::printDelay);
                                           }});
  left->add(_printDelay);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(terminalPageTwoColumns("TerminalPageSolutionsColumns", left, right));
}

QCoro::Task<> TerminalPageSolutions::markAllBatched() {
  QPointer<TerminalPageSolutions> self(this);
  PosStaffPasscode::Options options;
  options.permissions.append(StaffPermission::tipAdjustBatchClose);
  options.checkCurrentStaff = true;
  Navigator* passcodeNav = Navigator::rootOf(this);
  const std::optional<Staff> approver = co_await PosStaffPasscode::open(passcodeNav, options);
  // An empty result means nobody was let through, and the work ends without a message.
  if (!self || !approver) co_return;
  const QString title = i18n(QStringLiteral("ccTransactionPage.notice"));
  const QString message = i18n(QStringLiteral("ccTransactionPage.sureBatchClose"));
  Navigator* nav = Navigator::rootOf(this);
  const std::optional<bool> yes = co_await ConfirmDialog::show(nav, title, message, false);
  // A no and an empty optional (no answer at all) both end here, because only a held true compares
  // equal to true.
  if (!self || yes != true) co_return;
  // Stays false when the request throws, so an exception and a false answer lead to the same
  // failure alert.
  bool done = false;
  try {
    const QString staffName = approver->nickName;
    done = co_await CcTransaction::markAllBatched(staffName);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "solutions: mark all batched failed:" << e.what();
  }
  // If the widget went during the request, the request is not taken back; only the alert is left
  // out.
  if (!self) co_return;
  if (!done) {
    const QString failed = kMarkBatchedFailed;
    co_await FailedAlert::show(this, failed);
    co_return;
  }
  const QString success = i18n(QStringLiteral("ccTransactionPage.batchSuccess"));
  co_await SuccessfulAlert::show(this, success);
}

}  // namespace landscape
