/*
 * Registers the fields of the customer's sales receipt layout and answers two questions about it:
 * whether an order type gets the QR code, and whether an adjustment mode is the detailed one. Both
 * answers depend only on the layout's own members and the argument.
 */
#include "models/receipt/sales_receipt.h"

#include "models/setting/order_type_lookup.h"
#include "utils/record_kit.h"

// Several settings come in two forms, such as footerText with unpaidFooterText and dualPrices with
// paidDualPrices. The prefix marks the unpaid form in some pairs and the paid form in others, so
// check which one is meant before changing an entry.
POS_RECORD_FIELDS(SalesReceipt, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(showHeader),
                  POS_FIELD(headerSpace), POS_FIELD(showLogo), POS_FIELD(showStoreInfo),
                  POS_FIELD(showOrderType), POS_FIELD(storeInfoSize), POS_FIELD(showCustomerInfo),
                  POS_FIELD(customerInfoSize), POS_FIELD(headerText), POS_FIELD(showOrderNumber),
                  POS_FIELD(orderNumberSize), POS_FIELD(showTable), POS_FIELD(tableSize),
                  POS_FIELD(showNumberOfPpl), POS_FIELD(showOrderTime), POS_FIELD(orderTimeSize),
                  POS_FIELD(showCashierInfo), POS_FIELD(cashierInfoSize), POS_FIELD(showOrder),
                  POS_FIELD(showOneQty), POS_FIELD(orderItemSize), POS_FIELD(showAbbreviate),
                  POS_FIELD(separateModification), POS_FIELD(modificationSize),
                  POS_FIELD(dividedLine), POS_FIELD(splitSameItems), POS_FIELD(showPaymentInfo),
                  POS_FIELD(subtotalSize), POS_FIELD(totalAmtSize), POS_FIELD(showPaymentType),
                  POS_FIELD(paymentTypeSize), POS_FIELD(showPaymentStatus),
                  POS_FIELD(paymentStatusSize), POS_FIELD(showFooter), POS_FIELD(showPONumber),
                  POS_FIELD(showBarcode), POS_FIELD(showTips), POS_FIELD(unpaidShowTips),
                  POS_FIELD(orderRemark), POS_FIELD(orderRemarkSize), POS_FIELD(tipsSize),
                  POS_FIELD(footerTextSize), POS_FIELD(unpaidFooterTextSize), POS_FIELD(footerText),
                  POS_FIELD(unpaidFooterText), POS_FIELD(showOffers), POS_FIELD(footerSpace),
                  POS_FIELD(unpaidFooterSpace), POS_FIELD(showModGroupName),
                  POS_FIELD(showModifier), POS_FIELD(showModifierPrice),
                  POS_FIELD(showSpecialRequest), POS_FIELD(showComboModifier),
                  POS_FIELD(showComboModifierPrice), POS_FIELD(showComboSpecialRequest),
                  POS_FIELD(unpaidShowBarcode), POS_FIELD(showSurchargePaymentInfo),
                  POS_FIELD(dualPrices), POS_FIELD(paidShowSurchargePaymentInfo),
                  POS_FIELD(paidDualPrices), POS_FIELD(barcodeOrderTypeList))

bool SalesReceipt::printBarcodeByOrderType(const QString& orderType) const {
  // With the ids 1 and 3 in the list, delivery and to go orders qualify and a pickup order, id 2,
  // does not. The switches showBarcode and unpaidShowBarcode are not looked at.
  return OrderTypeLookup::listed(barcodeOrderTypeList, orderType);
}

bool SalesReceipt::showPostPaymentAdjustmentBreakdown(bool flag) const {
  // The match is exact and case-sensitive, so any other text counts as not detailed. With
  // dualPrices "detail" and paidDualPrices "simple", true gives true and false gives false.
  return (flag ? dualPrices : paidDualPrices) == QLatin1String("detail");
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<SalesReceipt>);
