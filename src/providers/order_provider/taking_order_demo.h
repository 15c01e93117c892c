#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/order/order.h"

// What the demo-mode sources of the order holder share: orders kept on the terminal alone,
// priced as the store server prices them.
namespace demo_order {

// The kinds of a chosen row: an item line, a combo choice.
inline const QString kDetail = QStringLiteral("detail");
inline const QString kComboDetail = QStringLiteral("combo_detail");

// An amount rounded to the cent as the store server rounds it.
double rounded(double x);

// The demo order in the holder; throws when there is none.
Order::Ptr required(const Order::Ptr& state);

// A demo line's amounts after its price, note price, quantity or options changed.
OrderDetail::Ptr repriced(const OrderDetail& line, const std::function<void(OrderDetail&)>& change);

// The order's lines with the chosen item lines changed and repriced, the others as they were.
QList<OrderDetail::Ptr> repricedChosen(const Order& order, const QList<SelectedOrderItem::Ptr>& chosen,
                                       const std::function<void(OrderDetail&)>& change);

// The price of an item with a variant, as the store server prices it: the variant's price in
// the menu the item is placed in, else the item's own price row of that variant; none when the
// store data prices the variant nowhere.
std::optional<double> variantPrice(std::optional<qint64> menuId, qint64 menuItemId, qint64 variantId);

// The price of a combo choice with a variant, as the store server prices it: the choice's
// price row of that variant in its section of the combo item; none when the section prices the
// variant nowhere.
std::optional<double> comboVariantPrice(qint64 comboItemId, const QString& sectionId, qint64 choiceItemId,
                                        qint64 variantId);

// A new id for a line the demo order adds: six random digits.
QString newLineId();

}  // namespace demo_order
