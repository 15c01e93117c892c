#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/store/summary/summary_order.h"
#include "utils/date_time.h"

// The close-out reads of the order lists: the last close-out time and the summary orders.
// No state; each call makes its own ReportApi.
class ReportService {
 public:
  // The last close-out as a local date-time. Throws DateTime::FormatError when the store
  // server's text is not a date-time.
  static QCoro::Task<DateTime> getLastCloseoutTime();
  static QCoro::Task<QList<SummaryOrder::Ptr>> getSummaryOrders(QString startTime, QString endTime);
};
