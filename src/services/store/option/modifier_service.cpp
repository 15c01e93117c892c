/*
 * Sends modifier edits of a plain item line to the API and refreshes the selection from each
 * answer. setModifier is awaited by its caller, while modifyModifierQty works out the new quantity
 * from the current selection and starts either the quantity or the delete request in the
 * background. All three requests end in setNewData, after a check that the service still exists.
 */
#include "services/store/option/modifier_service.h"

#include <QPointer>

#include "models/menu/menu_item_modifier_group.h"
#include "models/store/modifier/modifier_request.h"
#include "services/http/api_service/api_service.h"
#include "services/store/option/option_holders.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"

using namespace OptionHolders;

void ModifierService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<ModifierService>(); });
}

std::shared_ptr<ModifierService> ModifierService::read() { return Providers::read<ModifierService>(providerName); }

ModifierService::ModifierService(QObject* parent) : StateHolder(parent), _api(std::make_unique<ApiService>()) {}

ModifierService::~ModifierService() = default;

QCoro::Task<bool> ModifierService::setModifier(qint64 modifierId) {
  QPointer<ModifierService> self(this);
  const OrderDetail::Ptr line = editedLine();
  if (!line || !line->id) co_return false;
  // isCombo is false here, so detailId means the order detail itself.
  const ModifierRequest request{.detailId = line->id, .modifierId = modifierId, .isCombo = false, .price = std::nullopt};
  const ModifierApi api = _api->modifier();
  const Order::Ptr answer = co_await api.toggle(request);
  if (!self) co_return false;
  setNewData(answer);
  co_return true;
}

void ModifierService::modifyModifierQty(qint64 modifierId, const QString& direction) {
  const OrderDetail::Ptr line = firstOrderDetail();
  if (!line || !line->id) return;
  // Stays 0 when the line lacks the modifier: "add" then sets 1, and any other direction gives -1,
  // which sends a delete request.
  qint64 quantity = 0;
  for (const OrderModifierDetail& modifier : line->modifierList) {
    if (modifier.modifierItemID == modifierId) {
      quantity = modifier.quantity;
      break;
    }
  }
  const qint64 next = direction == kAdd ? quantity + 1 : quantity - 1;
  if (next > 0) {
    // The coroutine takes the id by value, so its copy stays valid after this function has
    // returned and the selected line has been replaced.
    spawn(setModifierQty(modifierId, *line->id, next), this);
  } else {
    spawn(deleteModifier(modifierId, *line->id), this);
  }
}

QCoro::Task<> ModifierService::setModifierQty(qint64 modifierId, QString detailId, qint64 quantity) {
  QPointer<ModifierService> self(this);
  const ModifierQuantityRequest request{
      .detailId = detailId, .modifierId = modifierId, .isCombo = false, .quantity = quantity};
  const ModifierApi api = _api->modifier();
  const Order::Ptr answer = co_await api.setQuantity(request);
  if (!self) co_return;
  setNewData(answer);
}

QCoro::Task<bool> ModifierService::deleteModifier(qint64 modifierId, QString detailId) {
  QPointer<ModifierService> self(this);
  const ModifierRequest request{.detailId = detailId, .modifierId = modifierId, .isCombo = false, .price = std::nullopt};
  const ModifierApi api = _api->modifier();
  const Order::Ptr answer = co_await api.deleteModifier(request);
  // False here means the service went away during the call; the request itself had already been
  // answered.
  if (!self) co_return false;
  setNewData(answer);
  co_return true;
}

void ModifierService::setNewData(const Order::Ptr& order) { refreshEditedLine(order, true); }

