// The orders overview preview's void and reopen, which give the payments back: the card payments
// and the pre-authorisation reversed on their terminals and house account charges refunded, then
// the order voided (with its reason) or reopened on the store server.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_preview_actions.h"

#include <QVariant>

#include "models/customer/house_account.h"
#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/shared_widgets/dialogs/combine_order_dialog.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The message of a card with its number. (Built outside the coroutines: a braced list of texts
// inside a coroutine's awaited call does not compile with every compiler in use.)
QString _previewActionsCardText(const char* key, const QString& card) {
  QVariantMap args;
  args.insert(QStringLiteral("cardNum"), card);
  return i18n(QString::fromLatin1(key), args);
}

}  // namespace

// Runs the reversal shared by void and reopen. The hooks show a message per card while it runs,
// and the outcome goes back to the caller, which decides what to say at the end.
QCoro::Task<PaymentsGivenBack> OrdersOverviewPreviewActions::_giveBack(Order order, OrderPaymentsReversal::Ending ending,
                                                                        QString reason, QString approvedBy,
                                                                        QString nickName) {
  // The hooks hold this QPointer rather than the bare object, because the page can close while a
  // terminal is still working; a hook called after that does nothing.
  QPointer<OrdersOverviewPreviewActions> self(this);
  OrderPaymentsReversal::Hooks hooks;
  // The alert is spawned and not awaited, so the reversal does not wait for somebody to read it.
  hooks.cardRefused = [self](const CcTransactionResponse& card) {
    if (self) spawn(FailedAlert::show(self->_context, _previewActionsCardText("voidOrder.fail", card.cardNum)), nullptr);
  };
  // Without a recorded response there is neither a success message nor a receipt, as the receipt
  // is printed from that response.
  hooks.cardReversed = [self](const CcTransactionResponse& card, const std::optional<CcTransactionResponse>& recorded) {
    if (!self || !recorded) return;
    spawn(SuccessfulAlert::show(self->_context, _previewActionsCardText("voidOrder.success", card.cardNum)), nullptr);
    // The lambda captures nothing and takes the response by value. A coroutine copies its
    // parameters into its own frame, whereas captures would live in the temporary lambda, which is
    // gone by the time the print resumes.
    spawn(
        [](CcTransactionResponse r) -> QCoro::Task<> {
          // By now the card has been reversed, so a receipt that fails to print is only logged and
          // does not disturb the rest of the run.
          try {
            co_await PrinterService::printCreditCardTransaction(std::move(r));
          } catch (const std::exception& e) {
            qCWarning(lcUi) << "orders overview: the card receipt did not print:" << e.what();
          }
        }(*recorded),
        nullptr);
  };
  hooks.holdReleased = [self](const QString& card) {
    if (self) spawn(SuccessfulAlert::show(self->_context, _previewActionsCardText("voidOrder.success", card)), nullptr);
  };
  // Order and texts are moved into the request and must not be read from the parameters after
  // this. recordedBy is the nickname passed in, while approvedBy names whoever held the right.
  OrderPaymentsReversal::Request request{.order = std::move(order),
                                         .ending = ending,
                                         .reason = std::move(reason),
                                         .approvedBy = std::move(approvedBy),
                                         .recordedBy = std::move(nickName),
                                         .printVoid = true};
  const PaymentsGivenBack outcome = co_await OrderPaymentsReversal::run(std::move(request), std::move(hooks));
  // When the object is gone only the bookkeeping is skipped. The outcome is still returned, so
  // _voidOrder can report it through the root navigator.
  if (self) {
    _reversed = outcome.cards;
    // A released hold is listed as a text among the card numbers: two reversed cards and a hold
    // give three entries.
    if (outcome.hold) _reversed.append(QStringLiteral("the card hold"));
  }
  co_return outcome;
}

