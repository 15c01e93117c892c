#include "services/vesk/order/order_service.h"

#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/lock/lock_service.h"
#include "utils/async/providers.h"

void OrderService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<OrderService>(); });
  defineSelectionProviders();
  LockService::defineProvider();
  SecondaryScreenService::defineProvider();
}

std::shared_ptr<OrderService> OrderService::read() { return Providers::read<OrderService>(providerName); }

OrderService::OrderService(QObject* parent) : StateHolder(parent), _state(build()) {}

Order::Ptr OrderService::build() { return std::make_shared<Order>(); }

void OrderService::setState(Order::Ptr order) {
  _state = order ? std::move(order) : build();
  emit changed();
}

// --- lists ---------------------------------------------------------------------------

QCoro::Task<QList<SimpleOrder>> OrderService::getSimpleOrders(DateTime start, DateTime end) const {
  co_return co_await OrderApi().getSimpleOrders(start, end);
}

QCoro::Task<QList<SimpleOrder>> OrderService::getSimpleScheduledOrders(DateTime start, DateTime end) const {
  co_return co_await OrderApi().getSimpleScheduledOrders(start, end);
}

// --- the customer's screens ------------------------------------------------------------

void OrderService::showOrderInSecondaryScreen() { mirrorOrderToCustomerScreens(_state); }

void OrderService::showSecondaryScreenMainPage() { mirrorOrderToCustomerScreens(nullptr); }
