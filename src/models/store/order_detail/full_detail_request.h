#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/store/order_detail/order_detail_req_body.h"
#include "utils/record.h"

// A new item line built from a finished line body, sent as a one-element array. The three id
// keys end in "ID" here ("menuItemID", "variantID", "menuID").
struct FullDetailRequest {
  qint64 menuItemId = 0;
  std::optional<qint64> variantId;
  qint64 quantity = 0;
  std::optional<double> weight;
  std::optional<double> priceOverride;
  std::optional<QString> note;
  ReadOnlyList<OrderDetailReqBodySpecialRequest> specialRequestList;
  ReadOnlyList<OrderDetailReqBodyModifier> modifierList;
  qint64 seat = 0;
  std::optional<QString> orderType;
  qint64 menuId = 0;
  std::optional<QString> addedBy;
  ReadOnlyList<OrderDetailReqBodyComboDetail> comboDetailsList;
  ReadOnlyList<OrderDetailReqBodyDiscount> discountList;

  // The line as the order state creates it: ids, variant, quantity and note of the body, its
  // modifier entries merged per modifier (on the line and in each combo entry), on `seat`.
  // None when the body has no menu or no menu item.
  static std::optional<FullDetailRequest> fromReqBody(const OrderDetailReqBody& body, qint64 seat,
                                                      std::optional<QString> orderType,
                                                      std::optional<QString> addedBy);
  // The same without merging the modifier entries and without the note.
  static std::optional<FullDetailRequest> plainFromReqBody(const OrderDetailReqBody& body, qint64 seat,
                                                           std::optional<QString> orderType,
                                                           std::optional<QString> addedBy);

  POS_RECORD(FullDetailRequest)
};
