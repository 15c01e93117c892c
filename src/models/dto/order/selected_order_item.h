#pragma once

#include <QString>
#include <memory>
#include <optional>

struct OrderDetail;
struct OrderModifierDetail;
struct OrderSpecialRequest;
struct OrderModifierSpecialRequest;
struct OrderComboDetail;

// One selected row of the order panel: a line, a break line, or a modifier, special request
// or combo line inside a line. `parentPath` holds the ids of the rows that contain it,
// outermost first, joined by ",". Each selection is its own value (shared as Ptr and compared
// by identity), also when two select the same row.
struct SelectedOrderItem {
  using Ptr = std::shared_ptr<SelectedOrderItem>;

  std::optional<qint64> seatIndex;  // lines and break lines only
  QString rowId;
  std::optional<QString> parentPath;
  // "detail", "breakline", "modifier", "combo_modifier", "special_request",
  // "combo_special_request", "modifier_special_request", "combo_modifier_special_request",
  // "combo_detail".
  QString rowType;
  std::optional<qint64> lineMenuId;
  std::optional<qint64> rowItemId;
  std::optional<qint64> holderMenuItemId;

  static Ptr fromOrderDetail(qint64 seatIndex, const OrderDetail& detail);
  static Ptr fromModifier(const QString& parentPath, qint64 parentMenuItemId,
                          const OrderModifierDetail& modifier);
  static Ptr fromDetailSpecialRequest(const QString& parentPath, qint64 parentMenuItemId,
                                      const OrderSpecialRequest& request);
  static Ptr fromModifierSpecialRequest(const QString& parentPath, qint64 parentMenuItemId,
                                        const OrderModifierSpecialRequest& request);
  static Ptr fromOrderComboDetail(const QString& parentPath, qint64 parentMenuItemId,
                                  const OrderComboDetail& combo);

  // The id of the line that holds the row: the path up to its first ","; none without a path.
  std::optional<QString> getTopLevelParent() const;
  // Whether the path contains `id` as text (a substring test, not per id).
  bool isParent(const QString& id) const;
};
