/*
 * Binds the records of a placed menu item, then works out its price and whether self order may
 * offer it. A price is sought among the member prices first, then the variant prices, and falls
 * back to defaultPrice. The self-order checks delegate to the linked MenuItem and its modifier
 * groups and combo sections.
 */
#include "models/menu/menu_menu_item.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(MembershipPrice, POS_FIELD(rewardLvId).required(), POS_FIELD(variantId),
                  POS_FIELD(price).required())

POS_RECORD_FIELDS(MenuItemTag, POS_FIELD(tagId).required(), POS_FIELD(menuId).required(),
                  POS_FIELD(menuCategoryId).required(), POS_FIELD(menuItemId).required())

POS_IDENTITY_RECORD_FIELDS(MenuMenuItem, POS_FIELD(menuId), POS_FIELD(menuItemId),
                           POS_FIELD(orderIndex), POS_FIELD(parentMenuId),
                           POS_FIELD(parentMenuItemId), POS_FIELD(menuCategoryId), POS_FIELD(tags),
                           POS_FIELD(defaultPrice), POS_FIELD(multiPrice), POS_FIELD(menuItem),
                           POS_FIELD(membershipPrices), POS_FIELD(prices))

double MenuMenuItem::getPrice(const std::optional<QString>& rewardLvId,
                              std::optional<qint64> variantId,
                              const MemberPriceCheck& memberPrices) const {
  // A variant matters only when the entry is priced by variant; otherwise variantId is ignored for
  // member and normal prices alike.
  const bool byVariant = variantId.has_value() && multiPrice;
  // The order of the tests matters: an empty std::function throws when called, and both ids are
  // dereferenced for the call.
  if (rewardLvId && !rewardLvId->isEmpty() && memberPrices && menuId && menuItemId &&
      memberPrices(*menuId, *menuItemId)) {
    for (const MembershipPrice& member : membershipPrices) {
      if (member.rewardLvId != *rewardLvId) continue;
      // Without variant pricing the first row of the reward level wins, whatever variant it names.
      if (byVariant && member.variantId != variantId) continue;
      return member.price;
    }
  }
  if (!byVariant) return defaultPrice;
  for (const auto& entry : prices) {
    // With defaultPrice 10, a matching entry priced 12 gives 12; a matching entry without a price,
    // or no match at all, gives 10.
    if (entry && entry->variantId == variantId) return entry->price.value_or(defaultPrice);
  }
  return defaultPrice;
}

QList<std::shared_ptr<MenuMenuItemPrice>> MenuMenuItem::getEnabledPrices() const {
  QList<std::shared_ptr<MenuMenuItemPrice>> out;
  for (const auto& entry : prices) {
    if (entry && entry->isActived.value_or(false)) out.append(entry);
  }
  return out;
}

bool MenuMenuItem::isAvailableInSelfOrder() const {
  // The item must be linked here, because the two checks that follow answer true when there is no
  // item.
  return menuItem && menuItem->isForSelfOrder.value_or(false) &&
         isModifiersAvailableInSelfOrder() && isComboAvailableInSelfOrder();
}

bool MenuMenuItem::isModifiersAvailableInSelfOrder() const {
  return !menuItem || !menuItem->hasSelfOrderBlockingModifier();
}

bool MenuMenuItem::isComboAvailableInSelfOrder() const {
  if (!menuItem) return true;
  for (const auto& section : menuItem->comboSections) {
    // One blocking section rules out the whole combo; an item without sections passes.
    if (section && section->blocksSelfOrder()) return false;
  }
  return true;
}

QList<std::shared_ptr<MenuItemModifierGroup>> MenuMenuItem::modifierGroupForSelfOrder() const {
  return menuItem ? menuItem->modifierGroupForSelfOrder()
                  : QList<std::shared_ptr<MenuItemModifierGroup>>{};
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<MembershipPrice>);
POS_FIELD_KIND_DEFINE(QList<MenuItemTag>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuMenuItem>>);
