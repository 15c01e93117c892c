/*
 * Builds line-change requests from the row selected in an order. One record serves several kinds
 * of change, and each factory fills just the fields its change needs, leaving the others at their
 * defaults. Delete, quantity and price requests address the row itself by id, type and parent
 * path, while a special request names the row as the parent of what is added.
 */
#include "models/store/order/update_detail_request.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(UpdateDetailRequest, POS_FIELD(itemID), POS_FIELD(itemType), POS_FIELD(detailParentID),
                   POS_FIELD(note), POS_FIELD(price), POS_FIELD(quantity), POS_FIELD(ptn), POS_FIELD(seat),
                   POS_FIELD(deletedBy), POS_FIELD(deleteReason), POS_FIELD(discountType), POS_FIELD(value),
                   POS_FIELD(name), POS_FIELD(surchargeName), POS_FIELD(surchargeType), POS_FIELD(staff),
                   POS_FIELD(prefix), POS_FIELD(requestID), POS_FIELD(requestType))

namespace {

bool _isModifierType(const QString& type) {
  return type == QLatin1String("modifier") || type == QLatin1String("combo_modifier");
}

// The modifier types are changed by their modifier item's id, every other row by its own id.
QString _itemIdOf(const SelectedOrderItem& item) {
  // A "modifier" row with rowItemId 42 gives "42", while a "detail" row with the same rowItemId
  // gives its rowId. A modifier row without an item id falls back to its rowId too.
  if (_isModifierType(item.rowType) && item.rowItemId) return QString::number(*item.rowItemId);
  return item.rowId;
}

}  // namespace

UpdateDetailRequest UpdateDetailRequest::createDeleteRequest(const SelectedOrderItem& item,
                                                             std::optional<QString> deletedBy,
                                                             std::optional<QString> reason) {
  // A "breakline" row is deleted under the type "detail"; the quantity and price requests pass the
  // row type on unchanged.
  return {.itemID = _itemIdOf(item),
          .itemType = item.rowType == QLatin1String("breakline") ? QStringLiteral("detail") : item.rowType,
          .detailParentID = item.parentPath,
          .deletedBy = std::move(deletedBy),
          .deleteReason = std::move(reason)};
}

UpdateDetailRequest UpdateDetailRequest::createSetQuantityRequest(const SelectedOrderItem& item, qint64 quantity) {
  return {.itemID = _itemIdOf(item), .itemType = item.rowType, .detailParentID = item.parentPath,
          .quantity = quantity};
}

UpdateDetailRequest UpdateDetailRequest::createPriceOverrideRequest(const SelectedOrderItem& item, double price) {
  return {.itemID = _itemIdOf(item), .itemType = item.rowType, .detailParentID = item.parentPath,
          .price = price};
}

UpdateDetailRequest UpdateDetailRequest::createSetSpecialRequestRequest(const SelectedOrderItem& item,
                                                                        const QString& prefix, qint64 requestId,
                                                                        std::optional<double> price) {
  // Stays null for a row type other than the four below.
  std::optional<QString> requestType;
  if (item.rowType == QLatin1String("detail")) requestType = QStringLiteral("special_request");
  else if (item.rowType == QLatin1String("combo_detail")) requestType = QStringLiteral("combo_special_request");
  else if (item.rowType == QLatin1String("modifier")) requestType = QStringLiteral("modifier_special_request");
  else if (item.rowType == QLatin1String("combo_modifier"))
    requestType = QStringLiteral("combo_modifier_special_request");
  // The row's own id is appended to its parent path: path "12,34" and row "56" give "12,34,56",
  // and a row with a null or empty path gives just "56", without a leading comma. A modifier row
  // is named by its rowId here, not by the item id that _itemIdOf() prefers.
  const bool hasPath = item.parentPath && !item.parentPath->isEmpty();
  return {.detailParentID = hasPath ? *item.parentPath + QLatin1Char(',') + item.rowId : item.rowId,
          .price = price,
          .prefix = prefix,
          .requestID = requestId,
          .requestType = requestType};
}
