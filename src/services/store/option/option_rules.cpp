/*
 * Decides, from a menu item, its price rows and a policy, what may be picked, what a line costs
 * and what it still lacks. steps() lists the questions to ask; tap() applies one gesture to a copy
 * of a body; validate() checks a body against those same steps. newLine, fromLine, reprice and tap
 * all take the line total from priceParts, so it is worked out in one way. No method changes the
 * rules object, so the caller holds the current body and passes it in. Sums run in whole cents and
 * become dollars when written to a body.
 */
#include "services/store/option/option_rules.h"

#include <algorithm>
#include <cmath>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"

namespace options {

namespace {

using Entry = OrderDetailReqBodyModifier;
using Choice = OrderDetailReqBodyComboDetail;

// Rounds instead of cutting off, because a product may land just below the whole cent: 0.29 * 100
// is 28.999999999999996 as a double, and must give 29.
qint64 cents(double dollars) { return std::llround(dollars * 100.0); }
double dollars(qint64 cents) { return double(cents) / 100.0; }

// Places first, in their order; records without a place keep their own order after them.
template <class T, class Place>
QList<T> byPlace(QList<T> list, Place place) {
  std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
    const std::optional<qint64> pa = place(a), pb = place(b);
    // Two records without a place compare as equal, which leaves them to the stable sort. Places
    // 2, none, 1 come out as 1, 2, none.
    if (pa.has_value() != pb.has_value()) return pa.has_value();
    return pa && *pa < *pb;
  });
  return list;
}

// Absent flags count in the group's favour: not deleted, and active.
bool live(const ModifierGroup& g) { return !g.isDeleted.value_or(false) && g.isActive.value_or(true); }

bool holds(const ModifierGroup& g, qint64 optionId) {
  return std::any_of(g.modifierItems.begin(), g.modifierItems.end(),
                     [&](const ModifierItem& o) { return o.id == optionId; });
}

// Looks through all of the item's groups, offered or not, so a pick already on a line keeps its
// price after its option is hidden. The pointer leads into the item's own data and is valid as
// long as that is neither freed nor changed.
const ModifierItem* findOption(const MenuItem& item, qint64 optionId) {
  for (const auto& link : item.modifierGroups) {
    if (!link || !link->modifierGroup) continue;
    for (const ModifierItem& o : link->modifierGroup->modifierItems)
      if (o.id == optionId) return &o;
  }
  return nullptr;
}

// What one gesture does to a list of counted picks (the options of a group, the choices of a
// section), the same for both.
template <class T>
struct Counted {
  // Holds the list as it came in whenever changed is false.
  QList<T> list;
  // Stays none when a removal finds nothing to remove, so a caller has to look at changed to know
  // whether anything happened.
  Refusal refusal = Refusal::none;
  bool changed = false;
};

// `belongs` marks the entries that share one maximum, `isThis` the tapped one among them, and
// `make` builds a new entry when one is needed. Entries outside the group are left alone. The list
// is taken by value, so the caller's own stays as it was.
template <class T, class Belongs, class IsThis, class Make>
Counted<T> edit(QList<T> list, Tap::Kind kind, qint64 max, bool allowSame, Belongs belongs, IsThis isThis, Make make) {
  qint64 count = 0;
  qsizetype index = -1;
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (!belongs(list[i])) continue;
    // Adds up quantities, not entries: one option taken twice and another taken once count as 3.
    count += list[i].quantity;
    if (index < 0 && isThis(list[i])) index = i;
  }
  // A maximum of 0 means no limit.
  auto full = [&] { return max > 0 && count >= max; };
  auto addNew = [&]() -> Counted<T> {
    // With a maximum of 1, a new pick replaces the old one instead of being refused, so the
    // options act like radio buttons.
    if (max == 1) {
      list.removeIf(belongs);
      list.append(make());
      return {std::move(list), Refusal::none, true};
    }
    if (full()) return {std::move(list), Refusal::groupFull, false};
    list.append(make());
    return {std::move(list), Refusal::none, true};
  };
  switch (kind) {
    case Tap::Kind::pick:
      if (index < 0) return addNew();
      // Picking something already chosen drops it with its whole quantity, even if that was 3;
      // `remove` takes one unit at a time.
      list.removeIf([&](const T& e) { return belongs(e) && isThis(e); });
      return {std::move(list), Refusal::none, true};
    case Tap::Kind::add:
      if (index < 0) return addNew();
      // Checked before the maximum, so in a full group that forbids repeats the answer is
      // sameOptionNotAllowed.
      if (!allowSame) return {std::move(list), Refusal::sameOptionNotAllowed, false};
      if (full()) return {std::move(list), Refusal::groupFull, false};
      list[index].quantity += 1;
      return {std::move(list), Refusal::none, true};
    case Tap::Kind::remove:
      if (index < 0) return {std::move(list), Refusal::none, false};
      // Going from 1 to 0 takes the entry out, so no entry with quantity 0 is left behind.
      if (--list[index].quantity <= 0) list.removeAt(index);
      return {std::move(list), Refusal::none, true};
  }
  return {std::move(list), Refusal::none, false};
}

