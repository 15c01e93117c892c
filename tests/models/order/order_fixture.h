#pragma once

#include <QFile>
#include <QString>

#include "utils/json.h"
#include "support/source_dir.h"

// The stored order text that carries every key of the order and its parts.
inline Json loadOrderFixture(const char* name = "order_full.json") {
  QFile file(sourcePath("/tests/models/order/fixtures/" + QString::fromLatin1(name)));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing fixture ") + name);
  return Json::parse(file.readAll().toStdString());
}

// The top-level keys of `json`, each holding null.
inline Json allKeysNull(const Json& json) {
  Json out = Json::object();
  for (auto it = json.begin(); it != json.end(); ++it) out[it.key()] = nullptr;
  return out;
}
