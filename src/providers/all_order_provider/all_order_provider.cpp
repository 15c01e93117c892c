/*
 * Loads order rows for a date range, indexes them once per list, and filters them into the
 * published state. Each load path ends in loadOrders, which gives its rows to applyFilters; that
 * merges the given filters with the old state, replaces _state and emits changed(). The range
 * setters and reset write to _state first, so the load they start picks the new values up. _keys
 * and both sort orders refer to positions in the loaded rows, while _shown and _shownAt describe
 * the last published list, so these must stay in step with _state.
 */
#include "providers/all_order_provider/all_order_provider.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/staff_service/staff_service.h"
#include "services/store/order/order_service.h"
#include "services/store/report/report_service.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/date_pattern.h"
#include "utils/log_categories.h"

namespace {

const QString kAll = QStringLiteral("all");
const QString kOnline = QStringLiteral("online");
const QString kOnlineOrigin = QStringLiteral("Online Order");
const QString kCombined = QStringLiteral("combined");
const QString kCustom = QStringLiteral("custom");
const QString kNow = QStringLiteral("now");
const QString kDatePattern = QStringLiteral("MMM dd, yyyy");
// Joins the reduced fields of a row; the reduced search text never holds it.
constexpr char kFieldBreak = '\x1f';

// Lower-cases first and then drops everything but ASCII letters and digits: "(555) 12-AB" becomes
// "55512ab". Text without such characters reduces to nothing.
void _appendReduced(std::string& out, const QString& text) {
  for (const QChar c : text.toLower()) {
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) out.push_back(char(u));
  }
}

// Missing or unreadable settings count as off, so combined and split checks are then hidden.
bool _showCombinedSplits() {
  try {
    const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
    return setting && setting->generalSetting.order.showCombinedSplits;
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The stored terminal settings do not read:" << e.what();
    return false;
  }
}

// The signed-in staff member's nick name; empty without one (or without a staff service).
QString _staffName() {
  try {
    const std::optional<Staff>& staff = StaffService::read()->state();
    return staff ? staff->nickName : QString();
  } catch (const std::logic_error&) {
    return QString();
  }
}

// Built from year, month and day alone, so the current time of day does not enter the preset
// ranges.
DateTime _today() {
  const DateTime now = Clock::instance().now();
  return DateTime::fromFields(now.year(), now.month(), now.day());
}

}  // namespace

void AllOrderProvider::defineProvider() {
  AppWideProviders::defineOverviewSwitches();
  Providers::define(providerName, [] { return std::make_shared<AllOrderProvider>(); });
}

std::shared_ptr<AllOrderProvider> AllOrderProvider::read() { return Providers::read<AllOrderProvider>(providerName); }

AllOrderProvider::AllOrderProvider(QObject* parent) : StateHolder(parent) {}

std::string AllOrderProvider::reduceSearchText(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  _appendReduced(out, text);
  return out;
}

// --- loading ---------------------------------------------------------------------------

QCoro::Task<> AllOrderProvider::loadOrders() {
  // The provider can be destroyed while this coroutine is suspended, so self is tested after a
  // wait before any member is touched.
  QPointer<AllOrderProvider> self(this);
  // If load 1 is still waiting when load 2 starts, _loads is 2 by the time load 1 resumes, and
  // load 1 leaves without publishing.
  const quint64 load = ++_loads;
  // Copied before the first wait, so a range changed meanwhile cannot mix into this load.
  const std::optional<DateTime> rangeStart = _state.rangeStart;
  const std::optional<DateTime> rangeEnd = _state.rangeEnd;
  QList<SimpleOrder> rows;
  try {
    DateTime start;
    if (rangeStart) {
      start = *rangeStart;
    } else {
      start = co_await ReportService::getLastCloseoutTime();
      if (!self) co_return;
    }
    const DateTime end = rangeEnd ? *rangeEnd : Clock::instance().now().addDays(1);
    const OrderService orders;
    if (ShowScheduledOrdersOnly::read()->state()) {
      rows = co_await orders.getSimpleScheduledOrders(start, end);
    } else {
      rows = co_await orders.getSimpleOrders(start, end);
    }
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The order rows were not loaded:" << e.what();
    rows.clear();
  }
  if (!self || load != _loads) co_return;  // a newer load answers for the overview
  // Only newOrders is set, even when the list is empty, so old rows are replaced after a failure
  // too. Filters changed during the wait are kept, because applyFilters takes the missing values
  // from the current state.
  Filters filters;
  filters.newOrders = std::move(rows);
  applyFilters(filters);
}

