// The dine-in preview's actions on a party: combining orders into one, and the share-order view's
// party actions (clearing, undoing a split, checks).
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"

#include <algorithm>
#include <vector>

#include "services/store/order/order_service.h"
#include "services/store/party/party_service.h"
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/combine_dine_in_order_dialog.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_calls.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

using dine_in_preview::_quiet;
using dine_in_preview::_rights;
using dine_in_preview::_taking;

}  // namespace

QString DineInPreviewActions::combineFailedText() { return i18n("pos.dineIn.combineFailed"); }

QCoro::Task<> DineInPreviewActions::_combine(Order::Ptr order, const Party& party) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::combineOrder)) || !nav) co_return;
  const std::optional<QList<SimplePartyOrder>> chosen = co_await CombineDineInOrderDialog::ask(_context, *order);
  // Nothing chosen, nothing to combine.
  if (!chosen || chosen->isEmpty()) co_return;
  QList<QString> ids;
  QList<QString> tables;
  for (const SimplePartyOrder& row : *chosen) {
    ids.append(row.orderID);
    tables.append(row.tables);
  }
  const std::optional<Order::Ptr> combined = co_await _quiet(_taking()->combineOrder(ids), "the combine");
  // The tables go to this party only once its orders are combined.
  if (!combined || !*combined) {
    const QString text = combineFailedText();
    spawn(FailedAlert::showOnTopLevel(text), nullptr);
    co_return;
  }
  // The chosen orders as they stood, fetched side by side without locking them.
  std::vector<QCoro::Task<std::optional<Order::Ptr>>> fetches;
  for (const QString& id : ids) fetches.push_back(_quiet(OrderService::read()->getOrderById(id, false), "an order's fetch"));
  bool anyPayment = !order->paymentList.isEmpty();
  for (auto& fetch : fetches) {
    const std::optional<Order::Ptr> fetched = co_await std::move(fetch);
    if (fetched && *fetched && !(*fetched)->paymentList.isEmpty()) anyPayment = true;
  }
  if (!anyPayment) {
    co_await _quiet(PartyService::read()->copyTable(party.id.value_or(QString()), combinedTableNames(tables)),
                    "the table copy");
  }
}

QCoro::Task<> DineInPreviewActions::handlePartyAction(ActionButton action, Party party) {
  // Named first: a temporary inside the awaited expression is destroyed twice by GCC 12.
  Step step = [this, action, party](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    return [](DineInPreviewActions* self, ActionButton a, Party p) -> QCoro::Task<ActionAnswer> {
      co_await self->_partyAction(a, std::move(p));
      co_return ActionAnswer::dropped();
    }(this, action, party);
  };
  co_await _guarded(std::move(step));
}

QCoro::Task<> DineInPreviewActions::_partyAction(ActionButton action, Party party) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  const QString partyId = party.id.value_or(QString());
  switch (action) {
    case ActionButton::clearParty: {
      const bool allPaid = std::all_of(party.orders.begin(), party.orders.end(),
                                       [](const PartyOrder& o) { return o.orderStatus == QStringLiteral("paid"); });
      if (!allPaid) {
        if (!nav) co_return;
        const std::optional<bool> yes = co_await ConfirmDialog::show(nav, i18n("notice"), i18n("promptClearParty"), false);
        if (yes != true) co_return;
      }
      // A refusal is said (the store's words, told with the request, follow the sentence), and the
      // floor is read again as it stands.
      std::optional<QString> refused;
      try {
        if (!co_await PartyService::read()->clearPartyTable(
                partyId, _mode == QStringLiteral("bar") ? QStringLiteral("bar") : QStringLiteral("stay")))
          refused = QString();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "dine-in: the party clear failed:" << e.what();
        refused = FailureText::of(e);
      }
      if (refused) {
        const QString said = i18n("dineIn.clearRefused") + (refused->isEmpty() ? QString() : u'\n' + *refused);
        spawn(FailedAlert::showOnTopLevel(said), nullptr);
        co_await _reloadFloor();
      }
      co_return;
    }
    case ActionButton::combineParty: {
      if (!co_await checkPermission(_rights(StaffPermission::combineOrder)) || !nav) co_return;
      const QString table = party.tables.isEmpty() ? party.name.value_or(QString()) : party.tables.first().value_or(QString());
      co_await CombinePartyView::combine(nav, party, table, _floorType());
      co_return;
    }
    case ActionButton::undoSplit: {
      if (!co_await checkPermission(_rights(StaffPermission::combineOrder))) co_return;
      const std::optional<QList<Order::Ptr>> orders =
          co_await _quiet(PartyService::read()->getOrdersInParty(partyId), "the party's orders");
      if (!orders || orders->isEmpty() || !orders->first()) co_return;
      const std::optional<Order::Ptr> locked =
          co_await _quiet(_taking()->subscribeToOrder(orders->first()->id), "the lock");
      if (!locked || !*locked) co_return;
      // Each group is combined again in turn; at the first refusal the rest are left as they are,
      // what was done and what was not is said, and the floor is read again.
      const QList<QList<QString>> groups = undoSplitGroups(*orders);
      int done = 0;
      std::optional<QString> refused;
      for (const QList<QString>& ids : groups) {
        try {
          co_await _taking()->combineOrder(ids);
          ++done;
        } catch (const std::exception& e) {
          qCWarning(lcUi) << "dine-in: the combine of the undo split failed:" << e.what();
          refused = FailureText::of(e);
        }
        if (refused) break;
      }
      co_await _release();
      if (refused) {
        const QString said = i18n("dineIn.undoSplitStopped", {{"done", done}, {"all", int(groups.size())}}) +
                             (refused->isEmpty() ? QString() : u'\n' + *refused);
        spawn(FailedAlert::showOnTopLevel(said), nullptr);
        co_await _reloadFloor();
      }
      co_return;
    }
    case ActionButton::switchTable: {
      if (!co_await checkPermission(_rights(StaffPermission::switchTable)) || !nav) co_return;
      // The table the party sits at now is not offered.
      const QString current = party.tables.isEmpty() ? party.name.value_or(QString()) : party.tables.first().value_or(QString());
      co_await SelectNewTableView::moveParty(nav, current, partyId, _floorType());
      co_return;
    }
    case ActionButton::check: {
      const std::optional<QList<Order::Ptr>> orders =
          co_await _quiet(PartyService::read()->getOrdersInParty(partyId), "the party's orders");
      // Each order is locked for its own check and released before the next is locked, so that
      // no order of the party stays locked behind the one after it.
      for (const Order::Ptr& listed : orders.value_or(QList<Order::Ptr>{})) {
        if (!listed) continue;
        const std::optional<Order::Ptr> order =
            co_await _quiet(_taking()->subscribeToOrder(listed->id), "the lock");
        if (!order || !*order) continue;
        co_await _check(*order);
        co_await _release();
      }
      co_return;
    }
  }
}

QCoro::Task<> DineInPreviewActions::_reloadFloor() {
  // The page these actions act for, found above their context.
  QPointer<DineInPage> page;
  for (QWidget* w = _context; w && !page; w = w->parentWidget()) page = qobject_cast<DineInPage*>(w);
  if (page) co_await page->reloadFloor();
}

}  // namespace landscape
