#include "services/store/data/data_service.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/printer/printer.h"
#include "models/store_data/applied_store_data.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "platform/firebase_analytics_utils.h"
#include "platform/window_link.h"
#include "print_util/canvas/print_utils.h"
#include "receipt_generator/model/receipt_templates.h"
#include "services/demo_store/demo_store_loader.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/ostrel_service/ostrel_service.h"
#include "utils/async/off_thread.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "services/store/data/data_log.h"
#include "services/store/data/menu_linker.h"

namespace {

struct ProcessSlot {
  std::shared_ptr<const Data> storeData;
  // Counts the applies started; an apply read off the UI thread is filed only while no later
  // one has started.
  quint64 applies = 0;
  // The payloads being read or linked off the UI thread now.
  int reading = 0;
  std::optional<QString> logoBase64;
  std::optional<QImage> logoImage;
  bool registrationAttempted = false;
  DataService::Hooks hooks;
};

ProcessSlot& _slot() {
  static ProcessSlot slot;
  return slot;
}

OrderedMap<QString, std::shared_ptr<Printer>> _printerTable(const QList<std::shared_ptr<Printer>>& printers) {
  OrderedMap<QString, std::shared_ptr<Printer>> table;
  for (const auto& printer : printers) {
    if (printer) table.insert(printer->id, printer);
  }
  return table;
}

// A payload made ready to apply: everything that can fail is done here, nothing is filed.
struct PreparedStore {
  std::shared_ptr<const Data> data;
  Branch branch;
  CatalogueData catalogue;
  StoreDataCache::MenuTables menu;
  OrderedMap<QString, std::shared_ptr<Printer>> printers;
  ReceiptTemplates templates;
  std::shared_ptr<const AppliedStoreData> applied;
  bool storesIdentity = false;  // also store "branchId" and "companyId" (a payload of our choosing)
};

// Touches nothing but the payload: it runs on a worker thread as well. `branchId` is the
// branch to take; `storesIdentity` when it is one of our choosing.
PreparedStore _prepare(const std::shared_ptr<Data>& data, const QString& branchId, bool storesIdentity) {
  if (!data) throw std::invalid_argument("no store data to apply");
  PreparedStore p;
  p.data = data;
  p.storesIdentity = storesIdentity;
  const auto branch = std::find_if(data->branches.cbegin(), data->branches.cend(),
                                   [&](const Branch& b) { return b.id == branchId; });
  if (branch == data->branches.cend()) {
    throw std::runtime_error("the store data has no branch with the stored branch id");
  }
  p.branch = *branch;
  if (!data->menus) throw std::runtime_error("the store data has no menu list");
  p.catalogue = data->catalogueData();
  p.menu = linkMenuCatalogue(p.catalogue).tables();
  p.printers = _printerTable(data->printers);
  p.templates = ReceiptTemplates{.virtualReceipts = data->virtualReceipts,
                                 .salesReceipt = data->salesReceipt,
                                 .kitchenReceipt = data->kitchenReceipt,
                                 .packerReceipt = data->packerReceipt,
                                 .closeOutReportSetting = data->closeOutReportSetting};
  p.applied = std::make_shared<AppliedStoreData>(data->appliedStoreData());
  return p;
}

PreparedStore _prepareHere(const std::shared_ptr<Data>& data, const std::optional<QString>& ownBranchId) {
  return _prepare(data, ownBranchId.value_or(LocalStorage::branchId()), ownBranchId.has_value());
}

// Files a prepared payload everywhere at once; nothing here waits or is expected to fail. The
// payload and the menu caches it replaces are freed on a worker thread (the last references
// to a large menu book take a while to let go).
void _commit(PreparedStore&& p) {
  ProcessSlot& slot = _slot();
  ++slot.applies;
  std::shared_ptr<const Data> replaced = std::exchange(slot.storeData, p.data);
  slot.logoImage.reset();
  // The hand-held receipts download the logo of the store data now in force.
  PrintUtils::clearCachedLogo();
  if (!LocalStorage::setBranch(p.branch)) LocalStorage::logNotStored(LocalStorage::Keys::branch);
  if (p.storesIdentity) {
    if (!LocalStorage::setBranchId(p.branch.id.value_or(QString()))) LocalStorage::logNotStored(LocalStorage::Keys::branchId);
    if (!LocalStorage::setCompanyId(p.branch.companyID.value_or(QString()))) LocalStorage::logNotStored(LocalStorage::Keys::companyId);
  }
  StoreDataCache::instance().swapMenuTables(p.menu);
  StoreDataCache::instance().setPrinters(std::move(p.printers));
  StoreDataCache::instance().setStaffMapper(p.data->staffs);
  StoreDataCache::instance().setStaffTypeMapper(p.data->staffTypes);
  ReceiptTemplates::install(std::move(p.templates));
  AppliedStoreData::apply(std::move(p.applied));
  p.data = std::move(replaced);
  freeOffThread(std::move(p));
}

// Reads and prepares a payload's text on a worker thread.
QCoro::Task<std::shared_ptr<PreparedStore>> _prepareOffThread(HttpResponse response, QString branchId) {
  return offThread([response = std::move(response), branchId = std::move(branchId)] {
    return std::make_shared<PreparedStore>(_prepare(DataApi::readPayload(response), branchId, false));
  });
}

// Counts a payload being read off the UI thread while it lives; the last one to end tells
// the service's watchers of readsSettled.
class ReadingPayload {
 public:
  explicit ReadingPayload(DataService* service) : _service(service) { ++_slot().reading; }
  ~ReadingPayload() {
    if (--_slot().reading == 0 && _service) emit _service->readsSettled();
  }
  ReadingPayload(const ReadingPayload&) = delete;
  ReadingPayload& operator=(const ReadingPayload&) = delete;

