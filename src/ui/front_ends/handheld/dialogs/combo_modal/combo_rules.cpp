/*
 * Decides what a tap or a quantity step does to a combo's chosen items and modifiers, and words
 * the min/max limits shown beside them. The functions keep no state: they read the lists they are
 * handed and answer with a changed copy, which takes effect only if the caller stores it. An empty
 * optional in place of a list means nothing is to change. Entries are first matched to their
 * section or group, the matched quantities are summed, and the sum is held against the maximum
 * before anything is added.
 */
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_rules.h"

#include "ui/runtime/translations.h"

namespace handpos {
namespace {

// The tests run from the most specific to the loosest. 2 and 2 gives "choose 2", 1 and 3 gives
// "choose 1 - 3", 0 and 3 gives "chooseUpTo 3", with the words translated. Pairs that fit no case,
// such as a minimum of 2 with a maximum of 0, give an empty string.
QString _limits(qint64 min, qint64 max) {
  if (min == 0 && max == 0) return i18n(QStringLiteral("optional"));
  if (min == max && max > 0) return i18n(QStringLiteral("choose")) + QStringLiteral(" %1").arg(max);
  if (0 < min && min < max) return i18n(QStringLiteral("choose")) + QStringLiteral(" %1 - %2").arg(min).arg(max);
  if (min == 0 && max >= 1) return i18n(QStringLiteral("chooseUpTo")) + QStringLiteral(" %1").arg(max);
  return {};
}

// Membership goes by the section ids carried by the section's items, so a section without items
// owns no choice.
bool _ofSection(const OrderDetailReqBodyComboDetail& choice, const ComboSection& section) {
  for (const std::shared_ptr<ComboItem>& item : section.items)
    if (item && choice.comboSectionId == item->sectionId) return true;
  return false;
}

bool _ofGroup(qint64 modifierId, const ModifierGroup& group) {
  for (const auto& item : group.modifierItems)
    if (item.id == modifierId) return true;
  return false;
}

}  // namespace

QString ComboRules::requirementLine(qint64 min, qint64 max) { return _limits(min, max); }

QString ComboRules::groupHint(qint64 min, qint64 max) {
  // Differs from requirementLine here: a group without limits gets no hint at all, not "optional"
  // in brackets.
  if (min == 0 && max == 0) return {};
  const QString words = _limits(min, max);
  return words.isEmpty() ? QString() : QStringLiteral("(") + words + QStringLiteral(")");
}

// Both ids must agree, so the same menu item offered in two sections counts as two separate
// choices. An item without a menu item id matches nothing.
bool ComboRules::matches(const OrderDetailReqBodyComboDetail& choice, const ComboItem& item) {
  return item.menuItemId && choice.menuItemId == *item.menuItemId && choice.comboSectionId == item.sectionId;
}

bool ComboRules::isChosen(const ComboItem& item, const Choices& choices) {
  for (const auto& c : choices)
    if (matches(c, item)) return true;
  return false;
}

// Sums over all sections, since only the menu item id is compared.
qint64 ComboRules::itemQuantity(qint64 menuItemId, const Choices& choices) {
  qint64 sum = 0;
  for (const auto& c : choices)
    if (c.menuItemId == menuItemId) sum += c.quantity;
  return sum;
}

qint64 ComboRules::sectionQuantity(const ComboSection& section, const Choices& choices) {
  qint64 sum = 0;
  for (const auto& c : choices)
    if (_ofSection(c, section)) sum += c.quantity;
  return sum;
}

// A maximum of 0 or less means no ceiling, so such a section is never full.
bool ComboRules::reachMax(const ComboSection& section, const Choices& choices) {
  return section.maxSelections > 0 && sectionQuantity(section, choices) == section.maxSelections;
}

bool ComboRules::quantityFlag(const ComboSection& section) {
  return section.allowSameOption.value_or(false) && section.maxSelections > 1;
}

std::optional<ComboRules::Choices> ComboRules::addItem(const ComboSection& section,
                                                       const OrderDetailReqBodyComboDetail& choice,
                                                       const Choices& choices) {
  Choices out = choices;
  // A single-choice section swaps: the earlier pick is dropped and the new one takes its place, so
  // this case must come before the full test, which would refuse it.
  if (section.maxSelections == 1) {
    out.removeIf([&](const OrderDetailReqBodyComboDetail& c) {
      for (const std::shared_ptr<ComboItem>& item : section.items)
        if (item && matches(c, *item)) return true;
      return false;
    });
    out.append(choice);
    return out;
  }
  if (section.maxSelections > 1 && reachMax(section, choices)) return std::nullopt;
  out.append(choice);
  return out;
}

ComboRules::Choices ComboRules::removeItem(const ComboItem& item, const Choices& choices) {
  Choices out = choices;
  out.removeIf([&](const OrderDetailReqBodyComboDetail& c) { return matches(c, item); });
  return out;
}

std::optional<ComboRules::Choices> ComboRules::stepItem(const ComboSection& section, const ComboItem& item,
                                                        const Choices& choices, bool add) {
  if (add && reachMax(section, choices)) return std::nullopt;
  if (!section.allowSameOption.value_or(false)) return std::nullopt;
  qsizetype found = -1;
  int count = 0;
  for (qsizetype i = 0; i < choices.size(); ++i)
    if (matches(choices[i], item)) {
      if (found < 0) found = i;
      ++count;
    }
  // Only a single matching entry has a usable quantity; none or several read as 0. Stepping down
  // from 2 stores 1, and from 1 gives 0, which removes the item. With duplicates, stepping down
  // gives -1 and removes them all.
  const qint64 current = count == 1 ? choices[found].quantity : 0;
  const qint64 next = add ? current + 1 : current - 1;
  if (next <= 0) return removeItem(item, choices);
  if (current == 0) return std::nullopt;  // the item is not held exactly once: "add" changes nothing
  Choices out = choices;
  out[found].quantity = next;
  return out;
}

// Entries without a modifier id belong to no group and are left out of the sum.
qint64 ComboRules::groupQuantity(const ModifierGroup& group, const Modifiers& modifiers) {
  qint64 sum = 0;
  for (const auto& m : modifiers)
    if (m.modifierId && _ofGroup(*m.modifierId, group)) sum += m.quantity;
  return sum;
}

bool ComboRules::groupReachMax(const ModifierGroup& group, const Modifiers& modifiers) {
  return group.maxSelections > 0 && groupQuantity(group, modifiers) == group.maxSelections;
}

// Zero stands for both "not held" and "held in more than one entry"; use isChosen to tell whether
// it is present.
qint64 ComboRules::modifierQuantity(qint64 modifierId, const Modifiers& modifiers) {
  qint64 quantity = 0;
  int count = 0;
  for (const auto& m : modifiers)
    if (m.modifierId == modifierId) {
      quantity = m.quantity;
      ++count;
    }
  return count == 1 ? quantity : 0;
}

bool ComboRules::isChosen(qint64 modifierId, const Modifiers& modifiers) {
  for (const auto& m : modifiers)
    if (m.modifierId == modifierId) return true;
  return false;
}

ComboRules::ModifierTap ComboRules::tapModifier(const ModifierGroup& group, const ModifierItem& modifier,
                                                const Modifiers& modifiers, std::optional<qint64> selected) {
  const bool same = group.allowSameOption.value_or(false);
  const bool chosen = isChosen(modifier.id, modifiers);
  // Where repeats are allowed, tapping a chosen modifier only selects it and leaves the list
  // alone; its quantity then changes through stepModifier.
  if (chosen && same) return {std::nullopt, modifier.id};
  Modifiers out = modifiers;
  OrderDetailReqBodyModifier entry;
  entry.modifierId = modifier.id;
  entry.quantity = 1;
  entry.orderIndex = modifier.orderIndex;
  // Tested before the ceiling, so a chosen modifier can still be taken off when its group is full.
  // Removing it also clears the selection.
  if (chosen) {
    out.removeIf([&](const OrderDetailReqBodyModifier& m) { return m.modifierId == modifier.id; });
    return {out, std::nullopt};
  }
  if (group.maxSelections == 1) {
    out.removeIf([&](const OrderDetailReqBodyModifier& m) { return m.modifierId && _ofGroup(*m.modifierId, group); });
    out.append(entry);
    return {out, modifier.id};
  }
  // A full group refuses the tap and the previous selection stays.
  if (group.maxSelections > 1 && groupQuantity(group, modifiers) == group.maxSelections) return {std::nullopt, selected};
  out.append(entry);
  return {out, modifier.id};
}

ComboRules::ModifierTap ComboRules::stepModifier(const ModifierGroup& group, qint64 modifierId, const Modifiers& modifiers,
                                                 bool add, std::optional<qint64> selected) {
  if (add && groupReachMax(group, modifiers)) return {std::nullopt, selected};
  if (!group.allowSameOption.value_or(false)) return {std::nullopt, selected};
  const qint64 current = modifierQuantity(modifierId, modifiers);
  const qint64 next = add ? current + 1 : current - 1;
  Modifiers out = modifiers;
  // Dropping to zero removes the entry and clears the selection, as there is nothing left to step.
  if (next <= 0) {
    out.removeIf([&](const OrderDetailReqBodyModifier& m) { return m.modifierId == modifierId; });
    return {out, std::nullopt};
  }
  if (current != 0) {
    for (auto& m : out)
      if (m.modifierId == modifierId) {
        m.quantity = next;
        break;
      }
    return {out, selected};
  }
  // Reached only when adding with a current quantity of 0, so the new entry starts at 1.
  OrderDetailReqBodyModifier entry;
  entry.modifierId = modifierId;
  entry.quantity = 1;
  out.append(entry);
  return {out, selected};
}

}  // namespace handpos
