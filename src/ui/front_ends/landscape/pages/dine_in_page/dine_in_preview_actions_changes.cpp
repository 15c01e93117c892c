// The dine-in preview's actions that change an order: the void with its card reversals, tips and
// the server.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"

#include <algorithm>

#include "models/store/data/data.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/credit_card_service.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_calls.h"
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

QString _voidCardText(const char* key, const QString& card) {
  QVariantMap args;
  args.insert(QStringLiteral("cardNum"), card);
  return i18n(QString::fromLatin1(key), args);
}

QString _voidCountText(const char* key, int count) {
  QVariantMap args;
  args.insert(QStringLiteral("count"), count);
  return i18n(QString::fromLatin1(key), args);
}

}  // namespace

QCoro::Task<> DineInPreviewActions::_void(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  const std::optional<Staff> approver = co_await checkPermission(_rights(StaffPermission::voidOrders));
  if (!approver || !nav) co_return;
  const std::optional<bool> confirmed = co_await ConfirmDialog::show(nav, i18n("notice"), i18n("voidOrder.content"), false);
  if (confirmed != true || !nav) co_return;
  TextInputDialog::Options reasonAsked;
  reasonAsked.title = i18n("voidOrder.reason");
  reasonAsked.message = i18n("voidOrder.enterReason");
  auto* reasonDialog = new TextInputDialog(std::move(reasonAsked));
  const QVariant reason = co_await nav->showDialog(reasonDialog, DialogOptions().dismissible(true).named("DeleteReasonView"));
  if (reason.metaType() != QMetaType::fromType<QString>() || reason.toString().isEmpty()) co_return;

  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  const QString staffName = StaffService::read()->state() ? StaffService::read()->state()->nickName : QString();
  int reversed = 0;
  bool cardFailed = false;
  const std::optional<QList<CcTransactionResponse>> transactions =
      co_await _quiet(CreditCardService::getOrderCreditCardTransactions(), "the card transactions");
  for (const CcTransactionResponse& t : transactions.value_or(QList<CcTransactionResponse>{})) {
    const std::optional<bool> voided = co_await _quiet(
        PaymentTerminalService::voidCC(t.creditTerminalType.value_or(QString()), t.terminalIP.value_or(QString()),
                                       t.posReferenceNumber, t.refNum.value_or(QString()), t.totalAmount),
        "the card void");
    if (voided != true) {
      spawn(FailedAlert::showOnTopLevel(_voidCardText("voidOrder.fail", t.cardNum)), nullptr);
      cardFailed = true;
      break;
    }
    ++reversed;
    const std::optional<CcTransactionResponse> recorded =
        co_await _quiet(CreditCardService::voidCC(staffName, t.posReferenceNumber), "the card void record");
    if (recorded) {
      spawn(SuccessfulAlert::showOnTopLevel(_voidCardText("voidOrder.success", t.cardNum)), nullptr);
      spawn(PrintService::printCreditCardTransaction(*recorded), nullptr);
    }
  }
  if (!cardFailed && !order->ecrRefNum.value_or(QString()).isEmpty()) {
    const std::optional<bool> voided = co_await _quiet(
        PaymentTerminalService::voidCC(QStringLiteral("pax"), order->terminalIp.value_or(QString()), *order->ecrRefNum,
                                       order->transactionNum.value_or(QString()), 0),
        "the pre-authorisation void");
    if (voided != true) {
      spawn(FailedAlert::showOnTopLevel(
                _voidCardText("voidOrder.fail", order->authorizedCardNum.value_or(QString()))),
            nullptr);
      LoadingWidget::dismiss();
      co_return;
    }
    const std::optional<Order::Ptr> cleared = co_await _quiet(_taking()->clearAuth(), "the hold's release");
    if (cleared && *cleared && (*cleared)->ecrRefNum.value_or(QString()).isEmpty()) {
      spawn(SuccessfulAlert::showOnTopLevel(
                _voidCardText("voidOrder.success", order->authorizedCardNum.value_or(QString()))),
            nullptr);
    }
  }
  bool orderVoided = false;
  if (!cardFailed) {
    const std::optional<Order::Ptr> voided =
        co_await _quiet(_taking()->voidOrder(reason.toString(), approver->nickName, true), "the order void");
    orderVoided = voided && *voided && (*voided)->orderStatus == QStringLiteral("void");
  }
  LoadingWidget::dismiss();
  // Card payments given back while the order itself stays open are said together, so that
  // nobody takes the open order for one whose money is still held.
  if (!orderVoided && reversed > 0) {
    spawn(FailedAlert::showOnTopLevel(_voidCountText("voidOrder.cardsReversedOrderOpen", reversed)), nullptr);
  }
}

QCoro::Task<> DineInPreviewActions::_tip(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::tipAdjust)) || !nav) co_return;
  QList<PaymentDetail> cards;
  for (const PaymentDetail& p : order->paymentList)
    if (p.paymentType == QStringLiteral("credit")) cards.append(p);
  const bool paid = order->orderStatus == QStringLiteral("paid");
  TipAdjustOptions options;
  options.title = paid ? QStringLiteral("Update Tips") : QStringLiteral("Add Tips");
  options.baseAmount = order->tipSuggestionBaseAmount();
  options.orderType = order->orderType;
  options.payments = cards;
  options.isPaid = paid;
  const QVariant value = co_await nav->showDialog(new TipAdjustDialog(std::move(options)),
                                                  DialogOptions().dismissible(false).named("TipAdjustDialog"));
  if (value.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  const TipAdjustDialogResult result = value.value<TipAdjustDialogResult>();
  if (result.posReferenceNumber) {
    co_await _quiet(CreditCardService::tipAdjust(*result.posReferenceNumber, result.tip), "the card tip");
  } else {
    co_await _quiet(_taking()->setTips(result.tip), "the tip");
  }
}

QCoro::Task<> DineInPreviewActions::_changeServer() {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::changeServer)) || !nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  QStringList names;
  if (data)
    for (const Staff& s : data->staffs) names.append(s.nickName);
  const QVariant index = co_await nav->showDialog(new SelectionDialog(i18n("assignStaff"), names),
                                                  DialogOptions().dismissible(true).named("SelectionDialog"));
  if (!index.isValid() || index.isNull()) co_return;
  bool ok = false;
  const int i = index.toInt(&ok);
  if (!ok || i < 0 || i >= names.size()) co_return;
  co_await _quiet(_taking()->setStaff(names[i]), "the server change");
}

}  // namespace landscape