// Entries carry no group id, so membership is decided by looking the option up in the group. An
// option listed in two groups counts in both.
qint64 countIn(const ModifierGroup& g, const QList<Entry>& entries) {
  qint64 n = 0;
  for (const Entry& e : entries)
    if (e.modifierId && holds(g, *e.modifierId)) n += e.quantity;
  return n;
}

qint64 countIn(const ComboSection& s, const QList<Choice>& choices) {
  qint64 n = 0;
  for (const Choice& c : choices)
    if (c.comboSectionId == s.id) n += c.quantity;
  return n;
}

}  // namespace

// A maximum of 0 is read as no upper limit. So (2, 2) gives exactly, (1, 3) range, (0, 3) upTo and
// (2, 0) atLeast. (0, 0) asks for nothing, and a contradictory pair such as (3, 2) is treated the
// same way and gives the default.
Requirement requirementOf(qint64 min, qint64 max) {
  if (max > 0 && min > max) return {};
  if (min > 0 && min == max) return {Requirement::Kind::exactly, min, max};
  if (min > 0 && max > min) return {Requirement::Kind::range, min, max};
  if (min == 0 && max > 0) return {Requirement::Kind::upTo, min, max};
  if (min > 0 && max == 0) return {Requirement::Kind::atLeast, min, max};
  return {};
}

// The unit's number is not used, so each unit of an option costs the same; a missing price counts
// as 0. reprice and tap rely on this when they multiply the price of unit 1 by the quantity.
qint64 optionUnitCents(const ModifierItem& option, qint64 /*unit*/) { return cents(option.price.value_or(0)); }

OptionRules::OptionRules(MenuItem::Ptr item, QList<std::shared_ptr<MenuMenuItemPrice>> prices, Policy policy)
    : _item(std::move(item)), _prices(std::move(prices)), _policy(policy) {}

QList<std::shared_ptr<ModifierGroup>> OptionRules::offeredGroups(const MenuItem& item) const {
  // Under the self-order policy the item itself supplies the list of groups; the filter for
  // deleted and inactive groups applies to either list.
  const auto links = _policy.groups == Policy::Groups::selfOrder ? item.modifierGroupForSelfOrder() : item.modifierGroups;
  QList<std::shared_ptr<MenuItemModifierGroup>> shown;
  for (const auto& link : links)
    if (link && link->modifierGroup && live(*link->modifierGroup)) shown.append(link);
  QList<std::shared_ptr<ModifierGroup>> out;
  // The place comes from the link between item and group, so one group can stand in different
  // positions on two items.
  for (const auto& link : byPlace(shown, [](const auto& l) { return l->orderIndex; })) out.append(link->modifierGroup);
  return out;
}

QList<ModifierItem> OptionRules::offeredOptions(const ModifierGroup& group) const {
  QList<ModifierItem> out;
  for (const ModifierItem& o : group.modifierItems) {
    // A missing enabled flag counts as enabled, and a missing deleted flag as not deleted.
    if (!o.enabled.value_or(true) || o.isDeleted.value_or(false)) continue;
    if (_policy.groups == Policy::Groups::selfOrder && !o.isSelfOrder) continue;
    out.append(o);
  }
  return byPlace(out, [](const ModifierItem& o) { return o.orderIndex; });
}

QList<std::shared_ptr<ComboItem>> OptionRules::offeredComboItems(const ComboSection& section) const {
  QList<std::shared_ptr<ComboItem>> out;
  for (const auto& ci : section.items) {
    if (!ci || !ci->menuItemId) continue;
    if (ci->menuItem && ci->menuItem->active == false) continue;
    // Self-order needs the menu item to be loaded, as its flag must say yes. Under other policies
    // a combo item without its menu item is still offered.
    if (_policy.groups == Policy::Groups::selfOrder &&
        (!ci->menuItem || !ci->menuItem->isForSelfOrder.value_or(false) || !ci->isAvailableInSelfOrder()))
      continue;
    out.append(ci);
  }
  return byPlace(out, [](const auto& ci) { return ci->orderIndex; });
}

// Looks at the first variant group alone. A variant is offered if it is not deleted and at least
// one price row for it is active, or merely enabled where the policy allows that. The result
// follows the order of the variant list, not that of the price rows.
QList<qint64> OptionRules::variantIds() const {
  QList<qint64> out;
  if (!_item || _item->variantGroups.isEmpty() || !_item->variantGroups.first() ||
      !_item->variantGroups.first()->variantGroup)
    return out;
  const auto offered = [&](const MenuMenuItemPrice& row) {
    if (row.isActived.value_or(false)) return true;
    return _policy.variants == Policy::Variants::activeOrEnabled && row.enabled.value_or(false);
  };
  for (const auto& variant : _item->variantGroups.first()->variantGroup->variantList) {
    if (!variant || variant->isDeleted.value_or(false)) continue;
    for (const auto& row : _prices)
      if (row && row->variantId == variant->id && offered(*row)) {
        out.append(variant->id);
        // One fitting row is enough; without the break, a variant with two rows would be listed
        // twice.
        break;
      }
  }
  return out;
}

