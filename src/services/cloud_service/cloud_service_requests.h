#pragma once

// What the cloud service's sources share: reading the records of an answer's "data", the JSON
// lists of the batch writes and their answers, the day bounds of the history reads, and the
// per-call clients with their headers and answers.
#include <QCoro/QCoroTask>
#include <QList>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "services/http/api_service/api_result.h"
#include "services/http/http_client.h"
#include "utils/date_time.h"
#include "utils/json.h"

namespace cloud_service_requests {

// "data" of a 200 answer when it is there and not null (absent otherwise). A 200 answer that
// is not JSON fails with ApiBodyError (from response.document()).
JsonView dataViewOn200(const HttpResponse& response, const JsonDocument& doc);

template <class R>
std::optional<ApiResult::Element<R>> readOnData(const HttpResponse& response) {
  if (response.status != 200) return std::nullopt;
  const JsonDocument doc = response.document();
  const JsonView data = dataViewOn200(response, doc);
  if (data.isAbsent()) return std::nullopt;
  return ApiResult::readRecord<R>(data, response);
}

template <class R>
QList<ApiResult::Element<R>> listOnData(const HttpResponse& response) {
  QList<ApiResult::Element<R>> out;
  if (response.status != 200) return out;
  const JsonDocument doc = response.document();
  const JsonView data = dataViewOn200(response, doc);
  if (data.isAbsent()) return out;
  if (!data.isArray())
    throw ApiBodyError(QStringLiteral("The answer to %1 %2 has no list").arg(QString::fromLatin1(response.method), response.path));
  data.forEachElement([&](const JsonView& entry) { out.append(ApiResult::readRecord<R>(entry, response)); });
  return out;
}

template <class T>
Json jsonArray(const QList<T>& list) {
  Json out = Json::array();
  for (const T& entry : list) {
    if constexpr (requires { entry->toJson(); }) {
      out.push_back(entry ? entry->toJson() : Json());
    } else {
      out.push_back(entry.toJson());
    }
  }
  return out;
}

// A batch write went through: status 200 (or 204 when `accept204`) and "code" the number 0 or
// the text "0".
QCoro::Task<bool> batch(QCoro::Task<HttpResponse> reply, bool accept204);

// The local midnight of the moment's day, "2024-05-01T00:00:00.000".
DateTime midnight(const DateTime& moment);

// The answer's body when it is a JSON object.
std::optional<Json> bodyObject(const HttpResponse& response);

// A client for one call: only 2xx are answers.
std::shared_ptr<HttpClient> perCallClient(bool intercepted);

// "content-type" and "device_type" of the customer writes.
HttpRequest& customerHeaders(HttpRequest& r);

// The stored branch's company id; ApiError when no branch (or none with a company) is stored.
QByteArray branchCompanyId();

// Status 200 and "code" the number 0.
bool codeZero(const HttpResponse& response, const std::optional<Json>& body);

// The answer's "message" text; empty when there is none.
QString message(const std::optional<Json>& body);

}  // namespace cloud_service_requests
