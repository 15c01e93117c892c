// The payment page's completion of a paid order: the reload that checks it is paid, the
// unrecorded card approvals, the pre-authorisation given back, the drawer and the receipts.
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"
#include "providers/order_provider/kitchen_send.h"
#include "providers/order_provider/order_session.h"

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_calls.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

void _paymentPageShowPrinting() {
  try {
    Providers::read<Overlay>(Overlay::kProviderName)->show(BrelmIconWidget::printingReceipt());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the printing notice was not shown:" << e.what();
  }
}

PrinterSetting _paymentPagePrinterSetting() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->printerSetting ? *data->printerSetting : PrinterSetting{};
}

}  // namespace

// ---- completion ----

void PaymentPage::_startCompletion(bool doPrint) { spawn(orderCompleted(doPrint), this); }

QCoro::Task<> PaymentPage::orderCompleted(bool doPrint) {
  // One full completion at a time: a second trigger for the same payment prints and opens
  // nothing. A completion without printing (the store's word that the order is settled) never
  // holds up the full one, which may come after it (the customer window's answer).
  bool& running = doPrint ? _completing : _completingQuietly;
  if (running) co_return;
  QPointer<PaymentPage> self(this);
  running = true;
  try {
    co_await _complete(doPrint);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the completion stopped:" << e.what();
  }
  if (self) running = false;
}

QCoro::Task<> PaymentPage::_complete(bool doPrint) {
  QPointer<PaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  if (LocalStorage::isDemoMode()) {
    // The paid demo order, as it stood when it was paid: its summary and change due are shown
    // as after a store server's payment, then a fresh demo order opens.
    const Order::Ptr paid = holder->state();
    _paymentPageShowPrinting();
    co_await Clock::instance().sleep(kDemoPrintingMs);
    if (!self) co_return;
    payment_page_calls::clearOverlay();
    if (doPrint && paid && paid->orderStatus == QLatin1String("paid") && !_completionDialog) {
      _completionDialog = true;
      co_await _showDemoPaymentCompleteDialog(*paid);
      if (!self) co_return;
    }
    co_await holder->createDemoOrder();
    payment_page_calls::openOrderEntry(nav);
    co_return;
  }
  bool noReceipt = false;
  try {
    noReceipt = AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->state();
  } catch (const std::exception&) {
    noReceipt = false;
  }
  Order::Ptr reloaded;
  try {
    reloaded = co_await holder->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the paid order was not reloaded:" << e.what();
  }
  if (!self) co_return;
  if (!reloaded || reloaded->orderStatus != QLatin1String("paid")) {
    // A card approval that the store server has not recorded yet (the recording failed after
    // the terminal approved) is in the card-approval journal: it is sent now, and the order
    // that it pays is completed, instead of being left unpaid with the guest's card charged.
    if (co_await _sendUnrecordedApprovals() > 0 && self) {
      try {
        reloaded = co_await holder->getOrderFromVesk();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "payment page: the paid order was not reloaded:" << e.what();
      }
    }
  }
  if (!self || !reloaded || reloaded->orderStatus != QLatin1String("paid")) co_return;
  // This payment was completed on this page already: nothing prints or opens again. Only the
  // full completion (the drawer, the kitchen send, the receipts) marks it completed.
  if (_completedOrders.contains(reloaded->id)) co_return;
  if (doPrint) _completedOrders.insert(reloaded->id);
  const Order order = *reloaded;

  if (!noReceipt) _paymentPageShowPrinting();
  if (doPrint) {
    // A bar tab's pre-authorisation that the payment did not capture is given back.
    const QString reference = order.ecrRefNum.value_or(QString());
    if (!reference.isEmpty() && !order.hasCreditCardPayment(reference)) {
      bool voided = false;
      try {
        voided = co_await PaymentTerminalService::voidCC(QStringLiteral("pax"), order.terminalIp.value_or(QString()),
                                                        reference, order.transactionNum.value_or(QString()), 0);
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "payment page: the pre-authorisation was not voided:" << e.what();
      }
      if (!self) co_return;
      if (!voided) co_await FailedAlert::show(this, i18n("alert.voidFailed"));
    }
    const bool drawerOpened = order.containsPaymentType();
    if (drawerOpened) {
      try {
        co_await PrintService::openCashDrawer();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "payment page: the drawer did not open:" << e.what();
      }
    }
    std::optional<DateTime> scheduled;
    try {
      scheduled = co_await SplitOrderService::getScheduleOrderTime(order.id);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the order's schedule was not read:" << e.what();
    }
    if (!scheduled) {
      // The store first: a send it did not take leaves the lines unsent, and the paid order
      // is said not to be in the kitchen.
      KitchenSend::Result sent;
      try {
        sent = co_await KitchenSend::read()->sendShown(KitchenSend::Lines::unsent);
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "payment page: the unsent lines were not sent:" << e.what();
      }
      if (!self) co_return;
      if (!sent.whole()) co_await FailedAlert::show(this, i18n(OrderSession::paidKitchenRefused));
      if (!self) co_return;
    }
    if (!noReceipt) co_await _printReceipts(order, drawerOpened);
    if (!self) co_return;
  }
  payment_page_calls::clearOverlay();
  if (_completionDialog) co_return;
  _completionDialog = true;
  try {
    co_await SecondaryScreenService::read()->showSecondaryScreenReceiptPage();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the customer screen did not show the receipt page:" << e.what();
  }
  if (!self) co_return;
  co_await _showPaymentCompleteDialog(order);
}