QList<Step> OptionRules::steps() const {
  QList<Step> out;
  if (!_item) return out;
  // A non-empty result also proves that the first variant group exists, so it can be read without
  // another check.
  if (!variantIds().isEmpty())
    out.append({StepKind::variant, _item->variantGroups.first()->variantGroupID, {}, 1, 1, true});
  for (const auto& g : offeredGroups(*_item)) {
    // A group with nothing to offer gets no step, even if it has a minimum; validate() goes by
    // these steps and so does not ask for it either.
    if (offeredOptions(*g).isEmpty()) continue;
    out.append({StepKind::modifierGroup, g->id, {}, g->minSelections, g->maxSelections, g->minSelections > 0});
  }
  // Null sections have no place, so they sort behind the placed ones, and the loop then skips
  // them.
  for (const auto& s : byPlace(_item->comboSections, [](const auto& s) { return s ? s->orderIndex : std::nullopt; })) {
    if (!s || offeredComboItems(*s).isEmpty()) continue;
    out.append({StepKind::comboSection, 0, s->id.value_or(QString()), s->minSelections, s->maxSelections,
                s->minSelections > 0});
  }
  return out;
}

QList<Step> OptionRules::choiceSteps(const QString& sectionId, qint64 menuItemId) const {
  QList<Step> out;
  const auto ci = _comboItem(sectionId, menuItemId);
  if (!ci) return out;
  // A single enabled price leaves nothing to choose, so the variant step appears from two prices
  // on.
  if (ci->getEnabledPrices().size() > 1) out.append({StepKind::variant, 0, sectionId, 1, 1, true});
  if (!ci->menuItem) return out;
  for (const auto& g : offeredGroups(*ci->menuItem)) {
    if (offeredOptions(*g).isEmpty()) continue;
    out.append({StepKind::modifierGroup, g->id, sectionId, g->minSelections, g->maxSelections, g->minSelections > 0});
  }
  return out;
}

QList<ComboItemPrice> OptionRules::choiceVariants(const QString& sectionId, qint64 menuItemId) const {
  const auto ci = _comboItem(sectionId, menuItemId);
  if (!ci) return {};
  return byPlace(ci->getEnabledPrices(), [](const ComboItemPrice& p) { return p.orderIndex; });
}

bool OptionRules::orderable() const {
  if (!_item) return false;
  // Under other policies any existing item can be ordered; the checks below concern self-order.
  if (_policy.groups != Policy::Groups::selfOrder) return true;
  const auto shown = offeredGroups(*_item);
  // Goes through the full group list and not the self-order one, because a group the customer
  // cannot see may still demand a pick.
  for (const auto& link : _item->modifierGroups) {
    if (!link || !link->modifierGroup || !live(*link->modifierGroup)) continue;
    const ModifierGroup& g = *link->modifierGroup;
    const bool isShown = std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s->id == g.id; });
    if (g.blocksSelfOrder()) return false;
    if (isShown) {
      // With a minimum of 3 and two options on offer, the group can be met just when an option may
      // be repeated. The next check covers the case where repeating does not help, because nothing
      // is offered at all.
      if (qint64(offeredOptions(g).size()) < g.minSelections && !g.allowSameOption.value_or(false)) return false;
      if (g.minSelections > 0 && offeredOptions(g).isEmpty()) return false;
      continue;
    }
    // A hidden group may not ask for a pick nor put one on the line.
    if (g.minSelections > 0) return false;
    for (const ModifierItem& o : g.modifierItems)
      if (o.isMandatory.value_or(false) || o.isDefault.value_or(false)) return false;
  }
  for (const auto& s : _item->comboSections) {
    if (!s) continue;
    if (s->blocksSelfOrder()) return false;
    if (s->minSelections > 0 && offeredComboItems(*s).isEmpty()) return false;
  }
  return true;
}

// A section without an id is found under the empty string, which matches the sectionId that
// steps() gives it.
std::shared_ptr<ComboSection> OptionRules::_section(const QString& id) const {
  if (!_item) return nullptr;
  for (const auto& s : _item->comboSections)
    if (s && s->id.value_or(QString()) == id) return s;
  return nullptr;
}

// Searches all items of the section, offered or not, so a choice already on a line is still found
// after its item is withdrawn.
std::shared_ptr<ComboItem> OptionRules::_comboItem(const QString& sectionId, qint64 menuItemId) const {
  const auto s = _section(sectionId);
  if (!s) return nullptr;
  for (const auto& ci : s->items)
    if (ci && ci->menuItemId == menuItemId) return ci;
  return nullptr;
}