// Does nothing for a complete outcome, so a caller can pass on each outcome without testing it
// first.
void OrdersOverviewPreviewActions::_reportStopped(const PaymentsGivenBack& outcome) {
  if (outcome.complete()) return;
  // What was done before the failure, so that nobody reverses those cards a second time, and
  // what still stands.
  spawn(FailedAlert::show(_context, outcome.summary()), nullptr);
}

// Passes three gates in order: the right, the confirmation and the reason. Money moves only after
// all three, so leaving at one of them returns with no card reversed.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_voidOrder(Order order,
                                                                                        QString nickName) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  // The approver is kept, not just tested: with an entered passcode it can be someone other than
  // the person in nickName, and both names go into the request.
  const std::optional<Staff> approver = co_await checkPermission(QList<StaffPermission>() << StaffPermission::voidOrders);
  if (!approver) co_return Ends::unlock;
  if (!co_await _confirm("voidOrder.content") || !self) co_return Ends::unlock;
  // No value means that the reason dialog was dismissed, which cancels the void.
  const std::optional<QString> reason = co_await _askReason();
  if (!self || !reason) co_return Ends::unlock;
  // Shown after the last question and just before the reversal starts, so the mask covers the time
  // in which payments are moving.
  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  // Emptied before the run, so that reversedCards() does not name cards of an earlier void or
  // reopen.
  _reversed.clear();
  // Where to say what moved should the preview go meanwhile: the root navigator.
  QPointer<QWidget> root(_context ? Navigator::rootOf(_context) : nullptr);
  const PaymentsGivenBack outcome =
      co_await _giveBack(std::move(order), OrderPaymentsReversal::Ending::voidOrder, *reason, approver->nickName, nickName);
  // Comes before the test of self, because the loading mask has to go even when the object was
  // destroyed during the reversal.
  LoadingWidget::dismiss();
  // _reportStopped needs the object and its _context. With those gone, an incomplete outcome is
  // shown on the root navigator saved before the await, so the user still learns which payments
  // were already given back.
  if (!self) {
    if (!outcome.complete() && root) spawn(FailedAlert::show(root, outcome.summary()), nullptr);
    co_return Ends::unlock;
  }
  _reportStopped(outcome);
  co_return Ends::unlock;
}

// Counts as a yes only on an explicit one: a missing navigator and a dialog closed without an
// answer both give false.
QCoro::Task<bool> OrdersOverviewPreviewActions::_confirm(QString messageKey) {
  Navigator* nav = _context ? Navigator::of(_context) : nullptr;
  if (!nav) co_return false;
  const std::optional<bool> yes = co_await ConfirmDialog::show(nav, i18n("notice"), i18n(messageKey), false);
  co_return yes.value_or(false);
}

// A missing navigator gives the same empty answer as a dismissed dialog, so the caller cancels in
// both cases.
QCoro::Task<std::optional<QString>> OrdersOverviewPreviewActions::_askReason() {
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  if (!nav) co_return std::nullopt;
  // The store's void reasons, its default chosen first; nothing when dismissed.
  co_return co_await DeleteReasonView::show(nav, QStringLiteral("order"));
}

// Follows the same path as _voidOrder without asking for a reason. Reason and approver are passed
// as empty strings, and the right is only tested, so the approving person's name is not kept.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_reopen(Order order, QString nickName) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  if (!co_await checkPermission(QList<StaffPermission>() << StaffPermission::reopenOrders)) co_return Ends::unlock;
  if (!co_await _confirm("reopenOrder.content") || !self) co_return Ends::unlock;
  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  _reversed.clear();
  const PaymentsGivenBack outcome =
      co_await _giveBack(std::move(order), OrderPaymentsReversal::Ending::reopen, QString(), QString(), nickName);
  LoadingWidget::dismiss();
  if (!self) co_return Ends::unlock;
  // Success is announced here because _reportStopped stays silent for a complete outcome; an
  // incomplete one gets its summary instead.
  if (outcome.complete()) {
    co_await SuccessfulAlert::show(_context, i18n("reopenSuccess"));
  } else {
    _reportStopped(outcome);
  }
  co_return Ends::unlock;
}

}  // namespace landscape
