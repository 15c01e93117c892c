#pragma once

#include "utils/record.h"


// One price row of a menu item: for an order type and a variant choice.
struct MenuItemPrice {
  std::optional<qint64> menuItemID;
  std::optional<qint64> orderTypeID;
  std::optional<QString> variantIds;
  std::optional<double> designFee;
  std::optional<double> price;
  std::optional<qint64> parentMenuItemId;
  std::optional<qint64> parentOrderTypeId;
  std::optional<QString> parentVariantIds;
  std::optional<bool> isDefault;

  // `variantIds` read as one integer; none when absent or not a single integer.
  std::optional<qint64> singleVariantId() const;

  POS_RECORD(MenuItemPrice)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<MenuItemPrice>);
