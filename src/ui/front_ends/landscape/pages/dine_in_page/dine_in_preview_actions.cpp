/*
 * Carries out the action chosen on an order in the dine-in preview, one at a time and under that
 * order's lock. A request becomes a step in _next, which the guard takes out and runs;
 * _previewAction then subscribes to the order, lets _run do the work and releases the order at the
 * end. An action that opens a further page for the order reports it through handedOn, and the lock
 * is then kept for that page. The static helpers work out rights, table names and split groups
 * from their arguments alone.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"
#include "ui/front_ends/landscape/landscape_kitchen_send.h"

#include <QHash>

#include <algorithm>

#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_orders.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_calls.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/type_choosers.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

using Action = OrderPreviewDineinActionButton;
using dine_in_preview::_quiet;
using dine_in_preview::_rights;
using dine_in_preview::_taking;

// The list that the orderType action hands to OrderTypesView.
QStringList _toGoOnly() { return QStringList(QStringLiteral("to go")); }

}  // namespace

DineInPreviewActions::DineInPreviewActions(QWidget* context, QString mode) : _context(context), _mode(std::move(mode)) {
  _guard = new GuardedAction(context, {.name = QStringLiteral("DineInPreviewAction"),
                                       .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                         // The exchange empties _next, so a step runs once and
                                         // cannot be repeated by a later run.
                                         const Step step = std::exchange(_next, {});
                                         if (!step) return [] () -> QCoro::Task<ActionAnswer> { co_return ActionAnswer::dropped(); }();
                                         // The local step is destroyed as soon as this returns,
                                         // while the task it gave may still be suspended. A step
                                         // must therefore not be a coroutine lambda with captures;
                                         // it should call a coroutine that takes its arguments by
                                         // value, as _previewAction does.
                                         return step(run);
                                       },
                                       .mask = false});
}

QCoro::Task<> DineInPreviewActions::_guarded(Step step) {
  // A request during a run is dropped, not queued. The test comes before _next is written, so no
  // leftover step waits for the next run.
  if (!_guard || _guard->isRunning()) co_return;
  _next = std::move(step);
  co_await _guard->run();
}

QList<StaffPermission> DineInPreviewActions::loadRights(const Order& order, const std::optional<Staff>& signedIn) {
  // The server named on the order needs takeOrder alone. For another staff member, or with nobody
  // signed in, fullAccessOrder is listed as well.
  if (signedIn && order.serverName == signedIn->nickName) return {StaffPermission::takeOrder};
  return {StaffPermission::fullAccessOrder, StaffPermission::takeOrder};
}

StaffPermission DineInPreviewActions::discountRight(const QString& discountName) {
  // The match is on the start of the name and is case-sensitive: "Employee Discount 20%" asks for
  // employeeDiscount, "Summer Employee Discount" for discountAll.
  return discountName.startsWith(QStringLiteral("Employee Discount")) ? StaffPermission::employeeDiscount
                                                                       : StaffPermission::discountAll;
}

// Flattens the comma-separated rows into distinct names in order of first appearance: "A1,A2" and
// "A2,B1" give A1, A2, B1. Empty parts, as in "A1,,A2", are skipped.
QList<QString> DineInPreviewActions::combinedTableNames(const QList<QString>& rowTables) {
  QList<QString> names;
  for (const QString& tables : rowTables) {
    for (const QString& name : tables.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!names.contains(name)) names.append(name);
  }
  return names;
}

// Returns the order ids of each group with at least two orders, oldest first. Orders a (group g1,
// created at 30), b (g2, at 20) and c (g1, at 10) give one list, c then a; b stands alone and is
// left out.
QList<QList<QString>> DineInPreviewActions::undoSplitGroups(const QList<Order::Ptr>& orders) {
  // QHash has no fixed order, so keys remembers the order in which the groups first appeared.
  QList<QString> keys;
  QHash<QString, QList<Order::Ptr>> groups;
  for (const Order::Ptr& order : orders) {
    if (!order) continue;
    const QString key = order->orderGroupID.value_or(QString());
    if (!groups.contains(key)) keys.append(key);
    groups[key].append(order);
  }
  QList<QList<QString>> out;
  for (const QString& key : keys) {
    QList<Order::Ptr> group = groups.value(key);
    if (group.size() < 2) continue;
    // The stable sort keeps the incoming order for orders with equal times. An order without a
    // creation time is compared as a default DateTime.
    std::stable_sort(group.begin(), group.end(), [](const Order::Ptr& a, const Order::Ptr& b) {
      return a->created.value_or(DateTime()).epochMicros() < b->created.value_or(DateTime()).epochMicros();
    });
    QList<QString> ids;
    for (const Order::Ptr& order : group) ids.append(order->id);
    out.append(ids);
  }
  return out;
}

// An empty result means that the action must not go on, whether there was no context or no staff
// member came back. Callers test it before doing anything to the order.
QCoro::Task<std::optional<Staff>> DineInPreviewActions::checkPermission(QList<StaffPermission> rights, bool skipPopup) {
  if (!_context) co_return std::nullopt;
  PosStaffPasscode::Options asked;
  asked.permissions = std::move(rights);
  asked.checkCurrentStaff = true;
  asked.skipPopup = skipPopup;
  co_return co_await PosStaffPasscode::open(Navigator::rootOf(_context), std::move(asked));
}

QCoro::Task<> DineInPreviewActions::_release() {
  co_await _quiet(_taking()->unsubscribeFromOrder(), "the release");
}

QCoro::Task<> DineInPreviewActions::handleOrderPreviewResponse(QString orderId, OrderPreviewDineinActionButton action,
                                                               QString tableName, std::optional<Party> party) {
  // Named first: a temporary inside the awaited expression is destroyed twice by GCC 12.
  Step step = [this, orderId, action, tableName, party](GuardedRun& run) {
    return _previewAction(run, orderId, action, tableName, party);
  };
  co_await _guarded(std::move(step));
}

QCoro::Task<ActionAnswer> DineInPreviewActions::_previewAction(GuardedRun& run, QString orderId,
                                                               OrderPreviewDineinActionButton action, QString tableName,
                                                               std::optional<Party> party) {
  // Without a subscribed order there is nothing to work on and nothing to release, so the run ends
  // before the release is registered.
  const std::optional<Order::Ptr> subscribed = co_await _quiet(_taking()->subscribeToOrder(orderId), "the lock");
  if (!subscribed || !*subscribed) co_return ActionAnswer::dropped();
  // Released once: by this run at its end, or by the guard should the page leave first.
  const auto released = std::make_shared<bool>(false);
  // A release unlocks whatever the terminal holds and takes the order off the screen, so the
  // guard's release only ever lets go of this action's own order: a page that left because the
  // action handed a new order on (a shared table's new party) keeps that order and its lock.
  run.holdUntilDone([released, orderId] {
    // The flag is shared with the end of _previewAction: whichever comes first sets it, and the
    // other then does nothing.
    if (std::exchange(*released, true)) return;
    const Order::Ptr current = _taking()->state();
    if (!current || current->id != orderId) return;
    // The release is spawned without an owner and its lambda captures nothing, so it depends
    // neither on the page nor on this object.
    spawn([]() -> QCoro::Task<> { co_await _quiet(_taking()->unsubscribeFromOrder(), "the release"); }(), nullptr);
  });
  bool handedOn = false;
  try {
    // handedOn points into this coroutine's frame, which stays alive because _run is awaited here.
    // If _run throws before setting it, it is still false and the order is released below.
    co_await _run(*subscribed, action, tableName, party, &handedOn);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in: the action" << nameOf(action) << "failed:" << e.what();
  }
  // The lock ends here unless a next page works on the order.
  if (std::exchange(*released, true)) co_return ActionAnswer::dropped();
  if (!handedOn) co_await _release();
  co_return ActionAnswer::accepted();
}

// Leaving without setting handedOn makes the caller release the order, so a refused right or a
// closed dialog needs no cleanup here. A new case that opens a page for this order has to set it,
// or the lock ends under that page.
QCoro::Task<> DineInPreviewActions::_run(Order::Ptr order, Action action, QString tableName, std::optional<Party> party,
                                         bool* handedOn) {
  QPointer<QWidget> context(_context);
  // The navigator can go away during an await, which is why the cases that push a page test it
  // after the permission check.
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  switch (action) {
    case Action::load: {
      const std::optional<Staff> staff = co_await checkPermission(loadRights(*order, StaffService::read()->state()));
      // A paid order is not opened for editing, even when the staff check succeeded.
      if (!staff || order->orderStatus == QStringLiteral("paid") || !nav) co_return;
      nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
      *handedOn = true;
      co_return;
    }
    case Action::send:
      co_await _quiet(sendToKitchen(KitchenSend::Lines::newLines), "the send");
      co_return;
    case Action::discount:
      co_await _discount();
      co_return;
    case Action::split: {
      if (!co_await checkPermission(_rights(StaffPermission::splitOrder)) || !nav) co_return;
      // A check with unsent items cannot be split yet: the message shows for 3 seconds (3000 ms)
      // and the order is released.
      if (!order->areItemsSent()) {
        LoadingWidget::showMessage(i18n("itemsNotSent"), 3000, LoadingWidget::Position::center);
        co_return;
      }
      nav->pushRoute(LandscapePosRouter::byPath("/split-check"));
      *handedOn = true;
      co_return;
    }
    case Action::check:
    case Action::print:
      co_await _check(order);
      co_return;
    case Action::pay:
      *handedOn = co_await _pay(order);
      co_return;
    case Action::shareTable:
      *handedOn = co_await _shareTable(tableName);
      co_return;
    case Action::clearTable:
      // Without a party there is no table to clear and the action does nothing.
      if (party) {
        co_await _quiet(PartyService::read()->clearPartyTable(party->id.value_or(QString()), order->orderType),
                        "the table clear");
      }
      co_return;
    case Action::void_order:
      co_await _void(order);
      co_return;
    case Action::tip:
      co_await _tip(order);
      co_return;
    case Action::combine:
      if (party) co_await _combine(order, *party);
      co_return;
    case Action::switchTable: {
      // The party is tested first, so no passcode is asked for when there is nothing to move.
      if (!party || !co_await checkPermission(_rights(StaffPermission::switchTable)) || !nav) co_return;
      // The party moves to the chosen table of this floor; the lock ends as after any action.
      const QString partyId = party->id.value_or(QString());
      const QString floorType = _floorType();
      co_await SelectNewTableView::moveParty(nav, tableName, partyId, floorType);
      co_return;
    }
    case Action::changeServer:
      co_await _changeServer();
      co_return;
    case Action::orderType: {
      const std::optional<QString> type = co_await OrderTypesView::show(context, _toGoOnly());
      // A chooser closed without a choice, or an empty type, leaves the order type as it is.
      if (type && !type->isEmpty()) co_await _quiet(_taking()->setOrderType(*type), "the order type");
      co_return;
    }
  }
}

}  // namespace landscape
