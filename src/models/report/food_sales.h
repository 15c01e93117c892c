#pragma once

#include <QString>

#include "utils/record.h"


// One category of a food-sales or sales-category section (tax before subtotal, as the server sends
// it).
struct FoodSaleDetail {
  QString name;
  qint64 count = 0;
  double tax = 0;
  double subtotal = 0;
  double itemDiscount = 0;
  double total = 0;
  POS_RECORD(FoodSaleDetail)
};

// Sales by category; serves both the food sales and the sales categories. The key "orderDisount"
// is spelt as the server spells it.
struct FoodSales {
  qint64 count = 0;
  double subtotal = 0;
  double itemDiscount = 0;
  double orderDisount = 0;
  double total = 0;
  double tax = 0;
  double tips = 0;
  double totalNetSales = 0;
  ReadOnlyList<FoodSaleDetail> details;
  POS_RECORD(FoodSales)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(FoodSales);
POS_FIELD_KIND(ReadOnlyList<FoodSaleDetail>);
