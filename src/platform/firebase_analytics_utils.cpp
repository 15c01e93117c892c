/*
 * Turns order JSON into usage events and failure messages into crash reports, and hands both to
 * the installed AnalyticsSink. The sink is looked up anew in each call, so one installed later is
 * picked up, and a missing one shows as an exception. Usage events are sent inside _guarded, which
 * turns that exception into an error log line, while the crash report functions let it through.
 */
#include "platform/firebase_analytics_utils.h"

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "platform/analytics_sink.h"
#include "utils/error_log.h"
#include "utils/json.h"

namespace {
AnalyticsSink& _analytics() {
  if (AnalyticsSink* sink = AnalyticsSink::installed()) return *sink;
  throw std::runtime_error("[core/no-app] No analytics app has been created");
}

AnalyticsSink& _crashlytics() {
  if (AnalyticsSink* sink = AnalyticsSink::installed()) return *sink;
  throw std::runtime_error("[core/no-app] No crash-report app has been created");
}

// `about`: what the event was about (a screen, a tab), named at the end of the failure line so
// that the store server's log still tells which one it was; never a guest's data.
template <class Fn>
void _guarded(const char* operation, Fn&& fn, const QString& about = QString()) {
  try {
    fn();
  } catch (const std::exception& e) {
    // Both values go in with one arg call, so a "%1" inside the exception text is not taken for a
    // placeholder; the subject is appended separately for the same reason.
    QString line = QString("Firebase Analytics Failed - %1: %2").arg(operation, e.what());
    if (!about.isEmpty()) line += QStringLiteral(" (%1)").arg(about);
    ErrorLog::error(line);
  }
}

Json _member(const Json& object, const char* key) {
  // An absent key, or a value that is not an object, reads as null. The contains test must come
  // first, because reading an absent key of a const object is undefined.
  return object.is_object() && object.contains(key) ? object[key] : Json();
}
}  // namespace

Json FirebaseAnalyticsUtils::itemOf(const Json& line, bool withOrderDetails) {
  const Json id = _member(line, "id");
  Json item = {
      {"currency", "USD"},
      {"itemId", id.is_null() ? "null" : (id.is_string() ? id.get<std::string>() : id.dump())},
      {"itemName", _member(line, "menuItemName")},
      {"itemListId", _member(line, "menuName")},
      {"itemVariant", _member(line, "variantName")},
      {"locationId", LocalStorage::branchId().toStdString()},
      {"price", _member(line, "totalAmount")},
      {"quantity", _member(line, "quantity")},
  };
  if (!withOrderDetails) return item;
  const Json promotions = _member(line, "promotionList");
  // Just the first promotion is named; the key is left out when the list is missing or empty.
  if (promotions.is_array() && !promotions.empty()) item["promotionName"] = _member(promotions[0], "name");
  const Json modifiers = _member(line, "modifierList");
  if (modifiers.is_array() && !modifiers.empty()) {
    Json parameters = Json::object();
    for (size_t n = 0; n < modifiers.size(); ++n) {
      // Modifiers are flattened into numbered keys counted from 1: the second one fills
      // modifier2Name, modifier2Total and modifier2Quantity.
      const std::string prefix = "modifier" + std::to_string(n + 1);
      parameters[prefix + "Name"] = _member(modifiers[n], "name");
      parameters[prefix + "Total"] = _member(modifiers[n], "totalAmount");
      parameters[prefix + "Quantity"] = _member(modifiers[n], "quantity");
    }
    item["parameters"] = parameters;
  }
  return item;
}

Json FirebaseAnalyticsUtils::itemsOf(const Json& order) {
  Json items = Json::array();
  const Json seats = _member(order, "seatList");
  // An order without seats or lines gives an empty array, not null, so the event still carries an
  // "items" list.
  if (!seats.is_array() || seats.empty()) return items;
  const Json lines = _member(seats[0], "detailsList");
  if (!lines.is_array()) return items;
  for (const Json& line : lines) items.push_back(itemOf(line, true));
  return items;
}

QCoro::Task<> FirebaseAnalyticsUtils::logScreenView(QString screenName) {
  // Nothing here suspends and a QCoro task starts at once, so the event has been sent, or its
  // failure logged, when the call returns, even if the task is not awaited.
  _guarded("logScreenView", [&] { _analytics().logEvent("screen_view", {{"screen_name", screenName.toStdString()}}); },
           screenName);
  co_return;
}

QCoro::Task<> FirebaseAnalyticsUtils::logTab(QString tabName) {
  _guarded("logTab", [&] {
    AnalyticsSink& sink = _analytics();
    sink.logEvent("settings_tab", {{"page_name", "SettingsPage"}, {"tab_name", tabName.toStdString()}});
  }, tabName);
  co_return;
}

void FirebaseAnalyticsUtils::selectItem(const Json& orderDetail) {
  const Json item = itemOf(orderDetail, false);
  _guarded("selectItem", [&] { _analytics().logEvent("select_item", {{"items", Json::array({item})}}); });
}

void FirebaseAnalyticsUtils::removeItem(const Json& orderDetail) {
  _guarded("removeItem", [&] {
    // With the sink fetched first, a missing back-end fails before any item is built; building the
    // item inside the guard also gets its failures logged.
    AnalyticsSink& sink = _analytics();
    sink.logEvent("remove_from_cart", {{"items", Json::array({itemOf(orderDetail, false)})}});
  });
}

void FirebaseAnalyticsUtils::logBeginCheckout(const Json& order) {
  _guarded("logBeginCheckout", [&] {
    AnalyticsSink& sink = _analytics();
    sink.logEvent("begin_checkout", {{"items", itemsOf(order)}});
  });
}

void FirebaseAnalyticsUtils::logPurchase(const Json& order) {
  _guarded("logPurchase", [&] {
    AnalyticsSink& sink = _analytics();
    sink.logEvent("purchase", {{"items", itemsOf(order)}});
  });
}

QString FirebaseCrashlyticsUtils::reportText(const QString& message) {
  QString branchName = "null";
  try {
    // The name stays "null" when there is no branch, the branch has no name, or reading it throws,
    // so a report is not lost for want of a name. Example: T(Bar), Branch(null, 7), message.
    if (const auto branch = LocalStorage::branch(); branch && branch->name) branchName = *branch->name;
  } catch (const std::exception&) {
  }
  return "T(" + LocalStorage::terminalName() + "), Branch(" + branchName + ", " + LocalStorage::branchId() + "), " +
         message;
}

// An exception raised here is kept in the returned task and surfaces only when that task is
// awaited.
QCoro::Task<> FirebaseCrashlyticsUtils::recordError(QString message) {
  AnalyticsSink& sink = _crashlytics();  // fails first when no back-end exists
  sink.recordError(reportText(message));
  co_return;
}

void FirebaseCrashlyticsUtils::log(const QString& message) { _crashlytics().log(message); }
