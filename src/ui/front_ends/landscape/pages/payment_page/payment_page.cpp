/*
 * Puts the payment screen together and keeps it in step with the order and with events from
 * elsewhere. build() follows the order provider: it refreshes the tendered amount, replaces the
 * actions column and hands the new order to the right pane, which it makes once and keeps. The
 * left and middle columns share one split-order list, which fetchSplitOrders fills. Messages from
 * the customer window, the secondary screen and order updates run as coroutines that reload the
 * order where needed and end in an alert, in orderCompleted or back on the main screen.
 */
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_calls.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_middle.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/guarded_action.h"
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

// Rounds and doesn't cut off, because a decimal amount is seldom exact in binary: 19.99 * 100
// comes out just under 1999, and plain truncation would lose a cent.
qint64 payment_page_calls::cents(double dollars) {
  return qRound64(DoubleExtension::roundToPrecision(dollars) * 100.0);
}

// A failure is logged and goes no further, so the event handlers that call this still reach their
// alert or completion.
void payment_page_calls::clearOverlay() {
  try {
    Providers::read<Overlay>(Overlay::kProviderName)->build();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the overlay was not cleared:" << e.what();
  }
}

// Goes back to the order entry page already on the stack if it lies directly above the main page,
// which keeps that page. Otherwise a new one is pushed and what lies above the main route is
// removed.
void payment_page_calls::openOrderEntry(Navigator* nav) {
  if (!nav) return;
  QList<Route*> pages;
  // Dialogs and other routes that are not pages are left out, so they don't shift the two
  // positions tested below.
  for (Route* r : nav->stack())
    if (r->isPage()) pages.append(r);
  if (pages.size() >= 2 && pages[0]->name() == QLatin1String("MainRoute") &&
      pages[1]->name() == QLatin1String("TakingOrderRoute")) {
    Route* entry = pages[1];
    // Compares the route itself and not its name, so the popping stops at exactly this entry.
    nav->popUntil([entry](Route* r) { return r == entry; });
    return;
  }
  nav->pushAndRemoveUntil(LandscapePosRouter::byPath("/taking-order"), Navigator::withName(QStringLiteral("MainRoute")));
}

