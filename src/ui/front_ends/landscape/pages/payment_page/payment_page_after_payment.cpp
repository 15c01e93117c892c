// After the payment page's completion: the payment-complete dialog, the next open check of a
// split group, clearing the table and the page the staff go on to.
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"

#include <algorithm>

#include "models/store/data/data.h"
#include "providers/online_order_provider/online_order.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_calls.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Once a payment is completed, this code asks the staff how to finish, then either puts the next
// open check of the split group on the page or clears the table and navigates away. The caller
// sets _completionDialog before entering either dialog method, and the methods here release it
// after the answer, so a second completion opens no second dialog meanwhile. The page can be
// destroyed during any wait, so the dialog methods test a QPointer to it before touching members
// again. Demo mode shows the same dialog but leaves the next order to its caller.
bool _paymentPageAutoCleanTable() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Missing store data, a missing settings block and an unset value all count as off.
  return data && data->posOtherSetting && data->posOtherSetting->autoCleanTable.value_or(false);
}

// The payment-complete dialog over the page and what was chosen (Done when nothing was).
QCoro::Task<PaymentCompleteDialogSelection> askPaymentComplete(QPointer<Navigator> nav, Order order, bool offerClear) {
  auto* dialog = new PaymentCompleteDialog({.total = order.totalAmount,
                                            .paid = order.paidAmount,
                                            .paymentType = order.getPaymentString(),
                                            .change = order.changeAmount,
                                            .showClearTable = offerClear});
  const QVariant answer = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("PaymentCompleteDialog"));
  // The type is checked first because QVariant::value() would turn an empty or foreign answer into
  // the enum's zero value.
  co_return answer.metaType() == QMetaType::fromType<PaymentCompleteDialogSelection>()
      ? answer.value<PaymentCompleteDialogSelection>()
      : PaymentCompleteDialogSelection::DONE;
}

}  // namespace

// The order is taken by value, so the dialog, the receipt and the navigation keep describing the
// paid order after another check has replaced it on screen.
QCoro::Task<> PaymentPage::_showPaymentCompleteDialog(Order order) {
  QPointer<PaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  const bool autoClean = _paymentPageAutoCleanTable();
  // With automatic cleaning on, the button would be pointless: the table is cleared below whatever
  // the answer.
  bool offerClear = !order.tableName.value_or(QString()).isEmpty() && !autoClean;
  if (offerClear && _splitOrders->state().size() > 1) {
    // The table is offered for clearing only once every check at it is paid.
    std::optional<Party> party;
    try {
      party = co_await PartyService::read()->getPartyByOrderId(order.id);
    } catch (const std::exception& e) {
      // Only logged, so a failed read does not keep the dialog from opening.
      qCWarning(lcUi) << "payment page: the party was not read:" << e.what();
    }
    if (!self) co_return;
    if (party) offerClear = party->getStatus() == QLatin1String("paid");
  }
  if (!nav) {
    // _complete stops early while this flag is set, so it is released even though no dialog was
    // shown.
    _completionDialog = false;
    co_return;
  }
  QCoro::Task<PaymentCompleteDialogSelection> asking = askPaymentComplete(nav, order, offerClear);
  const PaymentCompleteDialogSelection choice = co_await std::move(asking);
  if (!self) co_return;
  LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black);
  _completionDialog = false;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  try {
    // Print is not an end in itself: afterwards the flow goes on as for Done.
    if (choice == PaymentCompleteDialogSelection::PRINT) co_await PrintService::printOrder(order);
    if (!self) co_return;
    // The group of the completed check, as it stood before the answers that followed it.
    QString group = order.orderGroupID.value_or(QString());
    // An order without a group stands for its own group: order "A" with no group id gives "A".
    if (group.isEmpty()) group = order.id;
    // Either sign of a split is enough to reload; a lone ungrouped check skips the request.
    if (!order.orderGroupID.value_or(QString()).isEmpty() || _splitOrders->state().size() > 1) co_await fetchSplitOrders(group);
    if (!self) co_return;
    // A local copy keeps the iterator, and the id read through it, valid while the shared list is
    // replaced during the waits below.
    const QList<SimpleOrder> checks = _splitOrders->state();
    // The first match in list order wins: for paid, open, open it is the second check.
    const auto open = std::find_if(checks.begin(), checks.end(),
                                   [](const SimpleOrder& c) { return c.orderStatus == QLatin1String("open"); });
    if (open != checks.end()) {
      // The next open check of the group; the page stays.
      co_await holder->subscribeToOrder(open->id);
      if (!self) co_return;
      // The group is passed explicitly because the order on screen is now a different check.
      co_await fetchSplitOrders(group);
    } else {
      // Reached only when no check in the reloaded list is open, and done before the navigation
      // leaves the page.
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
  // Touches no member, so it also runs when the navigation has removed this page; a caught failure
  // reaches it too.
  LoadingWidget::dismiss();
}

// Does not navigate: when it returns, _complete creates the fresh demo order and opens order
// entry.
QCoro::Task<> PaymentPage::_showDemoPaymentCompleteDialog(Order order) {
  QPointer<PaymentPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) {
    _completionDialog = false;
    co_return;
  }
  // A demo table is freed when its order is paid: there is no table to offer for clearing.
  QCoro::Task<PaymentCompleteDialogSelection> asking = askPaymentComplete(nav, order, false);
  const PaymentCompleteDialogSelection choice = co_await std::move(asking);
  if (!self) co_return;
  _completionDialog = false;
  if (choice != PaymentCompleteDialogSelection::PRINT) co_return;
  try {
    co_await PrintService::printOrder(order);
  } catch (const std::exception& e) {
    // The failure ends here, so the caller still goes on to the new demo order.
    qCWarning(lcUi) << "payment page: the demo receipt did not print again:" << e.what();
  }
}

