#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "models/menu/option_page_data.h"

struct Data;
struct MenuItem;
struct ModifierGroup;
struct ComboItem;
struct ComboSection;
struct OrderDetailReqBodyComboDetail;
struct ModifierItem;
struct OrderDetailReqBodyModifier;
struct OrderDetailReqBody;
struct MenuMenuItemPrice;
struct VariantGroup;

namespace tablet {

// The frame rules of the tablet's options wizard, without widgets.
namespace OptionsWizardRules {

// The wizard's pages: the variant page when a variant group is given, then one page per modifier
// group the item offers in self order (of the store's groups for self order, each with only its
// self-order options, by their order), then one page per combo section (by their order, each
// without the combo items whose item is inactive). Copies: the store's records stay as they are.
QList<OptionPageData> pageList(const MenuItem& item, std::shared_ptr<VariantGroup> variantGroup,
                               const std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>>& priceList, const Data& data);

// The count of a group's or section's title: "1" for a single-choice modifier group, else the
// minimum and the maximum ("", "1", "3", "1 - 3", "2 - 2", "2").
QString countText(qint64 minSelections, qint64 maxSelections, bool singleChoiceGroup = false);

// The pages the stepper shows for the page on screen: the first three until the fourth is
// reached, then the page on screen and the two before it.
struct StepperWindow {
  int offset = 0;  // the index of the first page shown
  int count = 0;   // how many pages are shown
};
StepperWindow stepperWindow(int currentPage, int pageCount);

// "" without an index, else its number from 1 and ". ".
QString titlePrefix(std::optional<int> index);

// A group's or section's title: the prefix, its name, ":", the words for "select", the count
// text and the word for "item".
QString selectionTitle(std::optional<int> index, const QString& name, const QString& count);

// The amounts that make up the header's total, as money texts in the order shown: from the last
// option or combo amount on the left to the base price on the right, each but the base price
// followed by " + ". An entry of n units of total t counts n times as t / n; entries without a
// positive total are left out. Nothing without a body.
QStringList subtotalTexts(const OrderDetailReqBody* body, const QList<OptionPageData>& pages);

// Why the page does not let the guest on with this many chosen ("Min item is 1", "Max item is
// 3"), or "" when it does. A maximum of 0 sets no limit; a variant page has no check.
QString nextPageRefusal(const OptionPageData& page, qint64 selectedQty);

// The words on the footer's buttons.
QString nextButtonText(bool lastPage, bool variantPage, qint64 selectedQty);
QString backButtonText(int currentPage);
// The body with this variant chosen: its price (the body's base price when the entry has none)
// becomes the base price and the total is made again; the chosen options and combo choices stay.
OrderDetailReqBody withVariant(const OrderDetailReqBody& body, qint64 variantId, std::optional<double> price);

// The modifier page. `entries` is the list the page edits (the line's own options).
using ModifierEntries = QList<OrderDetailReqBodyModifier>;
// The sum of the quantities of the entries that belong to the group's listed options.
qint64 modifierCount(const ModifierGroup& group, const ModifierEntries& entries);
// The group is full: it has a maximum and the count is exactly that (a count above it, as an
// edited line may hold, is not full, so the guest can still add and the footer refuses).
bool modifierFull(const ModifierGroup& group, const ModifierEntries& entries);
// The quantity of the first entry of this option; 0 when none.
qint64 modifierQuantity(qint64 modifierId, const ModifierEntries& entries);
// Whether a tile tap leaves an option that is already chosen in place (a group of type "1"
// that allows the same option again: only "-" takes it away).
bool keepsChosenOnTap(const ModifierGroup& group);
// Whether the tiles carry the "-" and "+" buttons.
bool showsQuantityRow(const ModifierGroup& group);
// A tile tap: drops a chosen option, replaces the choice of a single-choice group, adds one
// unit while the group is not full. The list as it stands when nothing changes.
ModifierEntries toggleModifier(const ModifierGroup& group, const ModifierItem& option, const ModifierEntries& entries,
                               bool keepWhenChosen);
// "+" (add) or "-": none when the step changes nothing (full, or the group does not allow the
// same option again).
std::optional<ModifierEntries> stepModifier(const ModifierGroup& group, const ModifierItem& option,
                                            const ModifierEntries& entries, bool add);
// The body with these options and its total made again; every other field stays.
OrderDetailReqBody withModifiers(const OrderDetailReqBody& body, const ModifierEntries& entries);

// The combo page. `choices` is the line's combo choices, of every section.
using ComboChoices = QList<OrderDetailReqBodyComboDetail>;
// The section's items the guest may pick: with a menu item for self order that is available in
// self order, in the section's order.
QList<std::shared_ptr<ComboItem>> listedComboItems(const ComboSection& section);
// The sum of the quantities of this section's choices.
qint64 comboCount(const ComboSection& section, const ComboChoices& choices);
// A maximum is set and the count is exactly that.
bool comboFull(const ComboSection& section, const ComboChoices& choices);
// The quantity of the item's choice in its section; 0 when it is not chosen.
qint64 comboQuantity(const ComboItem& item, const ComboChoices& choices);
// A tile tap: drops a chosen item (unless `keepWhenChosen`), replaces the choice of a
// single-choice section, adds a new choice while the section is not full. The list as it stands
// when nothing changes.
ComboChoices toggleComboItem(const ComboSection& section, const ComboItem& item, const ComboChoices& choices,
                             bool keepWhenChosen);
// "+" (add) or "-" on a chosen item; "+" on an unchosen one is a tile tap. None when nothing is
// stored.
std::optional<ComboChoices> stepComboItem(const ComboSection& section, const ComboItem& item,
                                          const ComboChoices& choices, bool add);
// The body with these combo choices and its total made again; every other field stays.
OrderDetailReqBody withComboChoices(const OrderDetailReqBody& body, const ComboChoices& choices);

// An edit starts on a page that has no way back.
bool showsBackButton(bool isEdit, int currentPage);

// The combo item's own options, edited over the wizard on the line's last combo choice.
// The pages: the variant page when a variant group is given, then one page per group of
// `groups` that the item links for self order (by their order; the groups as the store has
// them, whatever their own self-order flag). No combo pages.
QList<OptionPageData> comboOptionsPageList(const MenuItem& item, std::shared_ptr<VariantGroup> variantGroup,
                                           const std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>>& priceList,
                                           const QList<std::shared_ptr<ModifierGroup>>& groups);
// The prices the combo item's variant page offers: its enabled variant prices, in order.
QList<MenuMenuItemPrice> comboItemPriceList(const ComboItem& item);
// The variant group of a combo item with more than one enabled price: the first active group
// holding the first enabled price's variant. None otherwise, or when no group holds it.
std::shared_ptr<VariantGroup> comboItemVariantGroup(const ComboItem& item,
                                                    const QList<std::shared_ptr<VariantGroup>>& groups);
// Whether a tap (or "+") that turned `before` into `after` opens the item's own options: the
// item was not chosen, it was added as the last choice, and it has variant prices or groups
// for self order.
bool opensComboItemOptions(const ComboItem& item, const ComboChoices& before, const ComboChoices& after);
// The group with only the options a guest is shown.
ModifierGroup listedOptions(const ModifierGroup& group);
// The last combo choice of the body, the one the combo item's options edit; none without one.
std::optional<OrderDetailReqBodyComboDetail> lastComboChoice(const OrderDetailReqBody& body);
// The body with its last combo choice holding these options, that choice's total and the
// line's total made again; the other choices stay. The body as it is without a choice.
OrderDetailReqBody withComboChoiceModifiers(const OrderDetailReqBody& body, const ModifierEntries& entries);
// The body with its last combo choice on this variant at this price (the choice's own base
// price when the entry has none), both totals made again.
OrderDetailReqBody withComboChoiceVariant(const OrderDetailReqBody& body, qint64 variantId, std::optional<double> price);
// The body without its last combo choice and with the total made again.
OrderDetailReqBody withoutLastComboChoice(const OrderDetailReqBody& body);

}  // namespace OptionsWizardRules

}  // namespace tablet
