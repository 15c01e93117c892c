#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

// Codes of orders and online orders and what they map to. Every look-up compares
// the code exactly, in table order.
class OrderConstants {
 public:
  // "delivery" 1, "pickup" 2, "to go" 3, "bar" 4, "stay" 5, "sale" 6; any other
  // text throws std::invalid_argument("Not a valid order type").
  static qint64 getOrderTypeID(const QString& orderType);

  // Translated label of an order type ("stay" is "dineIn" for a table order);
  // other texts come back unchanged.
  static QString translateOrderType(const QString& orderType, bool isTableOrder);

  // Translated label of an order status ("open" is "unpaid"); other texts unchanged.
  static QString translateOrderStatus(const QString& orderStatus);

  // Translated label of an online-order status, always under "onlineOrderPage.".
  static QString translateOriginStatus(const QString& originStatus);

  // Icon-font code point of an online-order platform (exact match; 0xF3F3 otherwise).
  static int getPlatformIconValue(const QString& platform);

  // False for an absent or empty code and, ignoring case, for the system's own
  // platforms "BRELMPOS", "QR ORDER" and "CATERING"; true otherwise.
  static bool isThirdPartyOnlineOrderPlatform(const std::optional<QString>& platform);
};
