#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

#include "models/card_order/card_order.h"
#include "models/customer/customer.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/page_base.h"

class QWidget;

namespace landscape {

// The argument record of a route that takes none.
struct NoRouteArgs {};

// A screen a route may show: only page bases, so that every landscape page follows the store
// data, the language, the theme and the scale.
template <class P>
concept LandscapePage = std::derived_from<P, PageBase>;

// What makes a route's page: called with the route's argument record, it returns a new page
// base (of its own class). A maker that returns a plain widget is refused when it is compiled.
template <class Make, class Args>
concept LandscapePageMaker =
    std::invocable<const Make&, const Args&> && std::is_pointer_v<std::invoke_result_t<const Make&, const Args&>> &&
    LandscapePage<std::remove_pointer_t<std::invoke_result_t<const Make&, const Args&>>>;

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

// The route table of the landscape POS: 28 routes, one row each: a path, a route name (the
// route class name, "MainRoute" …), the page class, the argument record and the page maker.
// Routes change pages without a transition. The home route "/" is the first and the only
// guarded one (MainPageGuard). A route with a required argument record cannot be opened without
// it (by path); one with optional arguments gets the empty record.
class LandscapePosRouter {
 public:
  struct Entry {
    QString path;
    QString name;  // route class name
    QString page;  // page class name
    RouteSpec::Arguments arguments = RouteSpec::Arguments::none;
    // Makes the page from the route's settings (its record checked and filled in).
    std::function<QWidget*(const RouteSettings&)> make;
  };
  // The 28 routes, in table order.
  static const QList<Entry>& entries();

  // A row whose maker returns a page base; `Args` is the route's argument record.
  template <class Args = NoRouteArgs, class Make>
    requires LandscapePageMaker<Make, Args>
  static Entry pageRoute(QString path, QString name, QString page, RouteSpec::Arguments arguments, Make make) {
    return {std::move(path), std::move(name), std::move(page), arguments,
            [make = std::move(make), arguments](const RouteSettings& s) -> QWidget* {
              return make(recordOf<Args>(s, arguments));
            }};
  }
  static RouteTable table();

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

 private:
  // The route's record: the one it was opened with, the empty record of a route with optional
  // arguments opened without one; a route with a required record throws without it (a record
  // of another kind counts as missing).
  template <class Args>
  static Args recordOf(const RouteSettings& s, RouteSpec::Arguments arguments) {
    if constexpr (std::is_same_v<Args, NoRouteArgs>) {
      return {};
    } else {
      if (const Args* given = s.args<Args>()) return *given;
      if (arguments == RouteSpec::Arguments::required)
        throw RouteError((s.name.isEmpty() ? s.path : s.name).toStdString() + " needs its arguments");
      return Args{};
    }
  }
};

// What a route outside the table shows, after a warning in the log that names it with its
// arguments: the landscape frame, its app bar and an empty body.
QWidget* unknownRoutePage(const RouteSettings& settings);

}  // namespace landscape
