/*
 * Lists the stored fields of a printer with its languages and order types, and tells whether the
 * printer handles a given order type.
 */
#include "models/printer/printer.h"

#include "constants/order_constants.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(PrinterOrderType, POS_FIELD(printerID), POS_FIELD(orderTypeID))

POS_RECORD_FIELDS(PrinterLanguage, POS_FIELD(printerID), POS_FIELD(languageID),
                  POS_FIELD(orderIndex))

POS_IDENTITY_RECORD_FIELDS(Printer, POS_FIELD(id), POS_FIELD(branchID), POS_FIELD(name),
                           POS_FIELD(virtualReceiptID), POS_FIELD(copies),
                           POS_FIELD(selfOrderPrinter), POS_FIELD(printToLocal),
                           POS_FIELD(virtualReceipt), POS_FIELD(languages), POS_FIELD(orderTypes))

bool Printer::hasOrderType(const QString& orderType) const {
  // Returns before the name is looked up, so a printer without order types answers false even for
  // an unknown name.
  if (orderTypes.isEmpty()) return false;
  qint64 id = 0;
  try {
    // The entries hold ids, so the name is resolved once ahead of the loop.
    id = OrderConstants::getOrderTypeID(orderType);
  } catch (const std::invalid_argument& e) {
    // Rethrown as the model's own error type with the same message; callers must expect it for
    // unknown names.
    throw InvalidOrderTypeError(e.what());
  }
  for (const PrinterOrderType& entry : orderTypes) {
    if (entry.orderTypeID == id) return true;
  }
  return false;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<PrinterLanguage>);
POS_FIELD_KIND_DEFINE(QList<PrinterOrderType>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<Printer>>);
POS_FIELD_KIND_DEFINE(std::shared_ptr<Printer>);
