#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/menu/option_page_data.h"

struct Data;
struct MenuItem;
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

}  // namespace OptionsWizardRules

}  // namespace tablet