 private:
  QPointer<DataService> _service;
};

QCoro::Task<bool> _registerDevice() {
  const auto& hook = _slot().hooks.registerDevice;
  if (hook) return hook();
  return OstrelService::registerDevice();
}

bool _isMainWindow() {
  const auto& hook = _slot().hooks.isMainWindow;
  return hook ? hook() : WindowLink::instance().windowId() == 0;
}

}  // namespace

void DataService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<DataService>(); });
}

std::shared_ptr<DataService> DataService::read() { return Providers::read<DataService>(providerName); }

std::shared_ptr<const Data> DataService::storeData() { return _slot().storeData; }

void DataService::setStoreData(std::shared_ptr<const Data> data) { _slot().storeData = std::move(data); }

std::optional<QString> DataService::storeLogoBase64() { return _slot().logoBase64; }

std::optional<QImage> DataService::storeLogoImage() { return _slot().logoImage; }

void DataService::setStoreLogoImage(std::optional<QImage> image) { _slot().logoImage = std::move(image); }

void DataService::setHooks(Hooks hooks) { _slot().hooks = std::move(hooks); }

bool DataService::isMainWindow() { return _isMainWindow(); }

void DataService::resetForTesting() {
  Hooks hooks = std::move(_slot().hooks);
  _slot() = ProcessSlot{};
  _slot().hooks = std::move(hooks);
}

