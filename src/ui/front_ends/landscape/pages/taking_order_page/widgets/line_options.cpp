/*
 * Works out which sizes, options and combo items a line on the order can take, and turns a tap
 * into a store call. LineOptions::of() joins a selected row with the option rules of its item;
 * plan() runs a tap through these rules and gives a call or a refusal text, and sendRowCall()
 * carries the call out on TakingOrder. The two completion coroutines use the same route to give
 * new lines and combo choices their defaults. A LineOptions describes the order at the moment it
 * is made, so it is made anew after each call.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"

#include <algorithm>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/order/order.h"
#include "models/order/order_combo_detail.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/option_refusal_text.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

const QString kDetailRow = QStringLiteral("detail");
const QString kComboRow = QStringLiteral("combo_detail");

// The rules of an item line: its menu-book entry (the item and the menu's prices of it), else
// the catalogue's item without menu prices.
std::shared_ptr<options::OptionRules> _rulesOf(const OrderDetail& line) {
  // A line without a menu id is looked up under menu 0. An entry that holds no item counts as not
  // found, and the catalogue is tried next.
  if (const auto entry = LocalStorage::getMenuBookItem(line.menuID.value_or(0), line.menuItemID); entry && entry->menuItem)
    return std::make_shared<options::OptionRules>(entry->menuItem, entry->prices, options::Policy::counter());
  const auto* listed = LocalStorage::menuItemMap().find(line.menuItemID);
  // Null means that neither source knows the item; ofLine() then gives no LineOptions.
  if (!listed || !*listed) return nullptr;
  return std::make_shared<options::OptionRules>(*listed, QList<std::shared_ptr<MenuMenuItemPrice>>{},
                                                options::Policy::counter());
}

}  // namespace

// The result holds both a line and its rules, so the methods below use them without a null test.
std::optional<LineOptions> LineOptions::ofLine(const OrderDetail::Ptr& line) {
  if (!line) return std::nullopt;
  std::shared_ptr<options::OptionRules> rules = _rulesOf(*line);
  if (!rules) return std::nullopt;
  return LineOptions(std::move(rules), line, std::nullopt);
}

// Serves item lines and combo choices; other row types give nothing, and so does a row that is no
// longer in the order.
std::optional<LineOptions> LineOptions::of(const SelectedOrderItem& row) {
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) return std::nullopt;
  if (row.rowType == kDetailRow) return ofLine(order->getDetail(row.rowId));
  if (row.rowType != kComboRow) return std::nullopt;
  // The parent path of a choice is used whole as the id of its line.
  const OrderDetail::Ptr parent = order->getDetail(row.parentPath.value_or(QString()));
  std::optional<OrderComboDetail> choice = parent ? parent->getCombo(row.rowId) : std::nullopt;
  if (!choice) return std::nullopt;
  std::optional<LineOptions> out = ofLine(parent);
  // A choice shares the rules of its line. Setting _choice is what makes the other methods answer
  // for the choice instead of the line.
  if (out) out->_choice = std::move(choice);
  return out;
}

// For a line this is the menu-book item, else the catalogue's. For a choice it is the item as the
// parent's section lists it, because that entry can differ from the catalogue's item of the same
// id, which is only the fallback. The result can be null.
std::shared_ptr<MenuItem> LineOptions::ownItem() const {
  if (!_choice) {
    if (const auto entry = LocalStorage::getMenuBookItem(_line->menuID.value_or(0), _line->menuItemID); entry && entry->menuItem)
      return entry->menuItem;
    const auto* listed = LocalStorage::menuItemMap().find(_line->menuItemID);
    return listed ? *listed : nullptr;
  }
  const auto* parent = LocalStorage::menuItemMap().find(_line->menuItemID);
  if (parent && *parent)
    if (const auto section = (*parent)->getComboSection(_choice->comboSectionID.value_or(QString())))
      if (const auto item = section->getComboItem(_choice->menuItemID); item && item->menuItem) return item->menuItem;
  const auto* listed = LocalStorage::menuItemMap().find(_choice->menuItemID);
  return listed ? *listed : nullptr;
}

QList<qint64> LineOptions::variantIds() const {
  if (!_choice) return _rules->variantIds();
  QList<qint64> out;
  for (const ComboItemPrice& price : _rules->choiceVariants(_choice->comboSectionID.value_or(QString()), _choice->menuItemID))
    if (price.variantId) out.append(*price.variantId);
  return out;
}

std::optional<qint64> LineOptions::currentVariant() const { return _choice ? _choice->variantID : _line->variantID; }

QList<std::shared_ptr<ModifierGroup>> LineOptions::groups() const {
  const std::shared_ptr<MenuItem> item = ownItem();
  return item ? groupsOf(*item) : QList<std::shared_ptr<ModifierGroup>>{};
}

QList<std::shared_ptr<ModifierGroup>> LineOptions::groupsOf(const MenuItem& item) const {
  QList<std::shared_ptr<ModifierGroup>> out;
  // A group whose options are all withheld is dropped, so no heading appears with nothing under
  // it.
  for (const auto& group : _rules->offeredGroups(item))
    if (!_rules->offeredOptions(*group).isEmpty()) out.append(group);
  return out;
}

QList<ModifierItem> LineOptions::optionsOf(const ModifierGroup& group) const { return _rules->offeredOptions(group); }

bool LineOptions::holds(qint64 optionId) const {
  // Generic, so it takes the modifier list of a choice as well as that of a line, whatever their
  // container types.
  const auto has = [&](const auto& list) {
    return std::any_of(list.begin(), list.end(), [&](const OrderModifierDetail& m) { return m.modifierItemID == optionId; });
  };
  return _choice ? has(_choice->modifierList) : has(_line->modifierList);
}

QList<std::shared_ptr<ComboItem>> LineOptions::comboItems(const ComboSection& section) const {
  return _rules->offeredComboItems(section);
}

// For a choice the tap also names the section and the chosen item, which tells the rules that the
// size belongs to the choice and not to the line. For a line both stay unset.
options::Tap LineOptions::variantTap(qint64 variantId) const {
  options::Tap tap{options::Tap::Kind::pick, options::StepKind::variant, 0, {}, variantId, std::nullopt};
  if (_choice) {
    tap.sectionId = _choice->comboSectionID.value_or(QString());
    tap.comboChoice = _choice->menuItemID;
  }
  return tap;
}

options::Tap LineOptions::optionTap(qint64 groupId, qint64 optionId) const {
  // Starting from the size tap keeps the section and choice already filled in; only the step and
  // its id are changed.
  options::Tap tap = variantTap(optionId);
  tap.step = options::StepKind::modifierGroup;
  tap.stepId = groupId;
  return tap;
}

options::Tap LineOptions::comboTap(const QString& sectionId, qint64 menuItemId) {
  // A tile adds the item: in a section of one it takes the place of the last choice, and it is
  // refused in a full section, or for an item already chosen where the section takes each once.
  return {options::Tap::Kind::add, options::StepKind::comboSection, 0, sectionId, menuItemId, std::nullopt};
}

// Changes nothing in the order. The rules apply the tap to a request body made from the line, and
// the bodies before and after give the store call. There are three results: a refusal text, an
// empty plan when the tap alters nothing, or a call with an empty text.
LineOptions::Plan LineOptions::plan(const options::Tap& tap) const {
  const OrderDetailReqBody before = _rules->fromLine(*_line);
  const options::TapAnswer answer = _rules->tap(before, tap);
  if (answer.refusal != options::Refusal::none) return {{}, _refusalText(tap, answer.refusal)};
  if (!answer.changed) return {};
  return {options::storeCallOf(before, answer.body, tap), QString()};
}

// Finds the name and upper limit to put into the message. Steps other than a combo section or
// modifier group, and ones not found, leave the name empty and the limit 0.
QString LineOptions::_refusalText(const options::Tap& tap, options::Refusal refusal) const {
  const qint64 language = optionLanguage();
  QString name;
  qint64 max = 0;
  if (tap.step == options::StepKind::comboSection) {
    const auto* parent = LocalStorage::menuItemMap().find(_line->menuItemID);
    const auto section = parent && *parent ? (*parent)->getComboSection(tap.sectionId) : nullptr;
    if (section) {
      name = section->sectionName.value_or(QString());
      max = section->maxSelections;
    }
  } else if (tap.step == options::StepKind::modifierGroup) {
    for (const auto& group : groups())
      if (group->id == tap.stepId) {
        name = ItemNameUtil::getModifierGroupName(group->id, language);
        max = group->maxSelections;
      }
  }
  return optionRefusalText(refusal, name, max);
}

// Reports only the first requirement still open, so the cashier meets them one at a time. An empty
// text means the line is complete.
QString LineOptions::unmetText() const {
  const QList<options::Unmet> unmet = _rules->validate(_rules->fromLine(*_line));
  if (unmet.isEmpty()) return {};
  const options::Unmet& first = unmet.first();
  QString name;
  qint64 min = 0;
  qint64 max = 0;
  if (first.kind == options::StepKind::comboSection) {
    const auto* parent = LocalStorage::menuItemMap().find(_line->menuItemID);
    if (const auto section = parent && *parent ? (*parent)->getComboSection(first.sectionId) : nullptr) {
      name = section->sectionName.value_or(QString());
      min = section->minSelections;
      max = section->maxSelections;
    }
  } else if (first.kind == options::StepKind::modifierGroup) {
    // A group's limits are taken from the rules' own steps, while those of a combo section above
    // come from the catalogue's section.
    for (const options::Step& step : _rules->steps())
      if (step.kind == first.kind && step.id == first.id) {
        min = step.min;
        max = step.max;
      }
    name = ItemNameUtil::getModifierGroupName(first.id, optionLanguage());
  }
  return optionUnmetText(first, name, min, max);
}

// Only the first call is handed out. The rest are worked out again once the store has taken it,
// since each call changes the line they are based on.
std::optional<options::StoreCall> LineOptions::nextNewLineCall() const {
  if (_choice || !_line) return std::nullopt;
  const QList<options::StoreCall> calls = options::newLineCalls(*_rules, *_line);
  if (calls.isEmpty()) return std::nullopt;
  return calls.first();
}

std::optional<options::StoreCall> LineOptions::nextNewChoiceCall() const {
  if (!_choice) return std::nullopt;
  const QList<options::StoreCall> calls = options::newChoiceCalls(*_rules, *_choice);
  if (calls.isEmpty()) return std::nullopt;
  return calls.first();
}

QString optionRequirementText(qint64 min, qint64 max) {
  const options::Requirement requirement = options::requirementOf(min, max);
  if (requirement.kind == options::Requirement::Kind::none) return {};
  return selectionRequirementText(requirement.min, requirement.max);
}

QString optionRefusalText(options::Refusal refusal, const QString& name, qint64 max) {
  // The leading :: reaches the shared function in the global namespace. Without it the name would
  // find this three-argument function first and hide the other.
  return ::optionRefusalText(refusal, name, max, i18n(QStringLiteral("option.notOffered")));
}

// Takes the row by shared pointer and the widget by QPointer: the row has to last through the
// waits, while the widget may disappear and then only the alert is left out.
QCoro::Task<> tapRowOption(QPointer<QWidget> where, SelectedOrderItem::Ptr row, options::Tap tap) {
  if (!row) co_return;
  const std::optional<LineOptions> line = LineOptions::of(*row);
  if (!line) co_return;
  const LineOptions::Plan plan = line->plan(tap);
  if (!plan.refusal.isEmpty()) {
    if (where) co_await InfoAlert::show(where, plan.refusal);
    co_return;
  }
  co_await sendRowCall(plan.call, row);
}

// Sends one call and logs a failure instead of throwing, so callers see the result only by reading
// the order again.
QCoro::Task<> sendRowCall(options::StoreCall call, SelectedOrderItem::Ptr row, std::optional<double> value) {
  using Kind = options::StoreCall::Kind;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  try {
    switch (call.kind) {
      case Kind::setVariant:
        co_await order->setVariant(row, call.id);
        break;
      case Kind::toggleOption:
        co_await order->addModifier(row, call.id);
        break;
      case Kind::addChoice: {
        // The call carries just ids, so the combo item is looked up again in its section of the
        // parent item. Each link may be missing, and then nothing is sent.
        const std::optional<LineOptions> line = row ? LineOptions::of(*row) : std::nullopt;
        const auto* parent = line ? LocalStorage::menuItemMap().find(line->line()->menuItemID) : nullptr;
        const auto section = parent && *parent ? (*parent)->getComboSection(call.sectionId) : nullptr;
        const auto item = section ? section->getComboItem(call.id) : nullptr;
        if (!item) {
          qCWarning(lcUi) << "options: the combo item is not offered with the line";
          break;
        }
        // A copy, because the found item is shared with the catalogue and must not get this call's
        // section id written into it.
        ComboItem choice = *item;
        choice.sectionId = call.sectionId;
        // No row is passed here, unlike for the other calls, so the selection must already be on
        // the right line; completeNewLine() sees to that before each add.
        co_await order->addComboItem(choice, value);
        // Gives the new choice its own defaults before this call counts as done, so the caller
        // goes on with a finished choice.
        co_await completeNewChoice();
        break;
      }
      case Kind::none:
      case Kind::setOptionQuantity:
      case Kind::removeChoice:
        break;
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "options: the change was not made:" << e.what();
  }
}

QCoro::Task<> completeNewChoice() {
  // The add selected the new choice; it takes its own default size and options, as the rules
  // make a new choice, one call at a time, each worked out on the choice as the store holds it
  // then (a pick the cashier made meanwhile stays).
  const auto& selection = SelectedOrderItems::read()->state();
  // Runs only when exactly one combo choice is selected, as it is after an add that succeeded.
  if (selection.size() != 1 || selection.first()->rowType != kComboRow) co_return;
  // Kept apart from the selection, which can change during the waits below.
  const SelectedOrderItem::Ptr row = selection.first();
  QList<options::StoreCall> sent;
  // If the rules ask for a size and two options, three rounds send them and the fourth finds no
  // call and ends. The limit of 16 stops the loop should the calls keep changing without coming to
  // an end.
  for (int step = 0; step < 16; ++step) {
    // Read again in each round, so the next call rests on what the store now holds. A call that
    // failed comes up again unchanged, and the check on sent ends the loop.
    const std::optional<LineOptions> choice = LineOptions::of(*row);
    const std::optional<options::StoreCall> call = choice ? choice->nextNewChoiceCall() : std::nullopt;
    if (!call || sent.contains(*call)) co_return;  // done, or a call the store did not take
    sent << *call;
    const options::StoreCall next = *call;
    co_await sendRowCall(next, row);
  }
}

// Gives a newly added line its default size, options and combo choices, in the same rounds as
// completeNewChoice(). The limit is higher, at 32, and an add among its calls runs that function
// to its end within one round.
QCoro::Task<> completeNewLine() {
  const auto& selection = SelectedOrderItems::read()->state();
  if (selection.size() != 1 || selection.first()->rowType != kDetailRow) co_return;
  const SelectedOrderItem::Ptr row = selection.first();
  QList<options::StoreCall> sent;
  for (int step = 0; step < 32; ++step) {
    const std::optional<LineOptions> line = LineOptions::of(*row);
    const std::optional<options::StoreCall> call = line ? line->nextNewLineCall() : std::nullopt;
    // Leaves only the loop, not the function, because the selection may still have to be put back
    // below.
    if (!call || sent.contains(*call)) break;  // done, or a call the store did not take
    sent << *call;
    // A combo choice's add selects the new choice; each call goes on the line itself.
    if (call->kind == options::StoreCall::Kind::addChoice) SelectedOrderItems::read()->replaceSelectionWithOne(row);
    const options::StoreCall next = *call;
    co_await sendRowCall(next, row);
  }
  // An add as the last call leaves its choice selected, so the selection returns to the line. If
  // nothing was sent it is left as it is.
  if (!sent.isEmpty()) SelectedOrderItems::read()->replaceSelectionWithOne(row);
}

}  // namespace landscape
