#pragma once

#include <functional>

#include "ui/runtime/guarded_action.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/order/order.h"
#include "models/party/party.h"
#include "models/staff/staff.h"
#include "models/staff/staff_permission.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/show_share_table.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"

namespace landscape {

// What the dine-in page does with the action its order preview closed with, and with the
// party actions of the share-order view. Each preview action first locks the order to this
// terminal (TakingOrder::subscribeToOrder) and then either hands it to the next page
// ("/taking-order", "/payment", "/split-check") or releases it at its end. An action that ends
// here without handing the order on releases it on every road, refused rights, cancelled
// dialogs and failed calls included, so that no order stays locked to this terminal behind a
// floor plan that no longer shows it.
//
// The actions run as one guarded action of the page: an action picked while another runs does
// nothing, and an order locked for one is released on every road out (a failure, the page
// leaving) but the ones that hand it on.
class DineInPreviewActions {
 public:
  DineInPreviewActions(QWidget* context, QString mode);
  bool isRunning() const { return _guard && _guard->isRunning(); }

  QCoro::Task<> handleOrderPreviewResponse(QString orderId, OrderPreviewDineinActionButton action, QString tableName,
                                           std::optional<Party> party);
  // The staff member who holds every right: the signed-in one when they do, else whoever
  // passes the passcode dialog; with `skipPopup` never asked. None when refused or dismissed.
  QCoro::Task<std::optional<Staff>> checkPermission(QList<StaffPermission> rights, bool skipPopup = false);
  QCoro::Task<> handlePartyAction(ActionButton action, Party party);

  // The rights that `load` asks for an order: takeOrder for the signed-in server's own order,
  // else fullAccessOrder and takeOrder.
  static QList<StaffPermission> loadRights(const Order& order, const std::optional<Staff>& signedIn);
  // The right a discount of that name needs.
  static StaffPermission discountRight(const QString& discountName);
  // The tables of the chosen combine rows: split at ",", each name once, in first appearance.
  static QList<QString> combinedTableNames(const QList<QString>& rowTables);
  // Said when a shared table is given fewer than one guest.
  static QString atLeastOneGuestText();
  // Said when the store server does not combine the chosen orders; the tables stay as they were.
  static QString combineFailedText();
  // The groups of a party's orders to combine again: by "orderGroupID" in order of first
  // appearance (orders without one form one group), each sorted oldest first; groups of one
  // order are left out. The ids of each group.
  static QList<QList<QString>> undoSplitGroups(const QList<Order::Ptr>& orders);

 private:
  using Step = std::function<QCoro::Task<ActionAnswer>(GuardedRun&)>;
  // Runs `step` as the guarded action's work; nothing when a run is under way.
  QCoro::Task<> _guarded(Step step);
  QCoro::Task<ActionAnswer> _previewAction(GuardedRun& run, QString orderId, OrderPreviewDineinActionButton action,
                                           QString tableName, std::optional<Party> party);
  QCoro::Task<> _partyAction(ActionButton action, Party party);
  QCoro::Task<> _run(Order::Ptr order, OrderPreviewDineinActionButton action, QString tableName,
                     std::optional<Party> party, bool* handedOn);
  QCoro::Task<> _check(Order::Ptr order);
  QCoro::Task<bool> _pay(Order::Ptr order);
  QCoro::Task<> _void(Order::Ptr order);
  QCoro::Task<> _tip(Order::Ptr order);
  QCoro::Task<> _combine(Order::Ptr order, const Party& party);
  QCoro::Task<> _changeServer();
  QCoro::Task<> _discount();
  QCoro::Task<bool> _shareTable(QString tableName);
  QCoro::Task<> _release();
  // The floor read again, as it stands at the store, on the page these actions act for.
  QCoro::Task<> _reloadFloor();
  QCoro::Task<> _printAndRequestCheck(Order::Ptr order, bool requestCheck);
  // The floor type of the page's mode: "bar" for the bar, else "dinein".
  QString _floorType() const { return _mode == QLatin1String("bar") ? QStringLiteral("bar") : QStringLiteral("dinein"); }

  QPointer<QWidget> _context;
  QString _mode;
  QPointer<GuardedAction> _guard;
  Step _next;
};

}  // namespace landscape
