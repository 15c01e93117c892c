#pragma once

// The few conversions every part of the store server makes between its JSON trees, Qt's texts
// and the requests and answers of its endpoints.

#include <QString>

#include <exception>
#include <optional>
#include <string>

#include "http_endpoint.h"
#include "utils/json.h"

namespace store_server::json_text {

inline std::string _s(const QString& text) { return text.toStdString(); }
// A JSON text as a QString; "" for anything that is not a text.
inline QString _q(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}
// A flag of a record; `fallback` when it is missing, null or not a flag (a store's records
// carry null for a flag nobody set).
inline bool _flag(const Json& object, const char* key, bool fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
inline HttpAnswer _json(const Json& body, int status = 200) {
  return HttpAnswer::json(QByteArray::fromStdString(body.dump()), status);
}
// The body as JSON; nullopt when it does not read.
inline std::optional<Json> _body(const HttpCall& call) {
  try {
    return Json::parse(call.body.toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
inline const HttpAnswer kNotJson = HttpAnswer::text(QStringLiteral("The request's body is not JSON"), 400);

}  // namespace store_server::json_text
