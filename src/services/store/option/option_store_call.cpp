#include "services/store/option/option_store_call.h"

#include "models/menu/combo_section.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/option_holders.h"
#include "services/store/option/variant_service.h"

namespace options {
namespace {

qint64 _units(const QList<OrderDetailReqBodyModifier>& list, qint64 option) {
  qint64 sum = 0;
  for (const OrderDetailReqBodyModifier& m : list)
    if (m.modifierId == option) sum += m.quantity;
  return sum;
}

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
  if (!tap.comboChoice) return body.modifierList.list();
  const auto* c = _choice(body, tap.sectionId, *tap.comboChoice);
  return c ? c->modifierList.list() : QList<OrderDetailReqBodyModifier>{};
}

std::optional<qint64> _variantOf(const OrderDetailReqBody& body, const Tap& tap) {
  if (!tap.comboChoice) return body.variantId;
  const auto* c = _choice(body, tap.sectionId, *tap.comboChoice);
  return c ? c->variantId : std::nullopt;
}

}  // namespace

StoreCall storeCallOf(const OrderDetailReqBody& before, const OrderDetailReqBody& after, const Tap& tap) {
  StoreCall call;
  call.sectionId = tap.sectionId;
  call.comboChoice = tap.comboChoice;
  call.id = tap.choiceId;
  if (tap.step == StepKind::variant) {
    const std::optional<qint64> now = _variantOf(after, tap);
    if (now && now != _variantOf(before, tap)) {
      call.kind = StoreCall::Kind::setVariant;
      call.id = *now;
    }
    return call;
  }
  if (tap.step == StepKind::comboSection && !tap.comboChoice) {
    const qint64 was = _choiceUnits(before, tap.sectionId, tap.choiceId);
    const qint64 is = _choiceUnits(after, tap.sectionId, tap.choiceId);
    if (is > was) call.kind = StoreCall::Kind::addChoice;
    else if (is < was) call.kind = StoreCall::Kind::removeChoice;
    return call;
  }
  const qint64 was = _units(_optionsOf(before, tap), tap.choiceId);
  const qint64 is = _units(_optionsOf(after, tap), tap.choiceId);
  if (was == is) return call;
  // On and off are the store's toggle (which, like the rules, replaces the choice of a group
  // of one); a count that stays above 0 is set.
  if ((was == 0 && is == 1) || is == 0) {
    call.kind = StoreCall::Kind::toggleOption;
  } else {
    call.kind = StoreCall::Kind::setOptionQuantity;
    call.quantity = is;
  }
  return call;
}

QCoro::Task<CallFailure> sendStoreCall(const StoreCall& call, const MenuItem::Ptr& item) {
  using Kind = StoreCall::Kind;
  // Every failure is handed back, never thrown out of here: the caller rethrows it where its
  // guarded action reads it.
  CallFailure failed;
  try {
    ComboItem choice;
    if (call.kind != Kind::none && item &&
        (call.kind == Kind::addChoice || call.kind == Kind::removeChoice || call.comboChoice)) {
      const qint64 wanted = call.comboChoice.value_or(call.id);
      for (const auto& section : item->comboSections)
        if (section && section->id.value_or(QString()) == call.sectionId)
          for (const auto& entry : section->items)
            if (entry && entry->menuItemId == wanted) choice = *entry;
      if (!choice.menuItemId) throw OptionServiceError("the combo choice is not offered with the item");
      choice.sectionId = call.sectionId;
    }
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
      qint64 held = 0;
      if (combo)
        for (const OrderModifierDetail& m : combo->modifierList)
          if (m.modifierItemID == call.id) held += m.quantity;
      const QString direction = call.quantity > held ? ComboService::kAdd : QStringLiteral("minus");
      co_await ComboService::read()->setComboItemModifierQty(choice, call.id, direction);
    } else if (call.kind == Kind::setOptionQuantity) {
      const OrderDetail::Ptr line = OptionHolders::editedLine();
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
