#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/staff/staff.h"

struct MenuMenuItem;
struct MenuMenuItemPrice;
struct VariantGroup;
struct Data;

namespace tablet {

// What the tablet's cart shows and decides, without widgets. The tablet works on the lines of
// the order's first seat; a line is unsent while its send state is "new".
namespace ViewOrderRules {

inline const QString kNew = QStringLiteral("new");

QList<OrderDetail::Ptr> firstSeatLines(const Order& order);
bool isUnsent(const OrderDetail& line);
QList<OrderDetail::Ptr> unsentLines(const Order& order);
QList<OrderDetail::Ptr> sentLines(const Order& order);
bool hasUnsent(const Order& order);
// The quantities of the first seat's lines whose state is `status`, or differs from
// `excludeStatus`; 0 with neither.
qint64 totalQuantity(const Order& order, const std::optional<QString>& status,
                     const std::optional<QString>& excludeStatus = std::nullopt);

// One row of the totals: its label, its amount text, and whether it is the total.
struct TotalRow {
  QString label;
  QString amount;
  bool total = false;
};
QList<TotalRow> totalRows(const Order& order);

// The line's name, " (variant)" when it has one.
QString nameText(const OrderDetail& line, qint64 language);
// The modifiers as one text: "name* 2, other", every parenthesis removed.
QString modifierText(const OrderDetail& line, qint64 language);
// One text per combo line: "name x2" above a quantity of 1.
QStringList comboTexts(const OrderDetail& line, qint64 language);
// The rows under a line's price: one per promotion ("- $ 1.50", or empty for one that takes
// nothing off) when the first promotion takes something off; none otherwise.
QStringList promotionCutRows(const OrderDetail& line);

// The menu-book entry of a line: same item and menu.
std::shared_ptr<MenuMenuItem> menuBookEntry(const OrderDetail& line);
// Whether the options wizard has anything to change on the entry.
bool isEditable(const MenuMenuItem* entry);
// The active prices of the entry, in their order.
QList<MenuMenuItemPrice> activePrices(const MenuMenuItem& entry);
// The one active variant group of the store that holds the variant; none when no group or
// more than one does.
std::shared_ptr<const VariantGroup> variantGroupOf(const Data& data, std::optional<qint64> variantId);

// The staff member whose passcode is exactly `pin`.
std::optional<Staff> staffByPin(const QList<Staff>& staffs, const QString& pin);

}  // namespace ViewOrderRules
}  // namespace tablet
