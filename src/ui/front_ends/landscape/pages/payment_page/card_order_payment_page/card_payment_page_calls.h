#pragma once

// What the card order payment page's sources share: amounts in cents and the overlay.
#include <QtGlobal>

class QWidget;

namespace landscape::card_payment_page_calls {

// Amounts are compared in whole cents, never as doubles.
qint64 cents(double dollars);
double dollars(qint64 cents);

// Shows the view on the overlay (deleted when there is none), or clears it; a failure is logged.
void showOverlay(QWidget* view);
void clearOverlay();

}  // namespace landscape::card_payment_page_calls
