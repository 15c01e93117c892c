#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"

#include <algorithm>
#include <functional>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/store/data/data.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

// The first pages of a wizard: the variant page when a variant group is given, then one page per
// group, by the groups' order.
QList<OptionPageData> _variantAndModifierPages(std::shared_ptr<MenuItem> menuItem, std::shared_ptr<VariantGroup> variantGroup,
                                               const std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>>& priceList,
                                               QList<ModifierGroup::Ptr> groups) {
  QList<OptionPageData> pages;
  if (variantGroup) {
    OptionPageData page;
    page.menuItem = menuItem;
    page.variantGroup = std::move(variantGroup);
    if (priceList) page.priceList = ReadOnlyList<std::shared_ptr<MenuMenuItemPrice>>(*priceList);
    page.type = QStringLiteral("variant");
    pages << page;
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
  return pages;
}

// The ids of the groups the item links for self order.
QList<qint64> _offeredGroupIds(const MenuItem& item) {
  QList<qint64> offered;
  for (const auto& link : item.modifierGroupForSelfOrder())
    if (link && link->modifierGroupID) offered << *link->modifierGroupID;
  return offered;
}

}  // namespace

QList<OptionPageData> OptionsWizardRules::pageList(const MenuItem& item, std::shared_ptr<VariantGroup> variantGroup,
                                                   const std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>>& priceList,
                                                   const Data& data) {
  auto menuItem = std::make_shared<MenuItem>(item);
  const QList<qint64> offered = _offeredGroupIds(item);
  QList<ModifierGroup::Ptr> groups;
  for (const ModifierGroup::Ptr& group : data.modificationGroups) {
    if (!group || !group->isSelfOrder.value_or(false) || !offered.contains(group->id)) continue;
    groups << std::make_shared<ModifierGroup>(listedOptions(*group));
  }
  QList<OptionPageData> pages = _variantAndModifierPages(menuItem, std::move(variantGroup), priceList, groups);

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

QString OptionsWizardRules::selectionTitle(std::optional<int> index, const QString& name, const QString& count) {
  return titlePrefix(index) + name + QStringLiteral(":") + say("kiosk.sugar.select", " Select ") + count +
         say("kiosk.sugar.item", " Item");
}

QStringList OptionsWizardRules::subtotalTexts(const OrderDetailReqBody* body, const QList<OptionPageData>& pages) {
  if (!body) return {};
  QList<double> amounts{body->basePrice.value_or(0.0)};
  const auto addUnits = [&amounts](std::optional<double> total, qint64 quantity) {
    if (!total || *total <= 0 || quantity <= 0) return;
    for (qint64 i = 0; i < quantity; ++i) amounts << *total / double(quantity);
  };
  for (const OptionPageData& page : pages) {
    if (page.type == QLatin1String("variant") || !page.modifierGroup) continue;
    QList<qint64> ids;
    for (const ModifierItem& option : page.modifierGroup->modifierItems) ids << option.id;
    for (const auto& entry : body->modifierList)
      if (entry.modifierId && ids.contains(*entry.modifierId)) addUnits(entry.total, entry.quantity);
  }
  for (const auto& choice : body->comboDetailsList) addUnits(choice.total, choice.quantity);
  QStringList texts;
  for (int i = 0; i < amounts.size(); ++i)
    texts << MathUtils::currencyFormat(amounts[i]) + (i > 0 ? QStringLiteral(" + ") : QString());
  std::reverse(texts.begin(), texts.end());
  return texts;
}

QString OptionsWizardRules::nextPageRefusal(const OptionPageData& page, qint64 selectedQty) {
  qint64 minSelections = 0;
  qint64 maxSelections = 0;
  if (page.type == QLatin1String("modifier") && page.modifierGroup) {
    minSelections = page.modifierGroup->minSelections;
    maxSelections = page.modifierGroup->maxSelections;
  } else if (page.type == QLatin1String("combo") && page.comboSection) {
    minSelections = page.comboSection->minSelections;
    maxSelections = page.comboSection->maxSelections;
  } else {
    return {};
  }
  if (maxSelections > 0 && selectedQty > maxSelections) return QStringLiteral("Max item is %1").arg(maxSelections);
  if (selectedQty < minSelections) return QStringLiteral("Min item is %1").arg(minSelections);
  return {};
}

QString OptionsWizardRules::nextButtonText(bool lastPage, bool variantPage, qint64 selectedQty) {
  if (lastPage) return say("kiosk.sugar.addToCart", "Add to Cart");
  if (variantPage || selectedQty != 0) return say("kiosk.sugar.next", "Next");
  return say("kiosk.sugar.skip", "Skip");
}

QString OptionsWizardRules::backButtonText(int currentPage) {
  return currentPage > 0 ? say("kiosk.sugar.previous", "Previous") : say("kiosk.sugar.cancel", "Cancel");
}

OrderDetailReqBody OptionsWizardRules::withVariant(const OrderDetailReqBody& body, qint64 variantId,
                                                  std::optional<double> price) {
  const std::optional<double> used = price ? price : body.basePrice;
  OrderDetailReqBody next = body;
  next.basePrice = used;
  next.variantId = variantId;
  next.total = body.calculateTotal(std::nullopt, std::nullopt, used.value_or(0.0));
  return next;
}

namespace {

bool _listed(const ModifierGroup& group, const std::optional<qint64>& modifierId) {
  if (!modifierId) return false;
  for (const ModifierItem& option : group.modifierItems)
    if (option.id == *modifierId) return true;
  return false;
}

bool _holds(const OptionsWizardRules::ModifierEntries& entries, qint64 modifierId) {
  for (const auto& entry : entries)
    if (entry.modifierId == modifierId) return true;
  return false;
}

OrderDetailReqBodyModifier _oneOf(const ModifierItem& option) {
  OrderDetailReqBodyModifier entry;
  entry.modifierId = option.id;
  entry.quantity = 1;
  entry.total = option.price;
  return entry;
}

OptionsWizardRules::ModifierEntries _without(const OptionsWizardRules::ModifierEntries& entries, qint64 modifierId) {
  OptionsWizardRules::ModifierEntries kept;
  for (const auto& entry : entries)
    if (entry.modifierId != modifierId) kept << entry;
  return kept;
}

}  // namespace

qint64 OptionsWizardRules::modifierCount(const ModifierGroup& group, const ModifierEntries& entries) {
  qint64 count = 0;
  for (const auto& entry : entries)
    if (_listed(group, entry.modifierId)) count += entry.quantity;
  return count;
}

bool OptionsWizardRules::modifierFull(const ModifierGroup& group, const ModifierEntries& entries) {
  return group.maxSelections > 0 && modifierCount(group, entries) == group.maxSelections;
}

qint64 OptionsWizardRules::modifierQuantity(qint64 modifierId, const ModifierEntries& entries) {
  for (const auto& entry : entries)
    if (entry.modifierId == modifierId) return entry.quantity;
  return 0;
}

bool OptionsWizardRules::keepsChosenOnTap(const ModifierGroup& group) {
  return group.type == QStringLiteral("1") && group.allowSameOption.value_or(false);
}

bool OptionsWizardRules::showsQuantityRow(const ModifierGroup& group) {
  return group.type != QStringLiteral("0") && group.allowSameOption.value_or(false) && group.maxSelections != 1;
}

OptionsWizardRules::ModifierEntries OptionsWizardRules::toggleModifier(const ModifierGroup& group,
                                                                       const ModifierItem& option,
                                                                       const ModifierEntries& entries,
                                                                       bool keepWhenChosen) {
  const bool chosen = _holds(entries, option.id);
  if (chosen && keepWhenChosen) return entries;
  if (chosen) return _without(entries, option.id);
  if (group.maxSelections == 1) {
    ModifierEntries kept;
    for (const auto& entry : entries)
      if (!_listed(group, entry.modifierId)) kept << entry;
    kept << _oneOf(option);
    return kept;
  }
  if (modifierFull(group, entries)) return entries;
  ModifierEntries more = entries;
  more << _oneOf(option);
  return more;
}

std::optional<OptionsWizardRules::ModifierEntries> OptionsWizardRules::stepModifier(const ModifierGroup& group,
                                                                                    const ModifierItem& option,
                                                                                    const ModifierEntries& entries,
                                                                                    bool add) {
  if (add && modifierFull(group, entries)) return std::nullopt;
  if (!group.allowSameOption.value_or(false)) return std::nullopt;
  int found = -1;
  int matches = 0;
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].modifierId == option.id) {
      if (found < 0) found = i;
      ++matches;
    }
  const qint64 now = matches == 1 ? entries[found].quantity : 0;
  const qint64 next = add ? now + 1 : now - 1;
  if (next <= 0) {
    if (matches == 0) return std::nullopt;
    return _without(entries, option.id);
  }
  ModifierEntries changed = entries;
  if (now == 0) {
    changed << _oneOf(option);
    return changed;
  }
  OrderDetailReqBodyModifier entry = changed[found];
  entry.quantity = next;
  entry.total = option.price.value_or(0.0) * double(next);
  changed[found] = entry;
  return changed;
}

