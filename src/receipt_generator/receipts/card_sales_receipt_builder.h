#pragma once

#include "models/card_order/card_order.h"
#include "models/pos_terminal_setting.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_outcome.h"
#include "receipt_generator/receipts/receipt_store_data.h"

#include <optional>

class PrinterPool;

// The receipt of a card order (gift card, certificate, membership reload, house-account
// pay-off), laid out by the printer's sales layout, with the card block of a card
// payment as the customer's or the merchant's copy.
class CardSalesReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Card Order Receipt";
  // The title of a card-order type outside the four known ones.
  static inline const QString otherTitle = QStringLiteral("Card Order");

  // Network printer. Without a layout nothing is printed and nothing is logged; without
  // the store's printer setting (or, with the header shown, without the order's time or
  // the branch) nothing is queued and the outcome says why.
  static ReceiptOutcome printSalesReceipt(const PosTerminalLocalPrinterSettingOption& option,
                                          const CardOrder& cardOrder, bool printBalance, bool escPosText,
                                          PrinterPool& pool,
                                          const std::optional<CcTransactionResponse>& ccTransaction = std::nullopt,
                                          bool isCustomerCC = false,
                                          const ReceiptStoreData& store = ReceiptStoreData::current());

  // System printer (`option.ip` "USB"): the receipt as one image, queued under the
  // printer's cached name.
  static ReceiptOutcome printSalesReceiptUSB(const PosTerminalLocalPrinterSettingOption& option,
                                             const CardOrder& cardOrder, bool printBalance, PrinterPool& pool,
                                             const std::optional<CcTransactionResponse>& ccTransaction = std::nullopt,
                                             bool isCustomerCC = false,
                                             const ReceiptStoreData& store = ReceiptStoreData::current(),
                                             const PrinterNameLookup& printerName = {});

  // The content, written into any renderer.
  static void getSalesReceiptImage(IReceiptBuilder& builder, const SalesReceipt& layout, const CardOrder& cardOrder,
                                   bool printBalance, const std::optional<CcTransactionResponse>& ccTransaction,
                                   bool isCustomerCC, const ReceiptStoreData& store);

  // Why the store data cannot carry this receipt; empty when it can.
  static QString missingStoreData(const SalesReceipt& layout, const CardOrder& cardOrder,
                                  const ReceiptStoreData& store);
};
