#include "services/http/api_service/api_result.h"

#include "utils/json.h"

namespace ApiResult {

Order::Ptr readOrder(const HttpResponse& response) {
  const JsonDocument doc = response.objectDocument();
  Order::Ptr order = readRecord<Order>(doc.root(), response);
  if (!order || order->id.isEmpty()) {
    throw ApiBodyError(QStringLiteral("The answer to %1 %2 is not an order")
                           .arg(QString::fromLatin1(response.method), response.path));
  }
  return order;
}

QString readText(const HttpResponse& response) {
  const std::optional<QString> text = response.bodyText();
  if (!text || response.contentType.toLower().startsWith("text/html")) {
    throw ApiBodyError(QStringLiteral("The answer to %1 %2 is not text")
                           .arg(QString::fromLatin1(response.method), response.path));
  }
  return *text;
}

QCoro::Task<Order::Ptr> orderIf200(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) co_return Order::Ptr();
  co_return readOrder(response);
}

QCoro::Task<Order::Ptr> order(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  co_return readOrder(response);
}

QCoro::Task<bool> flag(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  co_return response.status == 200;
}

QCoro::Task<Json> object(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  co_return response.jsonObject();
}

QCoro::Task<QString> text(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  co_return readText(response);
}

}  // namespace ApiResult

namespace ApiJson {

Json text(const QString& value) { return Json(value.toStdString()); }

Json text(const std::optional<QString>& value) { return value ? text(*value) : Json(); }

Json texts(const QList<QString>& values) {
  Json out = Json::array();
  for (const QString& v : values) out.push_back(text(v));
  return out;
}

Json array(const QList<Json>& values) {
  Json out = Json::array();
  for (const Json& v : values) out.push_back(v);
  return out;
}

QueryValue queryAt(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return {};
  return QueryValue::fromJson(object[key]);
}

QueryParams queryOf(const Json& object) {
  if (!object.is_object()) throw ApiBodyError(QStringLiteral("A request must be a JSON object"));
  QueryParams query;
  for (const auto& [key, value] : object.items())
    query.append({QString::fromStdString(key), QueryValue::fromJson(value)});
  return query;
}

std::optional<QString> textAt(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ApiBodyError(QStringLiteral("\"%1\" is not a text").arg(QString::fromLatin1(key)));
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace ApiJson
