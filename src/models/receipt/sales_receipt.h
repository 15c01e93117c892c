#pragma once

#include <QString>

#include "utils/record.h"


// The store's layout of the customer's sales receipt: blocks, font sizes, header and footer
// texts, the card/cash adjustment display and the order types whose receipts carry a QR code.
// Sizes are receipt-image size units, spaces its vertical units.
struct SalesReceipt {
  QString id;
  QString companyID;
  bool showHeader = false;  // card-order receipts only
  qint64 headerSpace = 0;   // card-order receipts only
  bool showLogo = false;
  bool showStoreInfo = false;
  bool showOrderType = false;
  qint64 storeInfoSize = 0;
  bool showCustomerInfo = false;
  qint64 customerInfoSize = 0;
  QString headerText;
  bool showOrderNumber = false;
  qint64 orderNumberSize = 0;
  bool showTable = false;        // carried only
  qint64 tableSize = 0;          // carried only
  bool showNumberOfPpl = false;  // carried only
  bool showOrderTime = false;
  qint64 orderTimeSize = 0;
  bool showCashierInfo = false;
  qint64 cashierInfoSize = 0;
  bool showOrder = false;
  bool showOneQty = false;
  qint64 orderItemSize = 0;
  bool showAbbreviate = false;
  bool separateModification = false;
  qint64 modificationSize = 0;
  bool dividedLine = false;
  bool splitSameItems = false;
  bool showPaymentInfo = false;
  qint64 subtotalSize = 0;
  qint64 totalAmtSize = 0;
  bool showPaymentType = false;
  qint64 paymentTypeSize = 0;
  bool showPaymentStatus = false;
  qint64 paymentStatusSize = 0;
  bool showFooter = false;    // hand-held receipt only
  bool showPONumber = false;  // carried only
  bool showBarcode = false;
  bool showTips = false;
  bool unpaidShowTips = false;
  bool orderRemark = false;
  qint64 orderRemarkSize = 0;
  qint64 tipsSize = 0;  // carried only
  qint64 footerTextSize = 0;
  qint64 unpaidFooterTextSize = 0;
  QString footerText;
  QString unpaidFooterText;
  bool showOffers = false;  // carried only
  qint64 footerSpace = 0;
  qint64 unpaidFooterSpace = 0;
  bool showModGroupName = false;
  bool showModifier = false;        // carried only
  bool showModifierPrice = false;   // carried only
  bool showSpecialRequest = false;  // carried only
  bool showComboModifier = false;
  bool showComboModifierPrice = false;
  bool showComboSpecialRequest = false;
  bool unpaidShowBarcode = false;
  bool showSurchargePaymentInfo = false;
  QString dualPrices = QStringLiteral("simple");  // "simple" or "detail"
  bool paidShowSurchargePaymentInfo = false;
  QString paidDualPrices = QStringLiteral("simple");  // "simple" or "detail"
  ReadOnlyList<qint64> barcodeOrderTypeList;          // order type ids

  // Whether receipts of orders of this type ("delivery", "to go" …) carry the QR code;
  // false for a code that is not an order type.
  bool printBarcodeByOrderType(const QString& orderType) const;
  // Whether the chosen adjustment mode is "detail": `dualPrices` for true, `paidDualPrices`
  // for false.
  bool showPostPaymentAdjustmentBreakdown(bool flag) const;

  POS_RECORD(SalesReceipt)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<SalesReceipt>);