QCoro::Task<> AllOrderProvider::loadOrdersByDateRange(std::optional<QString> range) {
  const QString key = range.value_or(kNow);
  _state.dateRange = key;
  if (key == kCustom) {
    // The stored end passes through _loadByDate again, which sets the same day and hour, so
    // repeating a custom range does not shift it.
    const std::optional<DateTime> start = _state.rangeStart;
    const std::optional<DateTime> end = _state.rangeEnd;
    co_await _loadByDate(start, end);
    co_return;
  }
  const DateTime today = _today();
  if (key == QStringLiteral("today")) {
    _state.rangeStart = today;
    _state.rangeEnd = today.addDays(1);
  } else if (key == QStringLiteral("yesterday")) {
    _state.rangeStart = today.addDays(-1);
    _state.rangeEnd = _state.rangeStart->addDays(1);
  } else if (key == QStringLiteral("last7")) {
    // On March 10 this gives March 3 to March 10.
    _state.rangeStart = today.addDays(-7);
    _state.rangeEnd = _state.rangeStart->addDays(7);
  } else {
    // Without stored bounds, loadOrders works out both ends afresh each time.
    _state.rangeStart.reset();
    _state.rangeEnd.reset();
  }
  co_await loadOrders();
}

QCoro::Task<> AllOrderProvider::loadOrdersByDate(DateTime start, std::optional<DateTime> end) {
  co_await _loadByDate(start, end);
}

QCoro::Task<> AllOrderProvider::_loadByDate(std::optional<DateTime> start, std::optional<DateTime> end) {
  _state.rangeStart = start;
  if (end) {
    // An end of March 4 at any time is stored as March 4, 12:00, keeping whether it was UTC.
    _state.rangeEnd = DateTime::fromFields(end->year(), end->month(), end->day(), kCustomRangeEndHour, 0, 0, 0, 0,
                                           end->isUtc());
  } else {
    _state.rangeEnd.reset();
  }
  _state.dateRange = kCustom;
  co_await loadOrders();
}

QCoro::Task<> AllOrderProvider::reset() {
  const bool resetRange = ResetOrdersOverviewDateRange::read()->state();
  _state.orderStatus = kAll;
  _state.orderType = kAll;
  _state.search.clear();
  _state.nameFilter.reset();
  if (resetRange) {
    _state.dateRange = kNow;
    _state.paymentTypes.clear();
    // Must come before the load, since applyFilters reads this switch when the rows arrive.
    ShowCurrentStaffOrders::read()->resetShowCurrentStaffOrders();
    _state.rangeStart.reset();
    _state.rangeEnd.reset();
    co_await loadOrders();
  } else {
    // Going through the key again works out presets from the current day, so a "today" chosen
    // yesterday moves on. Payment types and the current-staff switch stay as they are.
    const QString range = _state.dateRange;
    co_await loadOrdersByDateRange(range);
  }
}

// --- filtering -------------------------------------------------------------------------

