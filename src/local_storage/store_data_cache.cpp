#include "local_storage/store_data_cache.h"

#include "models/printer/printer.h"

namespace {
template <class T>
const T& _orEmpty(const std::optional<T>& value) {
  static const T empty{};
  return value ? *value : empty;
}
}  // namespace

StoreDataCache& StoreDataCache::instance() {
  static StoreDataCache cache;
  return cache;
}

const QList<std::shared_ptr<Menu>>& StoreDataCache::menus() const { return _orEmpty(_menus); }
void StoreDataCache::setMenus(QList<std::shared_ptr<Menu>> menus) { _menus = std::move(menus); }

const OrderedMap<qint64, MenuCategory>& StoreDataCache::menuCategories() const {
  return _orEmpty(_menuCategories);
}
void StoreDataCache::setMenuCategories(OrderedMap<qint64, MenuCategory> categories) {
  _menuCategories = std::move(categories);
}

const QList<std::shared_ptr<MenuItem>>& StoreDataCache::menuItems() const {
  return _orEmpty(_menuItems);
}
void StoreDataCache::setMenuItems(QList<std::shared_ptr<MenuItem>> items) {
  _menuItems = std::move(items);
}

const OrderedMap<qint64, std::shared_ptr<MenuItem>>& StoreDataCache::menuItemMap() const {
  return _orEmpty(_menuItemMap);
}
void StoreDataCache::setMenuItemMap(OrderedMap<qint64, std::shared_ptr<MenuItem>> map) {
  _menuItemMap = std::move(map);
}
std::shared_ptr<MenuItem> StoreDataCache::menuItemById(qint64 id) const {
  if (!_menuItemMap) return nullptr;
  const auto* found = _menuItemMap->find(id);
  return found ? *found : nullptr;
}

StoreDataCache::MenuBook StoreDataCache::menuBookOf(const QList<std::shared_ptr<MenuMenuItem>>& entries) {
  MenuBook book;
  for (const auto& entry : entries) {
    if (!entry || !entry->menuId || !entry->menuItemId) continue;
    auto* menu = book.find(*entry->menuId);
    if (!menu) {
      book.insert(*entry->menuId, {});
      menu = book.find(*entry->menuId);
    }
    menu->insert(*entry->menuItemId, entry);
  }
  return book;
}

void StoreDataCache::setMenuBookItems(const QList<std::shared_ptr<MenuMenuItem>>& entries) {
  _menuBook = menuBookOf(entries);
}

void StoreDataCache::swapMenuTables(MenuTables& tables) {
  std::swap(_menus, tables.menus);
  std::swap(_menuCategories, tables.menuCategories);
  std::swap(_menuItems, tables.menuItems);
  std::swap(_menuItemMap, tables.menuItemMap);
  std::swap(_menuBook, tables.menuBook);
  std::swap(_menuItemNameList, tables.menuItemNameList);
  std::swap(_variantsNameList, tables.variantsNameList);
  std::swap(_modifierGroupNameList, tables.modifierGroupNameList);
  std::swap(_modifierItemNameList, tables.modifierItemNameList);
  std::swap(_specialRequestPrefixes, tables.specialRequestPrefixes);
  std::swap(_specialRequestGroups, tables.specialRequestGroups);
}

QList<std::shared_ptr<MenuMenuItem>> StoreDataCache::menuBookItems() const {
  QList<std::shared_ptr<MenuMenuItem>> out;
  for (const auto& [menuId, items] : _menuBook) {
    for (const auto& [itemId, entry] : items) out.append(entry);
  }
  return out;
}

std::shared_ptr<MenuMenuItem> StoreDataCache::getMenuBookItem(qint64 menuId,
                                                              qint64 menuItemId) const {
  const auto* menu = _menuBook.find(menuId);
  if (!menu) return nullptr;
  const auto* entry = menu->find(menuItemId);
  return entry ? *entry : nullptr;
}

QList<std::shared_ptr<MenuMenuItem>> StoreDataCache::menuBookItemsOfMenu(qint64 menuId) const {
  const auto* menu = _menuBook.find(menuId);
  return menu ? menu->values() : QList<std::shared_ptr<MenuMenuItem>>{};
}

const QList<SpecialRequestPrefix>& StoreDataCache::specialRequestPrefixes() const {
  return _orEmpty(_specialRequestPrefixes);
}
void StoreDataCache::setSpecialRequestPrefixes(QList<SpecialRequestPrefix> prefixes) {
  _specialRequestPrefixes = std::move(prefixes);
}

const QList<ModifierGroup::Ptr>& StoreDataCache::specialRequestGroups() const {
  return _orEmpty(_specialRequestGroups);
}
void StoreDataCache::setSpecialRequestGroups(QList<ModifierGroup::Ptr> groups) {
  _specialRequestGroups = std::move(groups);
}

std::shared_ptr<Printer> StoreDataCache::printerById(const QString& id) const {
  const auto* found = _printers.find(id);
  return found ? *found : nullptr;
}

namespace {
template <class T>
OrderedMap<qint64, T> _byId(const QList<T>& records) {
  OrderedMap<qint64, T> out;
  out.reserve(records.size());
  for (const T& record : records) {
    if (record.id) out.insert(*record.id, record);
  }
  return out;
}
template <class T>
std::optional<T> _at(const OrderedMap<qint64, T>& map, qint64 id) {
  const T* found = map.find(id);
  return found ? std::optional<T>(*found) : std::nullopt;
}
}  // namespace

void StoreDataCache::setStaffMapper(const QList<Staff>& staff) { _staff = _byId(staff); }
void StoreDataCache::setStaffTypeMapper(const QList<StaffType>& types) { _staffTypes = _byId(types); }
std::optional<Staff> StoreDataCache::getStaff(qint64 id) const { return _at(_staff, id); }
std::optional<StaffType> StoreDataCache::getStaffType(qint64 id) const { return _at(_staffTypes, id); }

std::optional<Staff> StoreDataCache::getStaffByNickName(const QString& nickName) const {
  for (const auto& [id, staff] : _staff) {
    if (staff.nickName == nickName) return staff;
  }
  return std::nullopt;
}

void StoreDataCache::clear() { *this = StoreDataCache(); }
