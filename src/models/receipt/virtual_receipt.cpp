/*
 * Registers the fields of the virtual receipt, the link between a printer and its layouts, and
 * defines its field conversions.
 */
#include "models/receipt/virtual_receipt.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(VirtualReceipt, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(name),
                  POS_FIELD(salesReceiptID), POS_FIELD(kitchenReceiptID),
                  POS_FIELD(closeOutReportID), POS_FIELD(labelFormatID), POS_FIELD(packerReceiptID),
                  POS_FIELD(receiptTypeID), POS_FIELD(orderIndex))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<VirtualReceipt>);
// Printer holds its virtualReceipt member in this optional form.
POS_FIELD_KIND_DEFINE(std::optional<VirtualReceipt>);
