#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// The store's layout of the packer ticket, which lists the items new or changed since the last
// packer ticket of an order.
struct PackerReceipt {
  std::optional<QString> id;
  std::optional<QString> companyID;
  bool showHeader = false;
  qint64 headerSpace = 0;
  bool showLogo = false;
  bool showStoreInfo = false;
  qint64 storeInfoSize = 0;
  bool showCustomerInfo = false;
  qint64 customerInfoSize = 0;
  std::optional<QString> headerText;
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
  bool orderRemark = false;
  qint64 orderRemarkSize = 0;
  bool showOneQty = false;
  qint64 orderItemSize = 0;
  bool showAbbreviate = false;
  bool showItemPrice = false;   // carried only
  bool showSidesPrice = false;  // carried only
  bool showModGroupName = false;
  bool separateModification = false;
  qint64 modificationSize = 0;
  bool dividedLine = false;
  bool splitSameItems = false;
  bool showPaymentInfo = false;
  bool showPaymentType = false;
  qint64 paymentTypeSize = 0;
  qint64 subtotalSize = 0;
  qint64 totalAmtSize = 0;
  bool showPaymentStatus = false;
  qint64 paymentStatusSize = 0;
  bool showFooter = false;    // carried only: the footer text prints whenever it is not empty
  bool showPONumber = false;  // carried only
  qint64 footerTextSize = 0;
  std::optional<QString> footerText;
  bool showOffers = false;  // carried only
  qint64 footerSpace = 0;
  bool showTips = false;
  qint64 tipsSize = 0;  // carried only
  bool showComboModifier = false;
  bool showComboModifierPrice = false;
  bool showComboSpecialRequest = false;
  bool showBarcode = false;
  bool printQRCodeUnpaidOrder = false;
  bool showSurchargePaymentInfo = false;
  QString dualPrices = QStringLiteral("simple");  // "simple" or "detail"
  ReadOnlyList<qint64> barcodeOrderTypeList;      // order type ids

  // Whether packer tickets of orders of this type carry the QR code; false for a code that is
  // not an order type.
  bool printBarcodeByOrderType(const QString& orderType) const;

  POS_RECORD(PackerReceipt)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<PackerReceipt>);
