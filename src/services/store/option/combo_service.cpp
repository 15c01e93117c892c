/*
 * Turns each edit of a combo choice into one API call and then points the selection at the result.
 * The edits share one path: take the target from the selection holders, stop if it has no id,
 * await the call, check that the service still exists, and hand the answer to setNewData. That
 * last step replaces the holders the next edit reads its target from, so an edit started before
 * the previous answer arrives still works on the old selection.
 */
#include "services/store/option/combo_service.h"

#include <QPointer>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/store/combo_detail/add_combo_item_request.h"
#include "models/store/modifier/modifier_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/api_service.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/option_holders.h"
#include "utils/async/providers.h"

using namespace OptionHolders;

namespace {

// A choice is recognised by section and menu item together, as the same item may stand in two
// sections. An item without a menu item id matches nothing.
bool _isChoiceOf(const OrderComboDetail& combo, const ComboItem& item) {
  return combo.comboSectionID == item.sectionId && item.menuItemId && combo.menuItemID == *item.menuItemId;
}

// Lines without a time added count as the oldest.
bool _addedBefore(const OrderDetail::Ptr& a, const OrderDetail::Ptr& b) {
  // A null line counts as untimed too. Two untimed lines compare as equal in both directions,
  // which keeps this a valid sort order and lets stable_sort leave them as they came.
  const bool aTimed = a && a->addedTime;
  const bool bTimed = b && b->addedTime;
  if (!aTimed || !bTimed) return !aTimed && bTimed;
  return a->addedTime->isBefore(*b->addedTime);
}

}  // namespace

void ComboService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<ComboService>(); });
}

std::shared_ptr<ComboService> ComboService::read() { return Providers::read<ComboService>(providerName); }

ComboService::ComboService(QObject* parent) : StateHolder(parent), _api(std::make_unique<ApiService>()) {}

ComboService::~ComboService() = default;

QCoro::Task<> ComboService::addComboItem(ComboItem item) {
  // The service may be destroyed while the call is under way. This pointer then turns null, and
  // the check after the await returns before any member is touched.
  QPointer<ComboService> self(this);
  const OrderDetail::Ptr line = lastOrderDetail();
  if (!line || !line->id) co_return;
  const AddComboItemRequest request{
      .detailId = *line->id, .comboSectionId = item.sectionId, .menuItemId = item.menuItemId, .price = item.price};
  const ComboDetailApi api = _api->comboDetail();
  const Order::Ptr answer = co_await api.addItem(request);
  if (!self) co_return;
  setNewData(answer, item);
}

QCoro::Task<> ComboService::deleteComboItem(ComboItem item) {
  QPointer<ComboService> self(this);
  const OrderDetail::Ptr line = firstOrderDetail();
  if (!line || !line->id) co_return;
  std::optional<QString> comboId;
  for (const OrderComboDetail& combo : line->comboDetailsList) {
    // There is no break, so with several matching choices the last one in the list is deleted.
    if (_isChoiceOf(combo, item)) comboId = combo.id;
  }
  if (!comboId) co_return;
  const ComboDetailApi::ComboLine target{.detailId = *line->id, .comboDetailId = *comboId};
  const ComboDetailApi api = _api->comboDetail();
  const Order::Ptr answer = co_await api.deleteItem(target);
  if (!self) co_return;
  setNewData(answer, item);
}

QCoro::Task<> ComboService::setComboItemVariant(qint64 variantId, ComboItem item) {
  QPointer<ComboService> self(this);
  const std::optional<OrderComboDetail> combo = firstComboLine();
  if (!combo || !combo->id) co_return;
  // The combo line comes from the same holder in both modes, but the order detail that owns it
  // does not: "pos" mode takes it from the selected detail item, other modes from the last
  // selected order detail.
  const bool pos = LocalStorage::posMode() == QStringLiteral("pos");
  const OrderDetail::Ptr line = pos ? firstDetailItemLine() : lastOrderDetail();
  if (!line || !line->id) co_return;
  const ComboDetailApi::ComboLine target{.detailId = *line->id, .comboDetailId = *combo->id};
  const ComboDetailApi api = _api->comboDetail();
  const Order::Ptr answer = co_await api.setVariant(variantId, target);
  if (!self) co_return;
  mirrorOrderToSecondScreen(answer);
  setNewData(answer, item);
}

