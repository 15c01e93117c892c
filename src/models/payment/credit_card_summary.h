#pragma once

#include <QString>

#include "utils/record.h"


// A card terminal's report of its totals.
struct CreditCardSummary {
  double saleAmount = 0;
  double returnAmount = 0;
  double voidAmount = 0;
  double totalAmount = 0;
  qint64 count = 0;
  QString terminalIP;
  QString terminalPort;

  POS_RECORD(CreditCardSummary)
};

// A card terminal's answer to an EBT balance request.
struct EbtBalanceInquiry {
  bool isSuccess = false;
  QString message;
  QString account;
  double ebtFoodBalance = 0;
  double ebtCashBalance = 0;

  POS_RECORD(EbtBalanceInquiry)
};
