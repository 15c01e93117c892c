/*
 * Lists the floor's other parties in a dialog and merges the chosen ones into one party through
 * the party service. The constructor lays out the texts, the list and the done button, then starts
 * the load, which fills the rows once the parties arrive. Taps change one list of chosen ids, from
 * which both the rows' marks and the request are taken. The static entry point shows the dialog
 * and turns its closing value into a bool.
 */
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"

#include "services/store/party/party_service.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace {
constexpr int kCombinePartyListHeight = 250;
// Tables, server (30 %), guests, amount, and a narrow column (5 %) for the check mark.
const QList<double> kCombinePartyShares{0, 0.3, 0, 0, 0.05};
}  // namespace

CombinePartyView::CombinePartyView(Party party, QString tableName, std::optional<QString> floorType, QWidget* parent)
    : TableChoiceDialog(QStringLiteral("CombinePartyDialog"), i18n("combineParty"), parent), _party(std::move(party)),
      _tableName(std::move(tableName)), _floorType(std::move(floorType)) {
  addLine(i18n("selectCombineParty"), QStringLiteral("CombinePartyPrompt"));
  addLine(i18n("table&Party", {{"tableName", _tableName}}), QStringLiteral("CombinePartyTable"));
  addHeader({i18n("combinedView.table"), i18n("combinedView.server"), i18n("combinedView.guest"),
             i18n("combinedView.amount"), QString()},
            kCombinePartyShares, int(ResponsiveUtils::getCombinePartyPopupTittleFontSize().value_or(13)));
  addList(QStringLiteral("CombinePartyList"), kCombinePartyListHeight);
  _combine = new GuardedAction(
      this,
      {.name = QStringLiteral("CombinePartyDone"),
       .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         const QString mainParty = _party.id.value_or(QString());
         const bool combined = co_await PartyService::read()->combineParty(mainParty, _selected, _floorType);
         co_return ActionAnswer::of(combined, i18n("handpos.partiesNotCombined"));
       },
       .onAccepted = [this]() -> QCoro::Task<> {
         // This true is the value that combine() hands to its caller.
         closeDialog(this, true);
         co_return;
       }});
  // Nothing chosen is nothing combined: the dialog closes as a cancel and sends nothing.
  addDone(QStringLiteral("CombinePartyDoneButton"), [this] {
    // While a request runs, a further press neither closes the dialog nor starts a second one.
    if (_combine->isRunning()) return;
    if (_selected.isEmpty()) closeDialog(this, false);
    else _combine->trigger();
  });
  spawn(_load(), this);
}

QList<Party> CombinePartyView::offered(QList<Party> parties, const std::optional<QString>& partyId) {
  qsizetype found = -1;
  int matches = 0;
  for (qsizetype i = 0; i < parties.size(); ++i) {
    // Two empty optionals compare equal, so without the first test a party with no id would match
    // a missing partyId.
    if (parties[i].id && parties[i].id == partyId) {
      found = i;
      ++matches;
    }
  }
  // With ids A, B, C and partyId B, one match leaves A and C; with B there twice, both stay in the
  // list.
  if (matches == 1) parties.removeAt(found);
  return parties;
}

QCoro::Task<> CombinePartyView::_load() {
  // The view may be destroyed while the request is awaited, so members are touched only after this
  // pointer is tested, on the failure path too.
  QPointer<CombinePartyView> self(this);
  try {
    QList<Party> parties = co_await PartyService::read()->getParties(_floorType);
    if (!self) co_return;
    _parties = offered(std::move(parties), _party.id);
  } catch (const std::exception& e) {
    if (!self) co_return;
    qCWarning(lcUi) << "combine parties: the parties did not load:" << e.what();
  }
  // Set after a failed load as well: it tells that the attempt has ended, not that parties
  // arrived.
  _loaded = true;
  _showParties();
}

void CombinePartyView::_showParties() {
  clearRows();
  for (const Party& party : _parties) {
    QStringList tables;
    for (const std::optional<QString>& t : party.tables) tables << t.value_or(QString());
    const QString id = party.id.value_or(QString());
    // The object name carries the party's id, and toggle() reads it back, so the prefix must be
    // the same in both places.
    ChoiceRow* row = addRow(QStringLiteral("CombinePartyButton_") + id,
                            {tables.join(QStringLiteral(", ")), party.createdBy.value_or(QString()),
                             party.partySize ? QString::number(*party.partySize) : QString(),
                             MathUtils::currencyFormat(party.amountDue.value_or(0))},
                            kCombinePartyShares, true);
    if (!row) continue;
    row->setChosen(_selected.contains(id));
    connect(row, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
  }
}

void CombinePartyView::toggle(const QString& partyId) {
  // Ids stay unique and in the order they were chosen.
  if (_selected.contains(partyId)) _selected.removeAll(partyId);
  else _selected.append(partyId);
  // Cutting the prefix from "CombinePartyButton_42" gives "42", the id to look up.
  for (ChoiceRow* row : rows())
    row->setChosen(_selected.contains(row->objectName().mid(QStringLiteral("CombinePartyButton_").size())));
}

QCoro::Task<bool> CombinePartyView::combine(Navigator* navigator, Party party, QString tableName,
                                            std::optional<QString> floorType) {
  if (!navigator) co_return false;
  auto* view = new CombinePartyView(std::move(party), std::move(tableName), std::move(floorType), navigator);
  const QVariant result = co_await navigator->showDialog(view, DialogOptions().named("CombinePartyView"));
  // A dialog closed without a bool answer counts as not combined.
  co_return dialogAnswer<bool>(result).value_or(false);
}
