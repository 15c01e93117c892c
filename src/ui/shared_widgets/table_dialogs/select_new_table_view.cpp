/*
 * Offers a floor's tables as a single choice and turns that choice into either a returned name or
 * a party's move on the server. The constructor builds an empty list and the Done button, then
 * starts _load, which fills _tables and draws the rows once the service has answered. pickTable
 * and moveParty open the view and await its closing value. With no party, _done closes with the
 * name; otherwise it triggers _move, which closes with true when the server agrees. An empty
 * _selected stands for no choice.
 */
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"

#include <algorithm>

#include "services/store/floor_plan/floor_plan_service.h"
#include "services/store/party/party_service.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace {
constexpr int kSelectTableListHeight = 400;
const QList<double> kSelectTableColumn{1.0};
}  // namespace

SelectNewTableView::SelectNewTableView(Options options, QWidget* parent)
    : TableChoiceDialog(QStringLiteral("SelectNewTableDialog"), i18n("selectNewTable"), parent), _o(std::move(options)) {
  addList(QStringLiteral("SelectNewTableList"), kSelectTableListHeight);
  addDone(QStringLiteral("SelectNewTableDoneButton"), [this] { _done(); });
  if (_o.partyId) {
    // Created only when a party is given, so the work may dereference partyId and _done may use
    // _move once it has ruled out the case without a party.
    _move = new GuardedAction(this, {.name = QStringLiteral("SelectNewTableMove"),
                                     .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       const bool moved = co_await PartyService::read()->createPartyTable(
                                           *_o.partyId, _selected, _o.floorType);
                                       co_return ActionAnswer::of(moved, i18n("handpos.tableNotSwitched"));
                                     },
                                     .onAccepted = [this]() -> QCoro::Task<> {
                                       closeDialog(this, true);
                                       co_return;
                                     }});
  }
  // Comes after addList, because addRow returns null while there is no list to put rows in.
  spawn(_load(), this);
}

QList<QString> SelectNewTableView::offered(QList<QString> names, const std::optional<QString>& leaveOut) {
  if (leaveOut) names.removeAll(*leaveOut);
  // The comparison is case-sensitive by character code, so "T2" comes before "bar1": capitals have
  // lower codes than small letters.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return names;
}

QCoro::Task<> SelectNewTableView::_load() {
  // The view can be deleted while the request is pending. Members may be touched after the await
  // only once this pointer has been checked, on the failure path as well.
  QPointer<SelectNewTableView> self(this);
  try {
    const QString floorType = _o.floorType.value_or(FloorPlanService::kDineIn);
    QList<QString> names = co_await FloorPlanService::getFloorPlanTables(floorType);
    if (!self) co_return;
    _tables = offered(std::move(names), _o.currentTableName);
  } catch (const std::exception& e) {
    if (!self) co_return;
    qCWarning(lcUi) << "table picker: the tables did not load:" << e.what();
    LoadingWidget::showMessage(FailureText::of(e), 3000, LoadingWidget::Position::center);
  }
  // Also reached after a failure, so _loaded means that loading has ended, not that there are
  // tables.
  _loaded = true;
  _showTables();
}

void SelectNewTableView::_showTables() {
  clearRows();
  for (const QString& name : _tables) {
    ChoiceRow* row = addRow(QStringLiteral("SelectNewTableButton_") + name, {name}, kSelectTableColumn, false);
    if (!row) continue;
    // Restores the mark on fresh rows, including a choice made through choose() before the tables
    // arrived.
    row->setChosen(name == _selected);
    connect(row, &QAbstractButton::clicked, this, [this, name] { choose(name); });
  }
}

void SelectNewTableView::choose(const QString& table) {
  _selected = table;
  // Setting every row, not just the clicked one, is what clears the previous choice. Rows are
  // matched by their first text, the table name.
  for (ChoiceRow* row : rows()) row->setChosen(row->texts().value(0) == _selected);
}

void SelectNewTableView::_done() {
  if (_selected.isEmpty()) return;
  if (!_o.partyId) {
    closeDialog(this, _selected);
    return;
  }
  _move->trigger();
}

QCoro::Task<std::optional<QString>> SelectNewTableView::pickTable(Navigator* navigator,
                                                                  std::optional<QString> currentTableName,
                                                                  std::optional<QString> floorType) {
  if (!navigator) co_return std::nullopt;
  auto* view = new SelectNewTableView({.currentTableName = currentTableName, .floorType = floorType}, navigator);
  const QVariant result = co_await navigator->showDialog(view, DialogOptions().named("SelectNewTableView"));
  const std::optional<QString> name = dialogAnswer<QString>(result);
  // A missing answer and an empty name both become nullopt, so callers have one case to test.
  if (!name || name->isEmpty()) co_return std::nullopt;
  co_return name;
}

QCoro::Task<bool> SelectNewTableView::moveParty(Navigator* navigator, std::optional<QString> currentTableName,
                                                QString partyId, std::optional<QString> floorType) {
  if (!navigator) co_return false;
  auto* view = new SelectNewTableView(
      {.currentTableName = currentTableName, .partyId = std::move(partyId), .floorType = floorType}, navigator);
  const QVariant result = co_await navigator->showDialog(view, DialogOptions().named("SelectNewTableView"));
  // A dialog closed without an answer counts as not moved.
  co_return dialogAnswer<bool>(result).value_or(false);
}
