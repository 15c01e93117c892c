#pragma once

#include "models/order/order.h"

// Shows an order on both of the customer's screens: the second screen (when this program
// declares one) and the customer-facing window. Null shows their main page instead. A screen
// that cannot be reached is logged and left; the order on the terminal stands and the screens
// catch up with the next change.
void mirrorOrderToCustomerScreens(const Order::Ptr& order);
// The order on the second screen only.
void mirrorOrderToSecondScreen(const Order::Ptr& order);
