#pragma once

#include <QtGlobal>

struct Order;
struct TipsSetting;

namespace CashPrice {

// The order's total when paid in cash under the store's cash discount, in cents: the total less
// the discount and the taxes the discount takes off with it (a "Service Tax" stays whole), never
// below 0. The discount is `cashDiscountValue` per cent of the subtotal when `cashDiscountFlag`
// is 0, else that many dollars. Both counters (the landscape cash view and the hand-held's
// tender column) read it so.
qint64 discountedTotalCents(const Order& order, const TipsSetting& tips);

}  // namespace CashPrice
