/*
 * Drives the payment screen from an order being on screen until it is paid, printed and left.
 * _build() redraws the columns when the taking-order provider changes; the left and middle columns
 * share the split-check list, while the right pane gets the tendered-amount controller. Completion
 * can start from the right pane, the customer window or an order event, and goes through
 * orderCompleted(), which lets one run in at a time. That run passes through _complete(),
 * _printReceipts(), _showPaymentCompleteDialog() and, when no open check is left, _doNavigation().
 * The page can be deleted while a coroutine waits, so guarded pointers are tested after waits
 * before members are used.
 */
#include "ui/general/landscape_pos/pages/payment_page/payment_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "models/vesk/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/online_order_provider/online_order.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/vesk/data/data_service.h"
#include "services/vesk/party/party_service.h"
#include "services/vesk/payment/credit_card_service.h"
#include "services/vesk/payment/payment_service.h"
#include "services/vesk/split_order/split_order_service.h"
#include "ui/general/landscape_pos/landscape_pos_router.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page_middle.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page_right.h"
#include "ui/general/landscape_pos/widgets/brelm_icon_widget.h"
#include "ui/general/landscape_pos/pages/payment_page/widgets/card_tender.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/general/landscape_pos/widgets/pos_main_content.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// A read that throws yields null, so _build() can hide the body and fetchSplitOrders() can stop
// without handling an exception.
Order::Ptr _paymentPageOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Amounts are compared in whole cents, never as doubles.
qint64 _paymentPageCents(double dollars) { return qRound64(DoubleExtension::roundToPrecision(dollars) * 100.0); }

// The two callers below keep this read and the call on its result in one try block, so a failure
// ends as a log line and does not abort the payment.
std::shared_ptr<Overlay> _paymentPageOverlay() { return Providers::read<Overlay>(Overlay::kProviderName); }

// Calling build() without a widget empties the overlay. A failure is only logged, because the
// payment flow has to go on either way.
void _paymentPageClearOverlay() {
  try {
    _paymentPageOverlay()->build();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the overlay was not cleared:" << e.what();
  }
}

// The notice has no timer of its own; _complete() takes it down with _paymentPageClearOverlay()
// once the printing steps are over.
void _paymentPageShowPrinting() {
  try {
    _paymentPageOverlay()->show(BrelmIconWidget::printingReceipt());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the printing notice was not shown:" << e.what();
  }
}

// Returned as a copy, so _printReceipts() works with the same settings across its waits. Without
// store data or printer settings the defaults of PrinterSetting apply.
PrinterSetting _paymentPagePrinterSetting() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->printerSetting ? *data->printerSetting : PrinterSetting{};
}

// False unless the store data, its settings block and the flag are all present, so missing
// settings do not clear a table.
bool _paymentPageAutoCleanTable() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->posOtherSetting && data->posOtherSetting->autoCleanTable.value_or(false);
}

// Opens the taking-order page above home. When the page right above home is order entry
// already, the stack goes back to it: it shows whatever order is on screen now, and no page of
// the old order is left to release the new one.
void _paymentPageOpenOrderEntry(Navigator* nav) {
  // The callers pass a QPointer, which becomes null if the navigator is deleted during one of
  // their waits.
  if (!nav) return;
  // Only pages are collected, so index 1 is the page right above home even when a dialog lies
  // between them in the stack.
  QList<Route*> pages;
  for (Route* r : nav->stack())
    if (r->isPage()) pages.append(r);
  if (pages.size() >= 2 && pages[0]->name() == QLatin1String("MainRoute") &&
      pages[1]->name() == QLatin1String("TakingOrderRoute")) {
    Route* entry = pages[1];
    // The route itself is compared, not its name, so another route of the same name higher up does
    // not end the pop early. For MainRoute, TakingOrderRoute, PaymentRoute the pop ends at
    // TakingOrderRoute.
    nav->popUntil([entry](Route* r) { return r == entry; });
    return;
  }
  nav->pushAndRemoveUntil(LandscapePosRouter::byPath("/taking-order"), Navigator::withName(QStringLiteral("MainRoute")));
}

}  // namespace