void AllOrderProvider::_index(const QList<SimpleOrder>& rows) {
  const int count = int(rows.size());
  _keys.assign(size_t(count), RowKeys{});
  // Worked out once per row, because both sorts compare these numbers many times.
  std::vector<QString> numbers(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const SimpleOrder& row = rows[i];
    RowKeys& keys = _keys[size_t(i)];
    numbers[size_t(i)] = row.getAdjustedOrderNumber();
    _appendReduced(keys.search, row.customerPhone);
    // Keeps a match inside one field: without the break, phone "5551" followed by name "2go" would
    // match a search for "12".
    keys.search.push_back(kFieldBreak);
    _appendReduced(keys.search, row.customerName);
    keys.search.push_back(kFieldBreak);
    _appendReduced(keys.search, numbers[size_t(i)]);
    keys.lowerName = row.customerName.toLower();
    keys.online = row.origin == kOnlineOrigin;
    keys.combinedOrSplit = row.orderStatus == kCombined || (row.orderGroupParent && !row.orderGroupParent->isEmpty());
  }
  _ascending.resize(size_t(count));
  for (int i = 0; i < count; ++i) _ascending[size_t(i)] = i;
  _descending = _ascending;
  // Numbers compare as text, so "10" comes before "9". The descending order gets its own stable
  // sort because reversing this one would also reverse the ties.
  std::stable_sort(_ascending.begin(), _ascending.end(),
                   [&](int a, int b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
  std::stable_sort(_descending.begin(), _descending.end(),
                   [&](int a, int b) { return numbers[size_t(b)] < numbers[size_t(a)]; });
}

struct AllOrderProvider::Pass {
  std::string search;
  bool byStatus = false;
  bool byName = false;
  bool onlineOnly = false;
  bool byType = false;
  bool hideCombinedSplits = true;
  bool currentStaffOnly = false;
  QString staffName;
};

// The position i must mean the same row in f.newOrders and in _keys, so _index has to have run on
// that very list. A row must pass every active test.
bool AllOrderProvider::_passes(int i, const OrdersOverviewDTO& f, const Pass& pass) const {
  const SimpleOrder& row = f.newOrders[i];
  const RowKeys& keys = _keys[size_t(i)];
  if (!pass.search.empty() && std::string_view(keys.search).find(pass.search) == std::string_view::npos) return false;
  if (pass.byStatus && row.orderStatus != f.orderStatus) return false;
  // The filter is compared as given with a lower-case name, so it must be lower case already; "A"
  // would match nothing.
  if (pass.byName && !keys.lowerName.startsWith(*f.nameFilter)) return false;
  if (pass.onlineOnly && !keys.online) return false;
  if (pass.byType && row.orderType != f.orderType) return false;
  // One payment of a chosen type is enough. Once a type is chosen, rows without payments drop out.
  if (!f.paymentTypes.isEmpty()) {
    const bool paid = std::any_of(row.paymentList.begin(), row.paymentList.end(), [&](const SimplePaymentDetail& p) {
      return p.paymentType && f.paymentTypes.contains(*p.paymentType);
    });
    if (!paid) return false;
  }
  if (pass.hideCombinedSplits && keys.combinedOrSplit) return false;
  // With nobody signed in, staffName is empty and only rows whose serverName equals that empty
  // text remain.
  if (pass.currentStaffOnly && row.serverName != pass.staffName) return false;
  return true;
}

QList<SimpleOrder> AllOrderProvider::_shownRows(const std::vector<int>& shown, const QList<SimpleOrder>& rows,
                                                bool newRows) {
  QList<SimpleOrder>& published = _state.filteredOrders;
  // The same rows in the same order: the published list is returned as it is, and _shown and
  // _shownAt remain valid.
  if (!newRows && shown == _shown && published.size() == qsizetype(shown.size())) return published;
  QList<SimpleOrder> out;
  out.reserve(qsizetype(shown.size()));
  // New rows would give the positions another meaning, and a shared list must not lose its rows to
  // a move. The size checks confirm that _shown and _shownAt still describe the published list.
  const bool canMove = !newRows && published.isDetached() && published.size() == qsizetype(_shown.size()) &&
                       _shownAt.size() == size_t(rows.size());
  if (canMove) {
    SimpleOrder* held = published.data();  // not shared: no copy is made here
    // If rows 4, 7, 9 are published and 7, 9, 2 are wanted, the first two are moved from places 1
    // and 2 and row 2 is copied. Positions in shown are distinct, so no row is moved twice.
    for (const int i : shown) {
      const int at = _shownAt[size_t(i)];
      if (at >= 0) {
        out.append(std::move(held[at]));
      } else {
        out.append(rows[i]);
      }
    }
  } else {
    for (const int i : shown) out.append(rows[i]);
  }
  // For five rows and shown {4, 0} the map becomes {1, -1, -1, -1, 0}.
  _shownAt.assign(size_t(rows.size()), -1);
  for (size_t at = 0; at < shown.size(); ++at) _shownAt[size_t(shown[at])] = int(at);
  _shown = shown;
  return out;
}

void AllOrderProvider::applyFilters(const Filters& filters) {
  OrdersOverviewDTO next;
  next.isDescending = filters.isDescending.value_or(_state.isDescending);
  // An absent name filter keeps the old one, so a caller clears it by passing an empty string.
  next.nameFilter = filters.nameFilter ? filters.nameFilter : _state.nameFilter;
  next.orderStatus = filters.orderStatus.value_or(_state.orderStatus);
  next.orderType = filters.orderType.value_or(_state.orderType);
  next.paymentTypes = filters.paymentTypes.value_or(_state.paymentTypes);
  next.search = filters.search.value_or(_state.search);
  const bool newRows = filters.newOrders.has_value();
  if (newRows) {
    next.newOrders = *filters.newOrders;
    // Has to run before the rows are walked, since _passes and both sort orders depend on it.
    _index(next.newOrders);
  } else {
    next.newOrders = _state.newOrders;
  }
  next.dateRange = _state.dateRange;
  next.rangeStart = _state.rangeStart;
  next.rangeEnd = _state.rangeEnd;

  Pass pass;
  pass.search = reduceSearchText(next.search);
  pass.byStatus = next.orderStatus != kAll;
  pass.byName = next.nameFilter && !next.nameFilter->isEmpty();
  // "online" is tested against the row's origin, not its orderType, so the plain type comparison
  // is switched off for it.
  pass.onlineOnly = next.orderType == kOnline;
  pass.byType = !pass.onlineOnly && next.orderType != kAll;
  pass.hideCombinedSplits = !_showCombinedSplits();
  pass.currentStaffOnly = ShowCurrentStaffOrders::read()->state();
  if (pass.currentStaffOnly) pass.staffName = _staffName();
  const std::vector<int>& order = next.isDescending ? _descending : _ascending;
  std::vector<int> shown;
  shown.reserve(order.size());
  // Walking the positions in sorted order leaves shown sorted, with no sort per filtering.
  for (const int i : order) {
    if (_passes(i, next, pass)) shown.push_back(i);
  }
  // Must come before _state is replaced: it may move rows out of _state.filteredOrders, which is
  // then left with emptied rows until the next line overwrites it.
  next.filteredOrders = _shownRows(shown, next.newOrders, newRows);
  _state = std::move(next);
  emit changed();
}

void AllOrderProvider::toggleSortOrder() {
  // Without newOrders the index is reused, and applyFilters just walks the other sort order.
  Filters filters;
  filters.isDescending = !_state.isDescending;
  applyFilters(filters);
}

// --- texts -----------------------------------------------------------------------------

QString AllOrderProvider::getCustomDateRange() const {
  if (_state.dateRange != kCustom) return QString();
  if (!_state.rangeStart || !_state.rangeEnd) throw std::logic_error("A custom date range needs a start and an end");
  // The day before the stored end is shown: March 1 and March 4 give "Mar 01, 2024 - Mar 03,
  // 2024".
  return DatePattern::format(*_state.rangeStart, kDatePattern) + QStringLiteral(" - ") +
         DatePattern::format(_state.rangeEnd->addDays(-1), kDatePattern);
}

QList<QString> AllOrderProvider::getNameFirstLetters() const {
  // Reads newOrders rather than filteredOrders, so the letters do not shrink while a name filter
  // is active. The set only detects repeats; the list is what gets sorted and returned.
  QSet<QString> seen;
  QList<QString> letters;
  for (const SimpleOrder& row : _state.newOrders) {
    const QString& name = row.customerName;
    if (name.isEmpty()) continue;
    // The first character whole, a surrogate pair included.
    const int length = name.size() > 1 && name[0].isHighSurrogate() && name[1].isLowSurrogate() ? 2 : 1;
    const QString letter = name.left(length).toLower();
    if (seen.contains(letter)) continue;
    seen.insert(letter);
    letters.append(letter);
  }
  std::sort(letters.begin(), letters.end());
  return letters;
}