// Tries the variant's own row first, then a priced row without a variant, then the item's default
// price. A variant row that has no price falls back to the default price at once and does not
// reach the second loop. Passing a variantId requires an item, since the first loop reads its
// default price.
std::optional<qint64> OptionRules::_variantCents(std::optional<qint64> variantId) const {
  for (const auto& row : _prices)
    if (row && variantId && row->variantId == variantId) return cents(row->price.value_or(_item->defaultPrice.value_or(0)));
  for (const auto& row : _prices)
    if (row && !row->variantId && row->price) return cents(*row->price);
  if (_item && _item->defaultPrice) return cents(*_item->defaultPrice);
  return std::nullopt;
}

// Searches all prices and not just the enabled ones, so a choice whose variant was switched off
// keeps that variant's price. Without a priced match, the combo item's own price applies.
qint64 OptionRules::_choiceCents(const ComboItem& item, std::optional<qint64> variantId) {
  if (variantId)
    for (const ComboItemPrice& p : item.prices)
      if (p.variantId == variantId && p.price) return cents(*p.price);
  return cents(item.price.value_or(0));
}

qint64 OptionRules::_modifiersCents(const MenuItem& item, const QList<Entry>& entries) const {
  qint64 sum = 0;
  for (const Entry& e : entries) {
    const ModifierItem* option = e.modifierId ? findOption(item, *e.modifierId) : nullptr;
    // An override wins over the menu price and is charged for each unit.
    if (e.priceOverride) {
      sum += cents(*e.priceOverride) * e.quantity;
    } else if (option) {
      for (qint64 unit = 1; unit <= e.quantity; ++unit) sum += optionUnitCents(*option, unit);
    } else {
      // The option is unknown here, so the entry's stored total is used. It already covers the
      // whole quantity: a total of 1.50 for 3 units adds 150 cents, not 450.
      sum += cents(e.total.value_or(0));
    }
  }
  return sum;
}

QList<Entry> OptionRules::_defaults(const MenuItem& item) const {
  QList<Entry> out;
  for (const auto& g : offeredGroups(item)) {
    qint64 taken = 0;
    for (const ModifierItem& o : offeredOptions(*g)) {
      if (!o.isDefault.value_or(false) && !o.isMandatory.value_or(false)) continue;
      // Defaults beyond the maximum are left out: with a maximum of 2 and three default options,
      // the first two by place are taken. The count starts anew for each group.
      if (g->maxSelections > 0 && taken >= g->maxSelections) break;
      Entry e;
      e.modifierId = o.id;
      e.quantity = 1;
      e.total = dollars(optionUnitCents(o, 1));
      e.orderIndex = o.orderIndex;
      out.append(e);
      ++taken;
    }
  }
  return out;
}

Choice OptionRules::_newChoice(const ComboSection& section, const ComboItem& item) const {
  Choice c;
  c.menuItemId = item.menuItemId.value_or(0);
  c.comboSectionId = section.id;
  c.quantity = 1;
  c.orderIndex = item.orderIndex;
  const QList<ComboItemPrice> enabled = item.getEnabledPrices();
  if (!enabled.isEmpty()) {
    const std::optional<qint64> preferred = item.menuItem ? item.menuItem->defaultVariantId() : std::nullopt;
    // Starts from the first enabled price; the menu item's own default variant replaces it if it
    // is among the enabled ones.
    c.variantId = enabled.first().variantId;
    for (const ComboItemPrice& p : enabled)
      if (preferred && p.variantId == preferred) c.variantId = p.variantId;
  }
  // Has to precede the total below, which adds the price of these modifiers.
  if (item.menuItem) c.modifierList = _defaults(*item.menuItem);
  c.basePrice = dollars(_choiceCents(item, c.variantId));
  c.total = dollars((_choiceCents(item, c.variantId) +
                     (item.menuItem ? _modifiersCents(*item.menuItem, c.modifierList) : 0)) *
                    c.quantity);
  return c;
}

QList<Choice> OptionRules::_defaultChoices() const {
  QList<Choice> out;
  // Going by the steps leaves out sections that offer nothing and puts the choices in the order of
  // the sections.
  for (const Step& step : steps()) {
    if (step.kind != StepKind::comboSection) continue;
    const auto s = _section(step.sectionId);
    if (!s) continue;
    qint64 taken = 0;
    for (const auto& ci : offeredComboItems(*s)) {
      if (!ci->isDefault) continue;
      if (s->maxSelections > 0 && taken >= s->maxSelections) break;
      out.append(_newChoice(*s, *ci));
      ++taken;
    }
  }
  return out;
}

OrderDetailReqBody OptionRules::newLine(qint64 menuId) const {
  OrderDetailReqBody body;
  body.menuId = menuId;
  if (_item) body.menuItemId = _item->id;
  body.quantity = 1;
  const QList<qint64> variants = variantIds();
  if (!variants.isEmpty()) {
    body.variantId = variants.first();
    // A row marked as default counts only if its variant is on offer; otherwise the first offered
    // variant stays. With several such rows, the last one wins.
    for (const auto& row : _prices)
      if (row && row->isDefault.value_or(false) && row->variantId && variants.contains(*row->variantId))
        body.variantId = row->variantId;
  }
  body.basePrice = dollars(_variantCents(body.variantId).value_or(0));
  if (_item) body.modifierList = _defaults(*_item);
  body.comboDetailsList = _defaultChoices();
  // Covers the item's own modifiers; those of combo choices are part of each choice's total.
  body.modifierTotal = dollars(_item ? _modifiersCents(*_item, body.modifierList) : 0);
  // Comes last, because unitCents reads the variant, the modifiers and the choices set above.
  body.total = dollars(unitCents(body));
  return body;
}

