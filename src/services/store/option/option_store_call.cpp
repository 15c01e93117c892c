/*
 * Works out which store calls bring an order line in step with the option rules, and sends them.
 * Two functions compare the rules' defaults with what a stored line or combo choice holds and list
 * the picks it lacks; a third compares a body before and after a tap and describes the change as a
 * single call. These only compute, so a call's kind, id, section and combo choice must carry
 * everything the sender needs. The sender then picks the variant, modifier or combo service from
 * the kind and from whether a combo choice is named.
 */
#include "services/store/option/option_store_call.h"

#include <algorithm>

#include "models/menu/combo_section.h"
#include "models/menu/modifier_group.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_modifier_detail.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/option_holders.h"
#include "services/store/option/variant_service.h"

namespace options {
namespace {

// Adds up every entry of the option, so entries of 1 and 2 count as 3. An option that is absent
// and one listed with quantity 0 both give 0.
qint64 _units(const QList<OrderDetailReqBodyModifier>& list, qint64 option) {
  qint64 sum = 0;
  for (const OrderDetailReqBodyModifier& m : list)
    if (m.modifierId == option) sum += m.quantity;
  return sum;
}

// Gives the first match, where `_choiceUnits` sums them all. The pointer is into the body's own
// list, so it must not outlive the body or a change to that list. A choice without a section
// matches an empty section id.
const OrderDetailReqBodyComboDetail* _choice(const OrderDetailReqBody& body, const QString& section, qint64 item) {
  for (const auto& c : body.comboDetailsList)
    if (c.menuItemId == item && c.comboSectionId.value_or(QString()) == section) return &c;
  return nullptr;
}

qint64 _choiceUnits(const OrderDetailReqBody& body, const QString& section, qint64 item) {
  qint64 sum = 0;
  for (const auto& c : body.comboDetailsList)
    if (c.menuItemId == item && c.comboSectionId.value_or(QString()) == section) sum += c.quantity;
  return sum;
}

// The options (or the variant) the tap is on, before and after.
QList<OrderDetailReqBodyModifier> _optionsOf(const OrderDetailReqBody& body, const Tap& tap) {
  // Without a combo choice the tap is on the line's own options. A named choice the body does not
  // hold reads as an empty list, so its options count 0 rather than failing.
  if (!tap.comboChoice) return body.modifierList.list();
  const auto* c = _choice(body, tap.sectionId, *tap.comboChoice);
  return c ? c->modifierList.list() : QList<OrderDetailReqBodyModifier>{};
}

std::optional<qint64> _variantOf(const OrderDetailReqBody& body, const Tap& tap) {
  if (!tap.comboChoice) return body.variantId;
  const auto* c = _choice(body, tap.sectionId, *tap.comboChoice);
  return c ? c->variantId : std::nullopt;
}

// The option calls that add the defaults of `fresh` that `held` lacks, group by group, on the
// line (no `comboChoice`) or on a combo choice.
QList<StoreCall> _defaultOptionCalls(const OptionRules& rules, const MenuItem& owner,
                                     const QList<OrderDetailReqBodyModifier>& fresh,
                                     const QList<OrderDetailReqBodyModifier>& held, const QString& sectionId,
                                     std::optional<qint64> comboChoice) {
  QList<StoreCall> out;
  for (const auto& group : rules.offeredGroups(owner)) {
    const auto inGroup = [&](std::optional<qint64> id) {
      return id && std::any_of(group->modifierItems.begin(), group->modifierItems.end(),
                               [&](const ModifierItem& o) { return o.id == *id; });
    };
    const auto isDefault = [&](std::optional<qint64> id) { return id && _units(fresh, *id) > 0; };
    // One held option that is not a default makes the whole group count as already chosen. With
    // default A and B held, nothing is sent, since toggling A could replace B. With defaults A and
    // B and only A held, the group goes on and B alone is added.
    if (std::any_of(held.begin(), held.end(),
                    [&](const OrderDetailReqBodyModifier& h) { return inGroup(h.modifierId) && !isDefault(h.modifierId); }))
      continue;  // the store's pick stays
    // Only defaults held 0 times are toggled: a toggle on an option already held would switch it
    // off.
    for (const OrderDetailReqBodyModifier& m : fresh)
      if (inGroup(m.modifierId) && _units(held, *m.modifierId) == 0)
        out << StoreCall{StoreCall::Kind::toggleOption, *m.modifierId, 0, sectionId, comboChoice};
  }
  return out;
}

}  // namespace

QList<StoreCall> newLineCalls(const OptionRules& rules, const OrderDetail& line) {
  QList<StoreCall> out;
  if (!rules.item()) return out;
  const OrderDetailReqBody fresh = rules.newLine(line.menuID.value_or(0));
  // Reading the stored line through the same rules gives both bodies the same shape, so they can
  // be compared pick by pick.
  const OrderDetailReqBody held = rules.fromLine(line);
  // A variant the line already has is kept even when it differs from the default.
  if (fresh.variantId && !held.variantId) out << StoreCall{StoreCall::Kind::setVariant, *fresh.variantId, 0, {}, {}};
  out << _defaultOptionCalls(rules, *rules.item(), fresh.modifierList, held.modifierList, {}, std::nullopt);
  for (const Step& step : rules.steps()) {
    if (step.kind != StepKind::comboSection) continue;
    const QString& section = step.sectionId;
    const auto ofSection = [&](const OrderDetailReqBodyComboDetail& c) { return c.comboSectionId.value_or(QString()) == section; };
    const auto isDefault = [&](qint64 item) { return _choiceUnits(fresh, section, item) > 0; };
    // The same rule as for option groups: one held choice outside the defaults leaves the whole
    // section alone.
    if (std::any_of(held.comboDetailsList.begin(), held.comboDetailsList.end(),
                    [&](const OrderDetailReqBodyComboDetail& h) { return ofSection(h) && !isDefault(h.menuItemId); }))
      continue;  // the store's choice stays
    for (const OrderDetailReqBodyComboDetail& c : fresh.comboDetailsList) {
      if (!ofSection(c)) continue;
      // An add call carries no count, so each missing unit gets its own call: a default of 2 with
      // 1 held gives one call, with 0 held two. A default quantity below 1 is treated as 1.
      for (qint64 n = _choiceUnits(held, section, c.menuItemId); n < std::max<qint64>(c.quantity, 1); ++n)
        out << StoreCall{StoreCall::Kind::addChoice, c.menuItemId, 0, section, {}};
    }
  }
  return out;
}

QList<StoreCall> newChoiceCalls(const OptionRules& rules, const OrderComboDetail& choice) {
  QList<StoreCall> out;
  const QString section = choice.comboSectionID.value_or(QString());
  const std::optional<OrderDetailReqBodyComboDetail> fresh = rules.choiceOf(section, choice.menuItemID);
  const std::shared_ptr<ComboItem> item = rules.comboItem(section, choice.menuItemID);
  if (!fresh || !item) return out;
  // Naming the choice's menu item as the combo choice directs the call at that choice's variant
  // instead of the line's.
  if (fresh->variantId && !choice.variantID)
    out << StoreCall{StoreCall::Kind::setVariant, *fresh->variantId, 0, section, choice.menuItemID};
  // Without a menu item there are no option groups to walk, but a variant call already listed is
  // still returned.
  if (!item->menuItem) return out;
  QList<OrderDetailReqBodyModifier> held;
  for (const OrderModifierDetail& m : choice.modifierList) {
    OrderDetailReqBodyModifier entry;
    entry.modifierId = m.modifierItemID;
    entry.quantity = m.quantity;
    held.append(entry);
  }
  out << _defaultOptionCalls(rules, *item->menuItem, fresh->modifierList, held, section, choice.menuItemID);
  return out;
}

StoreCall storeCallOf(const OrderDetailReqBody& before, const OrderDetailReqBody& after, const Tap& tap) {
  StoreCall call;
  call.sectionId = tap.sectionId;
  call.comboChoice = tap.comboChoice;
  call.id = tap.choiceId;
  if (tap.step == StepKind::variant) {
    const std::optional<qint64> now = _variantOf(after, tap);
    // The id comes from the body after the tap, so what is sent is the variant the rules settled
    // on. A variant that is unchanged or now empty sets no kind.
    if (now && now != _variantOf(before, tap)) {
      call.kind = StoreCall::Kind::setVariant;
      call.id = *now;
    }
    return call;
  }
  if (tap.step == StepKind::comboSection && !tap.comboChoice) {
    // Only the direction of the change counts here; its size is not carried in the call.
    const qint64 was = _choiceUnits(before, tap.sectionId, tap.choiceId);
    const qint64 is = _choiceUnits(after, tap.sectionId, tap.choiceId);
    if (is > was) call.kind = StoreCall::Kind::addChoice;
    else if (is < was) call.kind = StoreCall::Kind::removeChoice;
    return call;
  }
  // Only the tapped option is compared. Others that the rules changed along with it get no call of
  // their own.
  const qint64 was = _units(_optionsOf(before, tap), tap.choiceId);
  const qint64 is = _units(_optionsOf(after, tap), tap.choiceId);
  if (was == is) return call;
  // On and off are the store's toggle (which, like the rules, replaces the choice of a group
  // of one); a count that stays above 0 is set.
  if ((was == 0 && is == 1) || is == 0) {
    // Going from 0 to 1 or from 3 to 0 is a toggle; going from 1 to 2, or straight from 0 to 2,
    // sets the quantity.
    call.kind = StoreCall::Kind::toggleOption;
  } else {
    call.kind = StoreCall::Kind::setOptionQuantity;
    call.quantity = is;
  }
  return call;
}

// Both parameters are references held across the awaits, so the caller must keep the call and the
// item alive until the task finishes.
QCoro::Task<CallFailure> sendStoreCall(const StoreCall& call, const MenuItem::Ptr& item) {
  using Kind = StoreCall::Kind;
  // Every failure is handed back, never thrown out of here: the caller rethrows it where its
  // guarded action reads it.
  CallFailure failed;
  try {
    // A copy of the menu's entry, so setting its section and clearing its price below leave the
    // shared item untouched.
    ComboItem choice;
    if (call.kind != Kind::none && item &&
        (call.kind == Kind::addChoice || call.kind == Kind::removeChoice || call.comboChoice)) {
      // For adding or removing a choice, the call's id is the menu item itself. For a choice's own
      // variant or option, the id names that variant or option and `comboChoice` names the menu
      // item.
      const qint64 wanted = call.comboChoice.value_or(call.id);
      for (const auto& section : item->comboSections)
        if (section && section->id.value_or(QString()) == call.sectionId)
          for (const auto& entry : section->items)
            if (entry && entry->menuItemId == wanted) choice = *entry;
      // A menu item id still at 0 means the lookup found nothing. The throw lands in the catch
      // below and is returned like a failure of the service.
      if (!choice.menuItemId) throw OptionServiceError("the combo choice is not offered with the item");
      choice.sectionId = call.sectionId;
    }
    // Each kind is tested with a combo choice first, because the plain test after it would match
    // those calls too.
    if (call.kind == Kind::setVariant && call.comboChoice) {
      co_await ComboService::read()->setComboItemVariant(call.id, choice);
    } else if (call.kind == Kind::setVariant) {
      co_await VariantService::read()->setVariant(call.id);
    } else if (call.kind == Kind::toggleOption && call.comboChoice) {
      co_await ComboService::read()->updateComboItemModifier(call.id);
    } else if (call.kind == Kind::toggleOption) {
      co_await ModifierService::read()->setModifier(call.id);
    } else if (call.kind == Kind::setOptionQuantity && call.comboChoice) {
      // The combo service steps a choice's option by one.
      const std::optional<OrderComboDetail> combo = OptionHolders::firstComboLine();
      // The present count is read from the combo line when the call is sent, not from the body
      // before the tap. With 1 held and 2 asked the step is up; with 2 held and 1 asked it is
      // down.
      qint64 held = 0;
      if (combo)
        for (const OrderModifierDetail& m : combo->modifierList)
          if (m.modifierItemID == call.id) held += m.quantity;
      const QString direction = call.quantity > held ? ComboService::kAdd : QStringLiteral("minus");
      co_await ComboService::read()->setComboItemModifierQty(choice, call.id, direction);
    } else if (call.kind == Kind::setOptionQuantity) {
      const OrderDetail::Ptr line = OptionHolders::editedLine();
      // The quantity is set by the line's id, so a line that has none yet cannot take this call.
      if (!line || !line->id) throw OptionServiceError("no line to change");
      co_await ModifierService::read()->setModifierQty(call.id, *line->id, call.quantity);
    } else if (call.kind == Kind::addChoice) {
      // The store prices a choice by its section; a value sent with it is a weight or an open
      // price, never the section's price (a scale item would be weighed at it).
      choice.price.reset();
      co_await ComboService::read()->addComboItem(choice);
    } else if (call.kind == Kind::removeChoice) {
      co_await ComboService::read()->deleteComboItem(choice);
    }
  } catch (...) {
    failed.error = std::current_exception();
  }
  co_return failed;
}

}  // namespace options
