#pragma once

#include <QString>

#include "utils/record.h"


// The store's layout of the kitchen ticket: header lines, font sizes, how items, quantities,
// modifiers and prices appear, and whether each item gets a ticket of its own.
struct KitchenReceipt {
  QString id;
  QString companyID;
  bool showHeader = false;
  qint64 headerSpace = 0;
  bool customerName = false;
  bool customerPhoneNumber = false;
  bool showOrderNumber = false;
  qint64 orderNumberSize = 0;
  bool showOrderType = false;
  qint64 orderTypeSize = 0;
  bool showNumberOfPpl = false;  // carried only
  bool showTable = false;
  bool showOrderTime = false;
  qint64 orderTimeSize = 0;
  bool showCashierInfo = false;
  qint64 cashierInfoSize = 0;
  bool showOneQty = false;
  bool showOneQtyForSubItem = false;
  bool showAbbreviate = false;
  qint64 orderItemSize = 0;
  bool dividedLine = false;
  qint64 footerSpace = 0;  // carried only
  bool cutOneByOne = false;
  bool separateModification = false;
  qint64 modificationSize = 0;
  bool splitSameItems = false;
  bool showPrice = false;
  bool orderRemark = false;  // prints also without the header
  qint64 orderRemarkSize = 0;
  POS_RECORD(KitchenReceipt)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<KitchenReceipt>);
