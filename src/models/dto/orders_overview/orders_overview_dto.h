#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/order/simple_order.h"
#include "utils/date_time.h"

// The state of the orders overview: its filters, the orders loaded for the chosen range and
// those left after the filters.
struct OrdersOverviewDTO {
  QString orderType = QStringLiteral("all");
  QString orderStatus = QStringLiteral("all");
  QString search;
  QString dateRange = QStringLiteral("now");  // "now", "today", "yesterday", "last7", "custom"
  std::optional<QString> nameFilter;
  bool isDescending = true;
  QList<SimpleOrder> newOrders;
  QList<SimpleOrder> filteredOrders;
  QList<QString> paymentTypes;
  std::optional<DateTime> rangeStart;
  std::optional<DateTime> rangeEnd;

  // Over all loaded orders, not only the filtered ones.
  bool hasOnlineOrder() const;
  bool hasOrderOfType(const QString& type) const;
};
