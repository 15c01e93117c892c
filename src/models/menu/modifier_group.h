#pragma once

#include "models/menu/image.h"
#include "utils/color_value.h"
#include "utils/record.h"

struct ModifierGroupName {
  std::optional<qint64> id;
  std::optional<qint64> modifierGroupID;
  qint64 languageID = 0;
  std::optional<QString> localName;
  std::optional<QString> onlineName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(ModifierGroupName)
};

struct ModifierItemName {
  std::optional<qint64> id;
  std::optional<qint64> modifierItemID;
  qint64 languageID = 0;
  std::optional<QString> localName;
  std::optional<QString> onlineName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(ModifierItemName)
};

// One option of a modifier group (for a special-request group: one ready-made request).
struct ModifierItem {
  qint64 id = 0;
  std::optional<QString> branchId;
  std::optional<qint64> modifierGroupID;
  std::optional<double> price;
  std::optional<double> price2;
  std::optional<bool> isMandatory;
  std::optional<bool> isDefault;
  bool isSelfOrder = false;
  std::optional<bool> enabled;
  std::optional<bool> isDeleted;
  std::optional<qint64> orderIndex;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;
  std::optional<bool> noteRequired;
  std::optional<qint64> imageID;
  std::optional<Image> image;
  ReadOnlyList<ModifierItemName> nameList;

  // Preselected but not offered to guests: keeps its item off the self-order front ends.
  bool blocksSelfOrder() const { return isDefault.value_or(false) && !isSelfOrder; }
  // First UTF-16 unit of the English local name; "" without one.
  QString getNameFirstChar() const;

  POS_RECORD(ModifierItem)
};

// A set of options for an item; type "0" single choice, "1" several, "2" special requests.
// A value record whose lists may be re-ordered or replaced in place: it is held by
// std::shared_ptr and shared by every item link that names it.
struct ModifierGroup {
  using Ptr = std::shared_ptr<ModifierGroup>;

  qint64 id = 0;
  std::optional<qint64> parentId;
  std::optional<QString> branchId;
  std::optional<QString> companyID;
  qint64 minSelections = 0;
  qint64 maxSelections = 0;
  std::optional<QString> icon;
  std::optional<QString> color;
  std::optional<bool> isDisplayAmt;
  std::optional<bool> allowSameOption;
  std::optional<QString> unicode;
  std::optional<bool> isSelfOrder;
  std::optional<bool> isDeleted;
  std::optional<bool> isParent;
  std::optional<bool> isActive;
  std::optional<qint64> orderIndex;
  std::optional<QString> type;
  QList<ModifierGroupName> nameList;
  QList<ModifierItem> modifierItems;

  // The colour of `color` ("#RRGGBB" or "RRGGBB"); none when empty or not hexadecimal.
  std::optional<ColorValue> getColor() const;
  // Whether any option is preselected but not offered to guests.
  bool blocksSelfOrder() const;

  POS_RECORD(ModifierGroup)
};

// The requirement text of a pick range ("(Choose up to 3)" and the like) of a modifier group or a
// combo section; "" without limits.
QString selectionRequirementText(qint64 minSelections, qint64 maxSelections);

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<ModifierGroupName>);
POS_FIELD_KIND(QList<ModifierItem>);
POS_FIELD_KIND(QList<std::shared_ptr<ModifierGroup>>);
POS_FIELD_KIND(ReadOnlyList<ModifierItemName>);
POS_FIELD_KIND(std::shared_ptr<ModifierGroup>);
