/*
 * Registers the fields of the packer ticket layout, defines the conversion for lists of them, and
 * decides by order type whether a ticket carries the QR code.
 */
#include "models/receipt/packer_receipt.h"

#include "models/setting/order_type_lookup.h"
#include "utils/record_kit.h"

// Keep this list in step with the struct. Members that are marked as carried only are listed too,
// so they stay part of the record although no layout decision uses them. The dualPrices member
// starts as "simple", unlike the texts headerText and footerText, which start without a value.
POS_RECORD_FIELDS(PackerReceipt, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(showHeader),
                  POS_FIELD(headerSpace), POS_FIELD(showLogo), POS_FIELD(showStoreInfo),
                  POS_FIELD(storeInfoSize), POS_FIELD(showCustomerInfo),
                  POS_FIELD(customerInfoSize), POS_FIELD(headerText), POS_FIELD(showOrderNumber),
                  POS_FIELD(orderNumberSize), POS_FIELD(showTable), POS_FIELD(tableSize),
                  POS_FIELD(showNumberOfPpl), POS_FIELD(showOrderTime), POS_FIELD(orderTimeSize),
                  POS_FIELD(showCashierInfo), POS_FIELD(cashierInfoSize), POS_FIELD(showOrder),
                  POS_FIELD(orderRemark), POS_FIELD(orderRemarkSize), POS_FIELD(showOneQty),
                  POS_FIELD(orderItemSize), POS_FIELD(showAbbreviate), POS_FIELD(showItemPrice),
                  POS_FIELD(showSidesPrice), POS_FIELD(showModGroupName),
                  POS_FIELD(separateModification), POS_FIELD(modificationSize),
                  POS_FIELD(dividedLine), POS_FIELD(splitSameItems), POS_FIELD(showPaymentInfo),
                  POS_FIELD(showPaymentType), POS_FIELD(paymentTypeSize), POS_FIELD(subtotalSize),
                  POS_FIELD(totalAmtSize), POS_FIELD(showPaymentStatus),
                  POS_FIELD(paymentStatusSize), POS_FIELD(showFooter), POS_FIELD(showPONumber),
                  POS_FIELD(footerTextSize), POS_FIELD(footerText), POS_FIELD(showOffers),
                  POS_FIELD(footerSpace), POS_FIELD(showTips), POS_FIELD(tipsSize),
                  POS_FIELD(showComboModifier), POS_FIELD(showComboModifierPrice),
                  POS_FIELD(showComboSpecialRequest), POS_FIELD(showBarcode),
                  POS_FIELD(printQRCodeUnpaidOrder), POS_FIELD(showSurchargePaymentInfo),
                  POS_FIELD(dualPrices), POS_FIELD(barcodeOrderTypeList))

bool PackerReceipt::printBarcodeByOrderType(const QString& orderType) const {
  // The list holds numeric ids while the caller passes a code, so the lookup has to relate the
  // two. Only the list is consulted here: showBarcode and printQRCodeUnpaidOrder are separate
  // switches that this answer does not include.
  return OrderTypeLookup::listed(barcodeOrderTypeList, orderType);
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<PackerReceipt>);
