/*
 * Registers the fields of the store-wide printing rules and answers, from the card receipt action
 * code and two switches, which card receipts print.
 */
#include "models/printer/printer_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PrinterSetting, POS_FIELD(branchID), POS_FIELD(printerNumSlip),
                  POS_FIELD(reqGiftCardSignature), POS_FIELD(autoSalesReceipt),
                  POS_FIELD(ccInSalesReceipt), POS_FIELD(ccInCustomerSalesReceipt),
                  POS_FIELD(ccInMerchantSalesReceipt), POS_FIELD(ccReceiptPrintAction))

bool PrinterSetting::printsCustomerCardCopy() const { return ccReceiptPrintAction < 2; }

// Even codes include the merchant copy: 0 and 2 leave no remainder, 1 and 3 do.
bool PrinterSetting::printsMerchantCardCopy() const { return ccReceiptPrintAction % 2 == 0; }

bool PrinterSetting::printsSeparateCardReceipts() const {
  // With action 2, the result is false when both switches are on and true as soon as one is off.
  return ccReceiptPrintAction < 3 && !(autoSalesReceipt && ccInSalesReceipt);
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<PrinterSetting>);
