/*
 * Turns the steps of the option rules into what the tablet's wizard draws: page data, titles, the
 * stepper's window, header sums and button words. `pages` walks the steps of a whole item and
 * `choicePages` those of one combo choice, and both use the two page builders at the top and hand
 * the steps they walked back through `steps`. The title functions build on each other, from prefix
 * and requirement to the full line. Nothing is kept between calls, so each result follows from the
 * arguments and the current texts.
 */
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"

#include <algorithm>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace tablet {

namespace {

// `group` may be null: the page then carries prices without a group to name them.
OptionPageData _variantPage(const std::shared_ptr<MenuItem>& item, std::shared_ptr<VariantGroup> group,
                            const QList<std::shared_ptr<MenuMenuItemPrice>>& prices) {
  OptionPageData page;
  page.menuItem = item;
  page.variantGroup = std::move(group);
  page.priceList = ReadOnlyList<std::shared_ptr<MenuMenuItemPrice>>(prices);
  page.type = QStringLiteral("variant");
  return page;
}

// Asks the rules again for the groups offered to `owner` and picks the one with `groupId`. When
// none has that id the page still comes back, with its `modifierGroup` left unset.
OptionPageData _groupPage(const options::OptionRules& rules, const std::shared_ptr<MenuItem>& item,
                          const MenuItem& owner, qint64 groupId) {
  OptionPageData page;
  page.menuItem = item;
  page.type = QStringLiteral("modifier");
  for (const auto& group : rules.offeredGroups(owner)) {
    if (group->id != groupId) continue;
    // The group is copied before its list is narrowed, because writing into `*group` would take
    // the options away for everyone else who holds it.
    auto shown = std::make_shared<ModifierGroup>(*group);
    shown->modifierItems = rules.offeredOptions(*group);
    page.modifierGroup = shown;
  }
  return page;
}

}  // namespace

QList<OptionPageData> OptionsWizardRules::pages(const options::OptionRules& rules, const std::shared_ptr<MenuItem>& item,
                                                std::shared_ptr<VariantGroup> variantGroup,
                                                const QList<std::shared_ptr<MenuMenuItemPrice>>& prices,
                                                QList<options::Step>* steps) {
  QList<OptionPageData> out;
  // Without an item there are no pages, and `steps` is left as it was.
  if (!item) return out;
  for (const options::Step& step : rules.steps()) {
    switch (step.kind) {
      case options::StepKind::variant: {
        const QList<qint64> offered = rules.variantIds();
        QList<std::shared_ptr<MenuMenuItemPrice>> shown;
        // Keeps the caller's order and drops null prices, prices without a variant and variants
        // not offered. With 1 and 3 offered, prices for 3, 2, 1 leave 3, 1.
        for (const auto& price : prices)
          if (price && price->variantId && offered.contains(*price->variantId)) shown << price;
        // The caller's group wins. Otherwise only the first of the item's variant groups is looked
        // at, and `names` stays null when that one is missing.
        std::shared_ptr<VariantGroup> names = variantGroup;
        if (!names && !item->variantGroups.isEmpty() && item->variantGroups.first())
          names = item->variantGroups.first()->variantGroup;
        out << _variantPage(item, names, shown);
        break;
      }
      case options::StepKind::modifierGroup:
        out << _groupPage(rules, item, *item, step.id);
        break;
      case options::StepKind::comboSection: {
        for (const auto& section : item->comboSections) {
          if (!section || section->id.value_or(QString()) != step.sectionId) continue;
          // Copied for the same reason as an option group: the narrowed item list must not reach
          // the menu's own section.
          auto shown = std::make_shared<ComboSection>(*section);
          shown->items = rules.offeredComboItems(*section);
          OptionPageData page;
          page.menuItem = item;
          page.comboSection = shown;
          page.type = QStringLiteral("combo");
          out << page;
          // Leaves only the loop over the sections, so the first section with the step's id is the
          // one shown.
          break;
        }
        break;
      }
    }
    // The caller's list is added to and not cleared, so a list that already holds steps keeps them
    // in front.
    if (steps) steps->append(step);
  }
  return out;
}

