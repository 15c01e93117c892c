/*
 * Loads the orders since the last close-out and the day's payouts, then turns the orders into the
 * rows and figures of the summary pages. The two loads run side by side and each writes its own
 * part of the state. The order load first fetches the close-out time, because the requested period
 * starts there, and keeps the unfiltered answer in `_all`. Filtering works from that list alone,
 * so a changed filter needs no new request. Counts and sums come from the rows that remain,
 * looking inside merged rows where single orders matter.
 */
#include "providers/summary_report_provider/summary_report.h"

#include <QPointer>

#include <algorithm>
#include <exception>

#include "services/http/api_service/payout_api/payout_api.h"
#include "services/http/api_service/report_api/report_api.h"
#include "services/http/http_client.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

namespace {

// Looks the holder up by the type's own `providerName`, the same name defineProviders pairs with
// that type; the two must stay in step.
template <class T>
std::shared_ptr<T> _read() {
  return Providers::read<T>(T::providerName);
}

// The orders a row stands for: those merged into it when there are two or more, else itself.
QList<const SummaryOrder*> _units(const SummaryOrder& row) {
  // The pointers borrow from `row` and are valid only while it lives. A row with one merged entry
  // counts as itself; with two or more, the row itself is not among the units, so nothing is
  // counted twice.
  QList<const SummaryOrder*> units;
  if (row.orders && row.orders->size() >= 2) {
    for (const auto& merged : *row.orders)
      if (merged) units.append(merged.get());
  } else {
    units.append(&row);
  }
  return units;
}

// An order without a status reads as empty text, which equals no named status and therefore passes
// every "is not" test.
QString _status(const SummaryOrder& order) { return order.orderStatus.value_or(QString()); }

// The same wall-clock day as `now`, at the hour and minute of `time`; seconds and fractions of now.
bool _contains(const QList<QString>& filter, const std::optional<QString>& value) {
  // An empty filter lets everything through, orders without a value included. Once something is
  // chosen, an order without a value is dropped.
  return filter.isEmpty() || (value && filter.contains(*value));
}

}  // namespace

std::shared_ptr<SummaryPlatformFilter> SummaryPlatformFilter::read() { return _read<SummaryPlatformFilter>(); }
std::shared_ptr<SummaryOrderStatusFilter> SummaryOrderStatusFilter::read() {
  return _read<SummaryOrderStatusFilter>();
}
std::shared_ptr<SummaryPaymentFilter> SummaryPaymentFilter::read() { return _read<SummaryPaymentFilter>(); }
std::shared_ptr<SummaryOrderTypeFilter> SummaryOrderTypeFilter::read() { return _read<SummaryOrderTypeFilter>(); }
std::shared_ptr<SummaryServerFilter> SummaryServerFilter::read() { return _read<SummaryServerFilter>(); }
std::shared_ptr<SummaryTerminalFilter> SummaryTerminalFilter::read() { return _read<SummaryTerminalFilter>(); }
std::shared_ptr<SummaryReport> SummaryReport::read() { return _read<SummaryReport>(); }

void SummaryReport::defineProviders() {
  Providers::define(providerName, [] { return std::make_shared<SummaryReport>(); });
  Providers::define(SummaryPlatformFilter::providerName, [] { return std::make_shared<SummaryPlatformFilter>(); });
  Providers::define(SummaryOrderStatusFilter::providerName,
                    [] { return std::make_shared<SummaryOrderStatusFilter>(); });
  Providers::define(SummaryPaymentFilter::providerName, [] { return std::make_shared<SummaryPaymentFilter>(); });
  Providers::define(SummaryOrderTypeFilter::providerName, [] { return std::make_shared<SummaryOrderTypeFilter>(); });
  Providers::define(SummaryServerFilter::providerName, [] { return std::make_shared<SummaryServerFilter>(); });
  Providers::define(SummaryTerminalFilter::providerName, [] { return std::make_shared<SummaryTerminalFilter>(); });
}

// Changes the holders only. The rows and the summary are recomputed when filterReport next reads
// them.
void SummaryReport::resetFilters() {
  SummaryPlatformFilter::read()->resetPlatformFilter();
  SummaryOrderStatusFilter::read()->resetOrderStatusFilter();
  SummaryPaymentFilter::read()->resetPaymentFilter();
  SummaryOrderTypeFilter::read()->resetOrderTypeFilter();
  SummaryServerFilter::read()->resetServerFilter();
  SummaryTerminalFilter::read()->resetTerminalFilter();
}

