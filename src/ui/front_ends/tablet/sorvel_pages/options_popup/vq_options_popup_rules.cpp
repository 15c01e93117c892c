/*
 * Turns a menu item and the order line being configured into the pages to walk, the picks each
 * page holds, the line's new totals and the footer's state. The functions keep no state between
 * calls and leave their arguments unchanged: a tap is answered with a fresh list or line body that
 * the caller has to store. Picks are told apart by slot, the zero-based number kept in an entry's
 * orderIndex. clickModifier yields only a list of entries, which withItemModifiers then prices
 * into the line, whereas the combo functions that return a body have already recomputed its total.
 */
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup_rules.h"

#include <algorithm>
#include <cmath>

#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"
#include "utils/tag_utils.h"

namespace tablet {
namespace VQOptionsRules {
namespace {

// An entry without an order index counts as slot 0, so it shows up in, and is removed from, the
// first slot.
qint64 _vqSlotOf(const std::optional<qint64>& orderIndex) { return orderIndex.value_or(0); }

// Sorts in place with a missing index read as 0. The sort is stable, so elements with equal or
// missing indexes keep the order they came in.
template <class T>
void _vqSortByOrderIndex(QList<T>& list, const std::function<std::optional<qint64>(const T&)>& key) {
  std::stable_sort(list.begin(), list.end(),
                   [&](const T& a, const T& b) { return key(a).value_or(0) < key(b).value_or(0); });
}

// Gives nothing both for a missing group and for an id the group does not list. _vqSortedIds reads
// either as 0, so such ids sort together with those of order 0.
std::optional<qint64> _vqVariantOrder(const VariantGroup* group, qint64 variantId) {
  if (!group) return std::nullopt;
  for (const auto& variant : group->variantList)
    if (variant && variant->id == variantId) return variant->orderIndex;
  return std::nullopt;
}

// Without a group every key is 0, and the stable sort hands the ids back in their incoming order.
QList<qint64> _vqSortedIds(QList<qint64> ids, const VariantGroup* group) {
  std::stable_sort(ids.begin(), ids.end(), [group](qint64 a, qint64 b) {
    return _vqVariantOrder(group, a).value_or(0) < _vqVariantOrder(group, b).value_or(0);
  });
  return ids;
}

}  // namespace

// Rounds to two decimals, halves away from zero, so that binary noise does not pile up in stored
// totals: 0.1 + 0.2 comes out as 0.3.
double cents(double amount) { return std::round(amount * 100.0) / 100.0; }

// --- the pages ---

std::shared_ptr<VariantGroup> firstVariantGroup(const MenuItem& item) {
  if (item.variantGroups.isEmpty() || !item.variantGroups.first()) return nullptr;
  return item.variantGroups.first()->variantGroup;
}

// Only the item's first variant group link counts; an item whose first link is empty has no
// variant page, even if a later link holds a group.
bool hasVariantPage(const MenuItem& item) { return firstVariantGroup(item) != nullptr; }

// Sorts the links rather than the groups, because the order index used here belongs to the link
// between item and group. Links without a group give no page.
QList<std::shared_ptr<ModifierGroup>> sortedModifierGroups(const MenuItem& item) {
  QList<std::shared_ptr<MenuItemModifierGroup>> links = item.modifierGroupForSelfOrder();
  _vqSortByOrderIndex<std::shared_ptr<MenuItemModifierGroup>>(
      links, [](const std::shared_ptr<MenuItemModifierGroup>& l) { return l->orderIndex; });
  QList<std::shared_ptr<ModifierGroup>> groups;
  for (const auto& link : links)
    if (link && link->modifierGroup) groups << link->modifierGroup;
  return groups;
}

// Empty pointers are dropped before the sort, since the sort key reads through each pointer.
QList<std::shared_ptr<ComboSection>> sortedComboSections(const MenuItem& item) {
  QList<std::shared_ptr<ComboSection>> sections;
  for (const auto& section : item.comboSections)
    if (section) sections << section;
  _vqSortByOrderIndex<std::shared_ptr<ComboSection>>(sections,
                                                   [](const std::shared_ptr<ComboSection>& s) { return s->orderIndex; });
  return sections;
}

// The variant page comes first, then the modifier groups, then the combo sections, each kind in
// its own order. An item with a variant group, two modifier groups and one section gets four
// pages, with the section at index 3.
QList<Page> pages(const MenuItem& item) {
  QList<Page> out = comboItemSteps(item);
  for (const auto& section : sortedComboSections(item)) out << Page{PageKind::comboSection, nullptr, section};
  return out;
}

// Also serves as the step list of an item chosen inside a combo. Combo sections are left out, so a
// chosen item's own sections never open as steps.
QList<Page> comboItemSteps(const MenuItem& menuItem) {
  QList<Page> out;
  if (hasVariantPage(menuItem)) out << Page{PageKind::variant, nullptr, nullptr};
  for (const auto& group : sortedModifierGroups(menuItem)) out << Page{PageKind::modifierGroup, group, nullptr};
  return out;
}

// There is at least one slot, also for a maximum of 0 or below: 0 and 1 give one slot, 3 gives
// three.
int slotCount(qint64 maxSelections) { return maxSelections > 1 ? int(maxSelections) : 1; }

QString slotLabel(int slot) { return QStringLiteral("Selection %1").arg(slot + 1); }

// --- modifier groups ---

QString modifierGroupHint(qint64 min, qint64 max) {
  const QString choose = say("choose", "Choose");
  if (min == max && max > 1) return choose + QStringLiteral(" %1").arg(max);
  if (min >= 1 && min < max) return choose + QStringLiteral(" %1 - %2").arg(min).arg(max);
  if (min == 0 && max >= 1) return say("chooseUpTo", "Choose up to") + QStringLiteral(" %1").arg(max);
  return {};
}

// Filters what is shown only. belongsToGroup looks through the group's full list, so an entry for
// a modifier not offered here still counts towards the group's quantity.
QList<ModifierItem> offeredModifiers(const ModifierGroup& group) {
  QList<ModifierItem> out;
  for (const ModifierItem& m : group.modifierItems)
    if (m.isSelfOrder) out << m;
  return out;
}

// An entry carries no group of its own here, so membership is found by looking its modifier id up
// in the group. A modifier listed in two groups therefore counts in both.
bool belongsToGroup(const ModifierGroup& group, const OrderDetailReqBodyModifier& entry) {
  if (!entry.modifierId) return false;
  return std::any_of(group.modifierItems.begin(), group.modifierItems.end(),
                     [&](const ModifierItem& m) { return m.id == *entry.modifierId; });
}

// Adds up quantities, not entries: one entry of quantity 2 satisfies a minimum of 2.
qint64 groupQuantity(const ModifierGroup& group, const Modifiers& entries) {
  qint64 sum = 0;
  for (const auto& entry : entries)
    if (belongsToGroup(group, entry)) sum += entry.quantity;
  return sum;
}

// Only the minimum is tested; going over the maximum does not make a page incomplete.
bool modifierPageComplete(const ModifierGroup& group, const Modifiers& entries) {
  return group.minSelections == 0 || groupQuantity(group, entries) >= group.minSelections;
}

bool isModifierSelected(qint64 modifierId, const Modifiers& entries, int slot) {
  return std::any_of(entries.begin(), entries.end(), [&](const OrderDetailReqBodyModifier& e) {
    return e.modifierId == modifierId && _vqSlotOf(e.orderIndex) == slot;
  });
}

// A modifier held in another slot is blocked, but in its own slot it stays open so that a second
// tap can remove it. If modifier 7 sits in slot 0, it is unavailable on slot 1 and available on
// slot 0. The first entry with the id decides.
bool isModifierUnavailable(const ModifierGroup& group, qint64 modifierId, const Modifiers& entries, int slot) {
  if (group.allowSameOption.value_or(false)) return false;
  for (const auto& entry : entries)
    if (entry.modifierId == modifierId) return _vqSlotOf(entry.orderIndex) != slot;
  return false;
}

// Works as a toggle: tapping the modifier the slot holds removes it, tapping another one puts it
// in the slot. The line's totals are not touched here.
Modifiers clickModifier(const ModifierGroup& group, const ModifierItem& modifier, const Modifiers& entries, int slot) {
  Modifiers out = entries;
  if (isModifierSelected(modifier.id, entries, slot)) {
    out.removeIf([&](const OrderDetailReqBodyModifier& e) {
      return e.modifierId == modifier.id && _vqSlotOf(e.orderIndex) == slot;
    });
    return out;
  }
  QList<qsizetype> inSlot;
  for (qsizetype i = 0; i < out.size(); ++i)
    if (belongsToGroup(group, out[i]) && _vqSlotOf(out[i].orderIndex) == slot) inSlot << i;
  // The previous pick gives way only when it is the group's single entry in this slot. Entries of
  // other groups share the same slot numbers, which is why the search above also checks the group.
  if (inSlot.size() == 1) out.removeAt(inSlot.first());
  OrderDetailReqBodyModifier added;
  added.modifierId = modifier.id;
  added.quantity = 1;
  added.total = modifier.price;
  added.orderIndex = slot;
  out << added;
  return out;
}

// Nothing is shown for a missing, zero or negative price, so only real surcharges get a suffix.
QString priceSuffix(std::optional<double> price) {
  if (!price || *price <= 0) return {};
  return QStringLiteral(" +") + MathUtils::currencyFormat(*price);
}

OrderDetailReqBody withItemModifiers(const OrderDetailReqBody& body, const Modifiers& entries) {
  OrderDetailReqBody out = body;
  out.modifierList = entries;
  out.modifierTotal = cents(OrderDetailReqBody::calculateModifierTotal(entries));
  // The new entries are passed in because `body` still holds the old ones.
  out.total = cents(body.calculateTotal(std::nullopt, entries));
  return out;
}

// --- variants ---

QList<qint64> enabledVariantIds(const MenuItem& item, const MenuMenuItem* menuBookItem) {
  if (!menuBookItem) return {};
  QList<qint64> ids;
  for (const auto& price : menuBookItem->prices)
    if (price && price->variantId && (price->isActived.value_or(false) || price->enabled.value_or(false)))
      ids << *price->variantId;
  const std::shared_ptr<VariantGroup> group = firstVariantGroup(item);
  return _vqSortedIds(ids, group.get());
}

std::shared_ptr<ComboItem> comboItemOf(const MenuItem& combo, const QString& sectionId, qint64 menuItemId) {
  const std::shared_ptr<ComboSection> section = combo.getComboSection(sectionId);
  return section ? section->getComboItem(menuItemId) : nullptr;
}

// Which variants may be chosen comes from the combo's own prices for the item, while their order
// comes from the item's variant group.
QList<qint64> comboEnabledVariantIds(const MenuItem& combo, const QString& sectionId, const MenuItem& comboItemMenuItem) {
  if (!comboItemMenuItem.id) return {};
  const std::shared_ptr<ComboItem> item = comboItemOf(combo, sectionId, *comboItemMenuItem.id);
  if (!item) return {};
  QList<qint64> ids;
  for (const ComboItemPrice& price : item->getEnabledPrices())
    if (price.variantId) ids << *price.variantId;
  const std::shared_ptr<VariantGroup> group = firstVariantGroup(comboItemMenuItem);
  return _vqSortedIds(ids, group.get());
}

// Returns the first match whether or not that price is enabled; enabledVariantIds does the
// filtering.
std::optional<double> menuVariantPrice(const MenuMenuItem* menuBookItem, qint64 variantId) {
  if (!menuBookItem) return std::nullopt;
  for (const auto& price : menuBookItem->prices)
    if (price && price->variantId == variantId) return price->price;
  return std::nullopt;
}

std::optional<double> comboVariantPrice(const ComboItem& item, qint64 variantId) {
  for (const ComboItemPrice& price : item.prices)
    if (price.variantId == variantId) return price.price;
  return std::nullopt;
}

OrderDetailReqBody withItemVariant(const OrderDetailReqBody& body, const MenuMenuItem* menuBookItem, qint64 variantId) {
  const std::optional<double> price = menuVariantPrice(menuBookItem, variantId);
  // When the menu book has no price for the variant, the line keeps its present base price, or 0
  // if it has none. The variant id is changed all the same.
  const double base = price ? *price : body.basePrice.value_or(0.0);
  OrderDetailReqBody out = body;
  out.basePrice = base;
  out.variantId = variantId;
  out.total = cents(body.calculateTotal(std::nullopt, std::nullopt, base));
  return out;
}

// Shifts the choice's total by the price difference, which keeps whatever its modifiers added: a
// total of 12 on a base of 10 becomes 15 when the new price is 13. An index out of range, such as
// the -1 of choiceIndex, returns the body as it was.
OrderDetailReqBody withComboVariant(const OrderDetailReqBody& body, int index, qint64 variantId, double price) {
  Choices choices = body.comboDetailsList.list();
  if (index < 0 || index >= choices.size()) return body;
  OrderDetailReqBodyComboDetail& choice = choices[index];
  // Must be read before basePrice is overwritten below, or the difference would be lost.
  const double oldBase = choice.basePrice.value_or(0.0);
  choice.total = cents(choice.total.value_or(0.0) + (price - oldBase));
  choice.basePrice = price;
  choice.variantId = variantId;
  OrderDetailReqBody out = body;
  out.comboDetailsList = choices;
  out.total = cents(body.calculateTotal(choices));
  return out;
}

// --- combo sections ---

QString comboRequirement(qint64 min, qint64 max) {
  const QString choose = say("choose", "Choose");
  if (min == 0 && max == 0) return say("optional", "Optional");
  if (min == max && min >= 1) return choose + QStringLiteral(" %1").arg(max);
  if (min >= 1 && min < max) return choose + QStringLiteral(" %1 - %2").arg(min).arg(max);
  if (min == 0 && max >= 1) return say("chooseUpTo", "Choose up to") + QStringLiteral(" %1").arg(max);
  return {};
}

qint64 sectionQuantity(const ComboSection& section, const Choices& choices) {
  qint64 sum = 0;
  for (const auto& choice : choices)
    if (section.id && choice.comboSectionId == section.id) sum += choice.quantity;
  return sum;
}

bool sectionComplete(const ComboSection& section, const Choices& choices) {
  return sectionQuantity(section, choices) >= section.minSelections;
}

// Item, section and slot must all match, since the same item may be offered in several sections or
// held in several slots. Gives -1 when no choice fits.
int choiceIndex(const Choices& choices, qint64 menuItemId, const std::optional<QString>& sectionId, int slot) {
  for (int i = 0; i < choices.size(); ++i) {
    const auto& c = choices[i];
    if (c.menuItemId == menuItemId && c.comboSectionId == sectionId && _vqSlotOf(c.orderIndex) == slot) return i;
  }
  return -1;
}

// The combo counterpart of isModifierUnavailable: an item held in another slot is blocked unless
// the section allows the same option twice.
bool isComboItemUnavailable(const ComboSection& section, const ComboItem& item, const Choices& choices, int slot) {
  if (section.allowSameOption.value_or(false) || !item.menuItemId) return false;
  for (const auto& c : choices)
    if (c.menuItemId == *item.menuItemId && c.comboSectionId == item.sectionId) return _vqSlotOf(c.orderIndex) != slot;
  return false;
}

// A held choice comes first, so a variant already picked shows its own base price. Otherwise the
// price is the one a fresh choice would start with, and failing that the item's list price or 0.
double comboItemPrice(const ComboItem& item, const Choices& choices, int slot) {
  if (item.menuItemId) {
    const int at = choiceIndex(choices, *item.menuItemId, item.sectionId, slot);
    if (at >= 0) return choices[at].basePrice.value_or(0.0);
  }
  if (const auto fresh = OrderDetailReqBodyComboDetail::genComboDetailByComboItem(item, slot))
    return fresh->basePrice.value_or(0.0);
  return item.price.value_or(0.0);
}

// Toggles the item in the slot. `changed` stays false, with the body as given, when the item has
// no menu item id or no choice can be made from it.
ComboClick clickComboItem(const OrderDetailReqBody& body, const ComboSection& section, const ComboItem& item, int slot) {
  ComboClick out{body, false, false};
  if (!item.menuItemId) return out;
  Choices choices = body.comboDetailsList.list();
  const int at = choiceIndex(choices, *item.menuItemId, item.sectionId, slot);
  if (at >= 0) {
    choices.removeAt(at);
  } else {
    const auto fresh = OrderDetailReqBodyComboDetail::genComboDetailByComboItem(item, slot);
    if (!fresh) return out;
    QList<QString> sectionIds;
    for (const auto& offered : section.items)
      if (offered && offered->sectionId) sectionIds << *offered->sectionId;
    // Clears the slot before the new pick goes in. Sections are matched by the ids the offered
    // items carry, because those are what choices are looked up by, so picks of other sections in
    // the same slot stay.
    choices.removeIf([&](const OrderDetailReqBodyComboDetail& c) {
      return _vqSlotOf(c.orderIndex) == slot && c.comboSectionId && sectionIds.contains(*c.comboSectionId);
    });
    // Appended at the end, which is what lets undoLastComboChoice take back the newest pick.
    choices << *fresh;
    // Set only for a newly chosen item with a variant or modifier group; removing a choice never
    // opens steps.
    out.opensSteps = item.menuItem && !comboItemSteps(*item.menuItem).isEmpty();
  }
  out.body.comboDetailsList = choices;
  out.body.total = cents(body.calculateTotal(choices));
  out.changed = true;
  return out;
}

OrderDetailReqBody withComboChoiceModifiers(const OrderDetailReqBody& body, int index, const Modifiers& entries) {
  Choices choices = body.comboDetailsList.list();
  if (index < 0 || index >= choices.size()) return body;
  OrderDetailReqBodyComboDetail& choice = choices[index];
  // Worked out from the new entries before the line total, which is summed from the updated
  // choices.
  choice.total = cents(choice.calculateTotal(entries));
  choice.modifierList = entries;
  OrderDetailReqBody out = body;
  out.comboDetailsList = choices;
  out.total = cents(body.calculateTotal(choices));
  return out;
}

// Relies on list order: the functions that edit a choice change it in place, so the last element
// remains the latest one added.
OrderDetailReqBody undoLastComboChoice(const OrderDetailReqBody& body) {
  Choices choices = body.comboDetailsList.list();
  if (choices.isEmpty()) return body;
  choices.removeLast();
  OrderDetailReqBody out = body;
  out.comboDetailsList = choices;
  // Made again from the whole line (its own modifiers included, also the defaults that the
  // guest never touched), so the header never drops a price the line still holds.
  out.total = cents(body.calculateTotal(choices));
  return out;
}

// --- the footer ---

QString buttonKey(const Footer& f) {
  if (f.comboOpen)
    return f.comboStep != f.comboStepCount - 1 ? QStringLiteral("tabletOrder.menuPage.next")
                                               : QStringLiteral("tabletOrder.menuPage.add");
  if (f.pageCount > 0 && f.currentPage != f.pageCount - 1) return QStringLiteral("tabletOrder.menuPage.next");
  return f.isEdit ? QStringLiteral("tabletOrder.menuPage.update") : QStringLiteral("tabletOrder.menuPage.add");
}

bool buttonDisabled(const Footer& f) {
  // An item without pages has nothing to fulfil, so its button stays enabled.
  if (f.pageCount == 0) return false;
  if (f.comboOpen) return !f.comboStepDone;
  return !f.currentDone;
}

// On the first combo step the button still shows if the page underneath is not the first: page 1
// with step 0 shows it, page 0 with step 0 does not.
bool showsPrevious(const Footer& f) { return f.currentPage > 0 || (f.comboOpen && f.comboStep > 0); }

}  // namespace VQOptionsRules
}  // namespace tablet
