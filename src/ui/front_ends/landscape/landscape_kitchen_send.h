#pragma once

// The landscape's sends outside the order-taking page (the floor preview, the payment page, the
// orders overview, online orders): the order on screen to the kitchen by the one send, the
// store first. What the store did not take is said in its words (nothing was printed for it).
#include <QCoro/QCoroTask>

#include "models/order/order.h"
#include "providers/order_provider/kitchen_send.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"

namespace landscape {

// The order the send leaves on screen; none when the store did not take the send.
inline QCoro::Task<Order::Ptr> sendToKitchen(KitchenSend::Lines lines) {
  const KitchenSend::Result sent = co_await KitchenSend::read()->sendShown(lines);
  if (sent.taken()) co_return sent.order;
  spawn(FailedAlert::showOnTopLevel(sent.reason.isEmpty() ? i18n("orderNotSent") : sent.reason), nullptr);
  co_return Order::Ptr();
}

}  // namespace landscape
