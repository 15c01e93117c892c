#pragma once

#include <memory>

#include "utils/record.h"


struct MenuItem;
struct Printer;

// A kitchen printer that receives an item's lines; `printerMulti` is linked by id after reading.
struct MenuItemPrinter {
  std::optional<qint64> menuItemID;
  std::optional<QString> printerID;
  std::optional<qint64> parentMenuItemId;
  std::optional<qint64> parentPrinterId;
  std::shared_ptr<Printer> printerMulti;
  POS_IDENTITY_RECORD(MenuItemPrinter)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<MenuItemPrinter>>);