// Builds the parts that need no order: the left column, the frame and the tendered amount. The
// middle and right columns need one and are added by _build().
PaymentPage::PaymentPage(QWidget* parent) : QWidget(parent) {
  setObjectName("PaymentPage");
  // The left and middle columns receive this same list. fetchSplitOrders() replaces its state and
  // not the object, so both keep looking at the current checks.
  _splitOrders = std::make_shared<SplitOrderList>();
  // Owned by the page and not by the right pane, because _build() writes the balance into it
  // before that pane exists.
  _tendered = new MoneyTextController(MoneyMask::money(), this);
  _tendered->setObjectName("PaymentPageTendered");

  _body = new QWidget;
  _body->setObjectName("PaymentPageBody");
  _row = new QHBoxLayout(_body);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);
  _left = new PaymentPageLeft(_splitOrders, _body);
  _left->setFixedWidth(int(ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(this)));
  _row->addWidget(_left);
  _frame = new PosMainContent({.body = _body, .resizeForKeyboard = true, .showCustomerButton = true}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);

  // The handlers are kept outside the page, so they capture a guarded pointer that turns null
  // together with it.
  QPointer<PaymentPage> self(this);
  _orderHandler = UdpEventManager::AddUpdateOrderEventHandler([self](const QString& data) {
    if (self) self->orderStatusChangedEvent(data);
  });
  _secondaryScreenHandler = UdpEventManager::AddSecondaryScreenEventHandler([self](const QString& type) {
    if (self) self->secondaryScreenMessageEvent(type);
  });
  // A payment begins with receipts wanted.
  Clock::instance().singleShot(kNoReceiptResetMs, this, [] {
    try {
      AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->setIsNoReceipt(false);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the receipt choice was not reset:" << e.what();
    }
  });
  spawn(fetchSplitOrders(), this);
  // Registered only if the customer window is open at this moment. Otherwise _windowListener stays
  // empty and the destructor has nothing to remove.
  if (CustomerFacingDisplayRelay::isCustomerWindowOpen())
    _windowListener = CustomerFacingDisplayRelay::addWindowListener([self](const QString& name) {
      if (self) self->windowMessage(name);
    });

  // A change of the taking order redraws the page, so the reloads through getOrderFromVesk() make
  // no redraw call of their own. The direct call after this one makes the first draw.
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName}}, [this] { _build(); }, [] {});
  _build();
}

// Each handler is removed by the handle kept at construction; without this every visit to the page
// would leave another set registered.
PaymentPage::~PaymentPage() {
  UdpEventManager::RemoveUpdateOrderEventHandler(_orderHandler);
  UdpEventManager::RemoveSecondaryScreenEventHandler(_secondaryScreenHandler);
  if (_windowListener) CustomerFacingDisplayRelay::removeWindowListener(*_windowListener);
}

