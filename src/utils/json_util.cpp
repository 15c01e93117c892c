#include "utils/json.h"
#include "utils/json_util.h"
#include "utils/json_text.h"

Json JsonUtil::convertBodyToJsonMap(const QByteArray& body) {
  Json json = parseJsonText(body.constData(), body.constData() + body.size());
  if (!json.is_object())
    throw Json::type_error::create(302, std::string("type must be object, but is ") + json.type_name(), &json);
  return json;
}

Json JsonUtil::convertBodyToJsonMap(const QString& body) { return convertBodyToJsonMap(body.toUtf8()); }