OrderDetailReqBody OptionRules::fromLine(const OrderDetail& line) const {
  OrderDetailReqBody body;
  body.menuId = line.menuID;
  body.menuItemId = line.menuItemID;
  // A body holds at least one unit, so an order line with quantity 0 is edited as 1.
  body.quantity = std::max<qint64>(line.quantity, 1);
  body.variantId = line.variantID;
  body.note = line.note;
  if (line.weight > 0) body.weight = line.weight;
  // For an open item the price on the line is kept as an override; otherwise the reprice at the
  // end would put the menu price in its place.
  if (_item && _item->isOpenItem) body.priceOverride = line.priceOverride ? line.priceOverride : std::optional(line.price);
  const auto entriesOf = [](const QList<OrderModifierDetail>& list) {
    QList<Entry> out;
    for (const OrderModifierDetail& m : list) {
      if (m.quantity <= 0) continue;
      // Several records of one modifier become one entry: quantities 2 and 1 give a single entry
      // of 3, with the place of the first.
      const auto same = std::find_if(out.begin(), out.end(), [&](const Entry& e) { return e.modifierId == m.modifierItemID; });
      if (same != out.end()) {
        same->quantity += m.quantity;
        continue;
      }
      Entry e;
      e.modifierId = m.modifierItemID;
      e.quantity = m.quantity;
      e.orderIndex = m.orderIndex;
      out.append(e);
    }
    return out;
  };
  body.modifierList = entriesOf(line.modifierList);
  QList<Choice> choices;
  for (const OrderComboDetail& combo : line.comboDetailsList) {
    if (combo.quantity <= 0) continue;
    Choice c;
    c.menuItemId = combo.menuItemID;
    c.comboSectionId = combo.comboSectionID;
    c.variantId = combo.variantID;
    c.quantity = combo.quantity;
    c.weight = combo.weight.value_or(0);
    c.note = combo.note;
    c.orderIndex = combo.orderIndex;
    // Keeps the price from the order, so a menu price changed since then does not alter the
    // choice. A tap on another variant clears it.
    c.priceOverride = combo.price;
    c.basePrice = combo.price;
    c.modifierList = entriesOf(combo.modifierList.list());
    choices.append(c);
  }
  body.comboDetailsList = choices;
  // Fills in the totals that the copying above leaves empty.
  return reprice(body);
}

// Builds the choice as a tap would add it, with default variant and modifiers, without touching a
// body or checking that the item is on offer.
std::optional<OrderDetailReqBodyComboDetail> OptionRules::choiceOf(const QString& sectionId, qint64 menuItemId) const {
  const auto s = _section(sectionId);
  const auto ci = _comboItem(sectionId, menuItemId);
  if (!s || !ci) return std::nullopt;
  return _newChoice(*s, *ci);
}

OrderDetailReqBody OptionRules::reprice(const OrderDetailReqBody& body) const {
  OrderDetailReqBody out = body;
  if (!_item) return out;
  QList<Entry> entries = out.modifierList;
  for (Entry& e : entries) {
    const ModifierItem* o = e.modifierId ? findOption(*_item, *e.modifierId) : nullptr;
    // Entries with an override or an unknown option keep the total they came with.
    if (o && !e.priceOverride) e.total = dollars(optionUnitCents(*o, 1) * e.quantity);
  }
  out.modifierList = entries;
  QList<Choice> choices = out.comboDetailsList;
  for (Choice& c : choices) {
    const auto ci = _comboItem(c.comboSectionId.value_or(QString()), c.menuItemId);
    // A choice that is no longer in the menu keeps its stored amounts.
    if (!ci) continue;
    const qint64 unit = c.priceOverride ? cents(*c.priceOverride) : _choiceCents(*ci, c.variantId);
    c.basePrice = dollars(unit);
    // Modifiers are priced for one unit of the choice and multiplied with it: 5.00 plus two
    // modifiers at 0.50, taken twice, gives 12.00.
    c.total = dollars((unit + (ci->menuItem ? _modifiersCents(*ci->menuItem, c.modifierList) : 0)) * c.quantity);
  }
  out.comboDetailsList = choices;
  if (!(_item->isOpenItem && out.priceOverride)) out.basePrice = dollars(_variantCents(out.variantId).value_or(0));
  out.modifierTotal = dollars(_modifiersCents(*_item, out.modifierList));
  out.total = dollars(unitCents(out));
  return out;
}

