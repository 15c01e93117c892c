#pragma once

#include <QString>
#include <QCoro/QCoroTask>

#include "utils/json.h"

// Usage analytics. Lines and orders are given in their JSON form (the
// records' toJson). A failure of any kind, including the missing back-end,
// writes one line to the store server's error log and never reaches the caller.
class FirebaseAnalyticsUtils {
 public:
  static QCoro::Task<> logScreenView(QString screenName);
  static QCoro::Task<> logTab(QString tabName);
  static void selectItem(const Json& orderDetail);
  static void removeItem(const Json& orderDetail);
  static void logBeginCheckout(const Json& order);
  static void logPurchase(const Json& order);

  // The analytics item of one order line; with promotion name and modifier
  // parameters for checkout and purchase items.
  static Json itemOf(const Json& orderDetail, bool withOrderDetails);
  // The items of the lines of the order's first seat.
  static Json itemsOf(const Json& order);
};

// Crash reports: non-fatal failures with the terminal and branch named.
class FirebaseCrashlyticsUtils {
 public:
  // Fails (without effect) when no back-end is connected; callers start it and never wait.
  static QCoro::Task<> recordError(QString message);
  // Raises its failure to the caller when no back-end is connected.
  static void log(const QString& message);
  // "T(<terminal>), Branch(<branch name>, <branch id>), <message>".
  static QString reportText(const QString& message);
};
