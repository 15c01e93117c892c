/*
 * Lists the fields of a terminal reply and of its four nested parts for record conversion. The
 * parts have field tables of their own, and the reply's table names each of them as a single
 * field.
 */
#include "models/pax_http_response.h"

#include "utils/record_kit.h"

// The members are texts throughout, amounts and codes included, so leading zeros survive and
// whoever needs a number has to parse it.
POS_RECORD_FIELDS(PaxHostInformation,
  POS_FIELD(hostResponseCode), POS_FIELD(hostResponseMessage), POS_FIELD(authCode), POS_FIELD(hostReferenceNumber),
  POS_FIELD(traceNumber), POS_FIELD(batchNumber))

POS_RECORD_FIELDS(PaxAmountInformation,
  POS_FIELD(approveAmount), POS_FIELD(amountDue), POS_FIELD(tipAmount), POS_FIELD(cashBackAmount),
  POS_FIELD(merchantFee_surchargeFee), POS_FIELD(taxAmount), POS_FIELD(balance1), POS_FIELD(balance2))

POS_RECORD_FIELDS(PaxAccountInformation,
  POS_FIELD(account), POS_FIELD(entryMode), POS_FIELD(expireDate), POS_FIELD(ebtType), POS_FIELD(voucherNumber),
  POS_FIELD(newAccountNo), POS_FIELD(cardType), POS_FIELD(cardHolder), POS_FIELD(cvdApprovalCode),
  POS_FIELD(cvdMessage), POS_FIELD(cardPresentIndicator))

POS_RECORD_FIELDS(PaxTraceInformation, POS_FIELD(transactionNumber), POS_FIELD(referenceNumber), POS_FIELD(timeStamp))

POS_RECORD_FIELDS(PaxHttpResponse,
  POS_FIELD(status), POS_FIELD(command), POS_FIELD(version), POS_FIELD(responseCode), POS_FIELD(responseMessage),
  POS_FIELD(transactionType), POS_FIELD(hostInformation), POS_FIELD(amountInformation),
  POS_FIELD(accountInformation), POS_FIELD(traceInformation), POS_FIELD(additionalInformation))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(PaxAccountInformation);
// These definitions pair with the POS_FIELD_KIND lines in the header; a further nested part needs
// an entry in both places besides its own field table.
POS_FIELD_KIND_DEFINE(PaxAmountInformation);
POS_FIELD_KIND_DEFINE(PaxHostInformation);
POS_FIELD_KIND_DEFINE(PaxTraceInformation);
