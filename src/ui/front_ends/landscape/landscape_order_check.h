#pragma once

// The store's order check ("may this order go on?") that the landscape pages ask before they
// add, send, hold or pay: the order-taking page, its menu, the floor preview and the orders
// overview. One answer to the cashier for every page: on a no the store's reason, or the plain
// "something went wrong" when it gave none; a store that could not be reached, or failed, was
// said already by the store client's own alert (which names the store server), and nothing
// is shown under it.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "models/store/order/order_requests.h"

namespace landscape {

struct OrderCheck {
  bool ok = false;                             // the store said yes
  std::optional<OrderInvalidResponse> answer;  // the store's answer; none when it gave none
};

// Asks the store and, on a no, tells the cashier on `context`'s page (on the top level when it
// has gone). Never throws.
QCoro::Task<OrderCheck> checkOrder(QWidget* context);

}  // namespace landscape
