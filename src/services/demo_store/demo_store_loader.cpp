#include "services/demo_store/demo_store_loader.h"
#include "utils/json_text.h"

#include <QFile>

#include <stdexcept>

#include "models/vesk/data/data.h"
#include "models/vesk/data/demo_store.h"
#include "platform/asset_paths.h"
#include "services/vesk/data/data_service.h"

bool DemoStoreLoader::isDemoMode() { return qEnvironmentVariable("POS_DEMO_MODE") == "1"; }

std::shared_ptr<Data> DemoStoreLoader::read(const QString& path) {
  const QString file = path.isEmpty() ? AssetPaths::path(DemoStore::dataAsset) : path;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    throw std::runtime_error(("demo store: cannot open " + file + ": " + in.errorString()).toStdString());
  Json root;
  try {
    const QByteArray text = in.readAll();
    root = parseJsonText(text.constData(), text.constData() + text.size());
  } catch (const Json::exception& e) {
    throw std::runtime_error(("demo store: " + file + " is not JSON: ").toStdString() + e.what());
  }
  if (!root.is_object() || !root.contains("data") || !root["data"].is_object())
    throw std::runtime_error(("demo store: " + file + " has no \"data\" object").toStdString());
  return Data::fromJson(root["data"]);
}

std::shared_ptr<const Data> DemoStoreLoader::load(const QString& path) {
  const std::shared_ptr<Data> data = read(path);
  DataService::applyNow(data, DemoAccount::settings().branchId);
  return data;
}