QCoro::Task<bool> DataService::getDataFromPos() {
  QPointer<DataService> self(this);
  const std::optional<Branch> branch = LocalStorage::branch();
  if (!branch || !branch->id) co_return false;

  ProcessSlot& slot = _slot();
  if (!slot.registrationAttempted && _isMainWindow()) {
    slot.registrationAttempted = true;
    try {
      co_await _registerDevice();
    } catch (const std::exception& e) {
      logDataError(QStringLiteral("Ostrel registration failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self) co_return false;
  }

  QString failure;
  try {
    HttpResponse reply = co_await DataApi().getPayloadReply(*branch);
    if (!self) co_return false;
    // False only when a newer payload came meanwhile: that one is applied instead.
    co_await applyFetchedReply(std::move(reply));
    co_return true;
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // The reason never holds the payload: reading errors name the key path and the kind only.
  logDataError(QStringLiteral("Get data from the store server failed: ") + failure);
  spawn(FirebaseCrashlyticsUtils::recordError(QStringLiteral("Get Data From Pos Failed - branchId: ") + *branch->id),
        nullptr);
  co_return false;
}

void DataService::applyNow(std::shared_ptr<Data> data, const std::optional<QString>& branchId) {
  _commit(_prepareHere(data, branchId));
  if (Providers::exists(providerName)) emit read()->changed();
}

void DataService::_announce() {
  emit changed();
  if (Providers::exists(providerName)) {
    const auto registered = read();
    if (registered.get() != this) emit registered->changed();
  }
}

QCoro::Task<> DataService::applyFetchedData(std::shared_ptr<Data> data) {
  co_await applyFetchedDataIf(std::move(data), {});
}

QCoro::Task<bool> DataService::applyFetchedReply(HttpResponse response) {
  QPointer<DataService> self(this);
  ++_slot().applies;
  const quint64 ticket = _slot().applies;
  // Counted until this payload is filed or dropped (or fails).
  std::optional<ReadingPayload> reading(std::in_place, this);
  // Named, not temporaries of the co_await (the compiler destroys those twice).
  QString branchId = LocalStorage::branchId();
  QCoro::Task<std::shared_ptr<PreparedStore>> preparing = _prepareOffThread(std::move(response), std::move(branchId));
  std::shared_ptr<PreparedStore> prepared = co_await std::move(preparing);
  if (!self) co_return false;
  if (_slot().applies != ticket) {
    // A later payload was given meanwhile: it is the one that counts. The caller goes on once
    // it is in use (or has failed), not while it is still being read.
    qCInfo(lcPosData) << "A store payload was dropped: a newer one came while it was read";
    freeOffThread(std::move(prepared));
    reading.reset();
    if (_slot().reading > 0) co_await qCoro(this, &DataService::readsSettled);
    co_return false;
  }
  const std::shared_ptr<const Data> data = prepared->data;
  _commit(std::move(*prepared));
  freeOffThread(std::move(prepared));
  reading.reset();
  _announce();
  co_await _fetchLogo(data);
  co_return true;
}

QCoro::Task<bool> DataService::applyFetchedDataIf(std::shared_ptr<Data> data, ApplyTest shouldApply) {
  QPointer<DataService> self(this);
  ++_slot().applies;
  const quint64 ticket = _slot().applies;
  // Linking a large payload takes longer than a frame: on a worker thread.
  auto link = [data, branchId = LocalStorage::branchId()] {
    return std::make_shared<PreparedStore>(_prepare(data, branchId, false));
  };
  // Counted until this payload is filed or dropped (or fails).
  std::optional<ReadingPayload> reading(std::in_place, this);
  QCoro::Task<std::shared_ptr<PreparedStore>> linking = offThread(std::move(link));
  std::shared_ptr<PreparedStore> linked = co_await std::move(linking);
  PreparedStore prepared = std::move(*linked);
  linked.reset();
  if (!self) co_return false;
  if (!shouldApply && _slot().applies != ticket) {
    qCInfo(lcPosData) << "A store payload was dropped: a newer one came while it was linked";
    freeOffThread(std::move(prepared));
    reading.reset();
    if (_slot().reading > 0) co_await qCoro(this, &DataService::readsSettled);
    co_return false;
  }
  // Asked of the linked payload: linking orders the lists and fills the links in place, so only
  // two linked payloads compare as the server sent them.
  constexpr int kApplyTestRounds = 3;
  for (int round = 1; shouldApply; ++round) {
    const std::shared_ptr<const Data> current = storeData();
    const bool apply = co_await shouldApply(current, prepared.data);
    if (!self) co_return false;
    if (storeData() == current) {
      if (!apply) {
        // Nothing new: the fetched payload and all linked from it go on a worker (freeing a large
        // store's records here would hold the screen up for longer than a frame).
        data.reset();
        freeOffThread(std::move(prepared));
        co_return false;
      }
      break;
    }
    // Another payload came into use meanwhile: the answer was about the one before it.
    if (round == kApplyTestRounds) break;
  }
  _commit(std::move(prepared));
  reading.reset();
  _announce();
  co_await _fetchLogo(data);
  co_return true;
}

QCoro::Task<> DataService::_fetchLogo(std::shared_ptr<const Data> data) {
  if (!data->company || !data->company->imageID) co_return;
  const auto image = std::find_if(data->images.cbegin(), data->images.cend(),
                                  [&](const Image& i) { return i.id == data->company->imageID; });
  if (image == data->images.cend() || !image->imageUrl || image->imageUrl->isEmpty()) co_return;

  const QUrl url(*image->imageUrl, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) ||
      url.host().isEmpty()) {
    logDataError(QStringLiteral("The store logo address is not an http address"));
    co_return;
  }
  HttpOptions options;
  options.storeServerHeaders = false;
  options.baseUrl =
      url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
  QString path = url.path(QUrl::FullyEncoded);
  if (path.isEmpty()) path = QStringLiteral("/");
  if (url.hasQuery()) path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
  HttpRequest request = HttpRequest::make("GET", path);
  try {
    const auto client = HttpClient::create(options);
    const HttpResponse response = co_await client->send(std::move(request));
    if (response.status != 200) {
      logDataError(QStringLiteral("The store logo was not fetched: status ") + QString::number(response.status));
      co_return;
    }
    // A newer payload applied meanwhile keeps its own logo.
    if (storeData() != data) co_return;
    _slot().logoBase64 = QString::fromLatin1(response.body.toBase64());
  } catch (const std::exception& e) {
    logDataError(QStringLiteral("The store logo was not fetched: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<bool> DataService::loadDemoData(QString path) {
  const DemoStoreLoader::File file = DemoStoreLoader::readFile(path);
  const std::shared_ptr<Data> data = file.data;
  _commit(_prepareHere(data, DemoAccount::settings().branchId));
  // A new terminal prints on the demo store's printers.
  DemoStoreLoader::adoptPrinters(*data, file.printerAddresses);
  _announce();
  co_await _fetchLogo(data);
  co_return true;
}

QCoro::Task<> DataService::cancelReload() {
  try {
    co_await DataApi().cancelReload();
  } catch (const std::exception& e) {
    logDataError(QStringLiteral("The store server was not told of the declined reload: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> DataService::reloadMenuItem(qint64 menuItemId) {
  try {
    co_await DataApi().menuItemInvalidate(menuItemId);
  } catch (const std::exception& e) {
    logDataError(QStringLiteral("The item reload was not asked for: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<bool> DataService::reloadData() {
  try {
    co_return co_await DataApi().dataInvalidate();
  } catch (const std::exception& e) {
    logDataError(QStringLiteral("The store server did not reload its data: ") + QString::fromUtf8(e.what()));
  }
  co_return false;
}

bool DataService::saveMenu(const CatalogueData& data) {
  if (!data.menus) {
    logDataError(QStringLiteral("Store data without a menu list"));
    return false;
  }
  linkMenuCatalogue(data).commit();
  return true;
}

bool DataService::replaceMenuBookItem(const std::shared_ptr<MenuItem>& item, qint64 menuId) {
  const std::shared_ptr<const Data> current = storeData();
  if (!current || !current->menus || !item || !item->id) return false;

  QList<std::shared_ptr<MenuItem>> items = current->menuItems;
  qsizetype at = -1;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items.at(i) && items.at(i)->id == item->id) {
      at = i;
      break;
    }
  }
  if (at < 0) return false;

  std::shared_ptr<MenuMenuItem> placement;
  for (const auto& entry : item->menuBookItem) {
    if (entry && entry->menuId == menuId) {
      placement = entry;
      break;
    }
  }
  if (!placement) return false;

  std::shared_ptr<MenuMenuCategory> category;
  for (const auto& menu : *current->menus) {
    if (!menu || menu->id != menuId) continue;
    for (const auto& placed : menu->menuCategories) {
      if (placed && placed->menuCategoryID == placement->menuCategoryId) {
        category = placed;
        break;
      }
    }
    break;
  }
  if (!category) return false;

  for (const auto& entry : category->items) {
    if (!entry || entry->menuItemId != placement->menuItemId) continue;
    entry->defaultPrice = placement->defaultPrice;
    entry->prices = placement->prices;
    entry->multiPrice = placement->multiPrice;
  }
  items[at] = item;
  std::shared_ptr<const Data> next = current->copyWith([&](Data& d) { d.menuItems = std::move(items); });
  if (!saveMenu(next->catalogueData())) return false;
  _slot().storeData = std::move(next);
  emit changed();
  return true;
}

bool DataService::savePrinters(const QList<std::shared_ptr<Printer>>& printers) {
  try {
    StoreDataCache::instance().setPrinters(_printerTable(printers));
    return true;
  } catch (const std::exception& e) {
    logDataError(QStringLiteral("Saving the printers failed: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool DataService::savePrinters(const Data& data) { return savePrinters(data.printers); }

bool DataService::saveStaff(const QList<Staff>& staff, const QList<StaffType>& staffTypes) {
  try {
    StoreDataCache::instance().setStaffMapper(staff);
    StoreDataCache::instance().setStaffTypeMapper(staffTypes);
    return true;
  } catch (const std::exception& e) {
    logDataError(QStringLiteral("Saving the staff failed: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool DataService::saveStaff(const Data& data) { return saveStaff(data.staffs, data.staffTypes); }
