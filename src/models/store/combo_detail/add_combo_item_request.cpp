/*
 * Defines the request fields for adding a combo item and for deleting a combo modifier, and fills
 * the delete request from the order's own records.
 */
#include "models/store/combo_detail/add_combo_item_request.h"

#include "models/order/order_combo_detail.h"
#include "utils/record_kit.h"

POS_REQUEST_FIELDS(AddComboItemRequest, POS_FIELD(detailId), POS_FIELD(comboSectionId),
                   POS_FIELD(menuItemId), POS_FIELD(price))

POS_REQUEST_FIELDS(DeleteComboModifierItemRequest, POS_FIELD(deletedBy), POS_FIELD(deleteReason),
                   POS_FIELD(itemID), POS_FIELD(itemType), POS_FIELD(detailParentID))

DeleteComboModifierItemRequest DeleteComboModifierItemRequest::forComboModifier(
    const OrderComboDetail& combo, const OrderModifierDetail& modifier, std::optional<QString> deletedBy) {
  // The initialisers must follow the order in which the members are declared. The parent joins two
  // ids with a comma that stays when one is unset: "12" and "7" give "12,7", and "12" alone gives
  // "12,".
  return {
      .deletedBy = std::move(deletedBy),
      .deleteReason = QStringLiteral("Not a right one"),
      .itemID = QString::number(modifier.modifierItemID),
      .itemType = QStringLiteral("combo_modifier"),
      .detailParentID = combo.orderDetailsID.value_or(QString()) + QLatin1Char(',') + combo.id.value_or(QString()),
  };
}
