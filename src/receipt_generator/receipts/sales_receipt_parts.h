#pragma once

#include "models/order/order.h"
#include "models/printer/printer.h"
#include "models/receipt/sales_receipt.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_store_data.h"

#include <QList>

#include <optional>

// The blocks of the sales receipt, in the order the receipt writes them.
namespace SalesReceiptParts {

struct Context {
  IReceiptBuilder& b;
  const Printer& printer;
  const SalesReceipt& layout;
  const Order& order;
  const std::optional<CcTransactionResponse>& cc;
  bool customerCopy;
  const ReceiptStoreData& store;
};

// Reprint line, logo, order number block, store info, header text, void banner, table
// line, time and server line, customer details and notes.
void writeHeader(const Context& c);
// The seats with their lines; gives the quantity of the lines printed.
int writeOrderLines(const Context& c);
// One combo sub-line.
void writeComboDetail(const Context& c, const OrderComboDetail& combo);
// Items and subtotal down to the payment state, when the layout shows payment info.
void writeTotals(const Context& c, int itemCount);
// The card-price and cash-price lines.
void writeDualPricing(const Context& c);
// Tracking number, card slip, tip suggestion, copy mark, QR code, balances, footer.
void writeTail(const Context& c);

// The dual-price captions per printer language.
QString cardPriceCaption(qint64 languageId);
QString cashPriceCaption(qint64 languageId);

}  // namespace SalesReceiptParts
