#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

#include "models/order/order.h"

class IconButton;
class QScrollArea;
class QWidget;

namespace kiosk {

// Empties a page before it is built again: the content of the build before is gone from the
// screen at once and deleted once the event that asked for the new build (a tap on a language,
// whose button is part of that content) is over.
void clearPage(QWidget* page);

// Keeps a list's place across builds of its page: the area's vertical position goes back to
// `*position` once its content is tall enough, and later scrolls are written to `*position`
// (which outlives the area: a member of the page).
void keepScrollPosition(QScrollArea* area, int* position);

// A list scrolled by a finger: no frame and no bars, on the card colour. Its content is set by
// the caller (setWidget).
QScrollArea* touchScrollArea(QWidget* parent, const QString& name);

// A minus or plus of the icon set in the primary colour; grey and inactive when not enabled.
IconButton* stepIcon(QWidget* parent, const QString& key, char32_t glyph, int side, std::function<void()> onPressed,
                     bool enabled = true);

// The amount the card and signature pages show: the order's total once it is paid, else what the
// card pays (CardSale::chargeOf: the balance, the guest's tip, the surcharge the store charges).
double kioskCardTotal(const Order::Ptr& order, std::optional<double> tip);

// The current order's number for a guest sent to the counter: an order the store had not
// numbered yet is numbered first (the store's answer becomes the current order). Empty when
// there is no order or the store gave none; never throws.
QCoro::Task<QString> kioskNumberForCounter();

// The counter slip of the order numbered `number` (kioskNumberForCounter), for a guest sent to
// the counter with a card approved but not recorded yet: the number and the words for the
// staff not to charge again (PrintService::printCounterSlip). Waited for; a slip that did not
// print is logged, never thrown: the guest goes to the counter all the same.
QCoro::Task<> kioskPrintCounterSlip(QString number);

}  // namespace kiosk
