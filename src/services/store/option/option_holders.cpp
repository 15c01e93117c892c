/*
 * Gives the option services one place to reach the selection holders, the staff state and the
 * order state. The getters look a provider up on each call, so they see the selection as it is at
 * that moment. refreshEditedLine closes an edit: it finds the edited line again by id in the new
 * order and rewrites the holders.
 */
#include "services/store/option/option_holders.h"

#include "local_storage/local_storage.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/staff_service/staff_service.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"

namespace OptionHolders {

std::shared_ptr<SeatNumber> seat() { return SeatNumber::read(); }

std::shared_ptr<SelectedOrderDetails> orderDetails() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}

std::shared_ptr<SelectedComboDetails> comboDetails() {
  return Providers::read<SelectedComboDetails>(SelectedComboDetails::providerName);
}

std::shared_ptr<SelectedDetailItems> detailItems() {
  return Providers::read<SelectedDetailItems>(SelectedDetailItems::providerName);
}

OrderDetail::Ptr firstOrderDetail() {
  const QList<OrderDetail::Ptr>& lines = orderDetails()->state();
  return lines.isEmpty() ? nullptr : lines.first();
}

OrderDetail::Ptr lastOrderDetail() {
  const QList<OrderDetail::Ptr>& lines = orderDetails()->state();
  return lines.isEmpty() ? nullptr : lines.last();
}

// Returns a copy, so a caller can keep it across an await while the holder's list is replaced.
std::optional<OrderComboDetail> firstComboLine() {
  const QList<OrderComboDetail>& combos = comboDetails()->state();
  if (combos.isEmpty()) return std::nullopt;
  return combos.first();
}

OrderDetail::Ptr firstDetailItemLine() {
  const QList<SelectedDetailItem>& items = detailItems()->state();
  return items.isEmpty() ? nullptr : items.first().detail;
}

OrderDetail::Ptr editedLine() {
  if (LocalStorage::posMode() == QStringLiteral("pos")) return firstDetailItemLine();
  return firstOrderDetail();
}

std::optional<QString> staffNickName() {
  const std::optional<Staff>& staff = StaffService::read()->state();
  if (!staff) return std::nullopt;
  return staff->nickName;
}

bool isStaffSignedIn() { return StaffService::read()->state().has_value(); }

void storeOrder(const Order::Ptr& order) { OrderService::read()->setState(order); }

void refreshEditedLine(const Order::Ptr& order, bool withModifierQuantity) {
  // Has to come before the setState calls below: they overwrite the holders that editedLine reads.
  const OrderDetail::Ptr reference = editedLine();
  QList<OrderDetail::Ptr> lines;
  if (reference && reference->id && order) {
    // Searches the lists of all seats, so the line is found again even if it now belongs to
    // another seat.
    for (const OrderSeat::Ptr& seat : order->seatList) {
      if (!seat) continue;
      for (const OrderDetail::Ptr& line : seat->detailsList) {
        if (line && line->id == reference->id) lines.append(line);
      }
    }
  }
  mirrorOrderToSecondScreen(order);
  storeOrder(order);
  orderDetails()->setState(lines);
  // The combo holder is left as it is, both here and on the normal path.
  if (lines.isEmpty()) {
    detailItems()->setState({});
    return;
  }
  SelectedDetailItem item = SelectedDetailItem::forLine(lines.first());
  if (withModifierQuantity && !lines.first()->modifierList.isEmpty()) {
    // Replaces the quantity set by forLine. With modifiers of quantity 1 and then 3, the selected
    // item shows 3.
    item.quantity = lines.first()->modifierList.last().quantity;
  }
  detailItems()->setState({item});
}

}  // namespace OptionHolders
