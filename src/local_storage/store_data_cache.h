#pragma once

#include <QStringList>

#include <memory>
#include <optional>

#include "local_storage/ordered_map.h"
#include "models/menu/menu.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/menu/special_request_prefix.h"
#include "models/staff/staff.h"
#include "models/staff/staff_type.h"
#include "models/menu/menu_menu_item.h"

struct Printer;

// Language id to name (a name may be absent).
using LanguageNames = OrderedMap<qint64, std::optional<QString>>;
// Record id to its names by language.
using NameTable = OrderedMap<qint64, LanguageNames>;

// The in-memory store data that the program looks up by id, refilled from each store payload by
// the data service. Not persisted. UI thread only; every setter replaces a whole cache, so a
// reader sees either the old or the new contents. LocalStorage's cache accessors forward here.
// Caches that start absent read as empty until the first payload.
class StoreDataCache {
 public:
  static StoreDataCache& instance();

  const QList<std::shared_ptr<Menu>>& menus() const;
  void setMenus(QList<std::shared_ptr<Menu>> menus);

  const OrderedMap<qint64, MenuCategory>& menuCategories() const;
  void setMenuCategories(OrderedMap<qint64, MenuCategory> categories);

  // One element per placement of a linked item, in menu, category, item order.
  const QList<std::shared_ptr<MenuItem>>& menuItems() const;
  void setMenuItems(QList<std::shared_ptr<MenuItem>> items);

  const OrderedMap<qint64, std::shared_ptr<MenuItem>>& menuItemMap() const;
  void setMenuItemMap(OrderedMap<qint64, std::shared_ptr<MenuItem>> map);
  // The item under that id, or none.
  std::shared_ptr<MenuItem> menuItemById(qint64 id) const;

  // Rebuilds the menu book: every entry filed under its menu id and item id, a later entry
  // replacing an earlier one with the same pair. Entries without both ids are skipped.
  void setMenuBookItems(const QList<std::shared_ptr<MenuMenuItem>>& entries);
  // Every entry, menu by menu in the order the menus were first filed, within a menu in the
  // order the item ids were first filed.
  QList<std::shared_ptr<MenuMenuItem>> menuBookItems() const;
  std::shared_ptr<MenuMenuItem> getMenuBookItem(qint64 menuId, qint64 menuItemId) const;
  // The entries of one menu, in filing order.
  QList<std::shared_ptr<MenuMenuItem>> menuBookItemsOfMenu(qint64 menuId) const;

  const NameTable& menuItemNameList() const { return _menuItemNameList; }
  void setMenuItemNameList(NameTable table) { _menuItemNameList = std::move(table); }
  const NameTable& variantsNameList() const { return _variantsNameList; }
  void setVariantsNameList(NameTable table) { _variantsNameList = std::move(table); }
  const NameTable& modifierGroupNameList() const { return _modifierGroupNameList; }
  void setModifierGroupNameList(NameTable table) { _modifierGroupNameList = std::move(table); }
  const NameTable& modifierItemNameList() const { return _modifierItemNameList; }
  void setModifierItemNameList(NameTable table) { _modifierItemNameList = std::move(table); }

  const QList<SpecialRequestPrefix>& specialRequestPrefixes() const;
  void setSpecialRequestPrefixes(QList<SpecialRequestPrefix> prefixes);
  const QList<ModifierGroup::Ptr>& specialRequestGroups() const;
  void setSpecialRequestGroups(QList<ModifierGroup::Ptr> groups);

  // Store printers by id.
  const OrderedMap<QString, std::shared_ptr<Printer>>& printers() const { return _printers; }
  void setPrinters(OrderedMap<QString, std::shared_ptr<Printer>> printers) {
    _printers = std::move(printers);
  }
  std::shared_ptr<Printer> printerById(const QString& id) const;

  // Staff and staff types by id: records without an id are skipped, a later record with the
  // same id replaces the earlier one in its place.
  void setStaffMapper(const QList<Staff>& staff);
  const OrderedMap<qint64, Staff>& staffMapper() const { return _staff; }
  void setStaffTypeMapper(const QList<StaffType>& types);
  const OrderedMap<qint64, StaffType>& staffTypeMapper() const { return _staffTypes; }
  std::optional<Staff> getStaff(qint64 id) const;
  std::optional<StaffType> getStaffType(qint64 id) const;
  // The first staff member, in filing order, with exactly that nickname.
  std::optional<Staff> getStaffByNickName(const QString& nickName) const;

  // Ids of the POS terminals that receive the tablet's service calls; empty when none is set.
  QStringList notifierPOSs() const { return _notifierPOSs.value_or(QStringList{}); }
  void setNotifierPOSs(std::optional<QStringList> ids) { _notifierPOSs = std::move(ids); }

  // Forgets everything (tests, sign-out of a store).
  void clear();

  // The menu book by menu id, then item id.
  using MenuBook = OrderedMap<qint64, OrderedMap<qint64, std::shared_ptr<MenuMenuItem>>>;
  // The menu book of these entries, filed as setMenuBookItems files them.
  static MenuBook menuBookOf(const QList<std::shared_ptr<MenuMenuItem>>& entries);
  // The menu caches of one payload, built whole aside from the ones in force (on any thread).
  struct MenuTables {
    std::optional<QList<std::shared_ptr<Menu>>> menus;
    std::optional<OrderedMap<qint64, MenuCategory>> menuCategories;
    std::optional<QList<std::shared_ptr<MenuItem>>> menuItems;
    std::optional<OrderedMap<qint64, std::shared_ptr<MenuItem>>> menuItemMap;
    MenuBook menuBook;
    NameTable menuItemNameList;
    NameTable variantsNameList;
    NameTable modifierGroupNameList;
    NameTable modifierItemNameList;
    std::optional<QList<SpecialRequestPrefix>> specialRequestPrefixes;
    std::optional<QList<ModifierGroup::Ptr>> specialRequestGroups;
  };
  // Puts every menu cache of `tables` in force at once; `tables` then holds the ones they
  // replaced (for the caller to free where it likes).
  void swapMenuTables(MenuTables& tables);

 private:
  std::optional<QList<std::shared_ptr<Menu>>> _menus;
  std::optional<OrderedMap<qint64, MenuCategory>> _menuCategories;
  std::optional<QList<std::shared_ptr<MenuItem>>> _menuItems;
  std::optional<OrderedMap<qint64, std::shared_ptr<MenuItem>>> _menuItemMap;
  MenuBook _menuBook;
  NameTable _menuItemNameList;
  NameTable _variantsNameList;
  NameTable _modifierGroupNameList;
  NameTable _modifierItemNameList;
  std::optional<QList<SpecialRequestPrefix>> _specialRequestPrefixes;
  std::optional<QList<ModifierGroup::Ptr>> _specialRequestGroups;
  OrderedMap<QString, std::shared_ptr<Printer>> _printers;
  OrderedMap<qint64, Staff> _staff;
  OrderedMap<qint64, StaffType> _staffTypes;
  std::optional<QStringList> _notifierPOSs;
};
