/*
 * Binds the fields of MenuItem to the record system and answers questions about one item: its
 * name, printers, combo sections, variants and modifiers. The lookups are linear scans over the
 * item's own lists, and they change nothing. Lists of shared pointers may hold null entries, and a
 * link's target may still be null, so the scans test both before reading through them. The results
 * therefore depend on the linking step having run: an unlinked modifier or variant group simply
 * contributes nothing.
 */
#include "models/menu/menu_item.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/variant_group.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "utils/record_kit.h"

namespace {
// These three supply the value for a field that is missing on reading. They return the field's own
// optional type, so an item read without promotions holds an empty list rather than nullopt.
std::optional<QList<MenuItemPromotion>> _noPromotions() { return QList<MenuItemPromotion>{}; }
std::optional<QList<MenuItemTax>> _noTaxes() { return QList<MenuItemTax>{}; }
std::optional<bool> _no() { return false; }
}  // namespace

// A field is part of the record only through this list, so a member added to the struct has to be
// added here too.
POS_IDENTITY_RECORD_FIELDS(
    MenuItem, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(isParent),
    POS_FIELD(parentId), POS_FIELD(notes), POS_FIELD(description), POS_FIELD(onlineVisible),
    POS_FIELD(localVisible), POS_FIELD(isOpenItem), POS_FIELD(orderIndex), POS_FIELD(menuCategoryID),
    POS_FIELD(salesCategoryID), POS_FIELD(imageID), POS_FIELD(colorCode), POS_FIELD(defaultPrice),
    POS_FIELD(isUsingNote), POS_FIELD(isUsingPickUpDate), POS_FIELD(isMultiPrice),
    POS_FIELD(isUsingDesignFee), POS_FIELD(barcode), POS_FIELD(sku), POS_FIELD(active),
    POS_FIELD(isDeleted), POS_FIELD(inventoryType), POS_FIELD(isLinkedToCompostion),
    POS_FIELD(isForSelfOrder), POS_FIELD(useScale), POS_FIELD(unitType),
    POS_FIELD(isFullScreenModifiers), POS_FIELD(isSoldOut), POS_FIELD(nameList),
    POS_FIELD(modifierGroups), POS_FIELD(printers), POS_FIELD(image), POS_FIELD(variantGroups),
    POS_FIELD(promotionList).orElse(_noPromotions), POS_FIELD(priceList),
    POS_FIELD(taxes).orElse(_noTaxes), POS_FIELD(comboSections), POS_FIELD(type),
    POS_FIELD(isFoodStampItem), POS_FIELD(askForQuantity).orElse(_no),
    POS_FIELD(menuBookItemPrices), POS_FIELD(menuBookItem))

QString MenuItem::getName(qint64 languageID, bool useShortName) const {
  for (const MenuItemName& name : nameList) {
    // The first entry in the language decides; a later entry in the same language is not
    // consulted, even if only that one has a short name.
    if (name.languageID != languageID) continue;
    if (useShortName && name.shortName) return *name.shortName;
    return name.localName;
  }
  return QStringLiteral("Misc Item");
}

bool MenuItem::hasMatchingEnglishName(const QString& name) const {
  for (const MenuItemName& entry : nameList) {
    // Returns on the first English entry whether or not it matches, so a second English entry
    // cannot turn a false into a true.
    if (entry.languageID == 1) return entry.localName == name;
  }
  return false;
}

bool MenuItem::hasPrinter(const QString& printerId) const {
  for (const auto& link : printers) {
    // printerID is optional, and an absent one compares unequal to any string, so a link without
    // an id cannot match.
    if (link && link->printerID == printerId) return true;
  }
  return false;
}

std::shared_ptr<ComboSection> MenuItem::getComboSection(const QString& sectionId) const {
  for (const auto& section : comboSections) {
    if (section && section->id == sectionId) return section;
  }
  return nullptr;
}

QList<std::shared_ptr<VariantItem>> MenuItem::getVariantItems(const QList<qint64>& ids) const {
  QList<std::shared_ptr<VariantItem>> out;
  // Only the first variant group counts, and it must exist, be non-null and be linked before its
  // variants can be read.
  if (variantGroups.isEmpty() || !variantGroups.first() || !variantGroups.first()->variantGroup) {
    return out;
  }
  // A few ids against a few variants: looked up in the list itself (a hash set of the ids cost
  // a second of this file's compile time and saved nothing at these sizes).
  for (const auto& variant : variantGroups.first()->variantGroup->variantList) {
    // Walking the variants rather than the ids gives group order and ignores repeated ids:
    // variants 5, 7, 9 with ids {9, 5, 9} give 5, 9.
    if (variant && ids.contains(variant->id)) out.append(variant);
  }
  return out;
}

QList<std::shared_ptr<MenuItemModifierGroup>> MenuItem::modifierGroupForSelfOrder() const {
  QList<std::shared_ptr<MenuItemModifierGroup>> out;
  for (const auto& link : modifierGroups) {
    if (!link || !link->modifierGroup) continue;
    const ModifierGroup& group = *link->modifierGroup;
    bool offered = false;
    if (group.isSelfOrder) {
      // A flag set on the group wins, even when it is false; the options are looked at only when
      // the group leaves the flag unset.
      offered = *group.isSelfOrder;
    } else {
      for (const ModifierItem& item : group.modifierItems) {
        if (item.isSelfOrder) {
          offered = true;
          break;
        }
      }
    }
    if (offered) out.append(link);
  }
  return out;
}

bool MenuItem::hasSelfOrderBlockingModifier() const {
  for (const auto& link : modifierGroups) {
    if (link && link->blocksSelfOrder()) return true;
  }
  return false;
}

std::optional<qint64> MenuItem::defaultVariantId() const {
  for (const MenuItemPrice& row : priceList) {
    // The first default row settles the answer: if its variantIds is "3,4", the result is none and
    // later rows are not tried.
    if (row.isDefault.value_or(false)) return row.singleVariantId();
  }
  return std::nullopt;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuItem>>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<std::shared_ptr<MenuItem>>>);
POS_FIELD_KIND_DEFINE(std::shared_ptr<MenuItem>);
