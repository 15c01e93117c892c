#pragma once

#include <QByteArray>
#include <QString>

#include "utils/json.h"

class JsonUtil {
 public:
  // The body decoded as a JSON object. Throws Json::parse_error for malformed
  // text and Json::type_error when the top-level value is not an object.
  static Json convertBodyToJsonMap(const QByteArray& body);
  static Json convertBodyToJsonMap(const QString& body);
};