QCoro::Task<int> PaymentPage::_sendUnrecordedApprovals() {
  try {
    const std::shared_ptr<PaymentService> payments = PaymentService::read();
    // The journal is read off the UI thread: the customer window may hold its lock.
    const CardApprovalJournal journal = payments->journal();
    auto reading = journal.later([](CardApprovalJournal& file) { return file.pending().isEmpty(); });
    if (co_await reading) co_return 0;
    co_return co_await payments->sendUnrecordedApprovals();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the unrecorded card approvals were not sent:" << e.what();
  }
  co_return 0;
}

QCoro::Task<> PaymentPage::_printReceipts(Order order, bool drawerOpened) {
  QPointer<PaymentPage> self(this);
  const PrinterSetting setting = _paymentPagePrinterSetting();
  if (setting.autoSalesReceipt) {
    QList<CcTransactionResponse> transactions;
    try {
      if (setting.ccInSalesReceipt) transactions = co_await CreditCardService::getOrderCreditCardTransactions();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the card transactions of the receipt were not read:" << e.what();
    }
    if (!self) co_return;
    // Change to hand back opens the drawer with the receipt, unless it opened a moment ago
    // for this payment: one payment, one opening.
    const bool drawer = !drawerOpened && payment_page_calls::cents(order.changeAmount) > 0;
    const std::optional<QList<CcTransactionResponse>> included = transactions;
    PrintReport receipt;
    try {
      receipt = co_await PrintService::printOrder(order, drawer, included);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the receipt did not print:" << e.what();
      receipt.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
    }
    if (!self) co_return;
    // Printed again without the drawer: it opened, or it is opened by the staff.
    const std::function<QCoro::Task<PrintReport>()> again = [order, included]() -> QCoro::Task<PrintReport> {
      return PrintService::printOrder(order, false, included);
    };
    const QString document = i18n("pos.print.document.receipt");
    co_await print_outcome::check(this, receipt, document, again);
    if (!self) co_return;
  }
  if ((!setting.autoSalesReceipt || !setting.ccInSalesReceipt) && setting.ccReceiptPrintAction < 3) {
    QList<CcTransactionResponse> transactions;
    try {
      transactions = co_await CreditCardService::getOrderCreditCardTransactions();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the card slips were not read:" << e.what();
    }
    if (!self) co_return;
    const bool forcePrintMerchant = !(setting.ccInMerchantSalesReceipt || (setting.ccReceiptPrintAction & 1));
    const bool forcePrintCustomer = !(setting.ccInCustomerSalesReceipt || setting.ccReceiptPrintAction >= 2);
    const double subtotal = order.subtotalAmount;
    const double tax = order.totalTaxAmount;
    const std::function<QCoro::Task<PrintReport>()> printSlips = [transactions, forcePrintCustomer, forcePrintMerchant,
                                                                   subtotal, tax]() {
      return _printCardSlips(transactions, forcePrintCustomer, forcePrintMerchant, subtotal, tax);
    };
    const PrintReport slips = co_await printSlips();
    if (!self) co_return;
    const QString document = i18n("pos.print.document.cardSlip");
    co_await print_outcome::check(this, slips, document, printSlips);
  }
}

QCoro::Task<PrintReport> PaymentPage::_printCardSlips(QList<CcTransactionResponse> transactions, bool forceCustomer,
                                                      bool forceMerchant, double subtotal, double tax) {
  PrintReport all;
  for (const CcTransactionResponse& transaction : transactions) {
    PrintReport one;
    try {
      one = co_await PrintService::printCreditCardTransaction(transaction, forceCustomer, forceMerchant, subtotal, tax);
    } catch (const std::exception& e) {
      one.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
    }
    all.add(one);
  }
  co_return all;
}

}  // namespace landscape
