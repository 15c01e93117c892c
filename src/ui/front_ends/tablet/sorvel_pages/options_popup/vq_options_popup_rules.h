#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/store/order_detail/order_detail_req_body.h"

namespace tablet {

// What the branded options popup decides, without widgets. Every modifier entry and combo choice
// of the line sits in a selection slot (`orderIndex`): a group or section that takes N choices,
// N above 1, has the slots 0 … N − 1, one entry each; any other has the single slot 0. Each
// change gives a new body; amounts are rounded to cents where they are added up here.
namespace VQOptionsRules {

// --- the pages -------------------------------------------------------------------------------

enum class PageKind { variant, modifierGroup, comboSection };
struct Page {
  PageKind kind = PageKind::variant;
  std::shared_ptr<ModifierGroup> group;      // a modifier-group page
  std::shared_ptr<ComboSection> section;     // a combo-section page
};

// The item's first variant group, when its first variant link names one.
std::shared_ptr<VariantGroup> firstVariantGroup(const MenuItem& item);
bool hasVariantPage(const MenuItem& item);
// The groups the item offers in self order, by the order of their links (ties keep theirs).
QList<std::shared_ptr<ModifierGroup>> sortedModifierGroups(const MenuItem& item);
QList<std::shared_ptr<ComboSection>> sortedComboSections(const MenuItem& item);
// The variant page (when there is one), then one page per sorted group, then per sorted section.
QList<Page> pages(const MenuItem& item);
// The steps of a combo item chosen in a slot: its variant step, then its sorted groups.
QList<Page> comboItemSteps(const MenuItem& comboItemMenuItem);

int slotCount(qint64 maxSelections);
// "Selection 1" for slot 0.
QString slotLabel(int slot);
// The amount rounded to cents.
double cents(double amount);

// --- modifier groups ---------------------------------------------------------------------------

using Modifiers = QList<OrderDetailReqBodyModifier>;

// The hint under a group's name ("Choose 2", "Choose 1 - 3", "Choose up to 3"), "" for none.
QString modifierGroupHint(qint64 minSelections, qint64 maxSelections);
QList<ModifierItem> offeredModifiers(const ModifierGroup& group);
bool belongsToGroup(const ModifierGroup& group, const OrderDetailReqBodyModifier& entry);
qint64 groupQuantity(const ModifierGroup& group, const Modifiers& entries);
bool modifierPageComplete(const ModifierGroup& group, const Modifiers& entries);
bool isModifierSelected(qint64 modifierId, const Modifiers& entries, int slot);
// Without "same option" a modifier whose first entry lies in another slot cannot go here.
bool isModifierUnavailable(const ModifierGroup& group, qint64 modifierId, const Modifiers& entries, int slot);
// A tap in `slot`: the chosen modifier leaves it; any other takes the group's one entry there.
Modifiers clickModifier(const ModifierGroup& group, const ModifierItem& modifier, const Modifiers& entries, int slot);
// " +$1.50" for a price above 0, else "".
QString priceSuffix(std::optional<double> price);

// The line's own modifiers replaced: modifier total and line total made again.
OrderDetailReqBody withItemModifiers(const OrderDetailReqBody& body, const Modifiers& entries);

// --- variants ----------------------------------------------------------------------------------

// The variants the menu offers the item (active or enabled prices), by their order in its group.
QList<qint64> enabledVariantIds(const MenuItem& item, const MenuMenuItem* menuBookItem);
// The variants a combo section offers for one of its items (its enabled combo prices).
QList<qint64> comboEnabledVariantIds(const MenuItem& combo, const QString& sectionId, const MenuItem& comboItemMenuItem);
std::optional<double> menuVariantPrice(const MenuMenuItem* menuBookItem, qint64 variantId);
std::shared_ptr<ComboItem> comboItemOf(const MenuItem& combo, const QString& sectionId, qint64 menuItemId);
std::optional<double> comboVariantPrice(const ComboItem& item, qint64 variantId);
// The line on this variant: its menu price (the base price when the menu has none) is the new
// base price and the total is made again.
OrderDetailReqBody withItemVariant(const OrderDetailReqBody& body, const MenuMenuItem* menuBookItem, qint64 variantId);
// The combo choice at `index` on this variant and price; its total moves by the price difference.
OrderDetailReqBody withComboVariant(const OrderDetailReqBody& body, int index, qint64 variantId, double price);

// --- combo sections ------------------------------------------------------------------------------

using Choices = QList<OrderDetailReqBodyComboDetail>;

// The requirement in a section's title: "Optional", "Choose 2", "Choose 1 - 3", "Choose up to 3".
QString comboRequirement(qint64 minSelections, qint64 maxSelections);
qint64 sectionQuantity(const ComboSection& section, const Choices& choices);
bool sectionComplete(const ComboSection& section, const Choices& choices);
// The index in `choices` of the item's choice in this section and slot; -1 when none.
int choiceIndex(const Choices& choices, qint64 menuItemId, const std::optional<QString>& sectionId, int slot);
bool isComboItemUnavailable(const ComboSection& section, const ComboItem& item, const Choices& choices, int slot);
// The price a row shows: its choice's base price, or a new choice's.
double comboItemPrice(const ComboItem& item, const Choices& choices, int slot);

struct ComboClick {
  OrderDetailReqBody body;
  bool opensSteps = false;  // the new choice has a variant or modifier groups of its own
  bool changed = false;
};
// A row tap in `slot`: a chosen item leaves the slot; another takes it, appended last.
ComboClick clickComboItem(const OrderDetailReqBody& body, const ComboSection& section, const ComboItem& item, int slot);
// The combo choice at `index` with these modifiers; the line total made again.
OrderDetailReqBody withComboChoiceModifiers(const OrderDetailReqBody& body, int index, const Modifiers& entries);
// The previous button on the first step of an open combo item: the newest choice leaves.
OrderDetailReqBody undoLastComboChoice(const OrderDetailReqBody& body);

// --- the footer ----------------------------------------------------------------------------------

struct Footer {
  int pageCount = 0;
  int currentPage = 0;
  bool currentDone = false;
  bool comboOpen = false;
  int comboStepCount = 0;
  int comboStep = 0;
  bool comboStepDone = false;
  bool isEdit = false;
};
// "tabletOrder.menuPage.next", "… .add" or "… .update".
QString buttonKey(const Footer& footer);
bool buttonDisabled(const Footer& footer);
bool showsPrevious(const Footer& footer);


}  // namespace VQOptionsRules
}  // namespace tablet
