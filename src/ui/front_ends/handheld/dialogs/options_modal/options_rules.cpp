/*
 * Computes the totals, hints, variant lists and price texts of an order line body from the values
 * passed in. No state is kept: a function that changes a body starts from a carried copy, puts in
 * the new parts and returns it. Amounts are turned into cents before they are added and back into
 * dollars at the end. The lookups differ on duplicates: some take the first match, while others
 * treat a second match as no answer.
 */
#include "ui/front_ends/handheld/dialogs/options_modal/options_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "ui/runtime/translations.h"
#include "utils/math_utils.h"

namespace handpos::OptionsRules {
namespace {

// The order of a variant in the group; the variants the group lacks go last.
qint64 optionsVariantOrder(const VariantGroup* group, std::optional<qint64> variantId) {
  // A missing group, a missing id, a variant the group does not list and a variant without an
  // order index all get the largest value, so they share the end of the list.
  if (group && variantId) {
    for (const std::shared_ptr<VariantItem>& v : group->variantList)
      if (v && v->id == *variantId) return v->orderIndex.value_or(std::numeric_limits<qint64>::max());
  }
  return std::numeric_limits<qint64>::max();
}

}  // namespace

// Rounds to the nearest cent: 0.29 * 100 comes out just below 29 in a double, and truncation would
// make it 28.
qint64 cents(double dollars) { return std::llround(dollars * 100.0); }
double dollars(qint64 cents) { return double(cents) / 100.0; }

double modifierSum(const QList<Entry>& entries) {
  qint64 sum = 0;
  // Each total is rounded before it is added. The quantity is not read here, so a total has to
  // cover all units of its entry.
  for (const Entry& e : entries) sum += cents(e.total.value_or(0.0));
  return dollars(sum);
}

double choiceSum(const QList<Choice>& choices) {
  qint64 sum = 0;
  for (const Choice& c : choices) sum += cents(c.total.value_or(0.0));
  return dollars(sum);
}

QString groupHint(const ModifierGroup& group) {
  const qint64 min = group.minSelections;
  const qint64 max = group.maxSelections;
  // Equal limits come first: 2 and 2 give the single number 2, while 0 and 1 fall through to the
  // "up to" form. With 0 and 0 no case applies and the hint stays empty.
  if (min == max && max > 0) return i18n("choose") + ' ' + QString::number(max);
  if (min >= 1 && max > min) return i18n("choose") + ' ' + QString::number(min) + " - " + QString::number(max);
  if (min == 0 && max >= 1) return i18n("chooseUpTo") + ' ' + QString::number(max);
  return {};
}

qint64 quantityOf(qint64 modifierId, const QList<Entry>& entries) {
  const Entry* found = nullptr;
  for (const Entry& e : entries) {
    if (e.modifierId != modifierId) continue;
    if (found) return 0;
    found = &e;
  }
  return found ? found->quantity : 0;
}

OrderDetailReqBody carried(const OrderDetailReqBody& body) {
  // The fields are copied one by one, so a field added to the body type is dropped by each edit
  // made through this function until it is listed here too.
  OrderDetailReqBody out;
  out.basePrice = body.basePrice;
  out.variantId = body.variantId;
  out.quantity = body.quantity;
  out.weight = body.weight;
  out.menuId = body.menuId;
  out.menuItemId = body.menuItemId;
  out.note = body.note;
  out.modifierTotal = body.modifierTotal;
  out.total = body.total;
  out.modifierList = body.modifierList;
  out.comboDetailsList = body.comboDetailsList;
  return out;
}

Choice carried(const Choice& choice) {
  Choice out;
  out.menuItemId = choice.menuItemId;
  out.variantId = choice.variantId;
  out.quantity = choice.quantity;
  out.weight = choice.weight;
  out.priceOverride = choice.priceOverride;
  out.basePrice = choice.basePrice;
  out.total = choice.total;
  out.modifierList = choice.modifierList;
  // The section id has to be carried along, as sectionChoiceIndex finds a choice by item and
  // section together.
  out.comboSectionId = choice.comboSectionId;
  out.orderIndex = choice.orderIndex;
  return out;
}

qsizetype choiceIndex(const OrderDetailReqBody& body, qint64 menuItemId) {
  const QList<Choice>& list = body.comboDetailsList;
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].menuItemId == menuItemId) return i;
  return -1;
}

QList<Entry> modifierListOf(const std::optional<OrderDetailReqBody>& body, bool isCombo, qint64 menuItemId) {
  if (!body) return {};
  if (!isCombo) return body->modifierList;
  const Choice* only = nullptr;
  for (const Choice& c : body->comboDetailsList.list()) {
    if (c.menuItemId != menuItemId) continue;
    if (only) return {};
    only = &c;
  }
  return only ? QList<Entry>(only->modifierList) : QList<Entry>{};
}

double modifierTotalOf(const std::optional<OrderDetailReqBody>& body, bool isCombo, qint64 menuItemId) {
  return modifierSum(modifierListOf(body, isCombo, menuItemId));
}

