/*
 * Gives typed access to the terminal's preferences through SpUtil and to the store data through
 * StoreDataCache. The simple preference accessors are generated by macros that tie a method to its
 * key and default; records go through SpUtil as JSON with their own fromJson. The device address
 * is the one value this class also holds in memory itself, under a mutex. The cache accessors near
 * the end only forward, and they write no preferences.
 */
#include "local_storage/local_storage.h"

#include <algorithm>
#include <mutex>

#include "utils/json.h"
#include "utils/log_categories.h"
#include "utils/sp_utils.h"

namespace {

// Guards the kept device address. As a function-local static it exists from the first call on,
// whatever the order in which other statics are initialised.
std::mutex& _deviceIpMutex() {
  static std::mutex m;
  return m;
}

// Empty until setDeviceIP() is called; reading the address from the store does not fill it.
std::optional<QString>& _deviceIpKept() {
  static std::optional<QString> kept;
  return kept;
}

}  // namespace

void LocalStorage::logNotStored(const QString& key) {
  // Only the key is logged. Values such as the one under phoneVerificationToken stay out of the
  // log.
  qCWarning(lcStorage).noquote() << "Preferences:" << key << "is kept for this run only; it was not stored";
}

// The method name and the key are separate arguments because they can differ: verifyCodeToken()
// reads phoneVerificationToken. Keys needs no qualifier, since the body is in the scope of
// LocalStorage.
#define POS_TEXT_GETTER(name, key, def) \
  QString LocalStorage::name() { return SpUtil::getString(Keys::key, def); }
#define POS_TEXT_SETTER(setter, key) \
  bool LocalStorage::setter(const QString& value) { return SpUtil::putString(Keys::key, value); }
// Makes the getter and setter together from one key argument, so the two cannot drift to different
// keys.
#define POS_BOOL_ACCESSORS(name, setter, key, def)                        \
  bool LocalStorage::name() { return SpUtil::getBool(Keys::key, def); }   \
  bool LocalStorage::setter(bool value) { return SpUtil::putBool(Keys::key, value); }
// Takes no key argument, so the accessor must have the same name as its member of Keys. The value
// stays plain Json and is not turned into a record.
#define POS_JSON_ACCESSORS(name, setter)                                                   \
  std::optional<Json> LocalStorage::name() { return SpUtil::getObjectAwait(Keys::name); } \
  bool LocalStorage::setter(const std::optional<Json>& value) { return SpUtil::putObject(Keys::name, value); }

// The text behind a key is its name in the store: after a change to it, values saved under the old
// name are no longer found and the getter gives its default. deviceModel and printerIP get no
// setter here.
POS_TEXT_GETTER(companyId, companyId, QString())
POS_TEXT_SETTER(setCompanyId, companyId)
POS_TEXT_GETTER(branchId, branchId, QString())
POS_TEXT_SETTER(setBranchId, branchId)
POS_TEXT_GETTER(deviceId, deviceId, QString())
POS_TEXT_SETTER(setDeviceId, deviceId)
POS_TEXT_GETTER(terminalName, terminalName, QString())
POS_TEXT_SETTER(setTerminalName, terminalName)
POS_TEXT_GETTER(posMode, posMode, QString())
POS_TEXT_SETTER(setPosMode, posMode)
POS_TEXT_GETTER(sorvelCompanyId, sorvelCompanyId, QString())
POS_TEXT_SETTER(setSorvelCompanyId, sorvelCompanyId)
POS_TEXT_GETTER(deviceBrand, deviceBrand, QString())
POS_TEXT_SETTER(setDeviceBrand, deviceBrand)
POS_TEXT_GETTER(deviceModel, deviceModel, QString())
POS_TEXT_GETTER(serverIp, serverIp, defaultServerIp)
POS_TEXT_SETTER(setServerIp, serverIp)
POS_TEXT_GETTER(printerId, printerId, QString())
POS_TEXT_SETTER(setPrinterId, printerId)
POS_TEXT_GETTER(printerName, printerName, QString())
POS_TEXT_SETTER(setPrinterName, printerName)
POS_TEXT_GETTER(printerIP, printerIP, QString())
POS_TEXT_GETTER(printerType, printerType, printerTypeName(PrinterType::localPrinter))
POS_TEXT_SETTER(setPrinterType, printerType)
POS_TEXT_GETTER(receiptPaperSize, receiptPaperSize, QStringLiteral("80mm"))
POS_TEXT_SETTER(setReceiptPaperSize, receiptPaperSize)
POS_TEXT_GETTER(hardwareSerialNumber, hardwareSerialNumber, QString())
POS_TEXT_SETTER(setHardwareSerialNumber, hardwareSerialNumber)
POS_TEXT_GETTER(verifyCodeToken, phoneVerificationToken, QString())
POS_TEXT_SETTER(setVerifyCodeToken, phoneVerificationToken)

