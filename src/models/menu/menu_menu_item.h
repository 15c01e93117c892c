#pragma once

#include <functional>
#include <memory>

#include "models/menu/menu_menu_item_price.h"
#include "utils/record.h"

struct MenuItem;
struct MenuItemModifierGroup;

// A price for the members of one reward level (and variant).
struct MembershipPrice {
  QString rewardLvId;  // required
  std::optional<qint64> variantId;
  double price = 0;  // required
  POS_RECORD(MembershipPrice)
};

struct MenuItemTag {
  QString tagId;          // required
  qint64 menuId = 0;      // required
  qint64 menuCategoryId = 0;  // required
  qint64 menuItemId = 0;  // required
  POS_RECORD(MenuItemTag)
};

// One menu item as placed in one menu and category: its place, its prices in this menu and,
// once linked, the item itself. The menu book files these by menu id and item id.
struct MenuMenuItem {
  // Whether member prices are available now for an item of a menu (the store's member-price
  // setting answers it).
  using MemberPriceCheck = std::function<bool(qint64 menuId, qint64 menuItemId)>;

  std::optional<qint64> menuId;
  std::optional<qint64> menuItemId;
  std::optional<qint64> orderIndex;
  std::optional<qint64> parentMenuId;
  std::optional<qint64> parentMenuItemId;
  std::optional<qint64> menuCategoryId;
  QList<MenuItemTag> tags;
  double defaultPrice = 0;
  bool multiPrice = false;
  std::shared_ptr<MenuItem> menuItem;
  QList<MembershipPrice> membershipPrices;
  QList<std::shared_ptr<MenuMenuItemPrice>> prices;

  // The price for a customer's reward level (empty or none: no member price) and a variant.
  // Member prices count only when `memberPrices` says they are available for this entry.
  double getPrice(const std::optional<QString>& rewardLvId, std::optional<qint64> variantId,
                  const MemberPriceCheck& memberPrices = {}) const;
  // Same, asking a member-price setting record (anything with isMemberShipPriceAvailableForItem).
  template <class Setting>
    requires requires(const Setting& s) { s.isMemberShipPriceAvailableForItem(qint64{}, qint64{}); }
  double getPrice(const std::optional<QString>& rewardLvId, std::optional<qint64> variantId,
                  const Setting* setting) const {
    if (!setting) return getPrice(rewardLvId, variantId);
    return getPrice(rewardLvId, variantId, [setting](qint64 menu, qint64 item) {
      return setting->isMemberShipPriceAvailableForItem(menu, item);
    });
  }
  // The variant prices offered in this menu (`isActived` true), in list order.
  QList<std::shared_ptr<MenuMenuItemPrice>> getEnabledPrices() const;
  bool isAvailableInSelfOrder() const;
  bool isModifiersAvailableInSelfOrder() const;
  bool isComboAvailableInSelfOrder() const;
  QList<std::shared_ptr<MenuItemModifierGroup>> modifierGroupForSelfOrder() const;

  POS_IDENTITY_RECORD(MenuMenuItem)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<MembershipPrice>);
POS_FIELD_KIND(QList<MenuItemTag>);
POS_FIELD_KIND(QList<std::shared_ptr<MenuMenuItem>>);
