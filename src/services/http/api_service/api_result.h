#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

#include "models/custom_response.h"
#include "models/order/order.h"
#include "services/http/http_client.h"
#include "utils/json.h"
#include "utils/log_categories.h"
#include "utils/record.h"

// How the resource clients turn an answer into a result. The readers raise ApiBodyError when
// the body is not what they read (not JSON, the wrong kind, a record that does not read, an
// order without id), so a broken answer never becomes a record of defaults.
namespace ApiResult {

// Reads a record (value or identity record) or keeps a JSON value as it is.
template <class R>
struct Reader {
  static auto read(const Json& value) { return R::fromJson(value); }
  static auto read(const JsonView& value) { return rec::readRecordFrom<R>(value); }
};
template <>
struct Reader<Json> {
  static Json read(const Json& value) { return value; }
  static Json read(const JsonView& value) { return value.toJson(); }
};
template <class R>
using Element = decltype(Reader<R>::read(Json()));

// Reads `value` (a tree or a view of the parsed body) as R; a record that does not read
// becomes ApiBodyError.
template <class R, class Value>
Element<R> readRecord(const Value& value, const HttpResponse& from) {
  try {
    return Reader<R>::read(value);
  } catch (const RecordError& e) {
    throw ApiBodyError(QStringLiteral("The answer to %1 %2 does not read: %3")
                           .arg(QString::fromLatin1(from.method), from.path, QString::fromUtf8(e.what())));
  }
}

// The body as an Order: a JSON object that reads and carries an id.
Order::Ptr readOrder(const HttpResponse& response);

// The body as a JSON array of R.
template <class R>
QList<Element<R>> readList(const HttpResponse& response) {
  const JsonDocument doc = response.arrayDocument();
  QList<Element<R>> out;
  out.reserve(qsizetype(doc.root().size()));
  doc.root().forEachElement([&](const JsonView& entry) { out.append(readRecord<R>(entry, response)); });
  return out;
}

// The body as text (a JSON string or plain text, never an HTML page); ApiBodyError otherwise.
QString readText(const HttpResponse& response);

// The kinds of result, each awaiting the answer of a started request.
QCoro::Task<Order::Ptr> orderIf200(QCoro::Task<HttpResponse> reply);  // null unless 200
QCoro::Task<Order::Ptr> order(QCoro::Task<HttpResponse> reply);       // read whatever the status
QCoro::Task<bool> flag(QCoro::Task<HttpResponse> reply);              // true exactly on 200
QCoro::Task<Json> object(QCoro::Task<HttpResponse> reply);            // a JSON object, any status
QCoro::Task<QString> text(QCoro::Task<HttpResponse> reply);           // text, any status

template <class R>
QCoro::Task<QList<Element<R>>> listIf200(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) co_return QList<Element<R>>();
  co_return readList<R>(response);
}

template <class R>
QCoro::Task<QList<Element<R>>> list(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  co_return readList<R>(response);
}

template <class R>
QCoro::Task<std::optional<R>> recordIf200(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) co_return std::nullopt;
  const JsonDocument doc = response.objectDocument();
  co_return readRecord<R>(doc.root(), response);
}

template <class R>
QCoro::Task<R> record(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  const JsonDocument doc = response.objectDocument();
  co_return readRecord<R>(doc.root(), response);
}

// Gives `fallback` instead of any failure of the task.
template <class T>
QCoro::Task<T> caught(QCoro::Task<T> task, T fallback) {
  try {
    co_return co_await std::move(task);
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "api call failed:" << e.what();
  }
  co_return fallback;
}

}  // namespace ApiResult

// JSON values of texts for request bodies.
namespace ApiJson {
Json text(const QString& value);
Json text(const std::optional<QString>& value);  // null when absent
Json texts(const QList<QString>& values);
Json array(const QList<Json>& values);
// The writer outputs of request records, as one JSON array.
template <class R>
Json records(const QList<R>& values) {
  Json out = Json::array();
  for (const R& value : values) out.push_back(value.toJson());
  return out;
}
// The value under `key` of a request's JSON as a query value (null when missing).
QueryValue queryAt(const Json& object, const char* key);
// Every key of a request's JSON object as query parameters, in the object's order.
QueryParams queryOf(const Json& object);
// The text held under `key` of `object`, or nullopt when the key is missing or null.
std::optional<QString> textAt(const Json& object, const char* key);
}  // namespace ApiJson