// Redraws the page for the current order. The tendered amount is set in cents and never below
// zero: a balance of 12.34 gives 1234, and a balance of -5.00 gives 0. Without an order the old
// middle column is still taken away, and then the body is hidden.
void PaymentPage::_build() {
  const Order::Ptr order = _paymentPageOrder();
  // Every redraw puts the balance in the tendered amount, whatever was typed before.
  _tendered->setCents(order ? std::max<qint64>(0, _paymentPageCents(order->balanceAmount)) : 0);
  // A paid order that was reopened may be completed again once it is paid anew.
  if (order && order->orderStatus != QLatin1String("paid")) _completedOrders.remove(order->id);
  // The old actions column leaves the page at once and is deleted once the press that may have
  // led here has finished. The right pane stays and takes the new order, so the tender view the
  // cashier chose (voucher, certificate …) survives a change of the order.
  if (_middle) {
    _row->removeWidget(_middle);
    _middle->hide();
    _middle->setParent(nullptr);
    _middle->deleteLater();
    // Cleared here because the return for a missing order comes before a new column is made, and
    // the next redraw must not handle the old one again.
    _middle = nullptr;
  }
  // Items without a widget are gaps, and they have to go or each redraw would add another
  // kMiddleGap. The loop runs backwards because takeAt() shifts the items after the removed one,
  // and it stops at 1 because item 0 is the left column.
  for (int i = _row->count() - 1; i >= 1; --i)
    if (!_row->itemAt(i)->widget()) delete _row->takeAt(i);
  _body->setVisible(bool(order));
  if (!order) return;
  QPointer<PaymentPage> self(this);
  // The column can ask for the checks of a certain group; without a group id fetchSplitOrders()
  // works out the id from the order on screen.
  _middle = new PaymentPageMiddle(_splitOrders, *order, [self](std::optional<QString> groupId) {
    if (self) spawn(self->fetchSplitOrders(std::move(groupId)), self.data());
  }, _body);
  _middle->setFixedWidth(PaymentPageMiddle::kWidth);
  // Index 1 lies between the left column and the right pane, which is already at the end on later
  // redraws. The gap then goes in at 2, behind the new column.
  _row->insertWidget(1, _middle);
  _row->insertSpacing(2, kMiddleGap);
  if (_right) {
    _right->setOrder(*order);
    return;
  }
  // Created with the first order and kept from then on. Its completion action asks for printing,
  // unlike _orderStatusChanged(), which passes false.
  _right = new PaymentPageRight(*order, [self] {
    if (self) self->_startCompletion(true);
  }, _tendered, _body);
  _row->addWidget(_right, 1);
}

