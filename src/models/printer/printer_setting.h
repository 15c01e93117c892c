#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// The store-wide printing rules.
struct PrinterSetting {
  std::optional<QString> branchID;
  bool printerNumSlip = false;  // a "to go" order sent to the kitchen prints its number slip
  bool reqGiftCardSignature = false;
  bool autoSalesReceipt = false;  // completing a payment prints the sales receipt by itself
  bool ccInSalesReceipt = false;  // the sales receipt carries the card transaction's block
  bool ccInCustomerSalesReceipt = false;
  bool ccInMerchantSalesReceipt = false;
  qint64 ccReceiptPrintAction = 0;  // 0 both card receipt copies, 1 customer, 2 merchant, 3 none

  // Which copies of a card receipt print.
  bool printsCustomerCardCopy() const;
  bool printsMerchantCardCopy() const;
  // Whether the payment pages print card receipts of their own: some copy prints and the
  // automatic sales receipt does not already carry the card block.
  bool printsSeparateCardReceipts() const;

  POS_RECORD(PrinterSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<PrinterSetting>);
