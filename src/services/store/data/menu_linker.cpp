#include "services/store/data/menu_linker.h"

#include <algorithm>

#include "models/menu/combo_cycles.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/printer/printer.h"
#include "models/menu/menu_menu_item.h"
#include "services/store/data/data_log.h"

namespace {

// Records by id for the rule "the one record with that id; none when no record or several
// have it". Built once per payload, so each look-up costs one hash probe. The index points at
// the records in the payload's own lists (linking leaves those lists as they are) instead of
// holding copies, so building and dropping it touches no record.
template <class K, class V>
class UniqueIndex {
 public:
  void reserve(qsizetype n) { _slots.reserve(n); }
  void add(const K& key, const V& value) {
    auto it = _slots.find(key);
    if (it == _slots.end()) {
      _slots.insert(key, Slot{&value, 1});
    } else {
      ++it->count;
    }
  }
  // The record, or nullptr when none or several have the key.
  const V* find(const K& key) const {
    const auto it = _slots.constFind(key);
    if (it == _slots.constEnd() || it->count != 1) return nullptr;
    return it->value;
  }
  // The same, with a mark of the caller's own kept beside the record (false until set).
  const V* findMarked(const K& key, bool** mark) {
    const auto it = _slots.find(key);
    if (it == _slots.end() || it->count != 1) return nullptr;
    *mark = &it->marked;
    return it->value;
  }
  bool isAmbiguous(const K& key) const {
    const auto it = _slots.constFind(key);
    return it != _slots.constEnd() && it->count > 1;
  }

 private:
  struct Slot {
    const V* value = nullptr;
    int count = 0;
    bool marked = false;
  };
  QHash<K, Slot> _slots;
};

template <class K, class V>
const V* _find(const UniqueIndex<K, V>& index, const std::optional<K>& key) {
  return key ? index.find(*key) : nullptr;
}

template <class K, class V>
V _findOr(const UniqueIndex<K, V>& index, const std::optional<K>& key, V none) {
  const V* found = _find(index, key);
  return found ? *found : none;
}

// Ascending `orderIndex`; records without one come after the others.
bool _orderIndexLess(const std::optional<qint64>& x, const std::optional<qint64>& y) {
  if (!x || !y) return x.has_value() && !y.has_value();
  return *x < *y;
}

// Sorts records (or pointers to records) by `orderIndex`, keeping the order of equal ones. Lists
// mostly come in order already: those are left as they are (without the sort's buffer, and
// without detaching a shared list).
template <class T>
void _sortByOrderIndex(QList<T>& list) {
  const auto less = [](const T& a, const T& b) {
    if constexpr (requires { a->orderIndex; }) {
      return _orderIndexLess(a->orderIndex, b->orderIndex);
    } else {
      return _orderIndexLess(a.orderIndex, b.orderIndex);
    }
  };
  if (std::is_sorted(list.cbegin(), list.cend(), less)) return;
  std::stable_sort(list.begin(), list.end(), less);
}

QString _idText(const std::optional<qint64>& id) {
  return id ? QString::number(*id) : QStringLiteral("null");
}

class MenuLinker {
 public:
  explicit MenuLinker(const CatalogueData& data) : _data(data) {
    _categories.reserve(data.menuCategories.size());
    for (const MenuCategory& category : data.menuCategories) {
      if (category.id && category.active.value_or(false)) _categories.add(*category.id, category);
    }
    _items.reserve(data.menuItems.size());
    for (const auto& item : data.menuItems) {
      if (item && item->id) _items.add(*item->id, item);
    }
    for (const auto& group : data.variantGroups) {
      if (group && group->id) _variantGroups.add(*group->id, group);
    }
    _modifierGroups.reserve(data.modificationGroups.size());
    for (const auto& group : data.modificationGroups) {
      if (group) _modifierGroups.add(group->id, group);
    }
    for (const auto& printer : data.printers) {
      if (printer) _printers.add(printer->id, printer);
    }
    for (const Image& image : data.images) {
      if (image.id) _images.add(*image.id, image);
    }
  }

  // The items the menus place (once per placement), the same by id (each once, in the order
  // first placed) and every placement, in menu order.
  const QList<std::shared_ptr<MenuItem>>& placedItems() const { return _placedItems; }
  OrderedMap<qint64, std::shared_ptr<MenuItem>> takePlacedItemMap() { return std::move(_placedItemMap); }
  const QList<std::shared_ptr<MenuMenuItem>>& menuBook() const { return _menuBook; }

