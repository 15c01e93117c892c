#include "models/menu/combo_section.h"

#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(ComboItemPrice, POS_FIELD(menuItemId), POS_FIELD(sectionId),
                  POS_FIELD(variantName), POS_FIELD(variantId), POS_FIELD(price),
                  POS_FIELD(orderIndex), POS_FIELD(enabled))

POS_IDENTITY_RECORD_FIELDS(ComboItem, POS_FIELD(sectionId), POS_FIELD(menuItemId), POS_FIELD(price),
                           POS_FIELD(prices), POS_FIELD(orderIndex), POS_FIELD(menuItem),
                           POS_FIELD(isDefault), POS_FIELD(isOpenItem), POS_FIELD(useScale))

POS_IDENTITY_RECORD_FIELDS(ComboSection, POS_FIELD(id), POS_FIELD(refId).key("$id"),
                           POS_FIELD(menuItemId), POS_FIELD(sectionName),
                           POS_FIELD(sectionDescription), POS_FIELD(minSelections),
                           POS_FIELD(maxSelections), POS_FIELD(allowSameOption),
                           POS_FIELD(orderIndex), POS_FIELD(items))

QList<ComboItemPrice> ComboItem::getEnabledPrices() const {
  QList<ComboItemPrice> out;
  for (const ComboItemPrice& p : prices) {
    if (p.enabled.value_or(false)) out.append(p);
  }
  return out;
}

QList<std::shared_ptr<MenuItemModifierGroup>> ComboItem::modifierGroupForSelfOrder() const {
  return menuItem ? menuItem->modifierGroupForSelfOrder()
                  : QList<std::shared_ptr<MenuItemModifierGroup>>{};
}

bool ComboItem::isAvailableInSelfOrder() const {
  return !menuItem || !menuItem->hasSelfOrderBlockingModifier();
}

bool ComboItem::blocksSelfOrder() const {
  if (!isDefault) return false;
  return !menuItem || !menuItem->isForSelfOrder.value_or(false) || !isAvailableInSelfOrder();
}

double ComboItem::getChoicePrice() const {
  if (menuItem) {
    if (const auto variant = menuItem->defaultVariantId()) {
      for (const ComboItemPrice& p : prices) {
        if (p.variantId == variant) return p.price.value_or(0);
      }
    }
  }
  return price.value_or(0);
}

std::shared_ptr<ComboItem> ComboSection::getComboItem(qint64 id) const {
  for (const auto& item : items) {
    if (item && item->menuItemId == id) return item;
  }
  return nullptr;
}

bool ComboSection::blocksSelfOrder() const {
  for (const auto& item : items) {
    if (item && item->blocksSelfOrder()) return true;
  }
  return false;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<ComboItemPrice>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<ComboItem>>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<ComboSection>>);
POS_FIELD_KIND_DEFINE(std::shared_ptr<ComboSection>);
