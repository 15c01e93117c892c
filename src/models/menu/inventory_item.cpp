#include "models/menu/inventory_item.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(InventoryItemCostPrice, POS_FIELD(id), POS_FIELD(stockUnitCost),
                  POS_FIELD(saleUnitCost), POS_FIELD(currentStockQty), POS_FIELD(currentSaleQty),
                  POS_FIELD(branchID), POS_FIELD(inventoryItemID), POS_FIELD(lowStockQty),
                  POS_FIELD(maxStockQty), POS_FIELD(targetStockQty), POS_FIELD(actualStockQty),
                  POS_FIELD(isAlert), POS_FIELD(lastReportedDamaged))

POS_RECORD_FIELDS(InventoryItem, POS_FIELD(id), POS_FIELD(barcode), POS_FIELD(itemCode),
                  POS_FIELD(saleToStockUnitRatio), POS_FIELD(stockUnitType),
                  POS_FIELD(saleUnitType), POS_FIELD(isDeleted), POS_FIELD(companyID),
                  POS_FIELD(branchID), POS_FIELD(vendorID), POS_FIELD(inventoryGroupID),
                  POS_FIELD(menuItemID), POS_FIELD(orderIndex), POS_FIELD(costPriceList))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<InventoryItem>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<InventoryItemCostPrice>);
POS_FIELD_KIND_DEFINE(std::optional<InventoryItem>);
