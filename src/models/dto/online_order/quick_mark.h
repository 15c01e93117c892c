#pragma once

// The bulk actions chosen for one column of the online-order board.
struct OnlineOrderQuickMark {
  bool completePaid = true;  // complete the column's paid orders
  bool voidUnpaid = false;   // void the column's open orders
};