QList<OptionPageData> OptionsWizardRules::choicePages(const options::OptionRules& rules, const QString& sectionId,
                                                      const ComboItem& choice,
                                                      const QList<std::shared_ptr<VariantGroup>>& variantGroups,
                                                      QList<options::Step>* steps) {
  QList<OptionPageData> out;
  if (!choice.menuItem) return out;
  const std::shared_ptr<MenuItem> item = choice.menuItem;
  // A choice without a menu item id is looked up in the rules under 0.
  const qint64 id = choice.menuItemId.value_or(0);
  for (const options::Step& step : rules.choiceSteps(sectionId, id)) {
    if (step.kind == options::StepKind::variant) {
      QList<std::shared_ptr<MenuMenuItemPrice>> prices;
      // The variant page takes menu prices while the rules give combo prices, so new rows are
      // built from them. The active flag is set by hand because none is copied from the size, and
      // changing these rows does not touch the menu.
      for (const ComboItemPrice& size : rules.choiceVariants(sectionId, id)) {
        auto price = std::make_shared<MenuMenuItemPrice>();
        price->menuItemId = size.menuItemId;
        price->variantId = size.variantId;
        price->price = size.price;
        price->isActived = true;
        prices << price;
      }
      std::shared_ptr<VariantGroup> names = comboItemVariantGroup(choice, variantGroups);
      if (!names) {
        // No group of the store holds the sizes: they go by their own names.
        names = std::make_shared<VariantGroup>();
        // The group made here gets one variant per size, with the same ids as the price rows
        // above, so names and prices still belong together.
        for (const ComboItemPrice& size : rules.choiceVariants(sectionId, id)) {
          auto variant = std::make_shared<VariantItem>();
          variant->id = size.variantId.value_or(0);
          VariantItemName name;
          name.fullName = size.variantName;
          variant->nameList = {name};
          names->variantList << variant;
        }
      }
      out << _variantPage(item, names, prices);
    } else {
      // Every step that is not a variant is taken as an option group here, searched by its id
      // among the groups offered for the choice's own item.
      out << _groupPage(rules, item, *item, step.id);
    }
    if (steps) steps->append(step);
  }
  return out;
}

std::shared_ptr<VariantGroup> OptionsWizardRules::comboItemVariantGroup(
    const ComboItem& item, const QList<std::shared_ptr<VariantGroup>>& groups) {
  const QList<ComboItemPrice> prices = item.getEnabledPrices();
  // One size leaves nothing to choose. The size check also has to come first, because `first()`
  // must not be called on an empty list.
  if (prices.size() < 2 || !prices.first().variantId) return nullptr;
  const qint64 first = *prices.first().variantId;
  for (const auto& group : groups) {
    // A group whose active flag is not set counts as inactive.
    if (!group || !group->isActive.value_or(false)) continue;
    // Only the first size is compared. For sizes 5 and 6, a group holding 5 and 7 is returned
    // although 6 is not in it.
    for (const auto& variant : group->variantList)
      if (variant && variant->id == first) return group;
  }
  return nullptr;
}

OptionsWizardRules::StepperWindow OptionsWizardRules::stepperWindow(int currentPage, int pageCount) {
  if (pageCount <= 0) return {};
  // `currentPage` counts from 0. With five pages, page 1 gives offset 0 and count 3, and page 3
  // gives offset 1, which shows pages 1, 2 and 3. With two pages the count is 2.
  if (currentPage < 3) return {0, std::min(pageCount, 3)};
  return {currentPage - 2, 3};
}

QString OptionsWizardRules::titlePrefix(std::optional<int> index) {
  return index ? QString::number(*index + 1) + QStringLiteral(". ") : QString();
}

QString OptionsWizardRules::requirementText(const options::Requirement& requirement) {
  using Kind = options::Requirement::Kind;
  const QString choose = say("choose", "Choose");
  switch (requirement.kind) {
    case Kind::exactly:
      // The number is put into the literal before the two parts are joined, so a percent sign in a
      // translated word is never read as a placeholder.
      return choose + QStringLiteral(" %1").arg(requirement.min);
    case Kind::range:
      return choose + QStringLiteral(" %1 - %2").arg(requirement.min).arg(requirement.max);
    case Kind::upTo:
      return say("chooseUpTo", "Choose up to") + QStringLiteral(" %1").arg(requirement.max);
    case Kind::atLeast:
      return say("chooseAtLeast", "Choose at least") + QStringLiteral(" %1").arg(requirement.min);
    case Kind::none:
      break;
  }
  return say("optional", "Optional");
}

