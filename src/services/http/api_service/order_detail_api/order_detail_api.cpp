#include "services/http/api_service/order_detail_api/order_detail_api.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "utils/json.h"

using namespace ApiResult;

namespace {
const QString kDeleteItems = QStringLiteral("/v2/order/delete/items");
const QString kUpdateNotes = QStringLiteral("/v2/order/update/notes");

Json _field(const Json& object, const char* key, Json fallback = Json()) {
  if (!object.is_object() || !object.contains(key) || object[key].is_null()) return fallback;
  return object[key];
}
}  // namespace

std::shared_ptr<HttpClient> OrderDetailApi::classClient() {
  static const std::shared_ptr<HttpClient> client =
      ApiService::interceptedClient(HttpOptions{.acceptance = StatusRule::successOnly});
  return client;
}

OrderDetailApi::OrderDetailApi() : _client(classClient()) {}

bool OrderDetailApi::hasLocal() { return LocalStorage::posMode() == QStringLiteral("pos"); }

Json OrderDetailApi::addItemBody(const AddItemRequest& request) {
  const Json r = request.toJson();
  return {
      {"staff", _field(r, "staffName")},
      {"menuId", _field(r, "menuId")},
      {"itemId", _field(r, "menuItemId")},
      {"priceOverride", _field(r, "openFoodPrice", 0.0)},
      {"weight", _field(r, "weight", 0.0)},
      {"seat", _field(r, "seatNumber")},
      {"ignoreGroupProductSetting", _field(r, "ignoreGrouping")},  // null goes out as null
      {"name", _field(r, "name")},
      {"quantity", _field(r, "quantity")},
      {"index", _field(r, "index")},
  };
}

QCoro::Task<Order::Ptr> OrderDetailApi::addItem(const AddItemRequest& request) const {
  return order(_send(HttpRequest::makeJson("POST", QStringLiteral("/v3/details"), addItemBody(request))));
}

QCoro::Task<Order::Ptr> OrderDetailApi::sendNew() const {
  return orderIf200(_send(HttpRequest::make("POST", kV2 + "/send/new", {{"has_local", hasLocal()}})));
}

QCoro::Task<Order::Ptr> OrderDetailApi::sendUnsent() const {
  return order(_send(HttpRequest::make("POST", kV2 + "/send/unsent", {{"has_local", hasLocal()}})));
}

QCoro::Task<Order::Ptr> OrderDetailApi::sendSelected(const QList<QString>& detailIds) const {
  return orderIf200(_send(
      HttpRequest::makeJson("POST", kApi + "/send", ApiJson::texts(detailIds), {{"synchronous", true}, {"has_local", hasLocal()}})));
}

QCoro::Task<Order::Ptr> OrderDetailApi::setOrderType(const QList<QString>& detailIds) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/order-type",
                           {{"orderType", "to go"}, {"detailIDs", ApiJson::texts(detailIds)}})));
}

QCoro::Task<Order::Ptr> OrderDetailApi::breakLine(const QList<BreakLineRequest>& requests) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/break-line", ApiJson::records(requests))));
}

QCoro::Task<Order::Ptr> OrderDetailApi::setVariant(qint64 variantId, const QString& detailId) const {
  return order(_send(HttpRequest::make("POST", kApi + "/variant", {{"detail_id", detailId}, {"variant_id", variantId}})));
}

QCoro::Task<Order::Ptr> OrderDetailApi::setQuantity(qint64 quantity, const QString& detailId) const {
  return order(_send(HttpRequest::make("POST", kApi + "/quantity", {{"detail_id", detailId}, {"quantity", quantity}})));
}

QCoro::Task<Order::Ptr> OrderDetailApi::setSpecialRequests(const QList<UpdateDetailRequest>& requests) const {
  return order(_send(HttpRequest::makeJson("POST", QStringLiteral("/v2/specialrequest"), ApiJson::records(requests))));
}

QCoro::Task<Order::Ptr> OrderDetailApi::delaySend(const QList<DelaySendReq>& requests) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/delay-send", ApiJson::records(requests))));
}

QCoro::Task<Order::Ptr> OrderDetailApi::setNote(const LineNote& request) const {
  const Json line = {{"itemID", ApiJson::text(request.detailId)},
                     {"itemType", "detail"},
                     {"note", ApiJson::text(request.note)},
                     {"price", 0.0}};
  HttpRequest r = HttpRequest::makeJson("PATCH", kUpdateNotes, Json::array({line}));
  r.header("pos_id", LocalStorage::deviceId().toUtf8());
  return order(_send(std::move(r)));
}

QCoro::Task<Order::Ptr> OrderDetailApi::createOrderDetails(const QList<FullDetailRequest>& requests) const {
  return order(_send(HttpRequest::makeJson("PUT", kV2, ApiJson::records(requests))));
}

QCoro::Task<Order::Ptr> OrderDetailApi::replaceOrderDetail(const QString& detailId, const OrderDetailReqBody& body) const {
  return order(_send(HttpRequest::makeJson("PUT", kV2 + "/" + pathSegment(detailId), body.toJson())));
}

QCoro::Task<Order::Ptr> OrderDetailApi::deleteItem(const DeleteItemRequest& request) const {
  return order(_send(HttpRequest::makeJson("DELETE", kApi, request.toJson())));
}

QCoro::Task<Order::Ptr> OrderDetailApi::deleteBreakLineV2(const QString& detailId) const {
  const Json line = {{"itemID", ApiJson::text(detailId)}, {"itemType", "detail"}};
  return order(_send(HttpRequest::makeJson("DELETE", kDeleteItems, Json::array({line}))));
}

QCoro::Task<Order::Ptr> OrderDetailApi::deleteItemsV2(const QList<DeleteLineRequest>& items) const {
  return order(_send(HttpRequest::makeJson("DELETE", kDeleteItems, ApiJson::records(items))));
}
