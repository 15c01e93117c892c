#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "providers/order_provider/order_session.h"

#include "local_storage/local_storage.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/runtime/navigator.h"

namespace kiosk {

PayRoad payRoad() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool cash = data && data->selfOrderSetting && data->selfOrderSetting->acceptCashPmt.value_or(false);
  if (!LocalStorage::acceptCreditCardPayment()) return PayRoad::cash;
  return cash ? PayRoad::choice : PayRoad::card;
}

QCoro::Task<bool> payAtCounter() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool direct = data && data->selfOrderSetting && data->selfOrderSetting->directSendKitchen.value_or(false);
  co_return (co_await OrderSession::read()->counterCash(direct, OrderService::read()->state()->id)).taken;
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
    case PayRoad::cash: nav->pushRoute(RouteSettings::named(QStringLiteral("/cash-complete"))); return;
  }
}

}  // namespace kiosk