QString LocalStorage::deviceIP() {
  {
    // The lock covers only the copy in memory, and the text is returned by value, so the caller
    // holds nothing that a later setDeviceIP() could change.
    std::lock_guard guard(_deviceIpMutex());
    // Tests whether an address was set, not whether it has text: an empty address that was set is
    // returned as it is, without a look at the store.
    if (_deviceIpKept()) return *_deviceIpKept();
  }
  // Reached until the first setDeviceIP() of the run, and again after resetForTesting().
  return SpUtil::getString(Keys::deviceIP);
}

bool LocalStorage::setDeviceIP(const QString& value) {
  {
    std::lock_guard guard(_deviceIpMutex());
    // Kept before the store is written, so deviceIP() returns the new address even when the write
    // fails and this setter returns false.
    _deviceIpKept() = value;
  }
  // Written after the lock is released, so threads calling deviceIP() do not wait for the store.
  return SpUtil::putString(Keys::deviceIP, value);
}

POS_BOOL_ACCESSORS(isDemoMode, setIsDemoMode, isDemoMode, false)
POS_BOOL_ACCESSORS(acceptCreditCardPayment, setAcceptCreditCardPayment, acceptCreditCardPayment, true)
POS_BOOL_ACCESSORS(requestSignature, setRequestSignature, requestSignature, true)
POS_BOOL_ACCESSORS(creditCardTestMode, setCreditCardTestMode, creditCardTestMode, false)
POS_BOOL_ACCESSORS(resetOrdersOverviewDateRange, setResetOrdersOverviewDateRange, resetOrdersOverviewDateRange, true)
POS_BOOL_ACCESSORS(showCurrentStaffOrdersOnly, setShowCurrentStaffOrdersOnly, showCurrentStaffOrders, false)
POS_BOOL_ACCESSORS(enableLocalServer, setEnableLocalServer, enableLocalServer, false)
POS_BOOL_ACCESSORS(fullScreen, setFullScreen, fullScreen, false)

qint64 LocalStorage::currentLanguage() { return SpUtil::getInt(Keys::currentLanguage, 1); }
bool LocalStorage::setCurrentLanguage(qint64 value) { return SpUtil::putInt(Keys::currentLanguage, value); }

qint64 LocalStorage::printDelay() {
  // The upper limit is applied first, then the lower: a missing value is 0 and becomes 500, 1200
  // stays 1200, and 7000 becomes 5000.
  return std::max(std::min(SpUtil::getInt(Keys::printDelay, 0), maxPrintDelay), minPrintDelay);
}
// Stores the number as given, because the limits apply on reading: after setPrintDelay(100) the
// store holds 100 and printDelay() returns 500.
bool LocalStorage::setPrintDelay(qint64 value) { return SpUtil::putInt(Keys::printDelay, value); }

