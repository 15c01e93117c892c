#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/json.h"

// An activation, reload or void of a gift card that the terminal reports to the customer
// cloud. Built by the terminal (never read) and completed in place by one of its operations.
struct GiftCardTransaction {
  QString companyId;
  QString branchId;
  QString cardNumber;
  qint64 tranType = 0;  // 1 new card, 2 reload, 5 void
  double amt = 0;
  double balance = 0;
  qint64 issueBy = 0;  // "issueBy", unlike the card's "issuedBy"
  bool isActivated = false;
  std::optional<DateTime> tranDate;
  std::optional<DateTime> issuedDate;
  std::optional<DateTime> lastRefill;

  void addNewCard() { _complete(1); }
  void topUpCard() { _complete(2); }
  void voidCard() { _complete(5); }

  // The three dates go out as local wall-clock times without a zone.
  Json toJson() const;
  QString toString() const;

 private:
  void _complete(qint64 type);
};
