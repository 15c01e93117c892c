#pragma once

#include <QString>

#include <optional>

#include "models/menu/combo_section.h"
#include "models/order/order.h"

namespace kiosk {

// The inputs of the kiosk routes that take some. Each text form is the record's name, "{key: "
// and its key, then ", name: value" per field, and "}" (the route log shows them).

struct KioskMembershipRouteArgs {
  std::optional<QString> key;
  QString orderType;  // "stay" or "to go"
  QString toString() const;
};

struct KioskModificationsRouteArgs {
  std::optional<QString> key;
  std::optional<bool> isEditing;  // false from the menu, true from the cart
  QString toString() const;
};

struct ComboItemOptionsRouteArgs {
  std::optional<QString> key;
  ComboItem comboItem;
  QString toString() const;
};

struct KioskTipInputRouteArgs {
  std::optional<QString> key;
  std::optional<QString> type;  // "creditCard" or "qrcode"
  QString toString() const;
};

struct KioskCreditCardRouteArgs {
  std::optional<QString> key;
  std::optional<double> selectedTip;  // dollars
  QString toString() const;
};

struct KioskSignatureRouteArgs {
  std::optional<QString> key;
  double tipAmount = 0;  // dollars
  QString toString() const;
};

struct KioskReceiptOptionsRouteArgs {
  std::optional<QString> key;
  Order::Ptr order;
  QString type;  // "email" or "text"
  QString toString() const;
};

}  // namespace kiosk
