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

QCoro::Task<bool> OrdersOverviewPreviewActions::_reverseCards(QString nickName) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  const QList<CcTransactionResponse> transactions = co_await CreditCardService::getOrderCreditCardTransactions();
  for (const CcTransactionResponse& card : transactions) {
    bool reversed = false;
    try {
      reversed = co_await PaymentTerminalService::voidCC(card.creditTerminalType.value_or(QString()),
                                                        card.terminalIP.value_or(QString()), card.posReferenceNumber,
                                                        card.refNum.value_or(QString()), card.totalAmount);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "orders overview: the card was not reversed:" << e.what();
    }
    if (!self) co_return false;
    if (!reversed) {
      const QString message = _previewActionsCardText("voidOrder.fail", card.cardNum);
      co_await FailedAlert::show(_context, message);
      co_return false;
    }
    _reversed.append(card.cardNum);
    const CcTransactionResponse recorded = co_await CreditCardService::voidCC(nickName, card.posReferenceNumber);
    if (!self) co_return false;
    const QString done = _previewActionsCardText("voidOrder.success", card.cardNum);
    co_await SuccessfulAlert::show(_context, done);
    spawn(
        [](CcTransactionResponse r) -> QCoro::Task<> {
          try {
            co_await PrinterService::printCreditCardTransaction(std::move(r));
          } catch (const std::exception& e) {
            qCWarning(lcUi) << "orders overview: the card receipt did not print:" << e.what();
          }
        }(recorded),
        nullptr);
  }
  co_return true;
}

QCoro::Task<bool> OrdersOverviewPreviewActions::_reversePreAuth(Order order) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  const QString reference = order.ecrRefNum.value_or(QString());
  if (reference.isEmpty()) co_return true;
  const QString card = order.authorizedCardNum.value_or(QString());
  bool reversed = false;
  try {
    reversed = co_await PaymentTerminalService::voidCC(QStringLiteral("pax"), order.terminalIp.value_or(QString()),
                                                      reference, order.transactionNum.value_or(QString()), 0);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "orders overview: the pre-authorisation was not reversed:" << e.what();
  }
  if (!self) co_return false;
  if (!reversed) {
    const QString message = _previewActionsCardText("voidOrder.fail", card);
    co_await FailedAlert::show(_context, message);
    co_return false;
  }
  const Order::Ptr cleared = co_await TakingOrder::read()->clearAuth();
  if (!self) co_return false;
  if (cleared && cleared->ecrRefNum.value_or(QString()).isEmpty()) {
    _reversed.append(card);
    const QString done = _previewActionsCardText("voidOrder.success", card);
    co_await SuccessfulAlert::show(_context, done);
  }
  co_return true;
}

QCoro::Task<bool> OrdersOverviewPreviewActions::_refundHouseAccounts(Order order) {
  if (!PaymentDetail::anyOfType(order.paymentList, QStringLiteral("house account"))) co_return true;
  QList<HouseAccountTransaction::Ptr> refunds;
  for (const PaymentDetail& payment : order.paymentList) {
    if (payment.paymentType != u"house account") continue;
    const QString customer = payment.customerID.value_or(QString());
    if (customer.isEmpty()) continue;
    refunds.append(HouseAccountTransaction::refundTransaction(customer, order.id, order.getOrderNumber(),
                                                              payment.paidAmount));
  }
  if (refunds.isEmpty()) co_return true;
  co_return co_await CloudService().newHouseAccountHistory(refunds);
}

void OrdersOverviewPreviewActions::_reportStopped() {
  if (_reversed.isEmpty()) return;
  // What was done before the failure, so that nobody reverses those cards a second time.
  spawn(FailedAlert::show(_context, _previewActionsCardText("voidOrder.stopped", _reversed.join(", "))), nullptr);
}

QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_voidOrder(Order order,
                                                                                        QString nickName) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  const std::optional<Staff> approver = co_await checkPermission(QList<StaffPermission>() << StaffPermission::voidOrders);
  if (!approver) co_return Ends::unlock;
  if (!co_await _confirm("voidOrder.content") || !self) co_return Ends::unlock;
  const std::optional<QString> reason = co_await _askReason();
  if (!self || !reason) co_return Ends::unlock;
  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  _reversed.clear();
  bool done = co_await _reverseCards(nickName);
  if (self && done) done = co_await _reversePreAuth(order);
  if (self && done) done = co_await _refundHouseAccounts(order);
  if (!self) co_return Ends::unlock;
  if (done) co_await TakingOrder::read()->voidOrder(*reason, approver->nickName, true);
  else _reportStopped();
  LoadingWidget::dismiss();
  co_return Ends::unlock;
}

QCoro::Task<bool> OrdersOverviewPreviewActions::_confirm(QString messageKey) {
  Navigator* nav = _context ? Navigator::of(_context) : nullptr;
  if (!nav) co_return false;
  const std::optional<bool> yes = co_await ConfirmDialog::show(nav, i18n("notice"), i18n(messageKey), false);
  co_return yes.value_or(false);
}

QCoro::Task<std::optional<QString>> OrdersOverviewPreviewActions::_askReason() {
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  if (!nav) co_return std::nullopt;
  TextInputDialog::Options asked;
  asked.title = i18n("deleteReason");
  asked.hintText = i18n("deleteReason");
  const QVariant value = co_await nav->showDialog(new TextInputDialog(std::move(asked)),
                                                  DialogOptions().dismissible(true).named("DeleteReasonView"));
  if (!value.isValid() || value.isNull() || value.toString().isEmpty()) co_return std::nullopt;
  co_return value.toString();
}

QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_reopen(Order order, QString nickName) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  if (!co_await checkPermission(QList<StaffPermission>() << StaffPermission::reopenOrders)) co_return Ends::unlock;
  if (!co_await _confirm("reopenOrder.content") || !self) co_return Ends::unlock;
  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  _reversed.clear();
  bool done = co_await _reverseCards(nickName);
  if (self && done) done = co_await _refundHouseAccounts(order);
  LoadingWidget::dismiss();
  if (!self) co_return Ends::unlock;
  if (done) {
    co_await TakingOrder::read()->reopenOrder();
    if (self) co_await SuccessfulAlert::show(_context, i18n("reopenSuccess"));
  } else {
    _reportStopped();
  }
  co_return Ends::unlock;
}

}  // namespace landscape
