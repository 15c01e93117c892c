#pragma once

#include <QString>
#include <optional>

// What the tip dialog hands back: the tip, and the card payment it belongs to when one was
// chosen. Not a JSON record; compared by identity only.
struct TipAdjustDialogResult {
  double tip = 0;  // dollars
  // The chosen card payment's POS reference number; nullopt when no card payment is chosen.
  std::optional<QString> posReferenceNumber;
};