std::optional<PosTerminalSetting> LocalStorage::posTerminalSetting() {
  // fromJson is passed as the function that builds the record from the stored object; what it
  // throws reaches the caller.
  return SpUtil::getObj<PosTerminalSetting>(Keys::posTerminalSetting, &PosTerminalSetting::fromJson);
}
bool LocalStorage::setPosTerminalSetting(const std::optional<PosTerminalSetting>& value) {
  return SpUtil::putObject(Keys::posTerminalSetting, value);
}

std::optional<Branch> LocalStorage::branch() {
  return SpUtil::getObj<Branch>(Keys::branch, &Branch::fromJson);
}
bool LocalStorage::setBranch(const std::optional<Branch>& value) {
  return SpUtil::putObject(Keys::branch, value);
}

FloorPlanSetting LocalStorage::floorPlanSetting() {
  // The default passed last is what allows the dereference: without it a key with nothing stored
  // would give nullopt, as posTerminalSetting() does.
  return *SpUtil::getObj<FloorPlanSetting>(Keys::floorPlanSetting, &FloorPlanSetting::fromJson, FloorPlanSetting{});
}
bool LocalStorage::setFloorPlanSetting(const std::optional<FloorPlanSetting>& value) {
  // Passing nullopt clears the key, after which floorPlanSetting() returns the default again and
  // not an empty result.
  return SpUtil::putObject(Keys::floorPlanSetting, value);
}

TabletOrderSetting LocalStorage::tabletOrderSetting() {
  // Relies on the passed default in the same way as floorPlanSetting(), so callers need no check
  // for a missing setting.
  return *SpUtil::getObj<TabletOrderSetting>(Keys::tabletOrderSetting, &TabletOrderSetting::fromJson,
                                             TabletOrderSetting{});
}
bool LocalStorage::setTabletOrderSetting(const std::optional<TabletOrderSetting>& value) {
  return SpUtil::putObject(Keys::tabletOrderSetting, value);
}

std::optional<DeviceSetting> LocalStorage::tabletOrderDeviceSetting() {
  // No default is passed, so the caller must handle nullopt, unlike with tabletOrderSetting().
  return SpUtil::getObj<DeviceSetting>(Keys::tabletOrderDeviceSetting, &DeviceSetting::fromJson);
}
bool LocalStorage::setTabletOrderDeviceSetting(const std::optional<DeviceSetting>& value) {
  return SpUtil::putObject(Keys::tabletOrderDeviceSetting, value);
}

std::optional<CreditCardTerminal> LocalStorage::creditCardTerminal() {
  return SpUtil::getObj<CreditCardTerminal>(Keys::creditCardTerminal, &CreditCardTerminal::fromJson);
}
bool LocalStorage::setCreditCardTerminal(const std::optional<CreditCardTerminal>& value) {
  return SpUtil::putObject(Keys::creditCardTerminal, value);
}

// Uses the one name for both the method and the key.
POS_JSON_ACCESSORS(magtekDevice, setMagtekDevice)

#undef POS_TEXT_GETTER
#undef POS_TEXT_SETTER
#undef POS_BOOL_ACCESSORS
#undef POS_JSON_ACCESSORS

std::optional<Json> LocalStorage::idTech() { return SpUtil::getObjectAwait(Keys::idTech); }

void LocalStorage::resetForTesting() {
  // Takes the same mutex as the address accessors, as it clears the copy they share.
  std::lock_guard guard(_deviceIpMutex());
  _deviceIpKept().reset();
}

// Store data caches.

#define POS_CACHE_ACCESSORS(name, setter, Type)                                             \
  const Type& LocalStorage::name() { return StoreDataCache::instance().name(); }          \
  void LocalStorage::name(Type value) { StoreDataCache::instance().setter(std::move(value)); }

