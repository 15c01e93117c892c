#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// One entry of an order row's payments: only its type.
struct SimplePaymentDetail {
  std::optional<QString> paymentType;

  POS_RECORD(SimplePaymentDetail)
};

// The short form of an order in the order lists.
struct SimpleOrder {
  QString id;
  std::optional<QString> orderGroupID;
  std::optional<QString> orderGroupParent;
  QString orderStatus;
  QString orderType;
  qint64 sequenceNumber = 0;
  qint64 orderGroupSequenceNumber = 0;
  QString orderNumber;
  DateTime createdTimeForDisplay;  // required
  QString serverName;
  QString customerName;
  QString customerPhone;
  QString customerAddress;
  double totalAmount = 0;
  double paidAmount = 0;
  QString origin;
  QString originStatus;
  std::optional<QString> originPlatform;
  std::optional<QString> tableName;
  double authorizedAmount = 0;
  DateTime created;  // required
  std::optional<DateTime> timeDue;
  ReadOnlyList<SimplePaymentDetail> paymentList;

  // The number the lists show and sort by: "105 - 2" for a split check, with " - 03/14" (the
  // creation date) when the order is due on another day than it was created.
  QString getAdjustedOrderNumber() const;
  // Whether the row offers "Mark Ready": the store's pickup screen is on and the order is an
  // open or paid pickup, to-go or stay order without a table, not yet past "inprogress".
  bool _canMarkReady() const;
  // Whether the row shows the car icon: an address with a house number on an order from an
  // outside delivery platform.
  bool showCar() const;

  POS_RECORD(SimpleOrder)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<SimplePaymentDetail>);
