#pragma once

#include "utils/record.h"


// Costs and stock figures of an inventory item in one branch.
struct InventoryItemCostPrice {
  std::optional<qint64> id;
  std::optional<double> stockUnitCost;
  std::optional<double> saleUnitCost;
  std::optional<double> currentStockQty;
  std::optional<double> currentSaleQty;
  std::optional<QString> branchID;
  std::optional<qint64> inventoryItemID;
  std::optional<double> lowStockQty;
  std::optional<double> maxStockQty;
  std::optional<double> targetStockQty;
  std::optional<double> actualStockQty;
  std::optional<bool> isAlert;
  std::optional<double> lastReportedDamaged;
  POS_RECORD(InventoryItemCostPrice)
};

// A stock article. Carried with the store data and written back unchanged.
struct InventoryItem {
  std::optional<qint64> id;
  std::optional<QString> barcode;
  std::optional<QString> itemCode;
  std::optional<double> saleToStockUnitRatio;
  std::optional<QString> stockUnitType;
  std::optional<QString> saleUnitType;
  std::optional<bool> isDeleted;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<qint64> vendorID;
  std::optional<qint64> inventoryGroupID;
  std::optional<qint64> menuItemID;
  std::optional<qint64> orderIndex;
  ReadOnlyList<InventoryItemCostPrice> costPriceList;
  POS_RECORD(InventoryItem)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<InventoryItem>);
POS_FIELD_KIND(ReadOnlyList<InventoryItemCostPrice>);
POS_FIELD_KIND(std::optional<InventoryItem>);