  void linkMenus() {
    qsizetype placements = 0;
    for (const auto& menu : *_data.menus) {
      if (!menu) continue;
      for (const auto& placed : menu->menuCategories) {
        if (placed) placements += placed->items.size();
      }
    }
    _menuBook.reserve(placements);
    _placedItems.reserve(placements);
    _placedItemMap.reserve(_data.menuItems.size());
    for (const auto& menu : *_data.menus) {
      if (!menu) continue;
      _sortByOrderIndex(menu->menuCategories);
      for (const auto& placed : menu->menuCategories) {
        if (!placed) continue;
        _linkCategory(*placed);
        _sortByOrderIndex(placed->items);
        for (const auto& entry : placed->items) {
          if (!entry) continue;
          bool* placed = nullptr;  // the item's mark: placed before
          const std::shared_ptr<MenuItem>* found =
              entry->menuItemId ? _items.findMarked(*entry->menuItemId, &placed) : nullptr;
          entry->menuItem = found ? *found : nullptr;
          if (found && *found) {
            if (!*placed) _placedItemMap.insert(*entry->menuItemId, *found);
            *placed = true;
            _placedItems.append(*found);
          } else {
            logDataError(QStringLiteral("Missing menu item: ") + _idText(entry->menuItemId));
          }
          _menuBook.append(entry);
        }
      }
    }
    // Linking an item is the same whichever entry places it, so each placed item is completed
    // once, in the order the items were read: the order they lie in memory, which the menus'
    // order is not.
    for (const auto& item : std::as_const(_data.menuItems)) {
      if (!item || !item->id) continue;
      bool* placed = nullptr;
      if (_items.findMarked(*item->id, &placed) && *placed) _completeItem(*item);
    }
    for (const ComboCycleLink& link : breakComboCycles(_placedItems)) {
      logDataError(QStringLiteral("Combo choice leads back to its own combo: menu item ") +
                   _idText(link.comboItemId) + QStringLiteral(" lists menu item ") + _idText(link.choiceItemId));
    }
  }

 private:
  void _linkCategory(MenuMenuCategory& placed) {
    if (const MenuCategory* category = _find(_categories, placed.menuCategoryID)) {
      placed.menuCategory = *category;
      return;
    }
    if (placed.menuCategoryID && _categories.isAmbiguous(*placed.menuCategoryID)) {
      logDataError(QStringLiteral("Duplicate menu category: ") + _idText(placed.menuCategoryID));
    }
    placed.menuCategory = MenuCategory{};
  }

  // Lists walked as const: a walk over a changeable one would detach it, empty ones too.
  void _completeItem(MenuItem& item) {
    for (const auto& link : std::as_const(item.variantGroups)) {
      if (link) {
        link->variantGroup = _findOr(_variantGroups, std::optional<qint64>(link->variantGroupID),
                                     std::shared_ptr<VariantGroup>());
      }
    }
    _sortByOrderIndex(item.modifierGroups);
    for (const auto& link : std::as_const(item.modifierGroups)) {
      if (!link) continue;
      bool* sorted = nullptr;  // the group's mark: its options sorted
      const ModifierGroup::Ptr* found =
          link->modifierGroupID ? _modifierGroups.findMarked(*link->modifierGroupID, &sorted) : nullptr;
      if (found && *found && !*sorted) {
        *sorted = true;
        _sortByOrderIndex((*found)->modifierItems);
      }
      link->modifierGroup = found ? *found : nullptr;
    }
    for (const auto& link : std::as_const(item.printers)) {
      if (link) link->printerMulti = _findOr(_printers, link->printerID, std::shared_ptr<Printer>());
    }
    if (item.imageID) {
      const Image* image = _images.find(*item.imageID);
      item.image = image ? std::optional<Image>(*image) : std::nullopt;
    }
    for (const auto& section : std::as_const(item.comboSections)) {
      if (!section) continue;
      for (const auto& choice : std::as_const(section->items)) {
        if (choice) choice->menuItem = _findOr(_items, choice->menuItemId, std::shared_ptr<MenuItem>());
      }
    }
  }

  const CatalogueData& _data;
  UniqueIndex<qint64, MenuCategory> _categories;
  UniqueIndex<qint64, std::shared_ptr<MenuItem>> _items;
  UniqueIndex<qint64, std::shared_ptr<VariantGroup>> _variantGroups;
  UniqueIndex<qint64, ModifierGroup::Ptr> _modifierGroups;
  UniqueIndex<QString, std::shared_ptr<Printer>> _printers;
  UniqueIndex<qint64, Image> _images;
  QList<std::shared_ptr<MenuItem>> _placedItems;
  OrderedMap<qint64, std::shared_ptr<MenuItem>> _placedItemMap;
  QList<std::shared_ptr<MenuMenuItem>> _menuBook;
};

}  // namespace

MenuCaches linkMenuCatalogue(const CatalogueData& data) {
  MenuLinker linker(data);
  linker.linkMenus();
  return MenuCaches::of(data, linker.placedItems(), linker.takePlacedItemMap(), linker.menuBook());
}
