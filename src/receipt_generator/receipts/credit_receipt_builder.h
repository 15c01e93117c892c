#pragma once

#include "models/pos_terminal_setting.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_outcome.h"
#include "receipt_generator/receipts/receipt_store_data.h"

class PrinterPool;

// The receipt of one card transaction (sale, tip adjustment, void, refund, EBT): a
// merchant copy with the signature block and a customer copy, as the store's
// `ccReceiptPrintAction` asks, laid out by the printer's sales layout.
class CreditReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Credit Transaction";

  struct Copies {
    bool merchant = false;
    bool customer = false;
  };
  // Merchant copy when forced or the action is 0 or 2; customer copy when forced or the
  // action is 0 or 1. The merchant copy prints first.
  static Copies copiesToPrint(qint64 ccReceiptPrintAction, bool forcePrintMerchant, bool forcePrintCustomer);

  // Network printer: every copy built, queued on `option.ip` and logged. The text is
  // "true" when every copy was queued (also when none was asked for), the no-format
  // line without a layout, "false" when the queue refused a copy.
  static ReceiptOutcome printTransaction(const PosTerminalLocalPrinterSettingOption& option,
                                         const CcTransactionResponse& transaction, bool forcePrintMerchant,
                                         bool forcePrintCustomer, bool escPosText, double subtotal, double tax,
                                         PrinterPool& pool, const ReceiptStoreData& store = ReceiptStoreData::current());

  // System printer (`option.ip` "USB"): every part of every copy queued under the
  // printer's cached name.
  static ReceiptOutcome printTransactionUSB(const PosTerminalLocalPrinterSettingOption& option,
                                            const CcTransactionResponse& transaction, bool forcePrintMerchant,
                                            bool forcePrintCustomer, double subtotal, double tax, PrinterPool& pool,
                                            const ReceiptStoreData& store = ReceiptStoreData::current(),
                                            const PrinterNameLookup& printerName = {});

  // One copy, written into any renderer.
  static void getTransactionImage(IReceiptBuilder& builder, const SalesReceipt& layout,
                                  const CcTransactionResponse& transaction, double subtotal, double tax,
                                  bool merchantCopy, const ReceiptStoreData& store);
};