// Applies one gesture and returns either a changed, repriced copy or the original body with the
// reason for the refusal. With comboChoice set, the gesture is aimed at the options of that
// choice; without it, at the line itself.
TapAnswer OptionRules::tap(const OrderDetailReqBody& body, const Tap& t) const {
  TapAnswer answer{body, Refusal::none, false};
  if (!_item) return {body, Refusal::notOffered, false};
  QList<Choice> choices = body.comboDetailsList;
  qsizetype choiceAt = -1;
  if (t.comboChoice) {
    for (qsizetype i = 0; i < choices.size(); ++i)
      if (choices[i].menuItemId == *t.comboChoice &&
          (t.sectionId.isEmpty() || choices[i].comboSectionId.value_or(QString()) == t.sectionId)) {
        choiceAt = i;
        break;
      }
    if (choiceAt < 0) return {body, Refusal::notOffered, false};
  }
  const std::shared_ptr<ComboItem> choiceItem =
      choiceAt >= 0 ? _comboItem(choices[choiceAt].comboSectionId.value_or(QString()), choices[choiceAt].menuItemId)
                    : nullptr;
  if (choiceAt >= 0 && !choiceItem) return {body, Refusal::notOffered, false};

  OrderDetailReqBody next = body;
  switch (t.step) {
    case StepKind::variant: {
      if (choiceAt >= 0) {
        const QList<ComboItemPrice> enabled = choiceItem->getEnabledPrices();
        if (std::none_of(enabled.begin(), enabled.end(), [&](const ComboItemPrice& p) { return p.variantId == t.choiceId; }))
          return {body, Refusal::notOffered, false};
        // Tapping the variant already chosen is not a refusal: the body comes back unchanged.
        if (choices[choiceAt].variantId == t.choiceId) return answer;
        choices[choiceAt].variantId = t.choiceId;
        choices[choiceAt].priceOverride.reset();  // the old variant's price goes with it
        choices[choiceAt].basePrice = dollars(_choiceCents(*choiceItem, t.choiceId));
      } else {
        if (!variantIds().contains(t.choiceId)) return {body, Refusal::notOffered, false};
        if (body.variantId == t.choiceId) return answer;
        next.variantId = t.choiceId;
        next.basePrice = dollars(_variantCents(t.choiceId).value_or(0));
      }
      break;
    }
    case StepKind::modifierGroup: {
      // Modifier groups belong to the chosen combo item's menu item or to the line's item; from
      // here on, both cases run through the same code.
      const MenuItem* owner = choiceAt >= 0 ? choiceItem->menuItem.get() : _item.get();
      if (!owner) return {body, Refusal::notOffered, false};
      std::shared_ptr<ModifierGroup> group;
      for (const auto& g : offeredGroups(*owner))
        if (g->id == t.stepId) group = g;
      if (!group) return {body, Refusal::notOffered, false};
      const QList<ModifierItem> shown = offeredOptions(*group);
      const auto option = std::find_if(shown.begin(), shown.end(), [&](const ModifierItem& o) { return o.id == t.choiceId; });
      if (option == shown.end()) return {body, Refusal::notOffered, false};
      const QList<Entry> before = choiceAt >= 0 ? QList<Entry>(choices[choiceAt].modifierList) : QList<Entry>(body.modifierList);
      // Membership is tested against the group's full option list, so an entry whose option is no
      // longer offered still counts towards the maximum.
      Counted<Entry> done = edit(
          before, t.kind, group->maxSelections, group->allowSameOption.value_or(false),
          [&](const Entry& e) { return e.modifierId && holds(*group, *e.modifierId); },
          [&](const Entry& e) { return e.modifierId == t.choiceId; },
          [&] {
            Entry e;
            e.modifierId = option->id;
            e.quantity = 1;
            e.orderIndex = option->orderIndex;
            return e;
          });
      if (!done.changed) return {body, done.refusal, false};
      // Runs after the edit, since a changed quantity or a new entry needs its total worked out.
      for (Entry& e : done.list) {
        const ModifierItem* o = e.modifierId ? findOption(*owner, *e.modifierId) : nullptr;
        if (o && !e.priceOverride) e.total = dollars(optionUnitCents(*o, 1) * e.quantity);
      }
      if (choiceAt >= 0) choices[choiceAt].modifierList = done.list;
      else next.modifierList = done.list;
      break;
    }
    case StepKind::comboSection: {
      // In this step choiceId is a menu item id, and the section comes from sectionId and not from
      // stepId.
      const auto section = _section(t.sectionId);
      if (!section) return {body, Refusal::notOffered, false};
      const auto shown = offeredComboItems(*section);
      const auto item = std::find_if(shown.begin(), shown.end(), [&](const auto& ci) { return ci->menuItemId == t.choiceId; });
      if (item == shown.end()) return {body, Refusal::notOffered, false};
      // Adding an item already chosen raises the quantity of the existing choice, so both units
      // share its variant and modifiers. With a maximum of 1, the replaced choice takes its own
      // options with it.
      Counted<Choice> done = edit(
          choices, t.kind, section->maxSelections, section->allowSameOption.value_or(false),
          [&](const Choice& c) { return c.comboSectionId == section->id; },
          [&](const Choice& c) { return c.menuItemId == t.choiceId; }, [&] { return _newChoice(*section, **item); });
      if (!done.changed) return {body, done.refusal, false};
      choices = done.list;
      break;
    }
  }
  // All choices are totalled again, whichever step was tapped, because a new variant or modifier
  // changes the price of its choice.
  for (Choice& c : choices) {
    const auto ci = _comboItem(c.comboSectionId.value_or(QString()), c.menuItemId);
    if (!ci) continue;
    const qint64 unit = c.priceOverride ? cents(*c.priceOverride) : _choiceCents(*ci, c.variantId);
    c.total = dollars((unit + (ci->menuItem ? _modifiersCents(*ci->menuItem, c.modifierList) : 0)) * c.quantity);
  }
  // The choices must be in place before unitCents runs, or the line total would still reflect the
  // old ones.
  next.comboDetailsList = choices;
  next.modifierTotal = dollars(_modifiersCents(*_item, next.modifierList));
  next.total = dollars(unitCents(next));
  return {next, Refusal::none, true};
}

