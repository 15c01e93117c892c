#include "models/dto/order/selected_order_item.h"

#include "models/order/order_combo_detail.h"
#include "models/order/order_detail.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_special_request.h"

namespace {

qsizetype _partCount(const QString& path) { return path.split(QLatin1Char(',')).size(); }

SelectedOrderItem::Ptr _inner(const std::optional<QString>& rowId, const QString& parentPath,
                              qint64 parentMenuItemId, QString rowType,
                              std::optional<qint64> rowItemId = std::nullopt) {
  return std::make_shared<SelectedOrderItem>(SelectedOrderItem{
      .rowId = rowId.value_or(QString()),
      .parentPath = parentPath,
      .rowType = std::move(rowType),
      .rowItemId = rowItemId,
      .holderMenuItemId = parentMenuItemId,
  });
}

}  // namespace

SelectedOrderItem::Ptr SelectedOrderItem::fromOrderDetail(qint64 seatIndex, const OrderDetail& detail) {
  return std::make_shared<SelectedOrderItem>(SelectedOrderItem{
      .seatIndex = seatIndex,
      .rowId = detail.id.value_or(QString()),
      .rowType = detail.breakLine ? QStringLiteral("breakline") : QStringLiteral("detail"),
      .lineMenuId = detail.menuID,
      .rowItemId = detail.menuItemID,
  });
}

SelectedOrderItem::Ptr SelectedOrderItem::fromModifier(const QString& parentPath, qint64 parentMenuItemId,
                                                       const OrderModifierDetail& modifier) {
  return _inner(modifier.id, parentPath, parentMenuItemId,
                _partCount(parentPath) == 1 ? QStringLiteral("modifier") : QStringLiteral("combo_modifier"),
                modifier.modifierItemID);
}

SelectedOrderItem::Ptr SelectedOrderItem::fromDetailSpecialRequest(const QString& parentPath,
                                                                   qint64 parentMenuItemId,
                                                                   const OrderSpecialRequest& request) {
  return _inner(request.id, parentPath, parentMenuItemId,
                _partCount(parentPath) == 1 ? QStringLiteral("special_request")
                                            : QStringLiteral("combo_special_request"));
}

SelectedOrderItem::Ptr SelectedOrderItem::fromModifierSpecialRequest(const QString& parentPath,
                                                                     qint64 parentMenuItemId,
                                                                     const OrderModifierSpecialRequest& request) {
  return _inner(request.id, parentPath, parentMenuItemId,
                _partCount(parentPath) == 2 ? QStringLiteral("modifier_special_request")
                                            : QStringLiteral("combo_modifier_special_request"));
}

SelectedOrderItem::Ptr SelectedOrderItem::fromOrderComboDetail(const QString& parentPath, qint64 parentMenuItemId,
                                                               const OrderComboDetail& combo) {
  return _inner(combo.id, parentPath, parentMenuItemId, QStringLiteral("combo_detail"), combo.menuItemID);
}

std::optional<QString> SelectedOrderItem::getTopLevelParent() const {
  if (!parentPath || parentPath->isEmpty()) return std::nullopt;
  return parentPath->section(QLatin1Char(','), 0, 0);
}

bool SelectedOrderItem::isParent(const QString& id) const {
  return parentPath.value_or(QString()).contains(id);
}
