#include "services/http/api_service/combo_detail_api/combo_detail_api.h"

#include "services/http/api_service/api_result.h"

using namespace ApiResult;

QCoro::Task<Order::Ptr> ComboDetailApi::addComboItem(const QString& detailId, qint64 itemId,
                                                     const QString& comboSectionId,
                                                     const std::optional<double>& itemValue) const {
  QueryParams query{{"detail_id", detailId}, {"combo_section_id", comboSectionId}, {"item_id", itemId}};
  if (itemValue) query.append({"item_value", *itemValue});
  return order(_client->send(HttpRequest::make("POST", kRoot, query)));
}

QCoro::Task<Order::Ptr> ComboDetailApi::addItem(const Json& request) const {
  return order(_client->send(HttpRequest::make("POST", kRoot,
                                               {{"detail_id", ApiJson::queryAt(request, "detailId")},
                                                {"combo_section_id", ApiJson::queryAt(request, "comboSectionId")},
                                                {"item_id", ApiJson::queryAt(request, "menuItemId")},
                                                {"item_value", ApiJson::queryAt(request, "price")}})));
}

QCoro::Task<Order::Ptr> ComboDetailApi::deleteItem(const QString& detailId, const QString& comboDetailId) const {
  return order(_client->send(
      HttpRequest::make("DELETE", kRoot, {{"detail_id", detailId}, {"combo_detail_id", comboDetailId}})));
}

QCoro::Task<Order::Ptr> ComboDetailApi::setVariant(qint64 variantId, const QString& detailId,
                                                   const QString& comboDetailId) const {
  return order(_client->send(HttpRequest::make(
      "POST", kRoot + "/variant",
      {{"detail_id", detailId}, {"combo_detail_id", comboDetailId}, {"variant_id", variantId}})));
}
