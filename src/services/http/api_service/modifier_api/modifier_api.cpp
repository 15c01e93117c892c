#include "services/http/api_service/modifier_api/modifier_api.h"

#include "services/http/api_service/api_result.h"

using namespace ApiResult;

namespace {
QueryParams _query(const Json& request) {
  return {{"detail_id", ApiJson::queryAt(request, "detailId")},
          {"modifier_id", ApiJson::queryAt(request, "modifierId")},
          {"is_combo", ApiJson::queryAt(request, "isCombo")}};
}
}  // namespace

QCoro::Task<Order::Ptr> ModifierApi::toggleModifier(const QString& detailId, qint64 modifierId, bool isCombo) const {
  return order(_client->send(HttpRequest::make(
      "POST", kRoot + "/toggle", {{"detail_id", detailId}, {"modifier_id", modifierId}, {"is_combo", isCombo}})));
}

QCoro::Task<Order::Ptr> ModifierApi::toggle(const Json& request) const {
  return order(_client->send(HttpRequest::make("POST", kRoot + "/toggle", _query(request))));
}

QCoro::Task<Order::Ptr> ModifierApi::setQuantity(const Json& request) const {
  QueryParams query = _query(request);
  query.append({"quantity", ApiJson::queryAt(request, "quantity")});
  return order(_client->send(HttpRequest::make("POST", kRoot + "/quantity", query)));
}

QCoro::Task<Order::Ptr> ModifierApi::deleteModifier(const Json& request) const {
  return order(_client->send(HttpRequest::make("DELETE", kRoot, _query(request))));
}
