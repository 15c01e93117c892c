#include "models/store/transaction/transaction_response.h"

#include "models/store/payment/masked_record.h"
#include "utils/record_kit.h"

POS_MASKED_RECORD_FIELDS(TransactionResponse, CardTextMask::maskCard<TransactionResponse>,
  POS_FIELD(posReferenceNumber).key("POSReferenceNumber"), POS_FIELD(orderId), POS_FIELD(invoiceId),
  POS_FIELD(posName), POS_FIELD(invoiceNumber), POS_FIELD(numOfGuest), POS_FIELD(serverName), POS_FIELD(tableName),
  POS_FIELD(ebtFoodBalance), POS_FIELD(ebtCashBalance), POS_FIELD(saleAmount), POS_FIELD(tipAmount),
  POS_FIELD(gratuityAmount), POS_FIELD(taxAmount), POS_FIELD(creditCardSurchargeCharge), POS_FIELD(totalAmount),
  POS_FIELD(authCode), POS_FIELD(refNum).key("RefNum"), POS_FIELD(nameOnCard), POS_FIELD(cardNum),
  POS_FIELD(cardType), POS_FIELD(expDate), POS_FIELD(signature), POS_FIELD(status), POS_FIELD(isBatchClosed),
  POS_FIELD(isPendingCapture), POS_FIELD(isReturned), POS_FIELD(transactionTime),
  POS_FIELD(terminalIp).key("terminalIP"), POS_FIELD(creditTerminalType))