// Each line makes two overloads, told apart by their parameter: without one it reads and returns a
// reference, with one it replaces the data. The writer takes its value by copy and moves it on, so
// a caller that passes a temporary or moves its list in avoids duplicating it.
POS_CACHE_ACCESSORS(menus, setMenus, QList<std::shared_ptr<Menu>>)
using CategoryMap = OrderedMap<qint64, MenuCategory>;
// The alias is needed because the comma in OrderedMap<qint64, MenuCategory> would split the type
// into two macro arguments.
POS_CACHE_ACCESSORS(menuCategories, setMenuCategories, CategoryMap)
POS_CACHE_ACCESSORS(menuItems, setMenuItems, QList<std::shared_ptr<MenuItem>>)
using ItemMap = OrderedMap<qint64, std::shared_ptr<MenuItem>>;
// ItemMap is an alias for the same reason as CategoryMap.
POS_CACHE_ACCESSORS(menuItemMap, setMenuItemMap, ItemMap)
POS_CACHE_ACCESSORS(menuItemNameList, setMenuItemNameList, NameTable)
POS_CACHE_ACCESSORS(variantsNameList, setVariantsNameList, NameTable)
POS_CACHE_ACCESSORS(modifierGroupNameList, setModifierGroupNameList, NameTable)
POS_CACHE_ACCESSORS(modifierItemNameList, setModifierItemNameList, NameTable)
POS_CACHE_ACCESSORS(specialRequestPrefixes, setSpecialRequestPrefixes, QList<SpecialRequestPrefix>)
POS_CACHE_ACCESSORS(specialRequestGroups, setSpecialRequestGroups, QList<ModifierGroup::Ptr>)

QList<std::shared_ptr<MenuMenuItem>> LocalStorage::menuBookItems() {
  // The list is returned by value, but its elements are shared pointers: a copy of the list still
  // points to the same entries.
  return StoreDataCache::instance().menuBookItems();
}
void LocalStorage::menuBookItems(const QList<std::shared_ptr<MenuMenuItem>>& entries) {
  StoreDataCache::instance().setMenuBookItems(entries);
}
std::shared_ptr<MenuMenuItem> LocalStorage::getMenuBookItem(qint64 menuId, qint64 menuItemId) {
  return StoreDataCache::instance().getMenuBookItem(menuId, menuItemId);
}
// Unlike the staff maps, the printers have no writer in this class.
const OrderedMap<QString, std::shared_ptr<Printer>>& LocalStorage::printers() {
  return StoreDataCache::instance().printers();
}
std::shared_ptr<Printer> LocalStorage::getPrinter(const QString& id) {
  return StoreDataCache::instance().printerById(id);
}
const OrderedMap<qint64, Staff>& LocalStorage::staffMapper() {
  return StoreDataCache::instance().staffMapper();
}
// Takes a list although the reader returns a map by id, so what staffMapper() returns cannot be
// passed back in directly.
void LocalStorage::staffMapper(const QList<Staff>& staff) {
  StoreDataCache::instance().setStaffMapper(staff);
}
const OrderedMap<qint64, StaffType>& LocalStorage::staffTypeMapper() {
  return StoreDataCache::instance().staffTypeMapper();
}
void LocalStorage::staffTypeMapper(const QList<StaffType>& types) {
  StoreDataCache::instance().setStaffTypeMapper(types);
}
// Returns the record by value in an optional, which the caller must check before use.
std::optional<Staff> LocalStorage::getStaff(qint64 id) { return StoreDataCache::instance().getStaff(id); }
std::optional<StaffType> LocalStorage::getStaffType(qint64 id) {
  return StoreDataCache::instance().getStaffType(id);
}
std::optional<Staff> LocalStorage::getStaffByNickName(const QString& nickName) {
  return StoreDataCache::instance().getStaffByNickName(nickName);
}
QStringList LocalStorage::notifierPOSs() { return StoreDataCache::instance().notifierPOSs(); }
// The optional goes to the cache as it is, nullopt included, while the reader returns a plain
// list.
void LocalStorage::notifierPOSs(std::optional<QStringList> value) {
  StoreDataCache::instance().setNotifierPOSs(std::move(value));
}
