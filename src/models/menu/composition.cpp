#include "models/menu/composition.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CompositionName, POS_FIELD(languageID), POS_FIELD(compositionID), POS_FIELD(name))

POS_RECORD_FIELDS(ComponentCostUnit, POS_FIELD(componentId), POS_FIELD(variantId),
                  POS_FIELD(costUnit))

POS_RECORD_FIELDS(Component, POS_FIELD(id), POS_FIELD(compositionID), POS_FIELD(inventoryItemID),
                  POS_FIELD(costUnits), POS_FIELD(inventoryItem))

POS_RECORD_FIELDS(Composition, POS_FIELD(id), POS_FIELD(companyId), POS_FIELD(compositionGroupID),
                  POS_FIELD(orderIndex), POS_FIELD(description), POS_FIELD(menuItemID),
                  POS_FIELD(menuCategoryID), POS_FIELD(isDeleted), POS_FIELD(nameList),
                  POS_FIELD(componentList))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Composition>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<Component>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<ComponentCostUnit>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<CompositionName>);
