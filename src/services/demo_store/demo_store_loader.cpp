#include "services/demo_store/demo_store_loader.h"
#include "utils/json_view.h"

#include <QFile>

#include <stdexcept>

#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "platform/asset_paths.h"
#include "services/store/data/data_service.h"

bool DemoStoreLoader::isDemoMode() { return qEnvironmentVariable("POS_DEMO_MODE") == "1"; }

std::shared_ptr<Data> DemoStoreLoader::read(const QString& path) {
  const QString file = path.isEmpty() ? AssetPaths::path(DemoStore::dataAsset) : path;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    throw std::runtime_error(("demo store: cannot open " + file + ": " + in.errorString()).toStdString());
  const JsonDocument doc = JsonDocument::tryParse(in.readAll());
  if (!doc.ok()) throw std::runtime_error(("demo store: " + file + " is not JSON: ").toStdString() + doc.error());
  const JsonView data = doc.root()["data"];
  if (!doc.root().isObject() || !data.isObject())
    throw std::runtime_error(("demo store: " + file + " has no \"data\" object").toStdString());
  return Data::fromJson(data);
}

std::shared_ptr<const Data> DemoStoreLoader::load(const QString& path) {
  const std::shared_ptr<Data> data = read(path);
  DataService::applyNow(data, DemoAccount::settings().branchId);
  return data;
}
