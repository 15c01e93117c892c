#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include "models/order/order.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_detail.h"
#include "models/selected_detail_item.h"

class SeatNumber;
class SelectedComboDetails;
class SelectedDetailItems;
class SelectedOrderDetails;

// An option edit that cannot be sent as asked (a line body without its menu item …). Nothing
// was sent and no holder changed.
struct OptionServiceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the option services read of the order screens' holders while an option page is open,
// and the refresh that points them at a line of a newer order. UI thread only.
namespace OptionHolders {

std::shared_ptr<SeatNumber> seat();
std::shared_ptr<SelectedOrderDetails> orderDetails();
std::shared_ptr<SelectedComboDetails> comboDetails();
std::shared_ptr<SelectedDetailItems> detailItems();

// The selected order details' first and last lines; null without one.
OrderDetail::Ptr firstOrderDetail();
OrderDetail::Ptr lastOrderDetail();
// The first selected combo line; none without one.
std::optional<OrderComboDetail> firstComboLine();
// The first selected detail item's line; null without one.
OrderDetail::Ptr firstDetailItemLine();
// The line an option page edits: on the landscape POS ("posMode" "pos") the first selected
// detail item's line, on the other front ends the first selected order detail. Null without one.
OrderDetail::Ptr editedLine();

// The signed-in staff member's nick name; none when nobody is signed in.
std::optional<QString> staffNickName();
bool isStaffSignedIn();

// Makes `order` the order service's state.
void storeOrder(const Order::Ptr& order);

// After an edit of a whole line: the order on the second screen and as the order service's
// state; the selected order details become every line of `order` with the edited line's id
// (the edited line as it was before the answer), and the selected detail item that line as
// a "detail" entry, with the quantity of its last modifier when `withModifierQuantity`. When
// the order no longer has the line, nothing is selected.
void refreshEditedLine(const Order::Ptr& order, bool withModifierQuantity);

}  // namespace OptionHolders
