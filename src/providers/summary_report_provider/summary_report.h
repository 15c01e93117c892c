#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/menu/time_range.h"
#include "models/store/summary/summary_data.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"

class PayoutApi;
class ReportApi;

// The filters of the sales summary pages; each holds one value that the pages set directly.
class SummaryPlatformFilter : public ValueHolder<QList<QString>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("summaryPlatformFilterProvider");
  static std::shared_ptr<SummaryPlatformFilter> read();
  void resetPlatformFilter() { setState({}); }
};

class SummaryOrderStatusFilter : public ValueHolder<QString> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("summaryOrderStatusFilterProvider");
  static inline const QString kAll = QStringLiteral("all");
  SummaryOrderStatusFilter() : ValueHolder<QString>(kAll) {}
  static std::shared_ptr<SummaryOrderStatusFilter> read();
  void resetOrderStatusFilter() { setState(kAll); }
};

class SummaryPaymentFilter : public ValueHolder<QList<QString>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("summaryPaymentFilterProvider");
  static std::shared_ptr<SummaryPaymentFilter> read();
  void resetPaymentFilter() { setState({}); }
};

class SummaryOrderTypeFilter : public ValueHolder<QList<QString>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("summaryOrderTypeFilterProvider");
  static std::shared_ptr<SummaryOrderTypeFilter> read();
  void resetOrderTypeFilter() { setState({}); }
};

class SummaryServerFilter : public ValueHolder<QList<QString>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("summaryServerFilterProvider");
  static std::shared_ptr<SummaryServerFilter> read();
  void resetServerFilter() { setState({}); }
};

class SummaryTerminalFilter : public ValueHolder<QList<QString>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("summaryTerminalFilterProvider");
  static std::shared_ptr<SummaryTerminalFilter> read();
  void resetTerminalFilter() { setState({}); }
};

// The state behind the sales summary pages (provider "summaryReportProvider"): every order of
// the business day since the last close-out and the day's payouts, filtered by the six filter
// holders, with the counts and sums the pages show. All three parts start absent.
class SummaryReport : public ValueHolder<SummaryData> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("summaryReportProvider");
  // Declares this provider and the six filter providers.
  static void defineProviders();
  static std::shared_ptr<SummaryReport> read();
  // Puts all six filters back to their start values (the more-settings menu does this).
  static void resetFilters();

  SummaryReport();
  SummaryReport(std::shared_ptr<ReportApi> reports, std::shared_ptr<PayoutApi> payouts);

  // Loads the orders and the payouts together and waits for both; then the orders are
  // filtered without time ranges. Gives false. A failure reaches the caller after both loads
  // ended; what did load is kept.
  QCoro::Task<bool> loadReport();

  // Keeps the rows that pass the filters and `ranges`, sorts them by order number (as whole
  // numbers) and recomputes the summary.
  void filterReport(const std::optional<QList<TimeRange>>& ranges = std::nullopt);

  // The period asked for: from the last close-out to the same time tomorrow (calendar day).
  QString periodStart() const { return _start; }
  QString periodEnd() const { return _end; }

  // --- the rules, for the pages and tests ---
  // An order passes the time slots when none is chosen, or when its time of day (on its own
  // date, local time) lies strictly inside one chosen slot; a slot whose end comes before its
  // start crosses midnight. Slots without a start or an end are left out. `now` is not used.
  static bool isOrderInTimeRage(const SummaryOrder& order, const std::optional<QList<TimeRange>>& ranges,
                                const DateTime& now);
  static qint64 getOrderCountByOrderStatus(const SummaryOrder& order, const std::optional<QString>& status);
  static qint64 getOrderCountByOrderType(const SummaryOrder& order, const QString& type, bool isTableOrder = false);
  static double getOrdersTotalValueByOrderStatus(const QList<SummaryOrder::Ptr>& orders,
                                                 const std::function<bool(const SummaryOrder&)>& test,
                                                 const std::function<double(const SummaryOrder&)>& value);
  static Summary summarize(const QList<SummaryOrder::Ptr>& orders);
  // Ascending by order number read as a whole number; numbers that do not read go last, in
  // text order.
  static void sortByOrderNumber(QList<SummaryOrder::Ptr>& orders);

 private:
  QCoro::Task<> _loadPayouts();
  QCoro::Task<> _getLastCloseoutTime();
  QCoro::Task<bool> _loadSummaryOrders();
  void _loadSummary(QList<SummaryOrder::Ptr> orders);

  std::shared_ptr<ReportApi> _reports;
  std::shared_ptr<PayoutApi> _payouts;
  QString _start;
  QString _end;
  QList<SummaryOrder::Ptr> _all;
};
