#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/json.h"

// Body of the store server's CardConnect capture and void calls. Written only; the fields that
// nobody sets go out as null.
struct CardconnectRequest {
  std::optional<double> amount;  // capture: the stored transaction's total
  std::optional<DateTime> dateTime;
  std::optional<QString> hsn;
  std::optional<QString> merchantID;
  std::optional<QString> transactionID;

  // Capture of an adjusted tip: the stored total and the transaction's reference number,
  // "0" when it has none.
  static CardconnectRequest capture(double totalAmount, const std::optional<QString>& refNum);
  // Void by the transaction's POS reference number; no amount.
  static CardconnectRequest voidOf(const QString& posReferenceNumber);

  Json toJson() const;
};
