#pragma once

#include <QString>

// One open order of a seated party that the current order may be combined with, as the
// combine dialog lists and hands back. Not a JSON record; compared by identity only.
struct SimplePartyOrder {
  QString orderID;
  QString tables;  // the party's table names joined by ","; "" when it has none
  QString orderNum;
  QString staffName;
  qint64 partySize = 0;
};
