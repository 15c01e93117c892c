#pragma once

#include <memory>

#include "models/menu/image.h"
#include "models/menu/menu_item_name.h"
#include "models/menu/menu_item_price.h"
#include "models/menu/menu_item_promotion.h"
#include "models/menu/menu_item_tax.h"
#include "utils/record.h"

struct ComboSection;
struct MenuItemModifierGroup;
struct MenuItemPrinter;
struct MenuItemVariantGroup;
struct MenuMenuItem;
struct MenuMenuItemPrice;
struct VariantItem;

// One sellable item of the store's catalogue. Linked once after each store payload: `image`,
// and the groups, printers and combo choices of its link records, by id; `modifierGroups`
// sorted by `orderIndex`.
struct MenuItem {
  std::optional<qint64> id;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;
  std::optional<QString> notes;
  std::optional<QString> description;
  std::optional<bool> onlineVisible;
  std::optional<bool> localVisible;
  bool isOpenItem = false;
  std::optional<qint64> orderIndex;
  std::optional<qint64> menuCategoryID;
  std::optional<qint64> salesCategoryID;
  std::optional<qint64> imageID;
  std::optional<QString> colorCode;
  std::optional<double> defaultPrice;
  std::optional<bool> isUsingNote;
  std::optional<bool> isUsingPickUpDate;
  std::optional<bool> isMultiPrice;
  std::optional<bool> isUsingDesignFee;
  std::optional<QString> barcode;
  std::optional<QString> sku;
  std::optional<bool> active;
  std::optional<bool> isDeleted;
  std::optional<QString> inventoryType;
  std::optional<bool> isLinkedToCompostion;
  std::optional<bool> isForSelfOrder;
  std::optional<bool> useScale;
  std::optional<QString> unitType;
  bool isFullScreenModifiers = false;
  std::optional<bool> isSoldOut;
  QList<MenuItemName> nameList;
  QList<std::shared_ptr<MenuItemModifierGroup>> modifierGroups;
  QList<std::shared_ptr<MenuItemPrinter>> printers;
  std::optional<Image> image;
  QList<std::shared_ptr<MenuItemVariantGroup>> variantGroups;
  std::optional<QList<MenuItemPromotion>> promotionList;  // empty when read, absent when built
  QList<MenuItemPrice> priceList;
  std::optional<QList<MenuItemTax>> taxes;  // empty when read, absent when built
  QList<std::shared_ptr<ComboSection>> comboSections;
  std::optional<qint64> type;  // 2: a combo item
  std::optional<bool> isFoodStampItem;
  std::optional<bool> askForQuantity;  // false when read, absent when built
  QList<std::shared_ptr<MenuMenuItemPrice>> menuBookItemPrices;
  QList<std::shared_ptr<MenuMenuItem>> menuBookItem;

  // The name in the language of a printer: "Misc Item" without one; the short name when asked
  // for and present (even when empty), else the local name.
  QString getName(qint64 languageID, bool useShortName) const;
  template <class Language>
    requires requires(const Language& l) { l.languageID; }
  QString getName(const Language& language, bool useShortName) const {
    return getName(static_cast<qint64>(language.languageID), useShortName);
  }
  // Whether the English local name equals `name` exactly (false without an English name).
  bool hasMatchingEnglishName(const QString& name) const;
  // Whether a printer link names that printer id.
  bool hasPrinter(const QString& printerId) const;
  // The combo section with that id, or none.
  std::shared_ptr<ComboSection> getComboSection(const QString& sectionId) const;
  // The variants of the first linked variant group whose ids are among `ids`, in group order.
  QList<std::shared_ptr<VariantItem>> getVariantItems(const QList<qint64>& ids) const;
  // The modifier links a self-order front end may offer.
  QList<std::shared_ptr<MenuItemModifierGroup>> modifierGroupForSelfOrder() const;
  // Whether a linked modifier group holds a preselected option that guests may not see.
  bool hasSelfOrderBlockingModifier() const;
  // The variant of the default price row (`isDefault`), read as one integer.
  std::optional<qint64> defaultVariantId() const;
  bool isCombo() const { return type == 2; }

  POS_IDENTITY_RECORD(MenuItem)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<MenuItem>>);
POS_FIELD_KIND(std::optional<ReadOnlyList<std::shared_ptr<MenuItem>>>);
POS_FIELD_KIND(std::shared_ptr<MenuItem>);
