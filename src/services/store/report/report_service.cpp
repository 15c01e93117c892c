/*
 * Hands both reads to the store server's report API; the close-out text is trimmed, parsed and
 * converted to local time before it is returned.
 */
#include "services/store/report/report_service.h"

#include "services/http/api_service/report_api/report_api.h"

QCoro::Task<DateTime> ReportService::getLastCloseoutTime() {
  const QString text = co_await ReportApi().lastCloseOutTime();
  co_return DateTime::parse(text.trimmed()).toLocal();
}

QCoro::Task<QList<SummaryOrder::Ptr>> ReportService::getSummaryOrders(QString startTime, QString endTime) {
  co_return co_await ReportApi().summaryOrders(startTime, endTime);
}
