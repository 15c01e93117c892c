#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"

#include <algorithm>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "models/store/data/data.h"

namespace tablet {

QList<OptionPageData> OptionsWizardRules::pageList(const MenuItem& item, std::shared_ptr<VariantGroup> variantGroup,
                                                   const std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>>& priceList,
                                                   const Data& data) {
  auto menuItem = std::make_shared<MenuItem>(item);
  QList<OptionPageData> pages;
  if (variantGroup) {
    OptionPageData page;
    page.menuItem = menuItem;
    page.variantGroup = std::move(variantGroup);
    if (priceList) page.priceList = ReadOnlyList<std::shared_ptr<MenuMenuItemPrice>>(*priceList);
    page.type = QStringLiteral("variant");
    pages << page;
  }

  QList<qint64> offered;
  for (const auto& link : item.modifierGroupForSelfOrder())
    if (link && link->modifierGroupID) offered << *link->modifierGroupID;
  QList<ModifierGroup::Ptr> groups;
  for (const ModifierGroup::Ptr& group : data.modificationGroups) {
    if (!group || !group->isSelfOrder.value_or(false) || !offered.contains(group->id)) continue;
    auto copy = std::make_shared<ModifierGroup>(*group);
    QList<ModifierItem> options;
    for (const ModifierItem& option : group->modifierItems)
      if (option.isSelfOrder) options << option;
    copy->modifierItems = options;
    groups << copy;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a->orderIndex.value_or(0) < b->orderIndex.value_or(0); });
  for (const ModifierGroup::Ptr& group : groups) {
    OptionPageData page;
    page.menuItem = menuItem;
    page.modifierGroup = group;
    page.type = QStringLiteral("modifier");
    pages << page;
  }

  QList<std::shared_ptr<ComboSection>> sections;
  for (const auto& section : item.comboSections) {
    if (!section) continue;
    auto copy = std::make_shared<ComboSection>(*section);
    QList<std::shared_ptr<ComboItem>> kept;
    for (const auto& entry : section->items)
      if (entry && entry->menuItem && entry->menuItem->active.value_or(false)) kept << entry;
    copy->items = kept;
    sections << copy;
  }
  std::stable_sort(sections.begin(), sections.end(),
                   [](const auto& a, const auto& b) { return a->orderIndex.value_or(0) < b->orderIndex.value_or(0); });
  for (const auto& section : sections) {
    OptionPageData page;
    page.menuItem = menuItem;
    page.comboSection = section;
    page.type = QStringLiteral("combo");
    pages << page;
  }
  return pages;
}

QString OptionsWizardRules::countText(qint64 minSelections, qint64 maxSelections, bool singleChoiceGroup) {
  if (singleChoiceGroup) return QStringLiteral("1");
  const QString low = minSelections >= 1 ? QString::number(minSelections) : QString();
  QString high;
  if (maxSelections <= minSelections && maxSelections <= 1) {
    high = QString();
  } else if (minSelections <= 0) {
    high = QString::number(maxSelections);
  } else {
    high = QStringLiteral(" - ") + QString::number(maxSelections);
  }
  return low + high;
}

OptionsWizardRules::StepperWindow OptionsWizardRules::stepperWindow(int currentPage, int pageCount) {
  if (pageCount <= 0) return {};
  if (currentPage < 3) return {0, std::min(pageCount, 3)};
  return {currentPage - 2, 3};
}

QString OptionsWizardRules::titlePrefix(std::optional<int> index) {
  return index ? QString::number(*index + 1) + QStringLiteral(". ") : QString();
}

}  // namespace tablet