SummaryReport::SummaryReport() : SummaryReport(std::make_shared<ReportApi>(), std::make_shared<PayoutApi>()) {}

// Both services are used without a null check when loading, so neither may be null.
SummaryReport::SummaryReport(std::shared_ptr<ReportApi> reports, std::shared_ptr<PayoutApi> payouts)
    : _reports(std::move(reports)), _payouts(std::move(payouts)) {}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

QCoro::Task<bool> SummaryReport::loadReport() {
  QPointer<SummaryReport> self(this);
  // Both start now; each is awaited to its end so neither is abandoned half way.
  QCoro::Task<bool> orders = _loadSummaryOrders();
  QCoro::Task<> payouts = _loadPayouts();
  std::exception_ptr failure;
  try {
    co_await std::move(orders);
  } catch (...) {
    // A coroutine may not await inside a catch handler, so the failure is kept here and the
    // payouts are awaited after the handler has ended.
    failure = std::current_exception();
  }
  try {
    co_await std::move(payouts);
  } catch (...) {
    // When both loads fail, the failure of the orders is the one the caller sees.
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  co_return false;
}

QCoro::Task<> SummaryReport::_loadPayouts() {
  QPointer<SummaryReport> self(this);
  // The local copy keeps the service alive during the request, even if this object is destroyed
  // meanwhile; `self` then tells that the members may no longer be touched.
  const std::shared_ptr<PayoutApi> api = _payouts;
  QList<Payout> payouts = co_await api->payouts(Clock::instance().now().toText());
  if (!self) co_return;
  // Oldest first; payouts without a time go last.
  std::stable_sort(payouts.begin(), payouts.end(), [](const Payout& a, const Payout& b) {
    // A payout with a time goes before one without. Two without a time compare as equal, which
    // keeps the ordering valid for the sort and leaves them in the order received.
    if (!a.payoutTime || !b.payoutTime) return a.payoutTime.has_value() && !b.payoutTime.has_value();
    return a.payoutTime->isBefore(*b.payoutTime);
  });
  // The state is read here, after the wait, and only the payouts are replaced, so orders that
  // arrived in the meantime are not overwritten.
  setState(state().copyWith({.payouts = std::move(payouts)}));
}

QCoro::Task<> SummaryReport::_getLastCloseoutTime() {
  QPointer<SummaryReport> self(this);
  const std::shared_ptr<ReportApi> api = _reports;
  const QString text = co_await api->lastCloseOutTime();
  if (!self) co_return;
  // Text that is not a date throws before `_start` or `_end` changes, so the previous period
  // stays. The message quotes at most 40 characters of the answer.
  const std::optional<DateTime> last = DateTime::tryParse(text.trimmed());
  if (!last) throw ApiBodyError(QStringLiteral("The time of the last close-out is not a date: %1").arg(text.left(40)));
  // A UTC time is turned into local time, so that both ends of the period are written in the same
  // zone as the clock's `now`.
  _start = (last->isUtc() ? last->toLocal() : *last).toText();
  // Tomorrow at this time by the calendar, also across a daylight-saving change.
  _end = Clock::instance().now().addDays(1).toText();
}

QCoro::Task<bool> SummaryReport::_loadSummaryOrders() {
  QPointer<SummaryReport> self(this);
  // Must finish before the orders are requested, since it sets `_start` and `_end`. If it throws,
  // neither the request nor the filtering below happens.
  co_await _getLastCloseoutTime();
  if (!self) co_return true;
  const std::shared_ptr<ReportApi> api = _reports;
  QList<SummaryOrder::Ptr> orders = co_await api->summaryOrders(_start, _end);
  if (!self) co_return true;
  // Replaced only after a successful answer; a failed request leaves the earlier orders available
  // for filtering.
  _all = std::move(orders);
  filterReport();
  co_return true;
}

// ---------------------------------------------------------------------------
// Filtering and the summary
// ---------------------------------------------------------------------------

void SummaryReport::filterReport(const std::optional<QList<TimeRange>>& ranges) {
  const QList<QString> terminals = SummaryTerminalFilter::read()->state();
  const QList<QString> servers = SummaryServerFilter::read()->state();
  const QList<QString> types = SummaryOrderTypeFilter::read()->state();
  const QList<QString> paymentFilter = SummaryPaymentFilter::read()->state();
  const QString status = SummaryOrderStatusFilter::read()->state();
  const QList<QString> platforms = SummaryPlatformFilter::read()->state();
  const DateTime now = Clock::instance().now();

  QList<SummaryOrder::Ptr> kept;
  for (const SummaryOrder::Ptr& row : _all) {
    if (!row) continue;
    if (!isOrderInTimeRage(*row, ranges, now)) continue;
    if (!_contains(terminals, row->terminal) || !_contains(servers, row->server) ||
        !_contains(types, row->orderType) || !_contains(platforms, row->platform))
      continue;
    if (!paymentFilter.isEmpty()) {
      // One shared payment kind is enough: a row paid by "cash" and "card" passes a filter of
      // "card". A row without payments fails as soon as any kind is chosen.
      const QList<QString> paid = row->payments.value_or(QList<QString>{});
      const bool any = std::any_of(paymentFilter.begin(), paymentFilter.end(),
                                   [&](const QString& p) { return paid.contains(p); });
      if (!any) continue;
    }
    if (status != SummaryOrderStatusFilter::kAll && _status(*row) != status) continue;
    kept.append(row);
  }
  sortByOrderNumber(kept);
  _loadSummary(std::move(kept));
}

void SummaryReport::_loadSummary(QList<SummaryOrder::Ptr> orders) {
  // Has to come before the move below, which empties `orders`. Summary and rows go out in one
  // state change, so a page never shows figures of another selection.
  Summary summary = summarize(orders);
  setState(state().copyWith({.summary = std::move(summary), .orders = std::move(orders)}));
}

// The rows must not be null, which filterReport ensures by skipping null ones. Example: "10",
// "A7", "9" becomes "9", "10", "A7". The sort is stable, so "07" and "7" keep their incoming
// order.
void SummaryReport::sortByOrderNumber(QList<SummaryOrder::Ptr>& orders) {
  std::stable_sort(orders.begin(), orders.end(), [](const SummaryOrder::Ptr& a, const SummaryOrder::Ptr& b) {
    bool okA = false;
    bool okB = false;
    const QString textA = a->orderNumber.value_or(QString()).trimmed();
    const QString textB = b->orderNumber.value_or(QString()).trimmed();
    const qint64 numberA = textA.toLongLong(&okA);
    const qint64 numberB = textB.toLongLong(&okB);
    if (okA && okB) return numberA < numberB;
    // Exactly one of the two is a number, and that one goes first.
    if (okA != okB) return okA;
    return textA < textB;
  });
}

bool SummaryReport::isOrderInTimeRage(const SummaryOrder& order, const std::optional<QList<TimeRange>>& ranges,
                                      const DateTime&) {
  // A slot without a start or an end says nothing, and is left out.
  QList<const TimeRange*> complete;
  if (ranges)
    for (const TimeRange& range : *ranges)
      if (range.start && range.end) complete.append(&range);
  // Also reached when slots were chosen but all of them are incomplete; these do not restrict
  // anything.
  if (complete.isEmpty()) return true;
  if (!order.orderTime) return false;
  // The slot's hours are matched on the order's own day, so a range of several days keeps the
  // lunch orders of each of them.
  const DateTime placed = order.orderTime->isUtc() ? order.orderTime->toLocal() : *order.orderTime;
  const auto secondOfDay = [](const DateTime& t) { return qint64(t.hour()) * 3600 + t.minute() * 60 + t.second(); };
  // Seconds since midnight with the fraction kept, so 10:59:59.9 gives 39599.9 and stays below a
  // slot starting at 11:00 (39600).
  const double at = double(secondOfDay(placed)) + placed.millisecond() / 1000.0 + placed.microsecond() / 1e6;
  for (const TimeRange* range : complete) {
    const double from = double(qint64(range->start->hour()) * 3600 + range->start->minute() * 60);
    const double to = double(qint64(range->end->hour()) * 3600 + range->end->minute() * 60);
    if (from < to && at >= from && at < to) return true;
    // A slot holds its start and not its end, so an order at 11:00 is in the 11:00 slot only. A
    // slot that crosses midnight: from its start to the end of the day, and from midnight to its end.
    if (from > to && (at >= from || at < to)) return true;
  }
  return false;
}

// Counts single orders, not rows: a row merged from two paid orders and one open order gives 3
// without a status and 2 for "paid". An empty status means the same as none.
qint64 SummaryReport::getOrderCountByOrderStatus(const SummaryOrder& order, const std::optional<QString>& status) {
  qint64 count = 0;
  for (const SummaryOrder* unit : _units(order))
    if (!status || status->isEmpty() || _status(*unit) == *status) ++count;
  return count;
}

qint64 SummaryReport::getOrderCountByOrderType(const SummaryOrder& order, const QString& type, bool isTableOrder) {
  qint64 count = 0;
  for (const SummaryOrder* unit : _units(order)) {
    if (unit->orderType.value_or(QString()) != type) continue;
    // Only "stay" orders are split by table: with `isTableOrder` true those with a table name
    // count, with false those without. For other types the flag has no effect.
    if (type == u"stay" && !unit->tableName.value_or(QString()).isEmpty() != isTableOrder) continue;
    ++count;
  }
  return count;
}

double SummaryReport::getOrdersTotalValueByOrderStatus(const QList<SummaryOrder::Ptr>& orders,
                                                       const std::function<bool(const SummaryOrder&)>& test,
                                                       const std::function<double(const SummaryOrder&)>& value) {
  double sum = 0;
  for (const SummaryOrder::Ptr& row : orders) {
    // Skips the whole row, the orders merged into it included, so their amounts do not enter any
    // sum. The counting functions have no such rule.
    if (!row || _status(*row) == u"combined") continue;
    for (const SummaryOrder* unit : _units(*row)) {
      if (_status(*unit) == u"combined") continue;
      if (test(*unit)) sum += value(*unit);
    }
  }
  return sum;
}

// Counts go by single orders and sums leave "combined" orders out, so the order count and the
// totals need not cover the same orders.
Summary SummaryReport::summarize(const QList<SummaryOrder::Ptr>& orders) {
  const auto countBy = [&](const std::function<qint64(const SummaryOrder&)>& count) {
    qint64 total = 0;
    for (const SummaryOrder::Ptr& row : orders)
      if (row) total += count(*row);
    return total;
  };
  const auto byStatus = [&](const std::optional<QString>& status) {
    return countBy([&](const SummaryOrder& o) { return getOrderCountByOrderStatus(o, status); });
  };
  const auto byType = [&](const QString& type, bool table = false) {
    return countBy([&](const SummaryOrder& o) { return getOrderCountByOrderType(o, type, table); });
  };
  const auto sum = [&](const std::function<bool(const SummaryOrder&)>& test,
                       const std::function<double(const SummaryOrder&)>& value) {
    return getOrdersTotalValueByOrderStatus(orders, test, value);
  };
  // The inner function copies the pointer, not the text, so it must be given text that outlives
  // it, such as a literal.
  const auto is = [](const char* status) { return [status](const SummaryOrder& o) { return _status(o) == status; }; };
  const auto isNot = [](const char* status) {
    return [status](const SummaryOrder& o) { return _status(o) != status; };
  };

  Summary s;
  // Without a status every order counts, void and combined ones too, so this can exceed paid, open
  // and void together.
  s.allOrderCount = byStatus(std::nullopt);
  s.closeOrderCount = byStatus(QStringLiteral("paid"));
  s.openOrderCount = byStatus(QStringLiteral("open"));
  s.voidOrderCount = byStatus(QStringLiteral("void"));
  s.stayOrderCount = byType(QStringLiteral("stay"), false);
  s.dineInOrderCount = byType(QStringLiteral("stay"), true);
  s.barOrderCount = byType(QStringLiteral("bar"));
  s.togoOrderCount = byType(QStringLiteral("to go"));
  s.pickupOrderCount = byType(QStringLiteral("pickup"));
  s.deliveryOrderCount = byType(QStringLiteral("delivery"));
  // Taken from the row itself, once per row; guest numbers of orders merged into it are not added.
  // Void rows count as well.
  s.numberOfGuests = countBy([](const SummaryOrder& o) { return o.guestNum.value_or(0); });
  s.orderTotals = sum(isNot("void"), [](const SummaryOrder& o) { return o.total.value_or(0); });
  // Payment is capped at the order's total: 50 paid on a total of 40 counts as 40, and 15 paid
  // counts as 15. A missing amount on either side gives 0.
  s.paidAmount = sum([](const SummaryOrder& o) { return _status(o) != u"void" && _status(o) != u"combined"; },
                     [](const SummaryOrder& o) { return std::min(o.paid.value_or(0), o.total.value_or(0)); });
  s.tipsAmount = sum(isNot("void"), [](const SummaryOrder& o) { return o.tip.value_or(0); });
  // Only open orders contribute what is still due, whereas tips and surcharges are summed over
  // every order that is not void or combined.
  s.unpaidAmount = sum(is("open"), [](const SummaryOrder& o) { return o.amountDue.value_or(0); });
  s.voidAmount = sum(is("void"), [](const SummaryOrder& o) { return o.total.value_or(0); });
  s.surchargeAmount = sum(isNot("void"), [](const SummaryOrder& o) { return o.surcharge.value_or(0); });
  return s;
}
