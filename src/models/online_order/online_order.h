#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// One row of the online-order board: a summary of an order, not the order itself.
struct OnlineOrder {
  QString id;
  QString platform;
  QString orderNumber;
  QString orderType;
  QString orderStatus;
  QString originStatus;
  QString serverName;
  QString customerName;
  QString customerPhone;
  bool restaurantDelivery = false;
  qint64 itemCount = 0;
  double totalAmount = 0;
  std::optional<DateTime> created;
  std::optional<DateTime> timeDue;  // none: as soon as possible

  // Shared by all rows: "Mar 05 - 02:30 PM".
  static const QString& dateTimeFormatter();

  // The due time in local time, "MM-dd-yyyy" with `omitTime`; "ASAP" without one.
  QString getFormattedDuetime(bool omitTime = false) const;
  // "Pickup - 3 Item(s)".
  QString getOrderTypeAndItemsString() const;
  // The board's filters; an empty filter or keyword lets every row through.
  bool hasPlatform(const QString& platformFilter) const;
  bool hasOrderType(const QString& orderTypeFilter) const;
  bool hasKeyword(const QString& keyword) const;

  POS_RECORD(OnlineOrder)
};

// The online-order board, one list per board status.
struct OnlineOrders {
  ReadOnlyList<OnlineOrder> newOrders;
  ReadOnlyList<OnlineOrder> inprogressOrders;
  ReadOnlyList<OnlineOrder> readyOrders;
  ReadOnlyList<OnlineOrder> scheduledOrders;
  ReadOnlyList<OnlineOrder> cateringOrders;
  ReadOnlyList<OnlineOrder> completedOrders;
  ReadOnlyList<OnlineOrder> rejectedOrders;
  ReadOnlyList<OnlineOrder> missedOrders;
  ReadOnlyList<OnlineOrder> voidOrders;

  // "allactive" (new, in progress and ready together) or one board status; any other text
  // gives no rows.
  ReadOnlyList<OnlineOrder> getOrders(const QString& status) const;

  POS_RECORD(OnlineOrders)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<OnlineOrder>);
