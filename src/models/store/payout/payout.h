#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// One sum of money paid out of the till.
struct Payout {
  std::optional<QString> id;  // given by the store server; none for a new payout
  std::optional<QString> payoutBy;  // nick name of the staff member who paid out
  std::optional<DateTime> payoutTime;
  std::optional<QString> paymentType;  // the tender, "cash" for a new payout
  std::optional<QString> payoutCategory;
  std::optional<QString> description;
  std::optional<QString> payoutTo;
  std::optional<double> amount;  // dollars
  std::optional<QString> modifiedBy;
  std::optional<QString> terminal;  // the stored "terminalName" of the terminal that recorded it
  bool isDeleted = false;           // voided
  std::optional<DateTime> lastModified;
  POS_RECORD(Payout)
};
