#include "services/demo_store/demo_store_loader.h"
#include "utils/json_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QLoggingCategory>

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "models/printer/printer.h"
#include "models/receipt/virtual_receipt.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "platform/asset_paths.h"
#include "services/store/data/data_service.h"
#include "utils/log_categories.h"

namespace {

// The demo store names its pictures by their paths beside its file ("pictures/items/1001.png");
// in demo mode there is no server to give them an address, so they are read from the assets.
void _pictureFile(std::optional<QString>& url, const QString& folder) {
  if (!url || !url->startsWith(QLatin1String("pictures/")) || url->contains(QLatin1String(".."))) return;
  url = QUrl::fromLocalFile(QDir(folder).filePath(*url)).toString();
}

void _pictureFiles(Data& data, const QString& folder) {
  for (Image& image : data.images) _pictureFile(image.imageUrl, folder);
  for (MenuCategory& category : data.menuCategories) _pictureFile(category.imageUrl, folder);
}

}  // namespace

bool DemoStoreLoader::isDemoMode() { return qEnvironmentVariable("POS_DEMO_MODE") == "1"; }

DemoStoreLoader::File DemoStoreLoader::readFile(const QString& path) {
  const QString file = path.isEmpty() ? AssetPaths::path(DemoStore::dataAsset) : path;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    throw std::runtime_error(("demo store: cannot open " + file + ": " + in.errorString()).toStdString());
  const JsonDocument doc = JsonDocument::tryParse(in.readAll());
  if (!doc.ok()) throw std::runtime_error(("demo store: " + file + " is not JSON: ").toStdString() + doc.error());
  const JsonView data = doc.root()["data"];
  if (!doc.root().isObject() || !data.isObject())
    throw std::runtime_error(("demo store: " + file + " has no \"data\" object").toStdString());
  File out;
  out.data = Data::fromJson(data);
  _pictureFiles(*out.data, QFileInfo(file).absolutePath());
  const JsonView addresses = doc.root()["printerAddresses"];
  if (!addresses.isMissing()) {
    if (!addresses.isArray())
      throw std::runtime_error(("demo store: " + file + ": \"printerAddresses\" is not a list").toStdString());
    addresses.forEachElement([&](const JsonView& entry) {
      out.printerAddresses.append(PosTerminalLocalPrinterSettingOption::fromJson(entry));
    });
  }
  return out;
}

std::shared_ptr<Data> DemoStoreLoader::read(const QString& path) { return readFile(path).data; }

std::shared_ptr<const Data> DemoStoreLoader::load(const QString& path) {
  const File file = readFile(path);
  DataService::applyNow(file.data, DemoAccount::settings().branchId);
  adoptPrinters(*file.data, file.printerAddresses);
  return file.data;
}

PosTerminalLocalPrinterSetting DemoStoreLoader::printerSetting(
    const Data& data, const QList<PosTerminalLocalPrinterSettingOption>& addresses) {
  PosTerminalLocalPrinterSetting setting;
  QList<PosTerminalLocalPrinterSettingOption> sales, runners, packers;
  auto layoutOf = [&](const Printer& printer) -> const VirtualReceipt* {
    if (!printer.virtualReceiptID) return nullptr;
    for (const VirtualReceipt& receipt : data.virtualReceipts)
      if (receipt.id == printer.virtualReceiptID) return &receipt;
    return nullptr;
  };
  auto named = [](const std::optional<QString>& id) { return id && !id->isEmpty(); };
  for (const std::shared_ptr<Printer>& printer : data.printers) {
    if (!printer) continue;
    const PosTerminalLocalPrinterSettingOption* address = nullptr;
    for (const PosTerminalLocalPrinterSettingOption& option : addresses)
      if (option.id == printer->id && !option.ip.isEmpty()) address = &option;
    const VirtualReceipt* layout = layoutOf(*printer);
    if (!address || !layout) continue;
    if (named(layout->salesReceiptID)) sales.append(*address);
    if (named(layout->kitchenReceiptID)) runners.append(*address);
    if (named(layout->packerReceiptID)) packers.append(*address);
  }
  setting.salesPrinters = sales;
  setting.runnerPrinters = runners;
  setting.packerPrinters = packers;
  setting.reportPrinters = sales;
  return setting;
}

namespace {

bool _hasPrinterAddress(const PosTerminalLocalPrinterSetting& s) {
  for (const auto* list : {&s.salesPrinters, &s.runnerPrinters, &s.packerPrinters, &s.reportPrinters})
    for (const PosTerminalLocalPrinterSettingOption& option : *list)
      if (!option.ip.isEmpty()) return true;
  return false;
}

}  // namespace

bool DemoStoreLoader::adoptPrinters(const Data& data, const QList<PosTerminalLocalPrinterSettingOption>& addresses) {
  std::optional<PosTerminalSetting> stored;
  try {
    stored = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    // A stored setting that does not read is the terminal's own: it is not replaced.
    qCWarning(lcServices).noquote() << "demo store: the terminal's settings do not read, its printers stay:" << e.what();
    return false;
  }
  if (stored && _hasPrinterAddress(stored->localPrinterSetting)) return false;
  const PosTerminalLocalPrinterSetting printers = printerSetting(data, addresses);
  if (!_hasPrinterAddress(printers)) return false;
  PosTerminalSetting setting = stored.value_or(PosTerminalSetting{});
  if (!stored) {
    const std::optional<Branch> branch = LocalStorage::branch();
    setting.generalSetting.general.branchName =
        branch && branch->name ? *branch->name : DemoAccount::settings().branchName;
    setting.generalSetting.general.terminalName = LocalStorage::terminalName();
  }
  const bool format = setting.localPrinterSetting.isBOPrinterFormat;
  setting.localPrinterSetting = printers;
  setting.localPrinterSetting.isBOPrinterFormat = format;
  if (!LocalStorage::setPosTerminalSetting(setting)) {
    LocalStorage::logNotStored(LocalStorage::Keys::posTerminalSetting);
    return false;
  }
  return true;
}