QCoro::Task<bool> ComboService::updateComboItemModifier(qint64 modifierId) {
  QPointer<ComboService> self(this);
  const std::optional<OrderComboDetail> combo = firstComboLine();
  if (!combo || !combo->id) co_return false;  // the empty combo line stands for nothing chosen
  // With isCombo set, detailId carries the id of the combo line and not that of the order detail.
  const ModifierRequest request{.detailId = combo->id, .modifierId = modifierId, .isCombo = true, .price = std::nullopt};
  const ModifierApi api = _api->modifier();
  const Order::Ptr answer = co_await api.toggle(request);
  if (!self) co_return false;
  // The caller gives no item here, so one is rebuilt from the two fields _isChoiceOf compares;
  // setNewData needs them to find the choice again.
  ComboItem item;
  item.sectionId = combo->comboSectionID;
  item.menuItemId = combo->menuItemID;
  mirrorOrderToSecondScreen(answer);
  setNewData(answer, item);
  co_return true;
}

QCoro::Task<> ComboService::setComboItemModifierQty(ComboItem item, qint64 modifierId, QString direction) {
  QPointer<ComboService> self(this);
  const std::optional<OrderComboDetail> combo = firstComboLine();
  if (!combo || !combo->id) co_return;
  std::optional<OrderModifierDetail> modifier;
  for (const OrderModifierDetail& m : combo->modifierList) {
    if (m.modifierItemID == modifierId) {
      modifier = m;
      break;
    }
  }
  // A modifier the combo line lacks counts as 0: "add" sets it to 1, while lowering gives -1 and
  // ends in the branch below without a request.
  const qint64 quantity = modifier ? modifier->quantity : 0;
  const qint64 next = direction == kAdd ? quantity + 1 : quantity - 1;
  Order::Ptr answer;
  if (next > 0) {
    const ModifierQuantityRequest request{
        .detailId = combo->id, .modifierId = modifierId, .isCombo = true, .quantity = next};
    const ModifierApi api = _api->modifier();
    answer = co_await api.setQuantity(request);
  } else {
    if (!modifier) co_return;
    const DeleteComboModifierItemRequest request =
        DeleteComboModifierItemRequest::forComboModifier(*combo, *modifier, staffNickName());
    const OrderApi api = _api->order();
    answer = co_await api.deleteComboModifierItem(request);
  }
  if (!self) co_return;
  setNewData(answer, item);
}

void ComboService::setNewData(const Order::Ptr& order, const ComboItem& item) {
  // Read before the holders are replaced further down, since the id of the old selection decides
  // which line is kept.
  const OrderDetail::Ptr selected = firstOrderDetail();
  QList<OrderDetail::Ptr> kept;
  if (order) {
    const qint64 position = seat()->state();
    if (position >= 0 && position < order->seatList.size() && order->seatList[position]) {
      // A reference, so the sort reorders the seat's list inside the order itself, and the order
      // stored and mirrored below carries the sorted lines.
      QList<OrderDetail::Ptr>& lines = order->seatList[position]->detailsList;
      std::stable_sort(lines.begin(), lines.end(), _addedBefore);
      if (selected && selected->id) {
        for (const OrderDetail::Ptr& line : lines) {
          if (line && line->id == selected->id) kept.append(line);
        }
      }
    }
  }
  // Runs for a null order as well, which then becomes the order service's state while the
  // selection is emptied.
  storeOrder(order);
  mirrorOrderToCustomerScreens(order);
  orderDetails()->setState(kept);
  if (kept.isEmpty()) {
    detailItems()->setState({});
    comboDetails()->setState({});
    return;
  }
  const OrderDetail::Ptr line = kept.first();
  OrderComboDetail choice;  // nothing chosen: item 0, quantity 0, no modifiers
  for (const OrderComboDetail& combo : line->comboDetailsList) {
    // The last match wins, so an item just added again is selected in its newest place in the
    // list.
    if (_isChoiceOf(combo, item)) choice = combo;
  }
  // Both holders get the same choice. If nothing matched, it is the empty one without an id, and
  // the edits above that start from firstComboLine stop at their id check.
  detailItems()->setState({SelectedDetailItem::forComboChoice(line, choice)});
  comboDetails()->setState({choice});
}

