#pragma once

// What the payment page's sources share: amounts in cents, clearing the overlay and the way back
// to order entry.
#include <QtGlobal>

class Navigator;

namespace landscape::payment_page_calls {

// Amounts are compared in whole cents, never as doubles.
qint64 cents(double dollars);

// Clears the overlay (a failure is logged).
void clearOverlay();

// Opens the taking-order page above home. When the page right above home is order entry
// already, the stack goes back to it: it shows whatever order is on screen now, and no page of
// the old order is left to release the new one.
void openOrderEntry(Navigator* nav);

}  // namespace landscape::payment_page_calls
