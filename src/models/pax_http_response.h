#pragma once

#include <QString>

#include "utils/record.h"


// The parsed reply of a PAX terminal's HTTP interface; every value a text as the
// terminal sent it. Built with designated initialisers by the reply parsers; a part
// left out has every field empty.

struct PaxHostInformation {
  QString hostResponseCode;
  QString hostResponseMessage;
  QString authCode;
  QString hostReferenceNumber;
  QString traceNumber;
  QString batchNumber;
  POS_RECORD(PaxHostInformation)
};

// Amounts are whole cents written as digits.
struct PaxAmountInformation {
  QString approveAmount;
  QString amountDue;
  QString tipAmount;
  QString cashBackAmount;
  QString merchantFee_surchargeFee;
  QString taxAmount;
  QString balance1;
  QString balance2;
  POS_RECORD(PaxAmountInformation)
};

struct PaxAccountInformation {
  QString account;
  QString entryMode;
  QString expireDate;
  QString ebtType;
  QString voucherNumber;
  QString newAccountNo;
  QString cardType;
  QString cardHolder;
  QString cvdApprovalCode;
  QString cvdMessage;
  QString cardPresentIndicator;
  POS_RECORD(PaxAccountInformation)
};

struct PaxTraceInformation {
  QString transactionNumber;
  QString referenceNumber;
  QString timeStamp;
  POS_RECORD(PaxTraceInformation)
};

struct PaxHttpResponse {
  // Given by every parser.
  QString status;
  QString command;
  QString version;
  QString responseCode;
  QString responseMessage;
  // Given by the payment parser only.
  QString transactionType;
  PaxHostInformation hostInformation;
  PaxAmountInformation amountInformation;
  PaxAccountInformation accountInformation;
  PaxTraceInformation traceInformation;
  QString additionalInformation;
  POS_RECORD(PaxHttpResponse)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(PaxAccountInformation);
POS_FIELD_KIND(PaxAmountInformation);
POS_FIELD_KIND(PaxHostInformation);
POS_FIELD_KIND(PaxTraceInformation);
