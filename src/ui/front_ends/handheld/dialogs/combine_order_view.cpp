/*
 * Shows two choice dialogs, one that picks further orders of a party to combine and one that picks
 * a staff member, and sends the choice to the order service. The constructors lay out the rows and
 * the Done button; a tap on a row changes just the dialog's own selection, and the service is
 * asked once Done is pressed. Done runs a guarded action: its work awaits the service, and its
 * accepted step closes the dialog with true. The static functions open a dialog through the
 * navigator and give its answer as a bool, false when there is none.
 */
#include "ui/front_ends/handheld/dialogs/combine_order_view.h"

#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/party/party_service.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {
constexpr int kCombineOrderListHeight = 250;
// Table, number, server (30 %), guests, and a narrow column (5 %) for the check mark.
const QList<double> kCombineOrderShares{0, 0, 0.3, 0, 0.05};
const QList<double> kAssignStaffColumn{1.0};
}  // namespace

// --- combining orders ---

CombineOrderView::CombineOrderView(Order::Ptr order, std::optional<Party> party, QWidget* parent)
    : TableChoiceDialog(QStringLiteral("CombineOrderDialog"), i18n("combineOrder"), parent), _order(std::move(order)),
      _party(std::move(party)) {
  // A null order still gives a complete dialog: the texts fall back to empty strings and the list
  // has no rows.
  const QString table = _order ? _order->tableName.value_or(QString()) : QString();
  addLine(i18n("selectCombineOrder"), QStringLiteral("CombineOrderPrompt"));
  addLine(i18n("table&Order", {{"tableName", table}, {"seqNum", _order ? _order->orderNumber : QString()}}),
          QStringLiteral("CombineOrderTable"));
  addHeader({i18n("combinedView.table"), i18n("combinedView.orderNum"), i18n("combinedView.server"),
             i18n("combinedView.guest"), QString()},
            kCombineOrderShares, 13);
  addList(QStringLiteral("CombineOrderList"), kCombineOrderListHeight);
  // Taken once, so the rows and toggle() work on the same copy of the party's orders.
  if (_order) _orders = candidates(*_order, _party);
  for (const PartyOrder& candidate : _orders) {
    const QString id = candidate.orderID.value_or(QString());
    // Every row shows the table of the order on screen.
    ChoiceRow* row = addRow(QStringLiteral("CombineOrderButton_") + id,
                            {table, candidate.orderNum.value_or(QString()), candidate.staffName.value_or(QString()),
                             candidate.partySize ? QString::number(*candidate.partySize) : QString()},
                            kCombineOrderShares, true);
    if (row) connect(row, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
  }
  _combine = new GuardedAction(
      this, {.name = QStringLiteral("CombineOrderDone"),
             .work = [this](GuardedRun&) { return _combineChosen(); },
             .onAccepted = [this]() -> QCoro::Task<> {
               closeDialog(this, true);
               co_return;
             }});
  addDone(QStringLiteral("CombineOrderDoneButton"), [this] {
    // Nothing chosen is nothing combined: the dialog closes as a cancel.
    if (_selected.isEmpty()) closeDialog(this, false);
    else _combine->trigger();
  });
}

QCoro::Task<ActionAnswer> CombineOrderView::_combineChosen() {
  // Ids, order and party are copied before the first co_await, so the code after it reads no field
  // of the dialog.
  const QList<QString> ids = selectedOrderIds();
  const Order::Ptr order = _order;
  const std::optional<Party> party = _party;
  const bool combined = co_await OrderService::read()->combineOrder(ids);
  if (!combined) co_return ActionAnswer::refused(i18n("handpos.ordersNotCombined"));
  // The tables follow only a combine the store made.
  if (order && order->orderType != QLatin1String("bar") && party && party->id) {
    bool seated = false;
    const QList<QString> tables{order->tableName.value_or(QString())};
    // The orders are combined by now, so a false answer or an exception from the seating is logged
    // and the action still ends as accepted.
    try {
      seated = co_await PartyService::read()->copyTable(*party->id, tables);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "combine orders: seating the party at the order's table failed:" << e.what();
    }
    if (!seated) qCWarning(lcUi) << "combine orders: the party was not seated at the order's table";
  }
  co_return ActionAnswer::accepted();
}

// Keeps the party's order of the list: orders A, B and C with B on screen give A and C. Without a
// party the result is empty.
QList<PartyOrder> CombineOrderView::candidates(const Order& order, const std::optional<Party>& party) {
  QList<PartyOrder> out;
  if (!party) return out;
  for (const PartyOrder& o : party->orders)
    if (o.orderID != order.id) out.append(o);
  return out;
}

// A choice without an id gives an empty string, so the list is as long as _selected.
QList<QString> CombineOrderView::selectedOrderIds() const {
  QList<QString> ids;
  for (const PartyOrder& o : _selected) ids.append(o.orderID.value_or(QString()));
  return ids;
}

// A second tap takes the order out again, and a new choice goes to the end: taps on A, C and A
// leave C alone. An id that is not in _orders adds nothing.
void CombineOrderView::toggle(const QString& orderId) {
  const auto at = std::find_if(_selected.begin(), _selected.end(), [&](const PartyOrder& o) { return o.orderID == orderId; });
  if (at != _selected.end()) {
    _selected.erase(at);
  } else {
    for (const PartyOrder& o : _orders)
      if (o.orderID == orderId) _selected.append(o);
  }
  const QList<QString> ids = selectedOrderIds();
  // The id is read back from the row's object name, so this prefix must match the constructor's:
  // "CombineOrderButton_17" gives "17".
  for (ChoiceRow* row : rows())
    row->setChosen(ids.contains(row->objectName().mid(QStringLiteral("CombineOrderButton_").size())));
}

QCoro::Task<bool> CombineOrderView::combine(Navigator* navigator, Order::Ptr order, std::optional<Party> party) {
  if (!navigator) co_return false;
  auto* view = new CombineOrderView(std::move(order), std::move(party), navigator);
  const QVariant result = co_await navigator->showDialog(view, DialogOptions().named("CombineOrderView"));
  co_return dialogAnswer<bool>(result).value_or(false);
}

// --- assigning a server ---

AssignNewStaffView::AssignNewStaffView(QWidget* parent)
    : TableChoiceDialog(QStringLiteral("AssignStaffDialog"), i18n("assignStaff"), parent) {
  addList(QStringLiteral("AssignStaffList"), kCombineOrderListHeight);
  for (const QString& name : staffNames()) {
    ChoiceRow* row = addRow(QStringLiteral("AssignStaffButton_") + name, {name}, kAssignStaffColumn, false);
    if (row) connect(row, &QAbstractButton::clicked, this, [this, name] { choose(name); });
  }
  _assign = new GuardedAction(this,
                                   {.name = QStringLiteral("AssignStaffDone"),
                                    .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                      // With nobody chosen the action ends here and the store is
                                      // not asked.
                                      if (_selected.isEmpty()) co_return ActionAnswer::dropped();
                                      const bool assigned = co_await OrderService::read()->assignStaff(_selected);
                                      co_return ActionAnswer::of(assigned, i18n("handpos.serverNotChanged"));
                                    },
                                    .onAccepted = [this]() -> QCoro::Task<> {
                                      closeDialog(this, true);
                                      co_return;
                                    }});
  // The button's own handler is empty because attach() ties it to the action; the combine dialog
  // triggers its action by hand, since an empty choice closes it.
  _assign->attach(addDone(QStringLiteral("AssignStaffDoneButton"), [] {}));
}

// Without store data the list is empty and the dialog has no rows.
QList<QString> AssignNewStaffView::staffNames() {
  QList<QString> names;
  if (const std::shared_ptr<const Data> data = DataService::read()->state())
    for (const auto& staff : data->staffs) names.append(staff.nickName);
  return names;
}

// The nick name is the row's text and also the value sent to the store, so the mark is found by
// comparing the first column.
void AssignNewStaffView::choose(const QString& name) {
  _selected = name;
  for (ChoiceRow* row : rows()) row->setChosen(row->texts().value(0) == _selected);
}

QCoro::Task<bool> AssignNewStaffView::assign(Navigator* navigator) {
  if (!navigator) co_return false;
  auto* view = new AssignNewStaffView(navigator);
  const QVariant result = co_await navigator->showDialog(view, DialogOptions().named("AssignNewStaffView"));
  co_return dialogAnswer<bool>(result).value_or(false);
}

}  // namespace handpos
