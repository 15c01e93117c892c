#include "services/http/api_service/modifier_api/modifier_api.h"

#include "services/http/api_service/api_result.h"

using namespace ApiResult;

namespace {
QueryParams _query(const std::optional<QString>& detailId, qint64 modifierId, bool isCombo) {
  return {{"detail_id", detailId}, {"modifier_id", modifierId}, {"is_combo", isCombo}};
}
}  // namespace

QCoro::Task<Order::Ptr> ModifierApi::toggleModifier(const QString& detailId, qint64 modifierId, bool isCombo) const {
  ModifierRequest request;
  request.detailId = detailId;
  request.modifierId = modifierId;
  request.isCombo = isCombo;
  return toggle(request);
}

QCoro::Task<Order::Ptr> ModifierApi::toggle(const ModifierRequest& request) const {
  return order(_client->send(
      HttpRequest::make("POST", kRoot + "/toggle", _query(request.detailId, request.modifierId, request.isCombo))));
}

QCoro::Task<Order::Ptr> ModifierApi::setQuantity(const ModifierQuantityRequest& request) const {
  QueryParams query = _query(request.detailId, request.modifierId, request.isCombo);
  query.append({"quantity", request.quantity});
  return order(_client->send(HttpRequest::make("POST", kRoot + "/quantity", query)));
}

QCoro::Task<Order::Ptr> ModifierApi::deleteModifier(const ModifierRequest& request) const {
  return order(_client->send(
      HttpRequest::make("DELETE", kRoot, _query(request.detailId, request.modifierId, request.isCombo))));
}
