#pragma once

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_outcome.h"
#include "receipt_generator/receipts/receipt_store_data.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class PrinterPool;

// The guest's bill and receipt, laid out by the printer's sales layout: header, order
// lines, totals with dual pricing and payments, card slip, tip suggestion, QR code,
// balances and footer.
class SalesReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Sales Receipt";

  // Network printer. Queues one receipt on `option.ip` with `option.beep`; gives the
  // empty text when it was queued, "No Sales Printer Format" when the printer has no
  // sales layout. Only a queued receipt counts as printed.
  static ReceiptOutcome printSalesReceipt(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                          const std::optional<CcTransactionResponse>& ccTransaction,
                                          bool isCustomerCC, bool escPosText, PrinterPool& pool,
                                          const ReceiptStoreData& store = ReceiptStoreData::current());

  // The whole receipt as one image for a printer the system prints to by name, always
  // as the merchant copy: the Base64 text of its PNG. Without a printer, the store's
  // first self-order printer. None when there is no printer or no sales layout.
  static std::optional<QString> getSalesReceiptImageForWinKiosk(
      const Order& order, const std::optional<CcTransactionResponse>& ccTransaction,
      std::shared_ptr<Printer> printer, const ReceiptStoreData& store = ReceiptStoreData::current());

  // The copies of a card receipt the store prints, in order: true for the customer
  // copy, false for the merchant copy.
  static QList<bool> cardCopies(const PrinterSetting& setting);

  // The content, written into any renderer.
  static void getSalesReceiptImage(IReceiptBuilder& builder, const Printer& printer, const SalesReceipt& layout,
                                   const Order& order, const std::optional<CcTransactionResponse>& ccTransaction,
                                   bool isCustomerCC, const ReceiptStoreData& store);
};