// Settles the order on screen first, by releasing or replacing it, and changes the page after
// that. A destination or order type that matches no branch leaves both as they are. After the
// first wait it uses only locals and parameters, never the page.
QCoro::Task<> PaymentPage::_doNavigation(QString orderType, bool tableOrder, bool onlineOrder) {
  QPointer<Navigator> nav(Navigator::of(this));
  const QString destination = PosTerminalSettings::getPosTerminalSetting().generalSetting.other.destinationAfterOrder;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  if (destination == QLatin1String("New Order")) {
    // A "stay" order counts as dine-in only with a table; without one it falls to the next branch,
    // which starts a new "stay" order. "bar" comes here either way.
    if ((orderType == QLatin1String("stay") && tableOrder) || orderType == QLatin1String("bar")) {
      co_await holder->unsubscribeFromOrder();
      if (nav)
        nav->pushAndRemoveUntil(LandscapePosRouter::dineInRoute(orderType == QLatin1String("bar") ? "bar" : "dinein"),
                                Navigator::withName(QStringLiteral("MainRoute")));
    } else if (orderType == QLatin1String("to go") || orderType == QLatin1String("sale") ||
               orderType == QLatin1String("stay")) {
      co_await holder->createOrder(orderType);
      payment_page_calls::openOrderEntry(nav);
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
    // Not awaited, so the refetch does not hold up the return to the previous page.
    if (onlineOrder) spawn(providers::OnlineOrder::read()->fetchOrders(), nullptr);
    if (nav) {
      static const QStringList orderPages{"TakingOrderRoute", "PaymentRoute", "SplitCheckRoute2"};
      // Both tests are needed: dialogs and other non-page routes are popped too. From MainRoute,
      // TakingOrderRoute, PaymentRoute it stops at MainRoute.
      nav->popUntil([](Route* route) { return route->isPage() && !orderPages.contains(route->name()); });
    }
  }
}

}  // namespace landscape
