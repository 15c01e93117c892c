#include "services/demo_store/demo_store_loader.h"
#include "utils/json_text.h"

#include <QFile>

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "models/general/store_data/applied_store_data.h"
#include "models/vesk/data/data.h"
#include "models/vesk/data/demo_store.h"
#include "platform/asset_paths.h"
#include "receipt_generator/model/receipt_templates.h"
#include "services/vesk/data/data_service.h"

bool DemoStoreLoader::isDemoMode() { return qEnvironmentVariable("POS_DEMO_MODE") == "1"; }

std::shared_ptr<const Data> DemoStoreLoader::read(const QString& path) {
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

void DemoStoreLoader::apply(const Data& data) {
  LocalStorage::branchId(DemoStore::branchId);
  DataService::saveMenu(data.catalogueData());
  DataService::saveStaff(data.staffs, data.staffTypes);
  DataService::savePrinters(data.printers);
  ReceiptTemplates::install({
      .virtualReceipts = data.virtualReceipts,
      .salesReceipt = data.salesReceipt,
      .kitchenReceipt = data.kitchenReceipt,
      .packerReceipt = data.packerReceipt,
      .closeOutReportSetting = data.closeOutReportSetting,
  });
  AppliedStoreData::apply(std::make_shared<AppliedStoreData>(data.appliedStoreData()));
}

std::shared_ptr<const Data> DemoStoreLoader::load(const QString& path) {
  auto data = read(path);
  apply(*data);
  return data;
}
