#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "models/menu/option_page_data.h"
#include "services/store/option/option_rules.h"

struct ComboItem;
struct MenuItem;
struct MenuMenuItemPrice;
struct ModifierGroup;
struct VariantGroup;

namespace tablet {

// How the tablet's options wizard shows the option rules, without widgets: its pages, titles,
// stepper, header sums, footer words and which gesture makes which tap. What a line holds, what
// a tap does and when the guest may go on are the option rules' (`options::OptionRules`).
namespace OptionsWizardRules {

// The wizard's pages, one per step of the rules in their order: the variant page (with the
// prices of the variants offered and `variantGroup`, else the item's own, for their names), one
// page per option group (a copy holding only the options offered), one page per combo section
// (a copy holding only the items offered). `steps` gets the step of each page.
QList<OptionPageData> pages(const options::OptionRules& rules, const std::shared_ptr<MenuItem>& item,
                            std::shared_ptr<VariantGroup> variantGroup,
                            const QList<std::shared_ptr<MenuMenuItemPrice>>& prices, QList<options::Step>* steps);

// The pages of a combo choice's own steps (its sizes, then its groups), for the options over
// the wizard. `variantGroups`: the store's, for the names of the sizes.
QList<OptionPageData> choicePages(const options::OptionRules& rules, const QString& sectionId, const ComboItem& choice,
                                  const QList<std::shared_ptr<VariantGroup>>& variantGroups,
                                  QList<options::Step>* steps);

// The variant group that names a combo choice's sizes: with more than one size, the first active
// group holding its first size. None otherwise, or when no group holds it (the sizes then go by
// their own names).
std::shared_ptr<VariantGroup> comboItemVariantGroup(const ComboItem& item,
                                                    const QList<std::shared_ptr<VariantGroup>>& groups);

// The pages the stepper shows for the page on screen: the first three until the fourth is
// reached, then the page on screen and the two before it.
struct StepperWindow {
  int offset = 0;  // the index of the first page shown
  int count = 0;   // how many pages are shown
};
StepperWindow stepperWindow(int currentPage, int pageCount);

// "" without an index, else its number from 1 and ". ".
QString titlePrefix(std::optional<int> index);

// What a step asks, in words: "Optional", "Choose 1", "Choose 1 - 3", "Choose up to 2",
// "Choose at least 2"; never an empty count.
QString requirementText(const options::Requirement& requirement);

// A group's or section's title: the prefix, its name, ": " and what it asks.
QString selectionTitle(std::optional<int> index, const QString& name, const options::Requirement& requirement);

// The amounts that make up the header's total, as money texts in the order shown: from the last
// option or combo unit on the left to the base price on the right, each but the base price
// followed by " + "; units without a price are left out. Nothing without a body.
QStringList subtotalTexts(const std::optional<options::PriceParts>& parts);

// Why the footer does not let the guest on from this step, "" when it does: "Min item is 1",
// "Max item is 3", or that a combo choice still lacks its own choices.
QString refusalText(const options::Unmet& unmet, const options::Step& step);
// Whether an unmet step is this page's step.
bool isStep(const options::Unmet& unmet, const options::Step& step);

// The words on the footer's buttons.
QString nextButtonText(bool lastPage, bool variantPage, qint64 selectedQty);
QString backButtonText(int currentPage);

// Which gesture makes which tap: in a group of type "1" that allows the same option again a tile
// tap leaves a chosen option in place (only "-" takes it away), as a section that allows the
// same item again does; the "-" and "+" show where the same option may be taken again.
bool keepsChosenOnTap(const ModifierGroup& group);
bool showsQuantityRow(const ModifierGroup& group);

}  // namespace OptionsWizardRules

}  // namespace tablet
