#pragma once

#include <QList>
#include <QString>

#include "models/order/order.h"
#include "models/store/order/update_detail_request.h"

namespace tablet {

// What the branded cart panel shows and sends, without widgets. It works on the lines of the
// order's first seat: the "cart" tab holds the unsent ones (send state "new"), the "order" tab
// every other.
namespace VQCartRules {

inline const QString kCart = QStringLiteral("cart");
inline const QString kOrder = QStringLiteral("order");

QList<OrderDetail::Ptr> detailList(const Order* order, const QString& tab);
// The sum of the lines' quantities (not the number of lines).
qint64 quantityOf(const QList<OrderDetail::Ptr>& lines);

// "Beef Noodle Soup (Large)": the item's name, and its variant's when the line names one.
QString lineName(const OrderDetail& line, qint64 language);
// "Extra Beef ($1.50) x2": the amount only above 0, the count only above 1.
QString modifierText(const OrderModifierDetail& modifier, qint64 language);
QString comboText(const OrderComboDetail& combo, qint64 language);
// "Happy hour: -$2.50": money, as every amount a guest reads.
QString cutText(const QString& name, double amount);

struct TotalRow {
  QString label;
  QString value;
  bool total = false;
};
// Subtotal, tax, the item discount (above 0), each order discount and promotion, the total.
QList<TotalRow> totalRows(const Order& order);

// The requests of the line's changes: only the fields of each action are set.
UpdateDetailRequest quantityRequest(const OrderDetail& line, qint64 quantity);
UpdateDetailRequest removeRequest(const OrderDetail& line);
UpdateDetailRequest noteRequest(const OrderDetail& line, const QString& note);

// Whether the options popup has anything to change on the line: its menu-book entry has several
// prices, or its item has modifier groups or combo sections. False when the book no longer has it.
bool isEditable(const OrderDetail& line);

}  // namespace VQCartRules
}  // namespace tablet
