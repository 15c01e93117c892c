#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/dto/orders_overview/orders_overview_dto.h"
#include "models/order/simple_order.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"

// The state behind the landscape orders overview (provider "allOrderProviderProvider", kept for
// the run): the order rows of a date range loaded from the store server, and those left after
// the search text, status, order type, payment types, customer-name letter, combined/split
// checks and current-staff filters, sorted by their shown order numbers as texts.
//
// Some operations change filter fields of the state in place (reset, the range setters); the
// page sees them with the next published state. A state is published only by applyFilters,
// directly or at the end of every load. When loads overlap, only the newest one publishes.
//
// Filtering runs on every keystroke of the search field: the reduced search keys, the
// lower-case names and both sort orders of the rows are worked out once per loaded list.
// UI thread only.
class AllOrderProvider : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("allOrderProviderProvider");
  // The hour of its day to which a custom range's end is moved.
  static constexpr int kCustomRangeEndHour = 12;

  // Declares the provider and the three overview switches it reads.
  static void defineProvider();
  static std::shared_ptr<AllOrderProvider> read();

  explicit AllOrderProvider(QObject* parent = nullptr);

  const OrdersOverviewDTO& state() const { return _state; }

  // The filter values of applyFilters; each one missing keeps the state's value.
  struct Filters {
    std::optional<bool> isDescending;
    std::optional<QString> nameFilter;
    std::optional<QList<SimpleOrder>> newOrders;
    std::optional<QString> orderStatus;
    std::optional<QString> orderType;
    std::optional<QList<QString>> paymentTypes;
    std::optional<QString> search;
  };

  // Loads the rows of the state's range: from its start (the last close-out when none) to its
  // end (now plus one day when none); the scheduled orders only while that switch is on. A load
  // that fails gives no rows (logged).
  QCoro::Task<> loadOrders();
  // Filters and sorts the rows, then publishes the new state.
  void applyFilters(const Filters& filters = {});
  // "today", "yesterday", "last7" (the seven days before today), "custom" (the stored custom
  // range again); none, "now" or any other text: the current rows since the last close-out.
  QCoro::Task<> loadOrdersByDateRange(std::optional<QString> range);
  // A custom range from `start` to the day of `end` at kCustomRangeEndHour (no end: up to now
  // plus one day).
  QCoro::Task<> loadOrdersByDate(DateTime start, std::optional<DateTime> end);
  // Clears the search, status, type and name filters; with the reset-date-range switch on also
  // the range, the payment types and the current-staff switch. Then loads.
  QCoro::Task<> reset();
  void toggleSortOrder();

  // "Mar 01, 2024 - Mar 03, 2024" for a custom range (the end shown as the day after the stored
  // end); "" for any other range. std::logic_error for a custom range without both dates.
  QString getCustomDateRange() const;
  QList<QString> getPaymentFilter() const { return _state.paymentTypes; }
  // The first letters (lower case) of the loaded rows' customer names, each once, sorted.
  QList<QString> getNameFirstLetters() const;

  // The search text as it is compared: lower case, then only 0-9, a-z and A-Z kept.
  static std::string reduceSearchText(const QString& text);

 private:
  // What filtering needs of each loaded row, worked out once per list.
  struct RowKeys {
    std::string search;  // reduced phone, name and number, separated by a character never searched
    QString lowerName;
    bool online = false;        // origin "Online Order"
    bool combinedOrSplit = false;  // status "combined", or a check of an order group
  };
  // The filter values of one filtering, worked out before the rows are walked.
  struct Pass;

  QCoro::Task<> _loadByDate(std::optional<DateTime> start, std::optional<DateTime> end);
  void _index(const QList<SimpleOrder>& rows);
  bool _passes(int row, const OrdersOverviewDTO& filters, const Pass& pass) const;
  // The rows at `shown` as the list to publish. Rows the published list already holds are
  // moved out of it when nobody else shares it, so a keystroke copies only the rows it adds.
  QList<SimpleOrder> _shownRows(const std::vector<int>& shown, const QList<SimpleOrder>& rows, bool newRows);

  OrdersOverviewDTO _state;
  std::vector<RowKeys> _keys;
  std::vector<int> _ascending;   // row positions by shown number, ascending (ties in load order)
  std::vector<int> _descending;  // the same, descending (ties in load order)
  std::vector<int> _shown;       // the rows of the published filteredOrders, in their order
  std::vector<int> _shownAt;     // per row: its place in the published filteredOrders, or -1
  quint64 _loads = 0;
};