// Lists what keeps the body from being complete; an empty list means all steps are met, and also
// results when there is no item.
QList<Unmet> OptionRules::validate(const OrderDetailReqBody& body) const {
  QList<Unmet> out;
  if (!_item) return out;
  const QList<Choice> choices = body.comboDetailsList;
  for (const Step& step : steps()) {
    switch (step.kind) {
      case StepKind::variant:
        if (!body.variantId || !variantIds().contains(*body.variantId))
          out.append({StepKind::variant, step.id, {}, Unmet::Why::noVariant});
        break;
      case StepKind::modifierGroup: {
        for (const auto& g : offeredGroups(*_item)) {
          if (g->id != step.id) continue;
          const qint64 n = countIn(*g, body.modifierList);
          if (n < g->minSelections) out.append({StepKind::modifierGroup, g->id, {}, Unmet::Why::belowMin});
          else if (g->maxSelections > 0 && n > g->maxSelections)
            out.append({StepKind::modifierGroup, g->id, {}, Unmet::Why::aboveMax});
        }
        break;
      }
      case StepKind::comboSection: {
        const auto s = _section(step.sectionId);
        if (!s) break;
        const qint64 n = countIn(*s, choices);
        if (n < s->minSelections) {
          out.append({StepKind::comboSection, 0, step.sectionId, Unmet::Why::belowMin});
          // Leaves the switch, so the options of the single choices are examined only once the
          // section's count fits.
          break;
        }
        if (s->maxSelections > 0 && n > s->maxSelections) {
          out.append({StepKind::comboSection, 0, step.sectionId, Unmet::Why::aboveMax});
          break;
        }
        // A choice whose own options are not met leaves its section unmet.
        for (const Choice& c : choices) {
          if (c.comboSectionId != s->id) continue;
          const auto ci = _comboItem(step.sectionId, c.menuItemId);
          if (ci && !_unmetOwn(*ci, c).isEmpty()) {
            out.append({StepKind::comboSection, 0, step.sectionId, Unmet::Why::choiceUnmet});
            // One incomplete choice is enough, and the section is reported once however many there
            // are.
            break;
          }
        }
        break;
      }
    }
  }
  return out;
}

// Tells how many picks a step has, for the line or for one combo choice. Modifiers and choices
// count by quantity, a variant as 1 or 0. A comboChoice that is not on the line in the step's
// section gives 0.
qint64 OptionRules::chosenCount(const OrderDetailReqBody& body, const Step& step,
                                std::optional<qint64> comboChoice) const {
  if (!_item) return 0;
  const Choice* choice = nullptr;
  if (comboChoice)
    for (const Choice& c : body.comboDetailsList)
      if (c.menuItemId == *comboChoice && c.comboSectionId.value_or(QString()) == step.sectionId) {
        choice = &c;
        break;
      }
  if (comboChoice && !choice) return 0;
  switch (step.kind) {
    case StepKind::variant:
      return (choice ? choice->variantId : body.variantId) ? 1 : 0;
    case StepKind::modifierGroup: {
      const std::shared_ptr<ComboItem> ci = choice ? _comboItem(step.sectionId, *comboChoice) : nullptr;
      const MenuItem* owner = choice ? (ci ? ci->menuItem.get() : nullptr) : _item.get();
      if (!owner) return 0;
      for (const auto& g : offeredGroups(*owner))
        if (g->id == step.id) return countIn(*g, choice ? QList<Entry>(choice->modifierList) : QList<Entry>(body.modifierList));
      return 0;
    }
    case StepKind::comboSection: {
      const auto s = _section(step.sectionId);
      return s ? countIn(*s, body.comboDetailsList) : 0;
    }
  }
  return 0;
}

