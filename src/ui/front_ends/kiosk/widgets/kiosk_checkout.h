#pragma once

#include <QCoro/QCoroTask>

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

// Opens the page of the road ("/cash-complete" for cash, once paid at the counter).
void openPayRoad(Navigator* nav, PayRoad road);

}  // namespace kiosk
