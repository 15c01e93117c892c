#pragma once

#include "utils/record.h"


// One name of a menu item in one language.
struct MenuItemName {
  std::optional<qint64> id;
  std::optional<qint64> menuItemID;
  qint64 languageID = 0;
  QString localName;
  std::optional<QString> onlineName;
  std::optional<QString> shortName;
  std::optional<qint64> parentId;
  std::optional<qint64> orderIndex;
  POS_RECORD(MenuItemName)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<MenuItemName>);
