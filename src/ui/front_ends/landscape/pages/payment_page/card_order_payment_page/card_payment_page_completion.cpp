// The card order payment page's completion: the records written to the customer cloud (retried
// without repeating those written), the receipts and the payment-complete dialog.
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"

#include "models/store/data/data.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_order_service.h"
#include "services/store/payment/credit_card_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_calls.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

// ---- completion ----

QCoro::Task<bool> CardPaymentPage::_processCardCharges() {
  QPointer<CardPaymentPage> self(this);
  // The completion is made on the first run and kept on the page, so a retry continues with the
  // same object and writes just what is left. Without a staff member the method returns false
  // before one is made.
  if (!_completion) {
    const std::optional<Staff> staff = StaffService::read()->state();
    if (!staff) {
      const QString told = i18n("pos.cardOrder.noStaff");
      co_await FailedAlert::show(this, told);
      co_return false;
    }
    _completion = std::make_unique<CardOrderCompletion>(_order, staff->id.value_or(0));
  }
  const bool written = co_await _completion->writeRemaining();
  // The completion belongs to the page and goes with it, so the page has to be checked before
  // _completion is read again.
  if (!self) co_return false;
  if (!written) {
    // The text naming the failed records is taken first, then the page is rebuilt behind the
    // alert, so that it already shows the pending state when the alert closes.
    const QString what = _completion->stepText();
    build();
    co_await FailedAlert::show(this, "The card order is paid, but " + what +
                                         " were not saved to the customer cloud. Press Retry to save them.");
  }
  co_return written;
}

QCoro::Task<> CardPaymentPage::retryCompletion() {
  // A press with no completion, or with one that is done, ends here, so the receipts are not
  // printed a second time.
  if (!completionPending()) co_return;
  QPointer<CardPaymentPage> self(this);
  card_payment_page_calls::showOverlay(BrelmIconWidget::printingReceipt());
  co_await _complete();
  if (!self) co_return;
  // _complete() starts the payment-complete dialog without waiting for it, so the overlay is
  // cleared while that dialog may still be open.
  card_payment_page_calls::clearOverlay();
  build();
}

QCoro::Task<> CardPaymentPage::_complete() {
  QPointer<CardPaymentPage> self(this);
  // The records are written first and the page is checked after that wait. A failed write stops
  // here, before the receipts and the dialog, and leaves both to the retry.
  if (!co_await _processCardCharges() || !self) co_return;
  co_await _printReceipts();
  if (!self) co_return;
  // Spawned rather than awaited, because the dialog waits for an answer and the callers have to
  // clear their overlay once this method returns.
  spawn(_showPaymentCompleteDialog(), this);
}

QCoro::Task<> CardPaymentPage::_printReceipts() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  // With no store data or no printer setting, the defaults of PrinterSetting decide what prints.
  const PrinterSetting setting = data && data->printerSetting ? *data->printerSetting : PrinterSetting{};
  try {
    if (setting.autoSalesReceipt) {
      if (const CardOrder::Ptr fetched = co_await CardOrderService::getOrder())
        co_await PrintService::printCardOrder(*fetched, fetched->hasCashPayment(), true, true);
    }
    // Separate card slips print when the sales receipt is off or does not include them, and the
    // action is below 3. With both flags on nothing prints here; with ccInSalesReceipt off, action
    // 2 prints and action 3 does not.
    if ((!setting.autoSalesReceipt || !setting.ccInSalesReceipt) && setting.ccReceiptPrintAction < 3) {
      const QList<CcTransactionResponse> transactions =
          co_await CreditCardService::getCardOrderCreditCardTransactions(_order.id.value_or(QString()));
      for (const CcTransactionResponse& transaction : transactions)
        co_await PrintService::printCreditCardTransaction(transaction, false, false, _order.subtotalAmount);
    }
  } catch (const std::exception& e) {
    // The payment stands whatever the printer does, so a failure is just logged and the dialog
    // still follows. Both kinds of receipt share this try, so an exception from the first skips
    // the card slips too.
    qCWarning(lcUi) << "card order payment: the receipts did not all print:" << e.what();
  }
}

QCoro::Task<> CardPaymentPage::_showPaymentCompleteDialog() {
  QPointer<CardPaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  auto* dialog = new PaymentCompleteDialog({.total = _order.totalAmount,
                                            .paid = _order.paidAmount,
                                            .paymentType = _order.getPaymentString(),
                                            .change = _order.changeAmount,
                                            .showClearTable = false});
  const QVariant answer = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("PaymentCompleteDialog"));
  // The type is checked before the value: value() on a variant of another type can give a default
  // enum value, which would then be compared as if it had been chosen.
  const bool print = answer.metaType() == QMetaType::fromType<PaymentCompleteDialogSelection>() &&
                     answer.value<PaymentCompleteDialogSelection>() == PaymentCompleteDialogSelection::PRINT;
  if (print) {
    try {
      if (const CardOrder::Ptr fetched = co_await CardOrderService::getOrder())
        co_await PrintService::printCardOrder(*fetched, false, false, true);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card order payment: the card order was not printed:" << e.what();
    }
  }
  // From the dialog's answer onwards the page itself is not used, just the watched navigator. The
  // unlock is started without an owner and is not waited for, so going home does not depend on its
  // answer.
  spawn(CardOrderService::unlockOrder(), nullptr);
  if (nav) LandscapePosRouter::replaceAllWithMain(nav);
}

}  // namespace landscape