namespace {

// The answer for an action whose page or actions column has gone before it could run.
QCoro::Task<ActionAnswer> _nothingAsked() { co_return ActionAnswer::dropped(); }

Order::Ptr _paymentPageOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

PaymentPage::PaymentPage(QWidget* parent) : PageBase(parent) {
  setObjectName("PaymentPage");
  // Shared with the left and middle columns, so one setState in fetchSplitOrders serves both.
  _splitOrders = std::make_shared<SplitOrderList>();
  _tendered = new MoneyTextController(MoneyMask::money(), this);
  _tendered->setObjectName("PaymentPageTendered");

  _body = new QWidget;
  _body->setObjectName("PaymentPageBody");
  _row = new QHBoxLayout(_body);
  _row->setContentsMargins(0, 0, 0, 0);
  _row->setSpacing(0);
  _left = new PaymentPageLeft(_splitOrders, _body);
  _row->addWidget(_left);
  _frame = new PosMainContent({.body = _body, .resizeForKeyboard = true, .showCustomerButton = true}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);

  // The handlers below are registered outside the page and may be called at any time, so they hold
  // a guarded pointer and not a bare this.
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
  // The listener is added only if the customer window is open at this moment, which is why the
  // destructor tests _windowListener before removing it.
  if (CustomerFacingDisplayRelay::isCustomerWindowOpen())
    _windowListener = CustomerFacingDisplayRelay::addWindowListener([self](const QString& name) {
      if (self) self->windowMessage(name);
    });

  // Comes last because build() uses the row, the left column and the tendered amount made above.
  shows({TakingOrder::providerName});
}

PaymentPage::~PaymentPage() {
  UdpEventManager::RemoveUpdateOrderEventHandler(_orderHandler);
  UdpEventManager::RemoveSecondaryScreenEventHandler(_secondaryScreenHandler);
  if (_windowListener) CustomerFacingDisplayRelay::removeWindowListener(*_windowListener);
}

void PaymentPage::build() {
  const Order::Ptr order = _paymentPageOrder();
  _left->setFixedWidth(int(ResponsiveUtils::getTakingOrderLeftWidthByScreenSize(this)));
  // Every change of the order puts its balance in the tendered amount, whatever was typed
  // before; a redraw for a new language or scale keeps what the cashier typed.
  if (!order || order != _tenderedFor)
    _tendered->setCents(order ? std::max<qint64>(0, payment_page_calls::cents(order->balanceAmount)) : 0);
  _tenderedFor = order;
  // A paid order that was reopened may be completed again once it is paid anew.
  if (order && order->orderStatus != QLatin1String("paid")) _completedOrders.remove(order->id);
  // With no order, an empty one is passed: its missing id makes _buildMiddle take the old column
  // away and add none.
  _buildMiddle(order ? *order : Order());
  // Hidden without an order. Shown again only when it was hidden: showing it while the page is
  // not on screen yet would lay the body out once at no size before the page is shown.
  if (!order)
    _body->hide();
  else if (_body->isHidden() && _body->testAttribute(Qt::WA_WState_ExplicitShowHide))
    _body->show();
  if (!order) return;
  QPointer<PaymentPage> self(this);
  // The completion callback, the tendered amount and the row position were given at creation, so a
  // later order needs nothing but setOrder.
  if (_right) {
    _right->setOrder(*order);
    return;
  }
  _right = new PaymentPageRight(*order, [self] {
    if (self) self->_startCompletion(true);
  }, _tendered, _body);
  _row->addWidget(_right, 1);
}

// Just the actions column is made anew here; the tendered amount and the right pane are not
// touched.
void PaymentPage::restyle() {
  if (const Order::Ptr order = _paymentPageOrder()) _buildMiddle(*order);
}

void PaymentPage::_buildMiddle(const Order& order) {
  // The old actions column leaves the page at once and is deleted once the press that may have
  // led here has finished. The right pane stays and takes the new order, so the tender view the
  // cashier chose (voucher, certificate …) survives a change of the order.
  if (_middle) {
    _row->removeWidget(_middle);
    _middle->hide();
    _middle->setParent(nullptr);
    _middle->deleteLater();
    _middle = nullptr;
  }
  // Removes the old gap, which is a layout item without a widget. From left, gap, right this
  // leaves left, right, and the inserts below make it left, middle, gap, right. Running backwards
  // keeps the indices still to be visited valid, and takeAt gives up ownership, hence the delete.
  for (int i = _row->count() - 1; i >= 1; --i)
    if (!_row->itemAt(i)->widget()) delete _row->takeAt(i);
  if (order.id.isEmpty()) return;
  QPointer<PaymentPage> self(this);
  _middle = new PaymentPageMiddle(
      _splitOrders, order,
      [self](std::optional<QString> groupId) {
        if (self) spawn(self->fetchSplitOrders(std::move(groupId)), self.data());
      },
      _body, [self](const QString& key) { return self ? self->_middleAction(key) : nullptr; });
  _middle->setFixedWidth(PaymentPageMiddle::kWidth);
  _row->insertWidget(1, _middle);
  _row->insertSpacing(2, kMiddleGap);
}

// Actions are kept by key and belong to the page, not to the column, so one that is running
// survives when _buildMiddle replaces the column. Its work looks up _middle when it starts and so
// runs on the current column.
GuardedAction* PaymentPage::_middleAction(const QString& key) {
  QPointer<GuardedAction>& action = _middleActions[key];
  if (!action) {
    QPointer<PaymentPage> self(this);
    // The actions' dialogs (passcode, amounts, confirmations) stay usable: no mask, the buttons wait.
    action = new GuardedAction(this, {.name = "paymentAction_" + key,
                                      .work = [self, key](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                        if (!self || !self->_middle) return _nothingAsked();
                                        return self->_middle->runAction(key);
                                      },
                                      .mask = false});
  }
  return action;
}

// The group asked for comes first, then the order's group, then the order's own id for an order
// without a group. The parameter is taken by value because the coroutine goes on after the
// caller's argument is gone.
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
  QList<SimpleOrder> checks;
  try {
    checks = co_await SplitOrderService::getSplitOrders(id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment page: the split group was not fetched:" << e.what();
  }
  if (!self) co_return;
  // After a failed fetch the list is empty, so this also takes away the checks shown before.
  _splitOrders->setState(std::move(checks));
}

// ---- outside events ----

void PaymentPage::windowMessage(const QString& eventName) { spawn(_windowMessage(eventName), this); }

// Handles three events and drops the rest before anything is touched. The order is reloaded ahead
// of the alert or completion, so these find what the customer window changed; if the reload fails,
// the page goes on with the order it has.
QCoro::Task<> PaymentPage::_windowMessage(QString eventName) {
  QPointer<PaymentPage> self(this);
  // The customer's card was approved at the customer window and its recording failed there: it
  // waits in the card-approval journal, which the next card sale sends first.
  const bool notRecorded = eventName == QLatin1String("payment_not_recorded");
  if (eventName != QLatin1String("cancel") && eventName != QLatin1String("payment_complete") && !notRecorded) co_return;
  payment_page_calls::clearOverlay();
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

// A refetch request means the payment went through on the other screen, so it ends in completion.
// A cancel request ends in the aborted notice, and other types are ignored.
QCoro::Task<> PaymentPage::_secondaryScreenMessage(QString requestType) {
  QPointer<PaymentPage> self(this);
  if (requestType == QLatin1String("REQUEST_TO_REFETCH_ORDER")) {
    try {
      co_await TakingOrder::read()->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "payment page: the order was not reloaded:" << e.what();
    }
    if (!self) co_return;
    payment_page_calls::clearOverlay();
    co_await orderCompleted(true);
    co_return;
  }
  if (requestType != QLatin1String("REQUEST_TO_CANCEL_CURRENT_PAYMENT")) co_return;
  const std::shared_ptr<SecondaryScreenService> screen = SecondaryScreenService::read();
  // The cancel request stands just while the overlay is taken down and is reset straight after.
  // There is no co_await in between, so the three calls run as one step on this thread.
  screen->setRequestCancelPayment();
  payment_page_calls::clearOverlay();
  screen->resetRequestCancelPayment();
  co_await screen->showSecondaryScreenOrderPage(_paymentPageOrder());
  if (!self) co_return;
  co_await FailedAlert::show(this, i18n("pos.paymentPage.transactionAborted"));
}

void PaymentPage::orderStatusChangedEvent(const QString& data) { spawn(_orderStatusChanged(data), this); }

// A status other than "open" means there is nothing left to pay on this page, so it gives way to
// the main screen. For "open" the order is reloaded first, and orderCompleted gets false here
// where the other events pass true.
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

}  // namespace landscape
