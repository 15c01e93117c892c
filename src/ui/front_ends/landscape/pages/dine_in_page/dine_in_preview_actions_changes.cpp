// The dine-in preview's actions that change an order: the void with its card reversals, tips and
// the server.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"

#include <algorithm>

#include "models/store/data/data.h"
#include "providers/order_provider/order_payments_reversal.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/credit_card_service.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_calls.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

using dine_in_preview::_quiet;
using dine_in_preview::_rights;
using dine_in_preview::_taking;

// Fills the translation `key` with the card number under the name "cardNum". The alerts of the
// void differ only in the key they pass, "voidOrder.fail" or "voidOrder.success".
QString _voidCardText(const char* key, const QString& card) {
  QVariantMap args;
  args.insert(QStringLiteral("cardNum"), card);
  return i18n(QString::fromLatin1(key), args);
}

}  // namespace

// Passes three gates before anything changes: the void right, a confirmation and a reason. Leaving
// at one of them keeps the order and its payments as they were. The reversal itself is left to
// OrderPaymentsReversal, which reports each card through the hooks while it runs and the whole
// through its outcome.
QCoro::Task<> DineInPreviewActions::_void(Order::Ptr order) {
  // Held weakly because the navigator can go away while a dialog is open. That is why it is tested
  // again after each await before it is used for the next dialog.
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  const std::optional<Staff> approver = co_await checkPermission(_rights(StaffPermission::voidOrders));
  if (!approver || !nav) co_return;
  const std::optional<bool> confirmed = co_await ConfirmDialog::show(nav, i18n("notice"), i18n("voidOrder.content"), false);
  // Both an empty answer and a plain no differ from true, so only an explicit yes goes on.
  if (confirmed != true || !nav) co_return;
  // The store's void reasons, its default chosen first; dismissed, nothing is voided.
  const std::optional<QString> reason = co_await DeleteReasonView::show(nav, QStringLiteral("order"));
  if (!reason || !nav) co_return;

  // Shown only after the last dialog has closed, and dismissed before the outcome is told.
  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  // The signed-in name is kept apart from the approver's, since the two differ when someone else
  // enters a passcode: the request then carries the passcode holder as `approvedBy` and the
  // signed-in member as `recordedBy`. It is empty when nobody is signed in.
  const QString staffName = StaffService::read()->state() ? StaffService::read()->state()->nickName : QString();
  // The same road as the orders overview: cards, hold and house-account payments given back,
  // then the order voided; at the first failure it stops and says what was given back.
  OrderPaymentsReversal::Hooks hooks;
  // The hooks capture nothing, so they do not depend on the page still being there. They spawn
  // their alerts and prints instead of awaiting them, so the reversal does not wait for either.
  hooks.cardRefused = [](const CcTransactionResponse& t) {
    spawn(FailedAlert::showOnTopLevel(_voidCardText("voidOrder.fail", t.cardNum)), nullptr);
  };
  // Without a recorded transaction there is no slip to print, and no success is announced either.
  hooks.cardReversed = [](const CcTransactionResponse& t, const std::optional<CcTransactionResponse>& recorded) {
    if (!recorded) return;
    spawn(SuccessfulAlert::showOnTopLevel(_voidCardText("voidOrder.success", t.cardNum)), nullptr);
    spawn(PrintService::printCreditCardTransaction(*recorded), nullptr);
  };
  hooks.holdReleased = [](const QString& card) {
    spawn(SuccessfulAlert::showOnTopLevel(_voidCardText("voidOrder.success", card)), nullptr);
  };
  OrderPaymentsReversal::Request request{.order = *order,
                                         .ending = OrderPaymentsReversal::Ending::voidOrder,
                                         .reason = *reason,
                                         .approvedBy = approver->nickName,
                                         .recordedBy = staffName,
                                         .printVoid = true};
  // Both arguments are moved from here, so neither `request` nor `hooks` may be read afterwards.
  const PaymentsGivenBack outcome = co_await OrderPaymentsReversal::run(std::move(request), std::move(hooks));
  LoadingWidget::dismiss();
  if (!outcome.complete()) spawn(FailedAlert::showOnTopLevel(outcome.summary()), nullptr);
}

// The dialog decides where the tip goes: a result with a reference number adjusts that card
// transaction, one without sets the tip on the order held by the taking-order state.
QCoro::Task<> DineInPreviewActions::_tip(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::tipAdjust)) || !nav) co_return;
  // Only credit payments are offered to the dialog. An order paid by credit, cash and credit again
  // gives two entries; one without credit payments gives an empty list, and the dialog still
  // opens.
  QList<PaymentDetail> cards;
  for (const PaymentDetail& p : order->paymentList)
    if (p.paymentType == QStringLiteral("credit")) cards.append(p);
  // Being paid changes the title and the flag given to the dialog, not the way the result is
  // applied below.
  const bool paid = order->orderStatus == QStringLiteral("paid");
  TipAdjustOptions options;
  options.title = paid ? i18n("pos.tips.update") : i18n("pos.tips.add");
  options.baseAmount = order->tipSuggestionBaseAmount();
  options.orderType = order->orderType;
  options.payments = cards;
  options.isPaid = paid;
  const QVariant value = co_await nav->showDialog(new TipAdjustDialog(std::move(options)),
                                                  DialogOptions().dismissible(false).named("TipAdjustDialog"));
  // The exact type is compared, so a dialog closed with anything but a tip result changes nothing.
  if (value.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  const TipAdjustDialogResult result = value.value<TipAdjustDialogResult>();
  if (result.posReferenceNumber) {
    co_await _quiet(CreditCardService::tipAdjust(*result.posReferenceNumber, result.tip), "the card tip");
  } else {
    co_await _quiet(_taking()->setTips(result.tip), "the tip");
  }
}

// Takes no order: the change goes to the one the taking-order state holds, so that order must have
// been subscribed to first.
QCoro::Task<> DineInPreviewActions::_changeServer() {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::changeServer)) || !nav) co_return;
  // Without store data the list stays empty, and the range check below then refuses whatever index
  // comes back.
  const std::shared_ptr<const Data> data = DataService::storeData();
  QStringList names;
  if (data)
    for (const Staff& s : data->staffs) names.append(s.nickName);
  const QVariant index = co_await nav->showDialog(new SelectionDialog(i18n("assignStaff"), names),
                                                  DialogOptions().dismissible(true).named("SelectionDialog"));
  // Tested before the conversion, because a null answer would otherwise read as 0 and could pick
  // the first name.
  if (!index.isValid() || index.isNull()) co_return;
  bool ok = false;
  const int i = index.toInt(&ok);
  // With three names, 0 to 2 pass. The index refers to the copied list the dialog showed, so store
  // data that changes meanwhile cannot shift the choice.
  if (!ok || i < 0 || i >= names.size()) co_return;
  co_await _quiet(_taking()->setStaff(names[i]), "the server change");
}

}  // namespace landscape