OrderDetailReqBody OptionsWizardRules::withModifiers(const OrderDetailReqBody& body, const ModifierEntries& entries) {
  OrderDetailReqBody next = body;
  next.modifierList = ReadOnlyList<OrderDetailReqBodyModifier>(entries);
  next.total = body.calculateTotal(std::nullopt, entries);
  return next;
}

namespace {

bool _isChoiceOf(const OrderDetailReqBodyComboDetail& choice, const ComboItem& item) {
  return choice.comboSectionId && choice.comboSectionId == item.sectionId && item.menuItemId &&
         choice.menuItemId == *item.menuItemId;
}

bool _inSection(const OrderDetailReqBodyComboDetail& choice, const QList<std::shared_ptr<ComboItem>>& listed) {
  for (const auto& item : listed)
    if (choice.comboSectionId && choice.comboSectionId == item->sectionId) return true;
  return false;
}

}  // namespace

QList<std::shared_ptr<ComboItem>> OptionsWizardRules::listedComboItems(const ComboSection& section) {
  QList<std::shared_ptr<ComboItem>> listed;
  for (const auto& item : section.items)
    if (item && item->menuItem && item->menuItem->isForSelfOrder.value_or(false) && item->isAvailableInSelfOrder())
      listed << item;
  return listed;
}

