#pragma once

#include <QString>
#include <optional>

#include "utils/json.h"

// One operation for a card terminal (sale, authorisations, void, refund, tip adjustment, EBT
// balance inquiry). The payment layer fills it field by field and every integration takes the
// same record. Written only; a field nobody set goes out as null.
struct PaymentTerminalRequest {
  std::optional<QString> hsn;  // terminal serial number; the stored terminal address for void and tip adjust
  std::optional<double> tip;
  double amount = 0;
  std::optional<QString> terminalIP;    // terminal of the earlier transaction
  std::optional<QString> terminalPort;  // never set by the payment layer
  std::optional<QString> ecrRefNum;
  std::optional<QString> transactionNum;  // the terminal's number of the earlier transaction
  std::optional<QString> ebtType;         // "food" or "cash"
  bool requestTip = false;
  bool requestSignature = false;
  std::optional<QString> invoiceNumber;

  Json toJson() const;
  // ebtType is "food" or "cash" in any case.
  bool hasValidEbtType() const;
};
