/*
 * Registers the fields of the kitchen ticket layout and defines the conversion for lists of them,
 * the type that PrinterBinding::kitchenReceiptOf searches.
 */
#include "models/receipt/kitchen_receipt.h"

#include "utils/record_kit.h"

// Keep this list in step with the struct. Here id and companyID are plain strings, not optionals
// as in the packer layout, so a missing value can't be told apart by testing for nullopt.
POS_RECORD_FIELDS(KitchenReceipt, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(showHeader),
                  POS_FIELD(headerSpace), POS_FIELD(customerName), POS_FIELD(customerPhoneNumber),
                  POS_FIELD(showOrderNumber), POS_FIELD(orderNumberSize), POS_FIELD(showOrderType),
                  POS_FIELD(orderTypeSize), POS_FIELD(showNumberOfPpl), POS_FIELD(showTable),
                  POS_FIELD(showOrderTime), POS_FIELD(orderTimeSize), POS_FIELD(showCashierInfo),
                  POS_FIELD(cashierInfoSize), POS_FIELD(showOneQty),
                  POS_FIELD(showOneQtyForSubItem), POS_FIELD(showAbbreviate),
                  POS_FIELD(orderItemSize), POS_FIELD(dividedLine), POS_FIELD(footerSpace),
                  POS_FIELD(cutOneByOne), POS_FIELD(separateModification),
                  POS_FIELD(modificationSize), POS_FIELD(splitSameItems), POS_FIELD(showPrice),
                  POS_FIELD(orderRemark), POS_FIELD(orderRemarkSize))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<KitchenReceipt>);