qint64 OptionsWizardRules::comboCount(const ComboSection& section, const ComboChoices& choices) {
  const auto listed = listedComboItems(section);
  qint64 count = 0;
  for (const auto& choice : choices)
    if (_inSection(choice, listed)) count += choice.quantity;
  return count;
}

bool OptionsWizardRules::comboFull(const ComboSection& section, const ComboChoices& choices) {
  return section.maxSelections > 0 && comboCount(section, choices) == section.maxSelections;
}

qint64 OptionsWizardRules::comboQuantity(const ComboItem& item, const ComboChoices& choices) {
  for (const auto& choice : choices)
    if (_isChoiceOf(choice, item)) return choice.quantity;
  return 0;
}

OptionsWizardRules::ComboChoices OptionsWizardRules::toggleComboItem(const ComboSection& section, const ComboItem& item,
                                                                     const ComboChoices& choices, bool keepWhenChosen) {
  bool chosen = false;
  for (const auto& choice : choices) chosen = chosen || _isChoiceOf(choice, item);
  if (chosen && keepWhenChosen) return choices;
  ComboChoices next;
  if (chosen) {
    for (const auto& choice : choices)
      if (!_isChoiceOf(choice, item)) next << choice;
    return next;
  }
  const std::optional<OrderDetailReqBodyComboDetail> made = OrderDetailReqBodyComboDetail::genComboDetailByComboItem(item);
  if (!made) return choices;
  if (section.maxSelections == 1) {
    const auto listed = listedComboItems(section);
    for (const auto& choice : choices)
      if (!_inSection(choice, listed)) next << choice;
    next << *made;
    return next;
  }
  if (comboFull(section, choices)) return choices;
  next = choices;
  next << *made;
  return next;
}

std::optional<OptionsWizardRules::ComboChoices> OptionsWizardRules::stepComboItem(const ComboSection& section,
                                                                                  const ComboItem& item,
                                                                                  const ComboChoices& choices, bool add) {
  if (add && comboFull(section, choices)) return std::nullopt;
  if (!section.allowSameOption.value_or(false)) return std::nullopt;
  int found = -1;
  int matches = 0;
  for (int i = 0; i < choices.size(); ++i)
    if (_isChoiceOf(choices[i], item)) {
      if (found < 0) found = i;
      ++matches;
    }
  const qint64 now = matches == 1 ? choices[found].quantity : 0;
  const qint64 next = add ? now + 1 : now - 1;
  if (next > 0 && now == 0) return toggleComboItem(section, item, choices, section.allowSameOption.value_or(false));
  if (next <= 0) {
    if (matches == 0) return std::nullopt;
    ComboChoices kept;
    for (const auto& choice : choices)
      if (!_isChoiceOf(choice, item)) kept << choice;
    return kept;
  }
  ComboChoices changed = choices;
  OrderDetailReqBodyComboDetail choice = changed[found];
  choice.total = choice.calculateTotal(std::nullopt, next);
  choice.quantity = next;
  changed[found] = choice;
  return changed;
}

OrderDetailReqBody OptionsWizardRules::withComboChoices(const OrderDetailReqBody& body, const ComboChoices& choices) {
  OrderDetailReqBody next = body;
  next.comboDetailsList = ReadOnlyList<OrderDetailReqBodyComboDetail>(choices);
  next.total = body.calculateTotal(choices);
  return next;
}

bool OptionsWizardRules::showsBackButton(bool isEdit, int currentPage) { return !(isEdit && currentPage == 0); }

