#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "utils/record.h"

// The customer screen's order page, and the state of the sender that feeds it. The order is
// compared by identity: equal but distinct orders make unequal records.
struct SecondaryScreenData {
  std::optional<QString> currentRouterName;
  bool hasSecondaryScreen = false;
  ReadOnlyList<QString> adImageUrls;
  std::shared_ptr<Order> order;
  std::optional<QString> themeColor;
  bool requestCancelPayment = false;
  bool displayDiscountBeforeSubtotal = false;
  POS_RECORD(SecondaryScreenData)
};
