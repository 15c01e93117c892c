#pragma once

#include <QList>

// Unpaid totals and percentage card surcharges whose product lands a hair under the cent in
// binary (3/100 × 15.00 is 0.44999…): every receipt prints the same card price for them.
struct CardPriceCase {
  double total;
  double percent;
  const char* surcharge;
  const char* cardPrice;
};

inline const QList<CardPriceCase> kCardPriceCases = {
    {15.00, 3, "$0.45", "$15.45"},   {22.00, 3, "$0.66", "$22.66"},   {99.00, 3, "$2.97", "$101.97"},
    {22.00, 1.5, "$0.33", "$22.33"}, {36.00, 4.5, "$1.62", "$37.62"}, {10.00, 3, "$0.30", "$10.30"},
};