QList<OptionPageData> OptionsWizardRules::comboOptionsPageList(
    const MenuItem& item, std::shared_ptr<VariantGroup> variantGroup,
    const std::optional<QList<std::shared_ptr<MenuMenuItemPrice>>>& priceList, const QList<ModifierGroup::Ptr>& groups) {
  const QList<qint64> offered = _offeredGroupIds(item);
  QList<ModifierGroup::Ptr> kept;
  for (const ModifierGroup::Ptr& group : groups)
    if (group && offered.contains(group->id)) kept << std::make_shared<ModifierGroup>(*group);
  return _variantAndModifierPages(std::make_shared<MenuItem>(item), std::move(variantGroup), priceList, kept);
}

QList<MenuMenuItemPrice> OptionsWizardRules::comboItemPriceList(const ComboItem& item) {
  QList<MenuMenuItemPrice> prices;
  for (const ComboItemPrice& entry : item.prices) {
    if (!entry.enabled.value_or(false)) continue;
    MenuMenuItemPrice price;
    price.menuItemId = entry.menuItemId;
    price.variantId = entry.variantId;
    price.price = entry.price;
    price.isActived = entry.enabled;
    prices << price;
  }
  return prices;
}

std::shared_ptr<VariantGroup> OptionsWizardRules::comboItemVariantGroup(const ComboItem& item,
                                                                        const QList<std::shared_ptr<VariantGroup>>& groups) {
  const QList<MenuMenuItemPrice> prices = comboItemPriceList(item);
  if (prices.size() < 2 || !prices.first().variantId) return nullptr;
  const qint64 first = *prices.first().variantId;
  for (const auto& group : groups) {
    if (!group || !group->isActive.value_or(false)) continue;
    for (const auto& variant : group->variantList)
      if (variant && variant->id == first) return group;
  }
  return nullptr;
}

bool OptionsWizardRules::opensComboItemOptions(const ComboItem& item, const ComboChoices& before,
                                               const ComboChoices& after) {
  for (const auto& choice : before)
    if (_isChoiceOf(choice, item)) return false;
  if (after.isEmpty() || !_isChoiceOf(after.last(), item)) return false;
  return !item.prices.isEmpty() || !item.modifierGroupForSelfOrder().isEmpty();
}

ModifierGroup OptionsWizardRules::listedOptions(const ModifierGroup& group) {
  ModifierGroup listed = group;
  QList<ModifierItem> options;
  for (const ModifierItem& option : group.modifierItems)
    if (option.isSelfOrder) options << option;
  listed.modifierItems = options;
  return listed;
}

std::optional<OrderDetailReqBodyComboDetail> OptionsWizardRules::lastComboChoice(const OrderDetailReqBody& body) {
  if (body.comboDetailsList.isEmpty()) return std::nullopt;
  return body.comboDetailsList.list().last();
}

namespace {

// The body with its last combo choice changed by `edit` and the line's total made again.
OrderDetailReqBody _withLastChoice(const OrderDetailReqBody& body,
                                   const std::function<void(OrderDetailReqBodyComboDetail&)>& edit) {
  OptionsWizardRules::ComboChoices choices = body.comboDetailsList.list();
  if (choices.isEmpty()) return body;
  edit(choices.last());
  return OptionsWizardRules::withComboChoices(body, choices);
}

}  // namespace

OrderDetailReqBody OptionsWizardRules::withComboChoiceModifiers(const OrderDetailReqBody& body,
                                                                const ModifierEntries& entries) {
  return _withLastChoice(body, [&entries](OrderDetailReqBodyComboDetail& choice) {
    choice.total = choice.calculateTotal(entries);
    choice.modifierList = ReadOnlyList<OrderDetailReqBodyModifier>(entries);
  });
}

OrderDetailReqBody OptionsWizardRules::withComboChoiceVariant(const OrderDetailReqBody& body, qint64 variantId,
                                                              std::optional<double> price) {
  return _withLastChoice(body, [variantId, price](OrderDetailReqBodyComboDetail& choice) {
    const std::optional<double> used = price ? price : choice.basePrice;
    choice.total = choice.calculateTotal(std::nullopt, std::nullopt, used.value_or(0.0));
    choice.basePrice = used;
    choice.variantId = variantId;
  });
}

OrderDetailReqBody OptionsWizardRules::withoutLastComboChoice(const OrderDetailReqBody& body) {
  OptionsWizardRules::ComboChoices choices = body.comboDetailsList.list();
  if (choices.isEmpty()) return body;
  choices.removeLast();
  return withComboChoices(body, choices);
}

}  // namespace tablet
