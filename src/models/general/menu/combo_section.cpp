/*
 * Answers price and self-order questions about combo choices and cuts combo links that lead back
 * to an item above them. A choice may have no menu item, and each method that needs one has its
 * own answer for that case. ComboSection asks its choices in list order and skips null entries.
 * breakComboCycles changes the choices in place, so that following combo links down from the given
 * items comes to an end.
 */
#include "models/general/menu/combo_section.h"

#include "models/general/menu/menu_item.h"
#include "models/general/menu/menu_item_modifier_group.h"
#include "models/general/menu/modifier_group.h"

#include <QHash>

#include <vector>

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
    // A price without an enabled flag counts as disabled.
    if (p.enabled.value_or(false)) out.append(p);
  }
  return out;
}

QList<std::shared_ptr<MenuItemModifierGroup>> ComboItem::modifierGroupForSelfOrder() const {
  return menuItem ? menuItem->modifierGroupForSelfOrder()
                  : QList<std::shared_ptr<MenuItemModifierGroup>>{};
}

bool ComboItem::isAvailableInSelfOrder() const {
  // Without a menu item no modifier can block, so this gives true; blocksSelfOrder tests for the
  // missing item itself.
  return !menuItem || !menuItem->hasSelfOrderBlockingModifier();
}

bool ComboItem::blocksSelfOrder() const {
  // Only a default choice can block. A default whose item is missing, or is not marked for
  // self-order, blocks its whole section.
  if (!isDefault) return false;
  return !menuItem || !menuItem->isForSelfOrder.value_or(false) || !isAvailableInSelfOrder();
}

double ComboItem::getChoicePrice() const {
  if (menuItem) {
    if (const auto variant = menuItem->defaultVariantId()) {
      for (const ComboItemPrice& p : prices) {
        // The first price of the default variant decides, even when it has no amount: the result
        // is then 0, not the choice's own price.
        if (p.variantId == variant) return p.price.value_or(0);
      }
    }
  }
  return price.value_or(0);
}

QString ComboSection::getRequirementsString() const {
  return selectionRequirementText(minSelections, maxSelections);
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

// Returns the ids at both ends of each link it cuts. If A offers B and B offers A, a walk from A
// cuts B's choice of A; starting from B it would cut the other one, so the order of the items
// matters.
QList<ComboCycleLink> breakComboCycles(const QList<std::shared_ptr<MenuItem>>& items) {
  // Depth-first over the combo links without recursion: a chain of combos can be as long
  // as the menu.
  enum class Mark { onPath, done };
  // onPath marks an item whose choices are still being walked, so meeting it again is a cycle. A
  // done item met again is merely shared by several combos, and its link stays.
  QHash<const MenuItem*, Mark> marks;
  QList<ComboCycleLink> broken;
  struct Frame {
    const MenuItem* item;
    qsizetype section = 0;
    qsizetype choice = 0;
  };
  for (const auto& root : items) {
    if (!root || marks.contains(root.get())) continue;
    std::vector<Frame> path{{root.get()}};
    marks.insert(root.get(), Mark::onPath);
    while (!path.empty()) {
      Frame& top = path.back();
      const auto& sections = top.item->comboSections;
      if (top.section >= sections.size()) {
        marks.insert(top.item, Mark::done);
        path.pop_back();
        continue;
      }
      const auto& section = sections.at(top.section);
      if (!section || top.choice >= section->items.size()) {
        ++top.section;
        top.choice = 0;
        continue;
      }
      // The index moves on before any descent, so this frame resumes at its next choice when the
      // walk comes back.
      const auto& choice = section->items.at(top.choice++);
      if (!choice || !choice->menuItem) continue;
      const MenuItem* next = choice->menuItem.get();
      const auto mark = marks.constFind(next);
      if (mark == marks.constEnd()) {
        marks.insert(next, Mark::onPath);
        // push_back may move the frames, which leaves top dangling; it must not be used after this
        // in the same pass.
        path.push_back({next});
      } else if (*mark == Mark::onPath) {
        broken.append({top.item->id, next->id});
        // This clears the link in the shared choice itself, so each holder of that choice sees it
        // gone. The item stays alive, held by the root list or by the choice that led to it.
        choice->menuItem.reset();
      }
    }
  }
  return broken;
}