// Refills the shared check list. The id used is the given one, else the group id of the order,
// else the order's own id, so an order outside a group is looked up by itself. Demo mode returns
// at once and leaves the list as it is.
QCoro::Task<> PaymentPage::fetchSplitOrders(std::optional<QString> groupId) {
  if (LocalStorage::isDemoMode()) co_return;
  QPointer<PaymentPage> self(this);
  QString id = groupId.value_or(QString());
  if (id.isEmpty()) {
    const Order::Ptr order = _paymentPageOrder();
    if (!order) co_return;
    id = order->orderGroupID.value_or(QString());
    if (id.isEmpty()) id = order->id;
  }
  // Stays empty when the fetch fails, and the empty list is stored all the same, so the checks of
  // an earlier order do not remain on screen.
  QList<SimpleOrder> checks;
  try {
    checks = co_await SplitOrderService::getSplitOrders(id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the split group was not fetched:" << e.what();
  }
  // The page may have been closed during the fetch, and _splitOrders is one of its members.
  if (!self) co_return;
  _splitOrders->setState(std::move(checks));
}

// ---- outside events ----

void PaymentPage::windowMessage(const QString& eventName) { spawn(_windowMessage(eventName), this); }

// Acts on three event names and ignores others. All three clear the overlay and reload the order;
// then two of them end in an alert, and payment_complete starts the completion. The name is taken
// by value because the caller's string may be gone when the coroutine resumes.
QCoro::Task<> PaymentPage::_windowMessage(QString eventName) {
  QPointer<PaymentPage> self(this);
  // The customer's card was approved at the customer window and its recording failed there: it
  // waits in the card-approval journal, which the next card sale sends first.
  const bool notRecorded = eventName == QLatin1String("payment_not_recorded");
  if (eventName != QLatin1String("cancel") && eventName != QLatin1String("payment_complete") && !notRecorded) co_return;
  _paymentPageClearOverlay();
  // A failed reload does not end the handling: the alerts do not use the order, and _complete()
  // loads it again before it looks at the status.
  try {
    co_await TakingOrder::read()->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the order was not reloaded:" << e.what();
  }
  if (!self) co_return;
  if (eventName == QLatin1String("cancel")) {
    co_await FailedAlert::show(this, i18n("pos.paymentPage.transactionAborted"));
    co_return;
  }
  if (notRecorded) {
    co_await FailedAlert::show(this, CardTender::kNotRecorded);
    co_return;
  }
  co_await orderCompleted(true);
}

void PaymentPage::secondaryScreenMessageEvent(const QString& requestType) {
  spawn(_secondaryScreenMessage(requestType), this);
}

// Knows two requests. A refetch reloads the order and starts a completion, which goes no further
// than the status check in _complete() while the order is unpaid. A cancel brings the customer
// screen back to the order page and then tells the cashier.
QCoro::Task<> PaymentPage::_secondaryScreenMessage(QString requestType) {
  QPointer<PaymentPage> self(this);
  if (requestType == QLatin1String("REQUEST_TO_REFETCH_ORDER")) {
    try {
      co_await TakingOrder::read()->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the order was not reloaded:" << e.what();
    }
    if (!self) co_return;
    _paymentPageClearOverlay();
    co_await orderCompleted(true);
    co_return;
  }
  if (requestType != QLatin1String("REQUEST_TO_CANCEL_CURRENT_PAYMENT")) co_return;
  const std::shared_ptr<SecondaryScreenService> screen = SecondaryScreenService::read();
  // The cancel request is raised before the overlay goes and reset right after it, so that it does
  // not carry over to the next payment.
  screen->setRequestCancelPayment();
  _paymentPageClearOverlay();
  screen->resetRequestCancelPayment();
  co_await screen->showSecondaryScreenOrderPage(_paymentPageOrder());
  if (!self) co_return;
  co_await FailedAlert::show(this, i18n("pos.paymentPage.transactionAborted"));
}

void PaymentPage::orderStatusChangedEvent(const QString& data) { spawn(_orderStatusChanged(data), this); }

// Any text other than open leaves for the main page. For open the completion runs with doPrint
// false, which skips the void, the drawer, the sending of unsent lines and the receipts, while the
// dialog still appears if the reloaded order is paid.
QCoro::Task<> PaymentPage::_orderStatusChanged(QString data) {
  QPointer<PaymentPage> self(this);
  if (data != QLatin1String("open")) {
    LandscapePosRouter::replaceAllWithMain(Navigator::of(this));
    co_return;
  }
  try {
    co_await TakingOrder::read()->getOrderFromVesk();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the order was not reloaded:" << e.what();
  }
  if (!self) co_return;
  co_await orderCompleted(false);
}

// ---- completion ----

void PaymentPage::_startCompletion(bool doPrint) { spawn(orderCompleted(doPrint), this); }

// The same payment can be reported by the right pane, the customer window and an order event.
// _completing drops reports that arrive during a run, and _completedOrders stops those that come
// after it.
QCoro::Task<> PaymentPage::orderCompleted(bool doPrint) {
  // One completion at a time: a second trigger for the same payment prints and opens nothing.
  if (_completing) co_return;
  QPointer<PaymentPage> self(this);
  // Set before the first wait, so a trigger that arrives while this run is suspended already finds
  // it.
  _completing = true;
  try {
    // Printing, the dialog and the navigation are all awaited inside this call, so the flag stays
    // set until the cashier has answered and the follow-up is done.
    co_await _complete(doPrint);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the completion stopped:" << e.what();
  }
  // Reached after an exception too, so one failed run does not block later ones. The test is
  // needed because the flag belongs to a page that may be gone.
  if (self) _completing = false;
}

// Takes a payment from the paid check to the dialog. The order of steps is reload, mark as
// completed, void, drawer, unsent lines, receipts, customer screen, dialog. Printer, drawer and
// server calls each catch their own errors, so one failed step does not keep the cashier from the
// dialog.
QCoro::Task<> PaymentPage::_complete(bool doPrint) {
  QPointer<PaymentPage> self(this);
  // Looked up before the first wait, while the page certainly exists; the demo branch uses it
  // after its waits without testing the page.
  QPointer<Navigator> nav(Navigator::of(this));
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  // A demo order is not checked for payment: the notice shows for kDemoPrintingMs, then a new demo
  // order is created and order entry opens without a dialog.
  if (LocalStorage::isDemoMode()) {
    _paymentPageShowPrinting();
    co_await Clock::instance().sleep(kDemoPrintingMs);
    _paymentPageClearOverlay();
    co_await holder->createDemoOrder();
    _paymentPageOpenOrderEntry(nav);
    co_return;
  }
  // Read once before the server calls, so a later change of the choice does not affect this run.
  // If it cannot be read, receipts are printed.
  bool noReceipt = false;
  try {
    noReceipt = AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->state();
  } catch (const std::exception&) {
    noReceipt = false;
  }
  // Stays null when the reload fails, and the tests below treat that like an order that is not
  // paid.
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
  // The reloaded status decides, not the trigger. An order that is still unpaid is left untouched
  // and unmarked, so a later trigger can complete it.
  if (!self || !reloaded || reloaded->orderStatus != QLatin1String("paid")) co_return;
  // This payment was completed on this page already: nothing prints or opens again.
  if (_completedOrders.contains(reloaded->id)) co_return;
  // Marked before the drawer and the printer are used, so a failure further down followed by a new
  // trigger does not repeat them.
  _completedOrders.insert(reloaded->id);
  // A copy, so the steps below keep the amounts and references of this payment even if the
  // provider moves on to another order during a wait.
  const Order order = *reloaded;

  if (!noReceipt) _paymentPageShowPrinting();
  if (doPrint) {
    // A bar tab's pre-authorisation that the payment did not capture is given back.
    const QString reference = order.ecrRefNum.value_or(QString());
    // An empty reference means there is nothing to give back. A card payment with the same
    // reference means the amount was captured, and voiding would then hit the payment itself.
    if (!reference.isEmpty() && !order.hasCreditCardPayment(reference)) {
      // Stays false when the call throws, so an error and a refused void end in the same alert.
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
    // Lines of an order with a scheduled time are not sent here. A failed lookup leaves this empty
    // and counts as no schedule, so the lines are sent.
    std::optional<DateTime> scheduled;
    try {
      scheduled = co_await SplitOrderService::getScheduleOrderTime(order.id);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the order's schedule was not read:" << e.what();
    }
    if (!scheduled) {
      try {
        co_await holder->sendUnsent();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "payment page: the unsent lines were not sent:" << e.what();
      }
    }
    if (!noReceipt) co_await _printReceipts(order, drawerOpened);
    if (!self) co_return;
  }
  _paymentPageClearOverlay();
  // Prevents a second dialog on this page. _showPaymentCompleteDialog() releases the flag when
  // there is no navigator or once the dialog is answered.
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

// A positive result makes _complete() reload the order; 0 stands for an empty journal as well as
// for an error. The journal is tested first, so an ordinary unpaid order causes no sending.
QCoro::Task<int> PaymentPage::_sendUnrecordedApprovals() {
  try {
    const std::shared_ptr<PaymentService> payments = PaymentService::read();
    if (payments->journal().pending().isEmpty()) co_return 0;
    co_return co_await payments->sendUnrecordedApprovals();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the unrecorded card approvals were not sent:" << e.what();
  }
  co_return 0;
}

// Prints the sales receipt, separate card slips or both, as the settings say. One try block holds
// all the steps, so the first failure ends the printing, but the completion goes on.
QCoro::Task<> PaymentPage::_printReceipts(Order order, bool drawerOpened) {
  const PrinterSetting setting = _paymentPagePrinterSetting();
  try {
    if (setting.autoSalesReceipt) {
      QList<CcTransactionResponse> transactions;
      if (setting.ccInSalesReceipt) transactions = co_await CreditCardService::getOrderCreditCardTransactions();
      // Change to hand back opens the drawer with the receipt, unless it opened a moment ago
      // for this payment: one payment, one opening.
      const bool drawer = !drawerOpened && _paymentPageCents(order.changeAmount) > 0;
      co_await PrintService::printOrder(order, drawer, transactions);
    }
    // Card slips are skipped when the sales receipt above already carried the card transactions,
    // and also when ccReceiptPrintAction is 3 or more.
    if ((!setting.autoSalesReceipt || !setting.ccInSalesReceipt) && setting.ccReceiptPrintAction < 3) {
      const QList<CcTransactionResponse> transactions = co_await CreditCardService::getOrderCreditCardTransactions();
      // With both sales-receipt flags off, action 0 forces both copies, action 1 forces only the
      // customer copy and action 2 forces only the merchant copy. A flag that is on takes the
      // force from its own copy.
      const bool forcePrintMerchant = !(setting.ccInMerchantSalesReceipt || (setting.ccReceiptPrintAction & 1));
      const bool forcePrintCustomer = !(setting.ccInCustomerSalesReceipt || setting.ccReceiptPrintAction >= 2);
      for (const CcTransactionResponse& transaction : transactions)
        co_await PrintService::printCreditCardTransaction(transaction, forcePrintCustomer, forcePrintMerchant,
                                                          order.subtotalAmount, order.totalTaxAmount);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the receipts did not all print:" << e.what();
  }
}

// Asks the cashier how to go on and then either moves to the next open check of the group or
// leaves the page. It works on the copy made in _complete(), not on the provider's current order.
QCoro::Task<> PaymentPage::_showPaymentCompleteDialog(Order order) {
  QPointer<PaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  const bool autoClean = _paymentPageAutoCleanTable();
  // With automatic clearing there is nothing to ask, and an order without a table has nothing to
  // clear.
  bool offerClear = !order.tableName.value_or(QString()).isEmpty() && !autoClean;
  if (offerClear && _splitOrders->state().size() > 1) {
    // The table is offered for clearing only once every check at it is paid.
    std::optional<Party> party;
    try {
      party = co_await PartyService::read()->getPartyByOrderId(order.id);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the party was not read:" << e.what();
    }
    if (!self) co_return;
    if (party) offerClear = party->getStatus() == QLatin1String("paid");
  }
  // No dialog can be shown without a navigator, so the flag is released here or it would block the
  // dialog of a later completion.
  if (!nav) {
    _completionDialog = false;
    co_return;
  }
  auto* dialog = new PaymentCompleteDialog({.total = order.totalAmount,
                                            .paid = order.paidAmount,
                                            .paymentType = order.getPaymentString(),
                                            .change = order.changeAmount,
                                            .showClearTable = offerClear});
  const QVariant answer = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("PaymentCompleteDialog"));
  if (!self) co_return;
  // An answer of any other type, such as an empty one, counts as DONE.
  const PaymentCompleteDialogSelection choice = answer.metaType() == QMetaType::fromType<PaymentCompleteDialogSelection>()
                                                    ? answer.value<PaymentCompleteDialogSelection>()
                                                    : PaymentCompleteDialogSelection::DONE;
  LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black);
  // The page may stay for the next open check, whose completion needs a dialog of its own.
  _completionDialog = false;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  try {
    // This print was asked for by the cashier, so neither the no-receipt choice nor
    // autoSalesReceipt is consulted.
    if (choice == PaymentCompleteDialogSelection::PRINT) co_await PrintService::printOrder(order);
    if (!self) co_return;
    // The group of the completed check, as it stood before the answers that followed it.
    QString group = order.orderGroupID.value_or(QString());
    if (group.isEmpty()) group = order.id;
    // Fetched again so that the statuses take in the payment just made. A lone check without a
    // group id needs no request.
    if (!order.orderGroupID.value_or(QString()).isEmpty() || _splitOrders->state().size() > 1) co_await fetchSplitOrders(group);
    if (!self) co_return;
    // A local copy keeps the iterator found below valid while the shared list is replaced during a
    // wait.
    const QList<SimpleOrder> checks = _splitOrders->state();
    const auto open = std::find_if(checks.begin(), checks.end(),
                                   [](const SimpleOrder& c) { return c.orderStatus == QLatin1String("open"); });
    if (open != checks.end()) {
      // The next open check of the group; the page stays.
      co_await holder->subscribeToOrder(open->id);
      if (!self) co_return;
      // The group id is passed explicitly, so the result does not depend on the order that the
      // provider holds by now.
      co_await fetchSplitOrders(group);
    } else {
      // Reached only when the list holds no open check, so automatic clearing also waits until
      // then.
      if (choice == PaymentCompleteDialogSelection::CLEAR_TABLE || autoClean) {
        const std::shared_ptr<PartyService> parties = PartyService::read();
        const std::optional<Party> party = co_await parties->getPartyByOrderId(order.id);
        if (party && party->id) co_await parties->clearPartyTable(*party->id, order.orderType);
      }
      if (!self) co_return;
      co_await _doNavigation(order.orderType, order.isTableOrder(), order.origin.value_or(QString()) == QLatin1String("Online Order"));
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: after the payment:" << e.what();
  }
  LoadingWidget::dismiss();
}

// Leaves the page as destinationAfterOrder says; an unlisted destination or order type changes
// nothing. In each branch the paid order is released or replaced before the route changes, so the
// next page does not start with it.
QCoro::Task<> PaymentPage::_doNavigation(QString orderType, bool tableOrder, bool onlineOrder) {
  // Nothing after the first wait touches the page itself, so it may be deleted while the provider
  // call runs.
  QPointer<Navigator> nav(Navigator::of(this));
  const QString destination = PosTerminalSettings::getPosTerminalSetting().generalSetting.other.destinationAfterOrder;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  if (destination == QLatin1String("New Order")) {
    // A stay order without a table does not match here; it goes to the next branch and starts a
    // new stay order.
    if ((orderType == QLatin1String("stay") && tableOrder) || orderType == QLatin1String("bar")) {
      co_await holder->unsubscribeFromOrder();
      if (nav)
        nav->pushAndRemoveUntil(LandscapePosRouter::dineInRoute(orderType == QLatin1String("bar") ? "bar" : "dinein"),
                                Navigator::withName(QStringLiteral("MainRoute")));
    } else if (orderType == QLatin1String("to go") || orderType == QLatin1String("sale") ||
               orderType == QLatin1String("stay")) {
      // The new order is created before order entry opens, because that page shows the order the
      // provider holds.
      co_await holder->createOrder(orderType);
      _paymentPageOpenOrderEntry(nav);
    } else if (orderType == QLatin1String("delivery") || orderType == QLatin1String("pickup")) {
      co_await holder->unsubscribeFromOrder();
      if (nav)
        nav->pushAndRemoveUntil(LandscapePosRouter::customerInfoRoute(orderType), Navigator::withName(QStringLiteral("MainRoute")));
    }
  } else if (destination == QLatin1String("Home")) {
    co_await holder->unsubscribeFromOrder();
    if (nav) LandscapePosRouter::replaceAllWithMain(nav);
  } else if (destination == QLatin1String("Previous Page")) {
    co_await holder->unsubscribeFromOrder();
    // Spawned without an owner, so the refresh goes on after this page has been popped.
    if (onlineOrder) spawn(providers::OnlineOrder::read()->fetchOrders(), nullptr);
    if (nav) {
      static const QStringList orderPages{"TakingOrderRoute", "PaymentRoute", "SplitCheckRoute2"};
      // With MainRoute, a page X, TakingOrderRoute and PaymentRoute on the stack, the pop ends at
      // X; dialogs on the way are popped as well. The list is static, which lets a lambda without
      // captures use it.
      nav->popUntil([](Route* route) { return route->isPage() && !orderPages.contains(route->name()); });
    }
  }
}

}  // namespace landscape
