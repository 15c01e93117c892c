#include "models/store/order_detail/full_detail_request.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(FullDetailRequest, POS_FIELD(menuItemId).key("menuItemID"),
                  POS_FIELD(variantId).key("variantID"), POS_FIELD(quantity), POS_FIELD(weight),
                  POS_FIELD(priceOverride), POS_FIELD(note), POS_FIELD(specialRequestList),
                  POS_FIELD(modifierList), POS_FIELD(seat), POS_FIELD(orderType),
                  POS_FIELD(menuId).key("menuID"), POS_FIELD(addedBy), POS_FIELD(comboDetailsList),
                  POS_FIELD(discountList))

std::optional<FullDetailRequest> FullDetailRequest::fromReqBody(const OrderDetailReqBody& body, qint64 seat,
                                                                std::optional<QString> orderType,
                                                                std::optional<QString> addedBy) {
  auto request = plainFromReqBody(body.withMergedModifiers(), seat, std::move(orderType), std::move(addedBy));
  if (request) request->note = body.note;
  return request;
}

std::optional<FullDetailRequest> FullDetailRequest::plainFromReqBody(const OrderDetailReqBody& body,
                                                                     qint64 seat,
                                                                     std::optional<QString> orderType,
                                                                     std::optional<QString> addedBy) {
  if (!body.menuItemId || !body.menuId) return std::nullopt;
  return FullDetailRequest{
      .menuItemId = *body.menuItemId,
      .variantId = body.variantId,
      .quantity = body.quantity,
      .modifierList = body.modifierList,
      .seat = seat,
      .orderType = std::move(orderType),
      .menuId = *body.menuId,
      .addedBy = std::move(addedBy),
      .comboDetailsList = body.comboDetailsList,
  };
}