QString OptionsWizardRules::selectionTitle(std::optional<int> index, const QString& name,
                                           const options::Requirement& requirement) {
  // Index 1, the name "Sauce" and exactly 2 give "2. Sauce: Choose 2".
  return titlePrefix(index) + name + QStringLiteral(": ") + requirementText(requirement);
}

QStringList OptionsWizardRules::subtotalTexts(const std::optional<options::PriceParts>& parts) {
  if (!parts) return {};
  // Amounts are in hundredths, base first, and the base stays even when it is 0. A base of 1000,
  // options of 150 and 0 and a choice of 200 give 1000, 150, 200, which the reversal below turns
  // into 2.00 +, 1.50 +, 10.00.
  QList<qint64> amounts{parts->base};
  for (qint64 unit : parts->options)
    if (unit > 0) amounts << unit;
  for (qint64 unit : parts->choices)
    if (unit > 0) amounts << unit;
  QStringList texts;
  for (int i = 0; i < amounts.size(); ++i)
    texts << MathUtils::currencyFormat(double(amounts[i]) / 100.0) + (i > 0 ? QStringLiteral(" + ") : QString());
  // Reversed only after the plus signs are attached, since the base is recognised by index 0.
  std::reverse(texts.begin(), texts.end());
  return texts;
}

bool OptionsWizardRules::isStep(const options::Unmet& unmet, const options::Step& step) {
  if (unmet.kind != step.kind) return false;
  switch (step.kind) {
    case options::StepKind::variant:
      return unmet.sectionId == step.sectionId;
    case options::StepKind::modifierGroup:
      // The group id alone is not enough: the same id under another section is another step.
      return unmet.id == step.id && unmet.sectionId == step.sectionId;
    case options::StepKind::comboSection:
      return unmet.sectionId == step.sectionId;
  }
  return false;
}

// The numbers come from `step` and not from `unmet`, so the caller must pass the step that
// `isStep` matched.
QString OptionsWizardRules::refusalText(const options::Unmet& unmet, const options::Step& step) {
  switch (unmet.why) {
    case options::Unmet::Why::belowMin:
      return QStringLiteral("Min item is %1").arg(step.min);
    case options::Unmet::Why::aboveMax:
      return QStringLiteral("Max item is %1").arg(step.max);
    case options::Unmet::Why::choiceUnmet:
      return say("kiosk.sugar.choiceUnmet", "Please finish the choices of the item you picked");
    case options::Unmet::Why::noVariant:
      return say("kiosk.sugar.chooseSize", "Please choose a size");
  }
  return {};
}

QString OptionsWizardRules::nextButtonText(bool lastPage, bool variantPage, qint64 selectedQty) {
  if (lastPage) return say("kiosk.sugar.addToCart", "Add to Cart");
  // A variant page says "Next" even with nothing picked; "Skip" is left for other pages with a
  // quantity of 0.
  if (variantPage || selectedQty != 0) return say("kiosk.sugar.next", "Next");
  return say("kiosk.sugar.skip", "Skip");
}

QString OptionsWizardRules::backButtonText(int currentPage) {
  return currentPage > 0 ? say("kiosk.sugar.previous", "Previous") : say("kiosk.sugar.cancel", "Cancel");
}

bool OptionsWizardRules::keepsChosenOnTap(const ModifierGroup& group) {
  return group.type == QStringLiteral("1") && group.allowSameOption.value_or(false);
}

bool OptionsWizardRules::showsQuantityRow(const ModifierGroup& group) {
  // A maximum of 1 leaves no room for taking an option twice, so the row is hidden even where the
  // same option is allowed. A flag that is not set counts as not allowed, here and in
  // `keepsChosenOnTap`.
  return group.type != QStringLiteral("0") && group.allowSameOption.value_or(false) && group.maxSelections != 1;
}

}  // namespace tablet
