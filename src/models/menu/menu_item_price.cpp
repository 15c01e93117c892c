/*
 * Binds the fields of a price row and reads its variant text as a single id.
 */
#include "models/menu/menu_item_price.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(MenuItemPrice, POS_FIELD(menuItemID), POS_FIELD(orderTypeID),
                  POS_FIELD(variantIds), POS_FIELD(designFee), POS_FIELD(price),
                  POS_FIELD(parentMenuItemId), POS_FIELD(parentOrderTypeId),
                  POS_FIELD(parentVariantIds), POS_FIELD(isDefault))

std::optional<qint64> MenuItemPrice::singleVariantId() const {
  if (!variantIds) return std::nullopt;
  bool ok = false;
  // " 12 " gives 12, while "3,4", an empty text or a number beyond 64 bits clears ok and gives
  // none.
  const qint64 id = variantIds->trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return id;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<MenuItemPrice>);
