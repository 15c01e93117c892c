#pragma once

#include "models/menu/inventory_item.h"
#include "utils/record.h"

struct CompositionName {
  std::optional<qint64> languageID;
  std::optional<qint64> compositionID;
  std::optional<QString> name;
  POS_RECORD(CompositionName)
};

// The cost-unit value of a component for one variant.
struct ComponentCostUnit {
  std::optional<qint64> componentId;
  std::optional<qint64> variantId;
  std::optional<double> costUnit;
  POS_RECORD(ComponentCostUnit)
};

// One inventory item that a composition uses.
struct Component {
  std::optional<qint64> id;
  std::optional<qint64> compositionID;
  std::optional<qint64> inventoryItemID;
  ReadOnlyList<ComponentCostUnit> costUnits;
  std::optional<InventoryItem> inventoryItem;
  POS_RECORD(Component)
};

// What a menu item (or category) is made of. Carried with the store data unchanged.
struct Composition {
  std::optional<qint64> id;
  std::optional<QString> companyId;
  std::optional<qint64> compositionGroupID;
  std::optional<qint64> orderIndex;
  std::optional<QString> description;
  std::optional<qint64> menuItemID;
  std::optional<qint64> menuCategoryID;
  std::optional<bool> isDeleted;
  ReadOnlyList<CompositionName> nameList;
  ReadOnlyList<Component> componentList;
  POS_RECORD(Composition)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Composition>);
POS_FIELD_KIND(ReadOnlyList<Component>);
POS_FIELD_KIND(ReadOnlyList<ComponentCostUnit>);
POS_FIELD_KIND(ReadOnlyList<CompositionName>);
