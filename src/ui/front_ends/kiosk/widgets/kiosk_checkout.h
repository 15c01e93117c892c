#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class Navigator;

namespace kiosk {

// Where an order the store takes goes to be paid, by the store's cash setting and this
// terminal's card setting: the payment choice (cash and cards), the tip page of a card payment
// (cards only, also when the store's cash setting is missing), or cash at the counter (no cards).
enum class PayRoad { choice, card, cash };
PayRoad payRoad();

// Cash at the counter: the order goes to the kitchen (or is held, by the store's setting), is
// printed and let go. True when the store took it: the guest goes on to pay at the counter even
// when the print or the release did not go through yet (they are retried in the background).
QCoro::Task<bool> payAtCounter();
// What the guest is told when the store did not take the order at the counter (or not all of
// it): the check-out stays, and the next tap sends what is left.
inline const QString kSendFailedKey = QStringLiteral("kiosk.viewOrder.sendFailed");

// The check-out goes on only on an order this kiosk still holds: the order is locked again and
// read with its lock, in one call (OrderSession), and becomes the current order. When the store
// has given it to another terminal, the words to show the guest (the store's own when it gave
// any) after the order was read again as the store keeps it; when the lock's answer was lost,
// that the store was not reached (the order was let go, the next try locks it again); nothing
// when the kiosk holds it.
QCoro::Task<std::optional<QString>> kioskOrderNotHeld();
inline const QString kOrderNotHeldKey = QStringLiteral("kiosk.viewOrder.orderNotHeld");

// Opens the page of the road ("/cash-complete" for cash, once paid at the counter).
void openPayRoad(Navigator* nav, PayRoad road);

}  // namespace kiosk
