#pragma once

#include <memory>

#include "utils/record.h"


struct MenuItem;
struct MenuItemModifierGroup;

// The added price of a combo choice for one variant of its item.
struct ComboItemPrice {
  std::optional<qint64> menuItemId;
  std::optional<QString> sectionId;
  std::optional<QString> variantName;
  std::optional<qint64> variantId;
  std::optional<double> price;
  std::optional<qint64> orderIndex;
  std::optional<bool> enabled;
  POS_RECORD(ComboItemPrice)
};

// One choice of a combo section; `menuItem` is linked by id after reading.
struct ComboItem {
  std::optional<QString> sectionId;
  std::optional<qint64> menuItemId;
  std::optional<double> price;
  QList<ComboItemPrice> prices;
  std::optional<qint64> orderIndex;
  std::shared_ptr<MenuItem> menuItem;
  bool isDefault = false;
  bool isOpenItem = false;
  bool useScale = false;

  // The prices whose `enabled` is true, in list order.
  QList<ComboItemPrice> getEnabledPrices() const;
  // The chosen item's modifier links that a self-order front end may offer.
  QList<std::shared_ptr<MenuItemModifierGroup>> modifierGroupForSelfOrder() const;
  // False when the chosen item has a modifier group with a preselected, guest-hidden option.
  bool isAvailableInSelfOrder() const;
  // A default choice that cannot be offered to guests keeps its whole combo off self order.
  bool blocksSelfOrder() const;
  // The added price: the variant price of the chosen item's default variant when there is one,
  // else `price`; 0 when absent.
  double getChoicePrice() const;

  POS_IDENTITY_RECORD(ComboItem)
};

// One section of a combo item (main, side, drink …) with its choices.
struct ComboSection {
  std::optional<QString> id;
  std::optional<QString> refId;  // the store server's "$id"
  std::optional<qint64> menuItemId;
  std::optional<QString> sectionName;
  std::optional<QString> sectionDescription;
  qint64 minSelections = 0;
  qint64 maxSelections = 0;
  std::optional<bool> allowSameOption;
  std::optional<qint64> orderIndex;
  QList<std::shared_ptr<ComboItem>> items;

  // The first choice for that menu item, or none.
  std::shared_ptr<ComboItem> getComboItem(qint64 menuItemId) const;
  bool blocksSelfOrder() const;

  POS_IDENTITY_RECORD(ComboSection)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<ComboItemPrice>);
POS_FIELD_KIND(QList<std::shared_ptr<ComboItem>>);
POS_FIELD_KIND(QList<std::shared_ptr<ComboSection>>);
POS_FIELD_KIND(std::shared_ptr<ComboSection>);
