#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/store/order_detail/order_detail_req_body.h"

namespace handpos {

// The rules of the combo sheet on the pending line body, without widgets: what a tap on a section
// item, on the stepper of a chosen item, on a modifier or on its stepper makes of the body's
// lists. Each gives the new list (or none when the tap changes nothing).
struct ComboRules {
  using Choices = QList<OrderDetailReqBodyComboDetail>;
  using Modifiers = QList<OrderDetailReqBodyModifier>;

  // The section's requirement line: "optional", "choose N", "choose N - M", "chooseUpTo M"
  // (the words translated), or "" for any other limits.
  static QString requirementLine(qint64 min, qint64 max);
  // A modifier group's hint, the same words in parentheses; "" without limits.
  static QString groupHint(qint64 min, qint64 max);

  // A choice is of the item when both its item and its section are the item's.
  static bool matches(const OrderDetailReqBodyComboDetail& choice, const ComboItem& item);
  static bool isChosen(const ComboItem& item, const Choices& choices);
  // The item's quantity over every section.
  static qint64 itemQuantity(qint64 menuItemId, const Choices& choices);
  // The quantity counted for a section: the choices whose section is that of one of its items.
  static qint64 sectionQuantity(const ComboSection& section, const Choices& choices);
  static bool reachMax(const ComboSection& section, const Choices& choices);
  // Whether the chosen item's sheet offers a quantity stepper.
  static bool quantityFlag(const ComboSection& section);

  // A tap on an item that is not chosen: with a maximum of 1 the item replaces the section's
  // choices; without a maximum it is appended; with a higher maximum it is appended unless the
  // section is at it (then none). `choice` is the new choice made for the item.
  static std::optional<Choices> addItem(const ComboSection& section, const OrderDetailReqBodyComboDetail& choice,
                                        const Choices& choices);
  // The item's choices taken out of its section.
  static Choices removeItem(const ComboItem& item, const Choices& choices);
  // The stepper of a chosen item: one more (not at the section's maximum) or one less (0 removes
  // the item's choices); none when nothing changes, or when the section does not allow the same
  // item twice.
  static std::optional<Choices> stepItem(const ComboSection& section, const ComboItem& item, const Choices& choices,
                                         bool add);

  // The group quantity: the quantities of the entries of the group's modifiers.
  static qint64 groupQuantity(const ModifierGroup& group, const Modifiers& modifiers);
  static bool groupReachMax(const ModifierGroup& group, const Modifiers& modifiers);
  // The quantity of the one entry of a modifier; 0 when there is none or more than one.
  static qint64 modifierQuantity(qint64 modifierId, const Modifiers& modifiers);
  static bool isChosen(qint64 modifierId, const Modifiers& modifiers);

  // What a tap on a modifier of the combo's own groups makes of the list and of the selected
  // modifier (the one the quantity editor shows).
  struct ModifierTap {
    std::optional<Modifiers> modifiers;  // none: the list stays
    std::optional<qint64> selected;
  };
  static ModifierTap tapModifier(const ModifierGroup& group, const ModifierItem& modifier, const Modifiers& modifiers,
                                 std::optional<qint64> selected);
  // The quantity editor: one more (not at the group's maximum) or one less; 0 removes the
  // modifier and clears the selected one.
  static ModifierTap stepModifier(const ModifierGroup& group, qint64 modifierId, const Modifiers& modifiers, bool add,
                                  std::optional<qint64> selected);
};

}  // namespace handpos
