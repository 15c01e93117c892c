#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/card_order/card_order.h"
#include "models/customer/customer.h"
#include "ui/runtime/navigator.h"

class QWidget;

namespace landscape {

// Argument records of the landscape routes. Each holds an optional identity key for its page,
// which no caller sets; the text form is the record's name, "{", its fields as "name: value"
// joined by ", ", and "}".
struct DineInRouteArgs {
  QString floorType;  // "dinein" or "bar"
  std::optional<QString> key;
  QString toString() const;
};
struct DeviceRouteArgs {
  std::optional<QString> key;
  QString toString() const;
};
struct CustomerRouteArgs {
  std::optional<QString> key;
  std::optional<QString> customerPhoneNumber;
  QString toString() const;
};
struct CardOrderMembershipRouteArgs {
  std::optional<QString> key;
  std::optional<QString> customerId;
  QString toString() const;
};
struct CardPaymentRouteArgs {
  CardOrder order;
  std::optional<QString> key;
  QString toString() const;
};
struct CustomerInfoRouteArgs {
  std::optional<QString> key;
  std::optional<QString> defaultOrderType;  // "delivery" or "pickup"
  QString toString() const;
};
struct OnlineOrderRouteArgs {
  std::optional<QString> key;
  std::optional<QString> orderId;
  QString toString() const;
};
struct OrderHistoryRouteArgs {
  std::optional<QString> key;
  Customer customer;
  QString toString() const;
};
struct CustomerFacingRouteArgs {
  std::optional<QString> key;
  double paymentAmount = 0;  // dollars
  QString toString() const;
};

// The route table of the landscape POS: 28 routes, each a path, a route name (the route class
// name, "MainRoute" …) and the page it builds. Routes change pages without a transition. The
// home route "/" is the first and the only guarded one (MainPageGuard). A route with a required
// argument record cannot be opened without it (by path); one with optional arguments gets the
// empty record.
class LandscapePosRouter {
 public:
  struct Entry {
    QString path;
    QString name;  // route class name
    QString page;  // page class name
    RouteSpec::Arguments arguments = RouteSpec::Arguments::none;
  };
  // The 28 routes, in table order.
  static const QList<Entry>& entries();

  // Builds a page for a route whose page is not in place here (a later front-end page); the
  // plain page naming the route by default.
  using PageBuilder = std::function<QWidget*(const Entry& entry, const RouteSettings& settings)>;
  static RouteTable table(PageBuilder pageFor = {});

  // Route objects.
  static RouteSettings mainRoute();
  static RouteSettings loginRoute();
  static RouteSettings dineInRoute(QString floorType);
  static RouteSettings customerInfoRoute(std::optional<QString> defaultOrderType);
  static RouteSettings onlineOrderRoute(std::optional<QString> orderId = std::nullopt);
  static RouteSettings customerRoute(std::optional<QString> customerPhoneNumber = std::nullopt);
  static RouteSettings cardOrderMembershipRoute(std::optional<QString> customerId = std::nullopt);
  static RouteSettings cardPaymentRoute(CardOrder order);
  static RouteSettings orderHistoryRoute(Customer customer);
  static RouteSettings customerFacingRoute(double paymentAmount);
  static RouteSettings deviceRoute();
  // A route without arguments (or with its empty record) by path: "/taking-order" …
  static RouteSettings byPath(const QString& path);

  // The current page's route name and path; empty without one.
  static QString currentName(const Navigator* navigator);
  static QString currentPath(const Navigator* navigator);
  // Replaces the whole stack with the home route. When the home page is at the bottom already it
  // stays (nothing is loaded again), and the home guard runs all the same.
  static void replaceAllWithMain(Navigator* navigator);

  // The text form of a route's argument record; empty when it has none.
  static QString argumentsText(const RouteSettings& settings);
};

// A page whose screen is not built yet: the landscape frame with the route's name, path, page
// and arguments.
QWidget* routePlaceholderPage(const LandscapePosRouter::Entry& entry, const RouteSettings& settings);

}  // namespace landscape