OrderDetailReqBody withEntries(const OrderDetailReqBody& body, QList<Entry> entries, bool isCombo, qint64 menuItemId) {
  // The sum must be taken before the entries are moved into the body or the choice, which leaves
  // the list unspecified.
  const double sum = modifierSum(entries);
  OrderDetailReqBody out = carried(body);
  if (!isCombo) {
    out.modifierList = std::move(entries);
    out.modifierTotal = sum;
    // With a base price of 8.00 and entries of 0.50 and 0.25, the modifier total becomes 0.75 and
    // the total 8.75. An absent base price counts as 0.
    out.total = dollars(cents(body.basePrice.value_or(0.0)) + cents(sum));
    return out;
  }
  QList<Choice> choices = body.comboDetailsList;
  const qsizetype at = choiceIndex(body, menuItemId);
  // When the item has no choice in the body, the choices stay as they are and the new entries are
  // not used; the body's total is still added up again below.
  if (at >= 0) {
    Choice changed = carried(choices[at]);
    changed.modifierList = std::move(entries);
    changed.total = dollars(cents(changed.basePrice.value_or(0.0)) + cents(sum));
    choices[at] = changed;
  }
  out.comboDetailsList = choices;
  // The choices are summed after the changed one is back in the list. A base of 10.00, a modifier
  // total of 1.00 and choices of 2.50 and 0.75 give 14.25.
  out.total = dollars(cents(body.basePrice.value_or(0.0)) + cents(body.modifierTotal) + cents(choiceSum(choices)));
  return out;
}

const VariantGroup* firstVariantGroup(const MenuItem& item) {
  if (item.variantGroups.isEmpty() || !item.variantGroups.first()) return nullptr;
  // The pointer is owned by the item's group link, so it may be used only while the item keeps
  // that group.
  return item.variantGroups.first()->variantGroup.get();
}

QList<qint64> enabledVariantIds(const QList<std::shared_ptr<MenuMenuItemPrice>>& prices, const VariantGroup* group) {
  QList<std::shared_ptr<MenuMenuItemPrice>> kept;
  for (const auto& p : prices) {
    // Rows without a variant id are no sizes. The dereference of variantId further down relies on
    // their being left out here.
    if (!p || !p->variantId) continue;
    if (p->isActived.value_or(false) || p->enabled.value_or(false)) kept.append(p);
  }
  // The sort is stable, so variants with equal order, such as those the group lacks, keep the
  // order of the price list. Orders 2, none and 1 come out as 1, 2, none.
  std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
    return optionsVariantOrder(group, a->variantId) < optionsVariantOrder(group, b->variantId);
  });
  QList<qint64> ids;
  for (const auto& p : kept) ids.append(*p->variantId);
  return ids;
}

QList<qint64> enabledComboVariantIds(const QList<ComboItemPrice>& prices, const VariantGroup* group) {
  QList<ComboItemPrice> kept;
  for (const ComboItemPrice& p : prices)
    if (p.enabled.value_or(false) && p.variantId) kept.append(p);
  std::stable_sort(kept.begin(), kept.end(), [&](const ComboItemPrice& a, const ComboItemPrice& b) {
    return optionsVariantOrder(group, a.variantId) < optionsVariantOrder(group, b.variantId);
  });
  QList<qint64> ids;
  for (const ComboItemPrice& p : kept) ids.append(*p.variantId);
  return ids;
}

std::optional<QList<ComboItemPrice>> comboPrices(const MenuItem& combo, const QString& sectionId, qint64 menuItemId) {
  for (const std::shared_ptr<ComboSection>& section : combo.comboSections) {
    if (!section || section->id != sectionId) continue;
    for (const std::shared_ptr<ComboItem>& item : section->items)
      if (item && item->menuItemId == menuItemId) return item->prices;
    // The first section with the id decides: when it lacks the item, no later section is tried. An
    // item found without prices gives an empty list, which is not the same as no answer.
    return std::nullopt;
  }
  return std::nullopt;
}

QString variantPriceText(const QList<std::shared_ptr<MenuMenuItemPrice>>& prices, qint64 variantId) {
  std::shared_ptr<MenuMenuItemPrice> only;
  for (const auto& p : prices) {
    if (!p || p->variantId != variantId) continue;
    // Two rows for one variant leave open which price counts, so no price is shown.
    if (only) return {};
    only = p;
  }
  if (!only || !only->price || *only->price == 0) return {};
  return MathUtils::currencyFormat(*only->price);
}

QString comboVariantPriceText(const std::optional<QList<ComboItemPrice>>& prices, qint64 variantId) {
  if (!prices) return {};
  const ComboItemPrice* only = nullptr;
  for (const ComboItemPrice& p : *prices) {
    if (p.variantId != variantId) continue;
    if (only) return {};
    only = &p;
  }
  if (!only || !only->price || *only->price == 0) return {};
  return MathUtils::currencyFormat(*only->price);
}

OrderDetailReqBody withVariant(const OrderDetailReqBody& body, const QList<std::shared_ptr<MenuMenuItemPrice>>& prices,
                               qint64 variantId) {
  std::shared_ptr<MenuMenuItemPrice> entry;
  for (const auto& p : prices)
    if (p && p->variantId == variantId) {
      entry = p;
      break;
    }
  const double oldBase = body.basePrice.value_or(0.0);
  // Without a price the old base stands in for the new one, so the difference below is 0 and only
  // the variant id changes.
  const double base = entry && entry->price ? *entry->price : oldBase;
  OrderDetailReqBody out = carried(body);
  // An absent base price stays absent when the row has no price either, rather than becoming 0.
  out.basePrice = entry && entry->price ? std::optional<double>(base) : body.basePrice;
  out.variantId = variantId;
  // Moving the total by the difference keeps whatever it held on top of the base: a total of 12.50
  // with the base going from 9.00 to 11.00 becomes 14.50, and the 3.50 on top stays.
  out.total = dollars(cents(body.total) + cents(base) - cents(oldBase));
  return out;
}

qsizetype sectionChoiceIndex(const OrderDetailReqBody& body, qint64 menuItemId, const QString& sectionId) {
  qsizetype found = -1;
  const QList<Choice>& list = body.comboDetailsList;
  for (qsizetype i = 0; i < list.size(); ++i) {
    // A choice that carries no section id compares unequal to each section id, so it is never
    // found here.
    if (list[i].menuItemId != menuItemId || list[i].comboSectionId != sectionId) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

}  // namespace handpos::OptionsRules
