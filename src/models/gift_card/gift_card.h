#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// A gift card as the customer cloud returns it.
struct GiftCard {
  QString cardNumber;
  QString companyID;
  double balance = 0;
  qint64 issuedBy = 0;
  std::optional<DateTime> issuedDate;

  POS_RECORD(GiftCard)
};