QList<Unmet> OptionRules::_unmetOwn(const ComboItem& item, const Choice& choice) const {
  QList<Unmet> out;
  const QString section = item.sectionId.value_or(choice.comboSectionId.value_or(QString()));
  // Works through the same steps a customer is asked, so an item with a single enabled price is
  // not checked for its variant.
  for (const Step& step : choiceSteps(section, item.menuItemId.value_or(0))) {
    if (step.kind == StepKind::variant) {
      const QList<ComboItemPrice> sizes = item.getEnabledPrices();
      if (!choice.variantId || std::none_of(sizes.begin(), sizes.end(), [&](const ComboItemPrice& p) {
            return p.variantId == choice.variantId;
          }))
        out.append({StepKind::variant, 0, section, Unmet::Why::noVariant});
      continue;
    }
    if (!item.menuItem) continue;
    for (const auto& g : offeredGroups(*item.menuItem)) {
      if (g->id != step.id) continue;
      const qint64 n = countIn(*g, choice.modifierList);
      if (n < g->minSelections) out.append({StepKind::modifierGroup, g->id, section, Unmet::Why::belowMin});
      else if (g->maxSelections > 0 && n > g->maxSelections)
        out.append({StepKind::modifierGroup, g->id, section, Unmet::Why::aboveMax});
    }
  }
  return out;
}

// An empty list comes back both when the choice is complete and when the line has no such choice,
// so it does not prove that the choice exists.
QList<Unmet> OptionRules::validateChoice(const OrderDetailReqBody& body, const QString& sectionId,
                                         qint64 menuItemId) const {
  const auto ci = _comboItem(sectionId, menuItemId);
  if (!ci) return {};
  for (const Choice& c : body.comboDetailsList)
    if (c.menuItemId == menuItemId && c.comboSectionId.value_or(QString()) == sectionId) return _unmetOwn(*ci, c);
  return {};
}

qint64 PriceParts::sum() const {
  qint64 out = base;
  for (qint64 c : options) out += c;
  for (qint64 c : choices) out += c;
  return out;
}

// Splits the price of one unit of the line into cents: the base, one part per modifier unit and
// one per unit of each choice. The line's own quantity is not applied here.
PriceParts OptionRules::priceParts(const OrderDetailReqBody& body) const {
  PriceParts parts;
  if (!_item) return parts;
  qint64 base = (_item->isOpenItem && body.priceOverride) ? cents(*body.priceOverride)
                                                           : _variantCents(body.variantId).value_or(0);
  // The weight is applied to the base price alone and rounded once: 1099 cents at 0.35 gives
  // 384.65, so 385.
  if (_item->useScale.value_or(false) && body.weight && *body.weight > 0) base = std::llround(double(base) * *body.weight);
  parts.base = base;
  for (const Entry& e : body.modifierList) {
    // Each unit on its own, so a unit priced apart (a free count) shows as it is charged.
    const ModifierItem* option = e.modifierId ? findOption(*_item, *e.modifierId) : nullptr;
    for (qint64 unit = 1; unit <= e.quantity; ++unit) {
      // An override is the price of one unit. For an unknown option the stored total is divided
      // over the units: 3.00 for 3 gives three parts of 100.
      if (e.priceOverride) parts.options.append(cents(*e.priceOverride));
      else if (option) parts.options.append(optionUnitCents(*option, unit));
      else parts.options.append(e.quantity > 0 ? cents(e.total.value_or(0) / double(e.quantity)) : 0);
    }
  }
  for (const Choice& c : body.comboDetailsList) {
    const auto ci = _comboItem(c.comboSectionId.value_or(QString()), c.menuItemId);
    // Without an override, the menu's price for the variant counts; the body's own base price is
    // used when the combo item cannot be found.
    qint64 unit = c.priceOverride ? cents(*c.priceOverride)
                                  : ci ? _choiceCents(*ci, c.variantId) : cents(c.basePrice.value_or(0));
    // Weighed before the modifiers are added, so they are not scaled: 800 cents at 1.5 plus a
    // modifier of 50 gives 1250.
    if (ci && ci->useScale && c.weight > 0) unit = std::llround(double(unit) * c.weight);
    if (ci && ci->menuItem) unit += _modifiersCents(*ci->menuItem, c.modifierList);
    for (qint64 n = 0; n < c.quantity; ++n) parts.choices.append(unit);
  }
  return parts;
}

qint64 OptionRules::unitCents(const OrderDetailReqBody& body) const { return priceParts(body).sum(); }

// Merges the modifiers and, when the earlier body is given, drops the price override of choices
// whose variant has changed since, as that price belonged to the old variant. Without an earlier
// body there is nothing to compare, and the overrides stay.
OrderDetailReqBody OptionRules::forSending(const OrderDetailReqBody& body, const OrderDetailReqBody* before) const {
  OrderDetailReqBody out = body.withMergedModifiers();
  if (!before) return out;
  QList<Choice> choices = out.comboDetailsList;
  for (Choice& c : choices)
    for (const Choice& was : before->comboDetailsList)
      if (was.menuItemId == c.menuItemId && was.comboSectionId == c.comboSectionId && was.variantId != c.variantId)
        c.priceOverride.reset();
  out.comboDetailsList = choices;
  return out;
}

}  // namespace options
