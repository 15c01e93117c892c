/*
 * Chooses how a kiosk order is paid, sends it to be paid at the counter, renews the kiosk's hold
 * on it and opens the page of the chosen road. These functions do not call one another, so the
 * caller puts them in order. Settings and the current order are read anew at each call.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "providers/order_provider/order_session.h"

#include "local_storage/local_storage.h"
#include "services/http/log/log_service.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/translations.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/runtime/navigator.h"

namespace kiosk {

PayRoad payRoad() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool cash = data && data->selfOrderSetting && data->selfOrderSetting->acceptCashPmt.value_or(false);
  // The card setting decides first: without cards the road is cash, even when the store's cash
  // setting is off.
  if (!LocalStorage::acceptCreditCardPayment()) return PayRoad::cash;
  return cash ? PayRoad::choice : PayRoad::card;
}

QCoro::Task<bool> payAtCounter() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool direct = data && data->selfOrderSetting && data->selfOrderSetting->directSendKitchen.value_or(false);
  const Order::Ptr order = OrderService::read()->state();
  if (!order) co_return false;  // no order: nothing to take to the counter
  co_return (co_await OrderSession::read()->counterCash(direct, order->id)).taken;
}

QCoro::Task<std::optional<QString>> kioskOrderNotHeld() {
  std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders->state();
  if (!order || order->id.isEmpty()) co_return i18n(kOrderNotHeldKey);
  // Kept apart from the current order, so that both reads below ask for the same one.
  const QString orderId = order->id;
  // Filled in the handler and returned after the second read, because C++ does not allow co_await
  // inside a catch block. Failures other than OrderNotHeld from the first read go on to the
  // caller.
  QString words;
  try {
    (void)co_await orders->getOrderById(orderId, true);
    co_return std::nullopt;
  } catch (const OrderNotHeld& e) {
    // An answer that was lost says nothing of another terminal: the store was not reached.
    if (e.lost) words = FailureText::ofKind(FailureWords::Kind::storeNotAnswering);
    else words = e.storeWords.isEmpty() ? i18n(kOrderNotHeldKey) : e.storeWords;
  }
  // Shown as the store keeps it now (another terminal may be changing it).
  try {
    (void)co_await orders->getOrderById(orderId, false);
  } catch (const std::exception& e) {
    // A failed second read is logged and no more: the guest still gets the words found above.
    LogService::info(QStringLiteral("kiosk: the order not held was not read again: ") + QString::fromUtf8(e.what()));
  }
  co_return words;
}

void openPayRoad(Navigator* nav, PayRoad road) {
  if (!nav) return;
  switch (road) {
    case PayRoad::choice: nav->pushRoute(RouteSettings::named(QStringLiteral("/payment"))); return;
    case PayRoad::card: {
      KioskTipInputRouteArgs args;
      args.type = QStringLiteral("creditCard");
      nav->pushRoute(RouteSettings::of(QStringLiteral("KioskTipInputRoute"), QString(), args));
      return;
    }
    // This opens the page and does not send the order; payAtCounter does that.
    case PayRoad::cash: nav->pushRoute(RouteSettings::named(QStringLiteral("/cash-complete"))); return;
  }
}

}  // namespace kiosk
