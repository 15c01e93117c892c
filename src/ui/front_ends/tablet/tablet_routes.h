#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "ui/runtime/navigator.h"

struct FloorSectionTable;
struct MenuItem;
struct MenuMenuItemPrice;
struct VariantGroup;
class QLineEdit;

namespace tablet {

// The argument records of the tablet's routes. Each carries `key` (an optional view key, absent
// in every use here) and the fields its page takes; toString() gives the record's text form:
// the class name, "{key: ", the key, then ", name: value" for each further field in declaration
// order, then "}", with absent values as null.
struct PasscodeRouteArgs {
  std::optional<QString> key;
  std::optional<QString> title;                   // never set by the tablet
  std::function<void(QLineEdit* entry)> callback;  // called with the entry once the code is in
  QString toString() const;
};

struct TablesThumbnailRouteArgs {
  std::optional<QString> key;
  std::shared_ptr<const FloorSectionTable> currentTable;
  std::function<void(const FloorSectionTable&)> onSelect;
  std::function<void()> onClose;
  QString toString() const;
};

struct TabletOrderMembershipRouteArgs {
  std::optional<QString> key;
  QString orderType;  // "to go" or "stay"
  QString toString() const;
};

struct TabletOrderOptionsRouteArgs {
  std::optional<QString> key;
  std::shared_ptr<const MenuItem> item;
  qint64 menuId = 0;
  std::shared_ptr<const VariantGroup> variantGroup;
  std::optional<QList<MenuMenuItemPrice>> priceList;
  bool isEdit = false;  // the route always passes false
  QString toString() const;
};

struct TabletOrderOrderCompleteRouteArgs {
  std::optional<QString> key;
  std::optional<QString> title;        // "print" or "sent"
  std::optional<QString> destination;  // the address or number a sent receipt went to
  QString toString() const;
};

struct TabletOrderSignatureRouteArgs {
  std::optional<QString> key;
  std::optional<double> tips;  // the tip in dollars chosen on the card page
  QString toString() const;
};

struct TabletOrderViewOrderRouteArgs {
  std::optional<QString> key;
  std::optional<QString> cartStatus;  // "order" or "cart"
  QString toString() const;
};

struct VQTabletOrderMembershipRouteArgs {
  std::optional<QString> key;
  std::optional<qint64> numOfGuestInput;  // a party size already entered
  QString toString() const;
};

// The tablet's route table: twenty-four routes, named by their class names ("TabletOrderMainRoute"
// …) and reachable by path except "TablesThumbnailRoute", which only its route object opens. The
// routes with a required record refuse to open without it; those with an optional record opened
// by path get a record with every field absent. The one guard signs in the "Self order" staff
// member on the way to "/vq-home" outside staff ordering.
class TabletOrderRouter {
 public:
  static RouteTable routeTable();

  // Route objects for the routes with records (the constructors of the route classes).
  static RouteSettings viewOrder(std::optional<QString> cartStatus);
  static RouteSettings signature(std::optional<double> tips);
  static RouteSettings tablesThumbnail(std::shared_ptr<const FloorSectionTable> currentTable,
                                       std::function<void(const FloorSectionTable&)> onSelect,
                                       std::function<void()> onClose);
  static RouteSettings orderComplete(std::optional<QString> title, std::optional<QString> destination);
  static RouteSettings membership(QString orderType);
  static RouteSettings options(std::shared_ptr<const MenuItem> item, qint64 menuId,
                               std::shared_ptr<const VariantGroup> variantGroup = {},
                               std::optional<QList<MenuMenuItemPrice>> priceList = std::nullopt);
  static RouteSettings vqMembership(std::optional<qint64> numOfGuestInput);
  static RouteSettings passcode(std::function<void(QLineEdit*)> callback);
  // The start route, which every reset of the tablet puts alone on the stack.
  static RouteSettings main() { return RouteSettings::named(QStringLiteral("TabletOrderMainRoute")); }

  // The guard of "/vq-home": outside "staffOrder", and unless the signed-in staff member already
  // is "Self order", signs in the first "Self order" staff member of the store data (nobody when
  // there is none). Never blocks the navigation; a failure (no store data) is only logged.
  static void vqHomePageGuard();
};

}  // namespace tablet
