#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// The card terminal that this terminal uses, kept under "creditCardTerminal".
struct CreditCardTerminal {
  std::optional<QString> ip;
  std::optional<QString> type;  // "pax", "dejavoo", "spin", "codepay", …
  POS_RECORD(CreditCardTerminal)
};
