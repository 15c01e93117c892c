/*
 * Changes the items inside a combo line by sending query-only requests to one root path and
 * reading each answer through ApiResult's order(). Adding and deleting differ only in the HTTP
 * verb and parameters.
 */
#include "services/http/api_service/combo_detail_api/combo_detail_api.h"

#include "services/http/api_service/api_result.h"

using namespace ApiResult;

namespace {
// Holds the three parameters sent with every added item; the optional price is left to the caller.
QueryParams _itemQuery(const AddComboItemRequest& request) {
  return {{"detail_id", request.detailId},
          {"combo_section_id", request.comboSectionId},
          {"item_id", request.menuItemId}};
}
}  // namespace

QCoro::Task<Order::Ptr> ComboDetailApi::addComboItem(const AddComboItemRequest& request) const {
  QueryParams query = _itemQuery(request);
  // Tests whether a price is present, not its value, so a price of 0 is still sent.
  if (request.price) query.append({"item_value", *request.price});
  return order(_client->send(HttpRequest::make("POST", kRoot, query)));
}

QCoro::Task<Order::Ptr> ComboDetailApi::deleteItem(const ComboLine& line) const {
  return order(_client->send(
      HttpRequest::make("DELETE", kRoot, {{"detail_id", line.detailId}, {"combo_detail_id", line.comboDetailId}})));
}

QCoro::Task<Order::Ptr> ComboDetailApi::setVariant(qint64 variantId, const ComboLine& line) const {
  return order(_client->send(HttpRequest::make(
      "POST", kRoot + "/variant",
      {{"detail_id", line.detailId}, {"combo_detail_id", line.comboDetailId}, {"variant_id", variantId}})));
}
