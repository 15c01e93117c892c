/*
 * Shows one order line on the kiosk and walks the guest through its options step by step: the
 * combo sections together, then sizes and modifier groups. The constructor sets up three guarded
 * actions and prepares rules and steps; build() then redraws the card, the current step and the
 * footer from the line the store last sent. A tap goes through _tapOn, which lets the rules work
 * out the new line, stores the resulting call in _call and triggers _tap to send it. _call,
 * _pending, _advance and _openChoice carry that one tap from the handler to its answer, so a
 * second tap must not get in while a call runs. The next button checks the current step against
 * the rules, and on the last step _done asks the order service whether the order is valid before
 * the page closes.
 */
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/store/data/data_service.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/option_holders.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"
#include "ui/front_ends/kiosk/pages/combo_item_options_page/kiosk_combo_item_options_page.h"
#include "ui/front_ends/kiosk/widgets/combo_section.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_question.h"
#include "ui/front_ends/kiosk/widgets/kiosk_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/option_refusal_text.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace kiosk {
namespace options_page {

constexpr char32_t kMinusGlyph = 62238;
constexpr char32_t kPlusGlyph = 0xf3a7;  // the icon set's plus (as on the cart)
// Shown when the validity check comes back without any response, as opposed to a response that
// names a reason.
const QString kNoAnswer =
    QStringLiteral("An error occurred during the operation. Please return to the start and place your order again.");

// Drawing must not fail for want of a language, so when reading the provider throws, the id 1 is
// used.
qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// A missing order index counts as 0, so such entries sort level with an explicit 0 and ahead of
// positive ones.
qint64 _index(const std::optional<qint64>& v) { return v.value_or(0); }

// The name becomes the label's Qt object name, not its text. The label wraps, and belongs to the
// given parent, which deletes it.
QLabel* _text(QWidget* parent, const QString& name, const QString& text, int size, bool bold, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setFont(bold ? KitStyle::boldFont(ThemeScope::current(), spi(size)) : KitStyle::font(ThemeScope::current(), spi(size)));
  KitStyle::inkText(label, ink);
  return label;
}

// Builds a step or footer button. Being disabled wins over being filled, so a chosen but disabled
// button is still drawn in the disabled inks.
Button* _button(QWidget* parent, const QString& key, const QString& text, int w, int h, int size, bool filled,
                std::function<void()> onPressed, bool enabled = true) {
  Button::Options o;
  o.key = key;
  o.text = text;
  o.width = w;
  o.height = h;
  o.fontSize = spi(size);
  o.fontWeight = QFont::Bold;
  o.radius = ri(10);
  o.elevation = 0;
  o.backgroundInk = !enabled ? KitStyle::Ink::disabledFill : filled ? KitStyle::Ink::primary : KitStyle::Ink::cardFill;
  o.borderInk = !enabled ? KitStyle::Ink::disabledFill : filled ? KitStyle::Ink::primary : KitStyle::Ink::outline;
  o.textInk = !enabled ? KitStyle::Ink::mutedText : filled ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
  // A disabled button gets no handler at all, besides being disabled as a widget.
  if (enabled) o.onPressed = std::move(onPressed);
  auto* button = new Button(o, parent);
  button->setEnabled(enabled);
  return button;
}

// Reads the line afresh from the option holders. It may be null, so callers check it, and nobody
// should keep the result past a store call, which can replace the line.
OrderDetail::Ptr _line() { return OptionHolders::firstOrderDetail(); }

// How many of an option the line holds: 0 without a line or when the option is not on it,
// otherwise the quantity of the first entry with that id.
qint64 _optionQuantity(const OrderDetail* line, qint64 optionId) {
  if (!line) return 0;
  for (const OrderModifierDetail& m : line->modifierList)
    if (m.modifierItemID == optionId) return m.quantity;
  return 0;
}

}  // namespace options_page

using namespace options_page;

// Turns the rules' refusal into the guest's text; the name and maximum come from the group or
// section that was tapped, and are empty and 0 where the caller has none.
QString KioskModificationsPage::refusalText(options::Refusal refusal, const QString& name, qint64 max) {
  return optionRefusalText(refusal, name, max, i18n(QStringLiteral("tabletOrder.error.itemNotOffered")));
}

// The range put before a group's name in the step title. With a minimum of 1 and a maximum of 3 it
// gives "1-3 "; with a minimum of 0 it gives the upTo text followed by "3 ". A maximum below 1
// adds no number, so a minimum of 2 then gives "2-". Groups of type "0" get no range.
QString KioskModificationsPage::countText(const ModifierGroup& group, const QString& upTo) {
  if (group.type.value_or(QString()) == QStringLiteral("0")) return {};
  QString text = group.minSelections < 1 ? upTo : QString::number(group.minSelections) + QLatin1Char('-');
  if (group.maxSelections >= 1) text += QString::number(group.maxSelections) + QLatin1Char(' ');
  return text;
}

// Joins the names of the line's options in one group for the summary on the card. An option taken
// twice reads as its name followed by "* 2"; a single one shows its name alone.
QString KioskModificationsPage::groupSummary(const OrderDetail& line, qint64 groupId, qint64 language) {
  QStringList texts;
  for (const OrderModifierDetail& m : line.modifierList) {
    if (m.modifierGroupID != groupId) continue;
    QString text = ItemNameUtil::getModifierName(m.modifierItemID, language);
    if (m.quantity >= 2) text += QStringLiteral("* ") + QString::number(m.quantity);
    texts << text;
  }
  QString shown = shortListText(texts);
  // Takes out all round brackets, so any that belong to an option's own name go as well.
  shown.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  return shown;
}

// The actions are created before _prepare() and the trigger that follows it, because the trigger
// uses _start. isComboSending() also reads both _tap and _start, so neither may be left out.
KioskModificationsPage::KioskModificationsPage(bool isEditing, QWidget* parent) : PageBase(parent), _isEditing(isEditing) {
  setObjectName("KioskModificationsPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);

  GuardedAction::Options done;
  done.name = QStringLiteral("KioskModificationsPageDone");
  // The work captures nothing of the page: it asks the order service and turns a missing response
  // or a stated reason into a refusal, which keeps the page open.
  done.work = [](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    const std::optional<OrderInvalidResponse> answer = co_await OrderService::read()->isValidOrder();
    if (!answer) co_return ActionAnswer::refused(kNoAnswer);
    if (answer->hasInvalidReason()) co_return ActionAnswer::refused(*answer->reason);
    co_return ActionAnswer::accepted();
  };
  // Reached once the order was found valid; closing is all that is left, since the choices were
  // already sent tap by tap.
  done.onAccepted = [this]() -> QCoro::Task<> {
    _close();
    co_return;
  };
  _done = new GuardedAction(this, done);

  GuardedAction::Options tap;
  tap.name = QStringLiteral("KioskModificationsPageTap");
  tap.mask = false;  // the page stays usable; a tap meanwhile sends nothing
  tap.failureText = QStringLiteral("The choice could not be changed. Please try again.");
  // Sends the call that _tapOn left in _call. For an added combo choice it goes on to send that
  // choice's defaults, so the action stays running, and further taps stay blocked, until those are
  // in place too.
  tap.work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    // The page can be destroyed while a call is under way. The guard is checked after the wait,
    // and the call and item are copied to locals first so that they outlive the page.
    QPointer<KioskModificationsPage> self(this);
    const options::StoreCall call = _call;
    const MenuItem::Ptr item = _item ? _item->menuItem : nullptr;
    const options::CallFailure failed = co_await options::sendStoreCall(call, item);
    // Passes a failed call on as an exception before anything relies on its result, so neither the
    // defaults nor the accepted branch follows a failure.
    failed.rethrow();
    if (!self) co_return ActionAnswer::dropped();
    if (call.kind == options::StoreCall::Kind::addChoice) {
      // The service selects the combo line it added; none when nothing was added.
      const std::optional<OrderComboDetail> added = OptionHolders::firstComboLine();
      // Without a selected combo line there is nothing to give defaults to or to open options for,
      // so the tap ends as refused.
      if (!added || !added->id) co_return ActionAnswer::refused(QStringLiteral("The choice could not be added."));
      const options::CallFailure started = co_await _choiceStart(call);
      started.rethrow();
    }
    co_return ActionAnswer::accepted();
  };
  tap.onAccepted = [this]() -> QCoro::Task<> {
    // A choice with steps of its own opens its options page; moving to the next step does not
    // apply to it, so the branch returns here.
    if (_openChoice) {
      co_await _afterComboAdd();
      co_return;
    }
    // _advance is set by _tapOn for a pick in a group of type "0". The range check guards the
    // access to _steps below.
    if (!_advance || !_rules || _step >= _steps.size()) co_return;
    // A choice step moves on by itself once the store holds its pick and the step is met.
    const OrderDetail::Ptr line = options_page::_line();
    if (!line) co_return;
    const Step& step = _steps.at(_step);
    // Validates the line as the store now holds it, not the answer _tapOn predicted, so the page
    // moves on from what was really stored.
    const QList<options::Unmet> unmet = _rules->validate(_rules->fromLine(*line));
    // Only the current group's own rule counts here; unmet groups on later steps must not hold the
    // guest back.
    const bool met = std::none_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) {
      return u.kind == options::StepKind::modifierGroup && step.group && u.id == step.group->id;
    });
    // With a minimum of 2 and one option picked, the step stays open and the guest is told that 2
    // are needed.
    if (!met) {
      LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.option.mustSelect"), {{"min", QString::number(step.rule.min)}}),
                                 3000, LoadingWidget::Position::center);
      co_return;
    }
    // The last step stays on screen: finishing the item is left to the next button.
    if (_step < _steps.size() - 1) {
      ++_step;
      build();
    }
  };
  _tap = new GuardedAction(this, tap);

  GuardedAction::Options start;
  start.name = QStringLiteral("KioskModificationsPageStart");
  start.mask = false;
  start.failureText = QStringLiteral("The choice could not be changed. Please try again.");
  // Sends the defaults of a new line one after the other, in the order the rules gave them. The
  // first failure ends the run, and the defaults sent before it stay on the line.
  start.work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
    QPointer<KioskModificationsPage> self(this);
    // The list is copied because the loop continues across waits, during which the page and its
    // _startCalls may go away.
    const QList<options::StoreCall> calls = _startCalls;
    const MenuItem::Ptr item = _item ? _item->menuItem : nullptr;
    for (const options::StoreCall& call : calls) {
      const options::CallFailure failed = co_await options::sendStoreCall(call, item);
      failed.rethrow();
      // Checked before _choiceStart, which is a member of the page and may not be called once the
      // page is gone.
      if (!self) co_return ActionAnswer::dropped();
      if (call.kind == options::StoreCall::Kind::addChoice) {
        const options::CallFailure started = co_await _choiceStart(call);
        started.rethrow();
      }
      // The defaults of a choice are a second wait, so the page is checked again before the next
      // call.
      if (!self) co_return ActionAnswer::dropped();
    }
    co_return ActionAnswer::accepted();
  };
  _start = new GuardedAction(this, start);

  // Has to come first: it fills _startCalls, tested on the next line, and the rules and steps that
  // build() draws from.
  _prepare();
  if (!_startCalls.isEmpty()) _start->trigger();
  shows({SelectedOrderDetails::providerName, LanguageCode::providerName});
}

// Collects the selected item, its rules and the steps to show. When the item or the store's data
// is missing it returns early, leaving _rules null and _steps empty; the methods that use them
// test for that.
void KioskModificationsPage::_prepare() {
  _item = Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->state();
  const OrderDetail::Ptr line = options_page::_line();
  const std::shared_ptr<const Data> data = DataService::read()->state();
  if (!_item || !_item->menuItem || !data) return;
  _rules = std::make_shared<options::OptionRules>(_item->menuItem, _item->prices, options::Policy::selfOrder());

  // The steps a guest's device offers, in the rules' order; the combo's sections are one step.
  bool combo = false;
  // Walks the rules in order and keeps those whose records can be found. Combo sections just set a
  // flag, as they become one joint step added at the end.
  for (const options::Step& rule : _rules->steps()) {
    if (rule.kind == options::StepKind::comboSection) {
      combo = true;
      continue;
    }
    if (rule.kind == options::StepKind::variant) {
      // The size group is looked up in the store's data first and in the item's own links after
      // that. If neither knows it, the step is left out.
      std::shared_ptr<VariantGroup> sizes;
      for (const std::shared_ptr<VariantGroup>& g : data->variantGroups)
        if (g && g->id == rule.id) sizes = g;
      if (!sizes)
        for (const auto& link : _item->menuItem->variantGroups)
          if (link && link->variantGroupID == rule.id) sizes = link->variantGroup;
      if (sizes) _steps << Step{sizes, nullptr, false, rule};
      continue;
    }
    // Modifier groups come from the item's own links; a rule whose group is not linked there gives
    // no step.
    ModifierGroup::Ptr group;
    for (const auto& link : _item->menuItem->modifierGroups)
      if (link && link->modifierGroup && link->modifierGroup->id == rule.id) group = link->modifierGroup;
    if (group) _steps << Step{nullptr, group, false, rule};
  }

  // A new line takes what the rules start it with and the store has not put on it: the variant
  // of the default price, the default options of the groups shown, the default combo choices.
  if (line && !_isEditing) _startCalls = options::newLineCalls(*_rules, *line);

  // The combo's sections, their choices linked to the catalogue's items (the cards show their
  // pictures, the choice's own options page their modifier groups), each with only the choices
  // a guest may order.
  for (const std::shared_ptr<ComboSection>& section : _item->menuItem->comboSections) {
    if (!section) continue;
    // The section is copied before its items are narrowed to the offered ones, so the list in the
    // shared menu item keeps its full set of choices.
    auto shown = std::make_shared<ComboSection>(*section);
    shown->items = _rules->offeredComboItems(*section);
    _sections << shown;
  }
  // A stable sort keeps sections with equal indexes in the menu's order: indexes 2, none, 0 come
  // out as none, 0, 2.
  std::stable_sort(_sections.begin(), _sections.end(), [](const auto& a, const auto& b) { return _index(a->orderIndex) < _index(b->orderIndex); });
  for (const std::shared_ptr<ComboSection>& section : _sections)
    for (const std::shared_ptr<ComboItem>& choice : section->items) {
      // A choice that already has its catalogue record keeps it, and one without an item id cannot
      // be looked up.
      if (!choice || !choice->menuItemId || choice->menuItem) continue;
      for (const std::shared_ptr<MenuItem>& record : LocalStorage::menuItems())
        if (record && record->id == choice->menuItemId) {
          choice->menuItem = record;
          break;
        }
    }
  // The combo step goes to the front wherever its sections stood among the rules, so _step 0 is
  // the combo whenever there is one. Its rule is left empty; nextClick checks the sections one by
  // one instead.
  if (combo && !_sections.isEmpty()) _steps.prepend(Step{nullptr, nullptr, true, {}});
}

// The single way from a tap to the store. It asks the rules for the resulting line, tells the
// guest about a refusal, and otherwise prepares the state that _tap reads. The name and maximum
// serve just the refusal text.
void KioskModificationsPage::_tapOn(const options::Tap& tap, const QString& name, qint64 max) {
  if (isComboSending() || !_rules) return;  // one call at a time: a tap meanwhile sends nothing
  const OrderDetail::Ptr line = options_page::_line();
  if (!line) return;
  // The answer is worked out from the line the store sent last.
  const OrderDetailReqBody before = _rules->fromLine(*line);
  const options::TapAnswer answer = _rules->tap(before, tap);
  if (answer.refusal != options::Refusal::none) {
    LoadingWidget::showMessage(refusalText(answer.refusal, name, max), 3000, LoadingWidget::Position::center);
    return;
  }
  // The rules allowed the tap but the line stays as it is, so there is nothing to send.
  if (!answer.changed) {
    qCInfo(lcUi) << "kiosk: the tap changes nothing:" << tap.choiceId << tap.sectionId;
    return;
  }
  // Kept for _afterComboAdd, which needs to know which choice was added and whether by the card or
  // the plus button.
  _pending = tap;
  // The call is derived from the difference between the line before and after, together with the
  // tap that caused it.
  _call = options::storeCallOf(before, answer.body, tap);
  // Leaves before _advance and _openChoice are set; that is harmless because _tap, which reads
  // them, is not triggered either.
  if (_call.kind == options::StoreCall::Kind::none) return;
  const Step* step = _step < _steps.size() ? &_steps.at(_step) : nullptr;
  // Moving on by itself needs a pick in a group of type "0" that leaves the option on the line.
  // Tapping a chosen option so that it comes off yields a body without its id, and the guest stays
  // on the step.
  _advance = step && step->group && step->group->type.value_or(QString()) == QStringLiteral("0") &&
             tap.kind == options::Tap::Kind::pick && _call.kind == options::StoreCall::Kind::toggleOption &&
             std::any_of(answer.body.modifierList.begin(), answer.body.modifierList.end(),
                         [&](const OrderDetailReqBodyModifier& m) { return m.modifierId == tap.choiceId; });
  // A choice the rules give no steps has nothing to ask, so its options page is not opened.
  _openChoice = _call.kind == options::StoreCall::Kind::addChoice &&
                !_rules->choiceSteps(tap.sectionId, tap.choiceId).isEmpty();
  // Must come last: the work copies _call as it starts, and the accepted branch goes by the two
  // flags set above.
  _tap->trigger();
}

// Redraws the whole page from the current line and _step. It is called again on every step change,
// so lasting state belongs in members and not in the widgets made here.
void KioskModificationsPage::build() {
  // The old content has to go first, because a Qt widget accepts a single layout and a new one is
  // installed on the next line.
  clearPage(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(10), hi(10), wi(10), 0);
  column->setSpacing(hi(10));
  const OrderDetail::Ptr line = options_page::_line();
  _buildCard(column, line);
  _buildStep(column, line);
  _buildFooter(column);
}

// Draws the upper card: picture, name, description, the choices so far, and the row with quantity,
// total and remove. It also works without a line; the summary is then empty and quantity and total
// are 0.
void KioskModificationsPage::_buildCard(QVBoxLayout* column, const OrderDetail::Ptr& line) {
  const qint64 language = options_page::_language();
  auto* card = new QWidget(this);
  card->setObjectName("ItemDescView");
  card->setFixedHeight(hi(538));
  KitStyle::fill(card, KitStyle::Ink::cardFill);
  auto* outer = new QVBoxLayout(card);
  outer->setContentsMargins(wi(20), hi(20), wi(20), hi(10));
  // The item's picture at the left, its name, description and choices so far beside it.
  auto* top = new QHBoxLayout;
  top->setSpacing(wi(20));
  top->addWidget(_picture(card), 0, Qt::AlignTop);
  auto* box = new QVBoxLayout;
  top->addLayout(box, 1);
  outer->addLayout(top, 1);
  if (_item && _item->menuItemId)
    box->addWidget(options_page::_text(card, "ItemDescViewName", ItemNameUtil::getItemName(*_item->menuItemId, language), 36, true, KitStyle::Ink::text));
  if (_item && _item->menuItem && _item->menuItem->description && !_item->menuItem->description->isEmpty())
    box->addWidget(options_page::_text(card, "ItemDescViewDescription", *_item->menuItem->description, 32, false, KitStyle::Ink::secondaryText));
  // The choices so far, in an area of their own that scrolls when they outgrow it.
  QScrollArea* area = touchScrollArea(card, QStringLiteral("ItemDescViewSummary"));
  auto* summary = new QWidget;
  auto* list = new QVBoxLayout(summary);
  list->setContentsMargins(0, 0, 0, 0);
  if (line) {
    if (line->variantID)
      list->addWidget(options_page::_text(summary, "ItemDescViewVariant", ItemNameUtil::getVariantName(*line->variantID, language), 24, false,
                                          KitStyle::Ink::secondaryText));
    // Lists the groups once each, in the order they first occur on the line: options of groups 5,
    // 7, 5 give the two rows 5 and 7.
    QList<qint64> order;
    for (const OrderModifierDetail& m : line->modifierList)
      if (!order.contains(m.modifierGroupID)) order << m.modifierGroupID;
    for (qint64 id : order)
      list->addWidget(options_page::_text(summary, QStringLiteral("ItemDescViewGroup-%1").arg(id),
                                          ItemNameUtil::getModifierGroupName(id, language) + QStringLiteral(": ") + groupSummary(*line, id, language),
                                          24, false, KitStyle::Ink::text));
    _buildComboSummary(list, summary, *line, language);
  }
  list->addStretch(1);
  area->setWidget(summary);
  box->addWidget(area, 1);
  // The two step buttons capture this number and send an absolute quantity: at 3, minus sends 2
  // and plus sends 4.
  const qint64 quantity = line ? line->quantity : 0;
  auto* row = new QHBoxLayout;
  // Minus works from 2 upwards, so it cannot bring the quantity to 0; taking the item off is left
  // to the remove button and its question.
  row->addWidget(stepIcon(card, "ItemDescViewMinus", kMinusGlyph, wi(60),
                         [q = quantity] { spawn(OrderService::read()->setQuantity(q - 1), nullptr); }, quantity > 1));
  row->addWidget(options_page::_text(card, "ItemDescViewQuantity", QString::number(quantity), 30, true, KitStyle::Ink::text));
  row->addWidget(stepIcon(card, "ItemDescViewPlus", kPlusGlyph, wi(60),
                         [q = quantity] { spawn(OrderService::read()->setQuantity(q + 1), nullptr); }));
  row->addStretch(1);
  row->addWidget(options_page::_text(card, "ItemDescViewTotal",
                       i18n(QStringLiteral("kiosk.option.total")) + MathUtils::currencyFormat(line ? line->subtotalAmount : 0.0), 35,
                       true, KitStyle::Ink::text));
  row->addStretch(1);
  Button::Options remove;
  remove.key = QStringLiteral("ItemDescViewRemove");
  remove.text = i18n(QStringLiteral("kiosk.option.remove"));
  remove.width = wi(200);
  remove.height = hi(60);
  remove.fontSize = spi(28);
  remove.radius = ri(10);
  remove.elevation = 0;
  remove.backgroundInk = KitStyle::Ink::cardFill;
  remove.borderInk = KitStyle::Ink::danger;
  remove.textInk = KitStyle::Ink::danger;
  remove.onPressed = [this] { _removeClick(); };
  row->addWidget(new Button(remove, card));
  outer->addLayout(row);
  column->addWidget(card);
}

// Returns the picture label at once and fetches the image in the background the first time an
// address is known. When the image arrives it is kept in _itemPicture and the page is built again,
// which then takes the pixmap branch.
QWidget* KioskModificationsPage::_picture(QWidget* card) {
  // 360 units square: the picture fitted inside, or the plain face of an item without one.
  const int side = std::min(wi(360), hi(360));
  auto* picture = new QLabel(card);
  picture->setObjectName("ItemDescViewPicture");
  picture->setFixedSize(side, side);
  picture->setAlignment(Qt::AlignCenter);
  KitStyle::fill(picture, KitStyle::Ink::itemFace);
  if (!_itemPicture.isNull()) {
    picture->setPixmap(QPixmap::fromImage(_itemPicture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture->setProperty("hasPicture", true);
  }
  const QString url = _item ? KioskMenuLoad::imageUrl(*_item) : QString();
  if (!_pictureAsked && !url.isEmpty()) {
    // Set before the request is made, so rebuilding during the download does not start another
    // one. It stays set if the image comes back null, and the plain face remains.
    _pictureAsked = true;
    const QUrl address(url);
    if (address.isValid() && !address.scheme().isEmpty()) {
      QPointer<KioskModificationsPage> self(this);
      // The coroutine takes the page and address as parameters because these are copied into its
      // frame. Captures would live in the temporary lambda, which is destroyed at the end of this
      // statement while the coroutine may still be waiting.
      spawn([](QPointer<KioskModificationsPage> page, QUrl at) -> QCoro::Task<> {
        const QImage image = co_await MenuItemImageManagerUtils::instance().getImage(at);
        // Either the page closed during the download or no image was obtained; both leave the page
        // as it is.
        if (!page || image.isNull()) co_return;
        page->_itemPicture = image;
        // A picture already kept may come back at once, inside this build: the page is made
        // again on the next turn of the event loop.
        QMetaObject::invokeMethod(page.data(), [page] { if (page) page->build(); }, Qt::QueuedConnection);
      }(self, address), this);
    }
  }
  return picture;
}

// The modifiers of one combo choice as a short text. Two of an option costing extra show as the
// name, "* 2" and the formatted amount; a single free one shows its name alone.
QString KioskModificationsPage::comboModifierText(const OrderComboDetail& combo, qint64 language) {
  QStringList texts;
  for (const OrderModifierDetail& m : combo.modifierList) {
    QString text = ItemNameUtil::getModifierName(m.modifierItemID, language);
    if (m.quantity >= 2) text += QStringLiteral("* ") + QString::number(m.quantity);
    if (m.totalAmount > 0) text += MathUtils::currencyFormat(m.totalAmount);
    texts << text;
  }
  return shortListText(texts);
}

// The combo's choices on the line, in their order: the item (with its count from 2), its
// added amount, its size and its modifiers.
void KioskModificationsPage::_buildComboSummary(QVBoxLayout* box, QWidget* card, const OrderDetail& line, qint64 language) {
  // A copy is sorted, since the line itself is const and its order must stay as the store sent it.
  QList<OrderComboDetail> combos = line.comboDetailsList;
  std::stable_sort(combos.begin(), combos.end(), [](const auto& a, const auto& b) { return _index(a.orderIndex) < _index(b.orderIndex); });
  for (const OrderComboDetail& combo : combos) {
    const QString id = combo.id.value_or(QString());
    auto* row = new QHBoxLayout;
    QString name = ItemNameUtil::getItemName(combo.menuItemID, language);
    if (combo.quantity >= 2) name += QStringLiteral(" *") + QString::number(combo.quantity);
    row->addWidget(options_page::_text(card, QStringLiteral("ItemDescViewCombo-") + id, name, 20, true, KitStyle::Ink::text), 1);
    // An amount is shown when the choice costs extra: 1.5 reads "+ $1.50", while 0 leaves the name
    // alone on its row.
    if (combo.subtotalAmount > 0)
      row->addWidget(options_page::_text(card, QStringLiteral("ItemDescViewComboAmount-") + id,
                                         QStringLiteral("+ $") + QString::number(combo.subtotalAmount, 'f', 2), 20, false, KitStyle::Ink::text));
    box->addLayout(row);
    if (combo.variantID)
      box->addWidget(options_page::_text(card, QStringLiteral("ItemDescViewComboVariant-") + id, combo.variantName.value_or(QString()), 15,
                                         false, KitStyle::Ink::secondaryText));
    if (!combo.modifierList.isEmpty()) {
      QLabel* text = options_page::_text(card, QStringLiteral("ItemDescViewComboModifiers-") + id, comboModifierText(combo, language), 15,
                                         false, KitStyle::Ink::secondaryText);
      // Holds the text to four lines plus two pixels: with a line spacing of 18 that is 74. Longer
      // text is cut off, so one choice cannot fill the summary.
      text->setMaximumHeight(QFontMetrics(text->font()).lineSpacing() * 4 + 2);
      box->addWidget(text);
    }
  }
}

// Draws the step at _step: a combo goes to _buildComboStep, while sizes and modifier groups share
// a header and a grid of four columns. Handlers send their taps through _tapOn.
void KioskModificationsPage::_buildStep(QVBoxLayout* column, const OrderDetail::Ptr& line) {
  const qint64 language = options_page::_language();
  auto* card = new QWidget(this);
  card->setObjectName("OptionView");
  KitStyle::fill(card, KitStyle::Ink::cardFill);
  auto* box = new QVBoxLayout(card);
  box->setContentsMargins(wi(20), hi(20), wi(20), hi(20));
  column->addWidget(card, 1);
  // Without steps the empty card remains; its stretch still keeps the footer at the bottom of the
  // page.
  if (_steps.isEmpty()) return;
  const Step& step = _steps.at(_step);
  if (step.combo) {
    _buildComboStep(box, card, line);
    return;
  }
  auto* header = new QHBoxLayout;
  QString title = i18n(QStringLiteral("kiosk.option.select"));
  // Sizes are marked as required in any case; a modifier group is marked so when its rule asks for
  // at least one option.
  bool required = true;
  if (step.variants) {
    title += ItemNameUtil::languageChange(step.variants->nameList, language, true);
  } else {
    title += countText(*step.group, i18n(QStringLiteral("kiosk.option.upTo"))) + ItemNameUtil::getModifierGroupName(step.group->id, language);
    required = step.rule.min >= 1;
  }
  header->addWidget(options_page::_text(card, "OptionViewTitle", title, 32, true, KitStyle::Ink::text), 1);
  header->addWidget(options_page::_text(card, "OptionViewMark", i18n(required ? QStringLiteral("kiosk.option.required") : QStringLiteral("kiosk.option.optional")),
                          28, false, required ? KitStyle::Ink::primary : KitStyle::Ink::hintText));
  box->addLayout(header);
  auto* area = new QScrollArea(card);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget;
  KitStyle::fill(inner, KitStyle::Ink::cardFill);
  auto* grid = new QGridLayout(inner);
  grid->setSpacing(wi(20));
  const int tileW = wi(230);
  int cell = 0;
  // Fills the grid row by row: the sixth tile, with cell at 5, lands in row 1, column 1. It
  // captures cell by reference and so must not be used in a handler that outlives this method.
  auto place = [&](QWidget* w) {
    grid->addWidget(w, cell / 4, cell % 4, Qt::AlignTop);
    ++cell;
  };
  const QString stepName = step.group ? ItemNameUtil::getModifierGroupName(step.group->id, language) : QString();
  // Builds a tap for sizes and groups, leaving the section empty as that belongs to combos. It
  // captures nothing, so the handlers can hold copies of it.
  const auto tapOf = [](options::Tap::Kind kind, options::StepKind on, qint64 group, qint64 choice) {
    return options::Tap{kind, on, group, {}, choice, {}};
  };
  if (step.variants) {
    // The rules decide which sizes appear and in what order; the price list merely supplies the
    // amounts.
    for (const qint64 id : _rules->variantIds()) {
      std::shared_ptr<MenuMenuItemPrice> price;
      for (const auto& p : _item->prices)
        if (p && p->variantId == id) {
          price = p;
          break;
        }
      // A size without a price entry is not offered. An entry that exists but has no amount is
      // shown at 0.
      if (!price) continue;
      const bool chosen = line && line->variantID == id;
      const QString text = ItemNameUtil::getVariantName(id, language) + QLatin1Char('\n') + MathUtils::currencyFormat(price->price.value_or(0));
      place(options_page::_button(inner, QStringLiteral("OptionViewVariant-%1").arg(id), text, tileW, hi(240), 34, chosen,
                                  [this, id, tapOf] {
                                    // The size is sent and the guest moves on without waiting for it.
                                    _tapOn(tapOf(options::Tap::Kind::pick, options::StepKind::variant, 0, id), QString(), 0);
                                    // On the last step the page stays where it is, so the guest
                                    // can still change the size before finishing.
                                    if (_step < _steps.size() - 1) {
                                      ++_step;
                                      build();
                                    }
                                  }));
    }
  } else {
    const QList<ModifierItem> options = _rules->offeredOptions(*step.group);
    const QString type = step.group->type.value_or(QString());
    const qint64 groupId = step.group->id;
    // Passed along for the refusal text; whether a tap exceeds the limit is decided by the rules
    // in _tapOn.
    const qint64 max = step.rule.max;
    for (const ModifierItem& option : options) {
      const qint64 quantity = _optionQuantity(line.get(), option.id);
      const QString name = ItemNameUtil::getModifierName(option.id, language);
      const QString key = QStringLiteral("OptionViewOption-%1").arg(option.id);
      // Options of type "0" are a single large button, with a price line when it is above 0. The
      // font drops from 34 to 26 once the name has more than 15 characters.
      if (type == QStringLiteral("0")) {
        QString text = name;
        if (option.price.value_or(0) > 0) text += QLatin1Char('\n') + MathUtils::currencyFormat(*option.price);
        place(options_page::_button(inner, key, text, tileW, hi(240), name.size() <= 15 ? 34 : 26, quantity > 0,
                      [this, tapOf, groupId, stepName, max, id = option.id] {
                        _tapOn(tapOf(options::Tap::Kind::pick, options::StepKind::modifierGroup, groupId, id), stepName, max);
                      }));
      } else if (type != QStringLiteral("2")) {
        auto* tile = new QWidget(inner);
        auto* col = new QVBoxLayout(tile);
        col->setContentsMargins(0, 0, 0, 0);
        // Unlike the type "0" buttons, these tiles show the price even when it is 0, and a count
        // such as "x2" as soon as the option is on the line.
        QString text = name + QLatin1Char('\n') + MathUtils::currencyFormat(option.price.value_or(0));
        if (quantity >= 1) text += QStringLiteral("\nx") + QString::number(quantity);
        col->addWidget(options_page::_button(tile, key, text, tileW, hi(200), 26, quantity > 0,
                               [this, tapOf, groupId, stepName, max, id = option.id] {
                                 _tapOn(tapOf(options::Tap::Kind::pick, options::StepKind::modifierGroup, groupId, id), stepName, max);
                               }));
        // Plus and minus appear where the group lets an option be taken repeatedly; an unset flag
        // counts as no. Their taps are add and remove, while the button above them sends a pick.
        if (step.group->allowSameOption.value_or(false)) {
          auto* pm = new QHBoxLayout;
          // Minus is disabled until the line holds at least one of the option.
          pm->addWidget(stepIcon(tile, key + QStringLiteral("Minus"), kMinusGlyph, wi(50),
                                [this, tapOf, groupId, stepName, max, id = option.id] {
                                  _tapOn(tapOf(options::Tap::Kind::remove, options::StepKind::modifierGroup, groupId, id), stepName, max);
                                }, quantity >= 1));
          pm->addWidget(stepIcon(tile, key + QStringLiteral("Plus"), kPlusGlyph, wi(50),
                                [this, tapOf, groupId, stepName, max, id = option.id] {
                                  _tapOn(tapOf(options::Tap::Kind::add, options::StepKind::modifierGroup, groupId, id), stepName, max);
                                }));
          col->addLayout(pm);
        }
        place(tile);
      } else {
        ++cell;  // a special-request group: its header alone
      }
    }
  }
  // Gives the spare height to a row below the last tile, so the tiles stay at the top: with 5
  // tiles that is row 2, with 8 it is row 3.
  grid->setRowStretch(cell / 4 + 1, 1);
  area->setWidget(inner);
  box->addWidget(area, 1);
}

// Puts all sections in one scrolling list and hands them two callbacks, which translate a
// section's buttons into taps for _tapOn.
void KioskModificationsPage::_buildComboStep(QVBoxLayout* box, QWidget* card, const OrderDetail::Ptr& line) {
  QScrollArea* area = touchScrollArea(card, QStringLiteral("OptionViewComboSections"));
  auto* inner = new QWidget;
  auto* list = new QVBoxLayout(inner);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(hi(20));
  ComboSectionActions actions;
  // The card sends a pick and the plus button an add. The difference matters later: _afterComboAdd
  // takes a cancelled choice off again just for a pick.
  actions.add = [this](const std::shared_ptr<ComboItem>& item, const ComboSection& section, bool byCard) {
    if (!item || !item->menuItemId) return;
    const QString id = section.id.value_or(QString());
    _tapOn({byCard ? options::Tap::Kind::pick : options::Tap::Kind::add, options::StepKind::comboSection, 0, id,
            *item->menuItemId, {}},
           section.sectionName.value_or(QString()), section.maxSelections);
  };
  // Here the section id comes from the item itself, as this callback is not given the section. No
  // name or limit is passed either.
  actions.remove = [this](const std::shared_ptr<ComboItem>& item) {
    if (!item || !item->menuItemId) return;
    _tapOn({options::Tap::Kind::remove, options::StepKind::comboSection, 0, item->sectionId.value_or(QString()),
            *item->menuItemId, {}},
           QString(), 0);
  };
  for (const std::shared_ptr<ComboSection>& section : _sections) list->addWidget(new ComboSectionWidget(section, line, actions, inner));
  list->addStretch(1);
  area->setWidget(inner);
  // The scroll area is made anew on each build, so the guest's place in the list is held in the
  // page's _comboScroll.
  keepScrollPosition(area, &_comboScroll);
  box->addWidget(area, 1);
}

// Sends the defaults of a combo choice that was just added, for both _tap and _start. Failures are
// returned rather than thrown, and the callers rethrow them.
QCoro::Task<options::CallFailure> KioskModificationsPage::_choiceStart(const options::StoreCall& added) {
  // The choice the store just added (the selected combo line) gets what the rules start it with
  // and the store did not give it: its default size and options.
  QPointer<KioskModificationsPage> self(this);
  const std::optional<OrderComboDetail> held = OptionHolders::firstComboLine();
  // The selected combo line must match the added call in both item and section. Otherwise the
  // defaults would go onto another choice, so nothing is sent and an empty failure, meaning
  // success, is returned.
  if (!held || !held->id || !_rules || held->menuItemID != added.id ||
      held->comboSectionID.value_or(QString()) != added.sectionId)
    co_return options::CallFailure{};
  const MenuItem::Ptr item = _item ? _item->menuItem : nullptr;
  const QList<options::StoreCall> calls = options::newChoiceCalls(*_rules, *held);
  for (const options::StoreCall& call : calls) {
    options::CallFailure failed = co_await options::sendStoreCall(call, item);
    // Stops at the first failure, or when the page has gone; in the latter case the returned value
    // may be empty, so it does not prove that all defaults were sent.
    if (failed || !self) co_return failed;
  }
  co_return options::CallFailure{};
}

// Covers the starting defaults as well as a tap, because both change the same line and each answer
// is worked out from its last stored state.
bool KioskModificationsPage::isComboSending() const { return _tap->isRunning() || _start->isRunning(); }

// Opens the options page of the choice just added and waits for its result. Cancelling there
// undoes a choice made by tapping its card.
QCoro::Task<> KioskModificationsPage::_afterComboAdd() {
  QPointer<KioskModificationsPage> self(this);
  // Copied because it is read again after the options page closes, by which time the member may
  // hold a later tap.
  const options::Tap added = _pending;
  // Section and item id are both compared, since the same item may be a choice in more than one
  // section.
  std::shared_ptr<ComboItem> item;
  for (const auto& section : _sections)
    if (section->id.value_or(QString()) == added.sectionId)
      for (const auto& choice : section->items)
        if (choice && choice->menuItemId == added.choiceId) item = choice;
  Navigator* nav = Navigator::of(this);
  if (!item || !nav) co_return;
  ComboItemOptionsRouteArgs args;
  args.comboItem = *item;
  const QVariant result = co_await nav->push(RouteSettings::of(QStringLiteral("ComboItemOptionsRoute"), QString(), args));
  // The page may have been closed while the options page was on top; its members are out of reach
  // from here on.
  if (!self) co_return;
  // Cancelled after a tap on the card: the choice leaves the line again (plus keeps it).
  if (added.kind == options::Tap::Kind::pick && result.typeId() == QMetaType::QString &&
      result.toString() == ComboItemOptionsPage::kCancel)
    co_await ComboService::read()->deleteComboItem(*item);
}

// Draws back and next. The next button is not disabled for an unmet step; nextClick checks it and
// tells the guest what is needed.
void KioskModificationsPage::_buildFooter(QVBoxLayout* column) {
  auto* footer = new QWidget(this);
  footer->setFixedHeight(hi(132));
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(wi(10), hi(26), wi(10), hi(26));
  row->setSpacing(wi(20));
  // On the first step, back would drop the newly added line. An edited item was in the order
  // before, so back is disabled there.
  const bool backEnabled = !(_step == 0 && _isEditing);
  row->addWidget(options_page::_button(footer, "OptionViewBack", i18n(QStringLiteral("back")), wi(350), hi(80), 32, false, [this] { backClick(); },
                         backEnabled));
  // An item without steps counts as being on its last one, so it can be added at once. The test
  // must agree with the one in nextClick, or the label would promise something else than the
  // button does.
  const bool last = _steps.isEmpty() || _step == _steps.size() - 1;
  const QString label = !last ? i18n(QStringLiteral("kiosk.option.next"))
                        : _isEditing ? i18n(QStringLiteral("kiosk.option.updateItem"))
                                     : i18n(QStringLiteral("kiosk.option.addToCart"));
  Button::Options next;
  next.key = QStringLiteral("OptionViewNext");
  next.text = label;
  next.height = hi(80);
  next.fontSize = spi(32);
  next.fontWeight = QFont::Bold;
  next.radius = ri(10);
  next.elevation = 0;
  next.backgroundInk = KitStyle::Ink::primaryDark;
  next.borderInk = KitStyle::Ink::primaryDark;
  next.textInk = KitStyle::Ink::onPrimary;
  next.onPressed = [this] { nextClick(); };
  row->addWidget(new Button(next, footer), 1);
  column->addWidget(footer);
}

// Moves to the next step, or finishes on the last one, after checking the step on screen. A size
// step has no check of its own here.
void KioskModificationsPage::nextClick() {
  if (isComboSending()) return;  // the last tap's answer first
  const OrderDetail::Ptr line = options_page::_line();
  if (!_steps.isEmpty() && _rules) {
    // The guest stays on a step the rules find unmet, told what it asks for.
    const Step& step = _steps.at(_step);
    // Without a line there is nothing to validate, so the list is empty and the checks below fall
    // back on the minimum of the section or group.
    const QList<options::Unmet> unmet = line ? _rules->validate(_rules->fromLine(*line)) : QList<options::Unmet>{};
    // Combo sections are matched by their text id, other steps by their number, so the argument
    // that does not apply is passed as 0 or empty.
    const auto unmetHere = [&](options::StepKind kind, qint64 id, const QString& sectionId) {
      return std::any_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) {
        return u.kind == kind && (kind == options::StepKind::comboSection ? u.sectionId == sectionId : u.id == id);
      });
    };
    if (step.combo) {
      // The sections are checked in the order shown, and the first unmet one is named, so the
      // guest gets one message at a time.
      for (const std::shared_ptr<ComboSection>& section : _sections) {
        const QString id = section->id.value_or(QString());
        if (line ? !unmetHere(options::StepKind::comboSection, 0, id) : section->minSelections < 1) continue;
        // The message asks for at least 1, even where the rules find a section unmet whose own
        // minimum is 0.
        LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.option.atLeast"),
                                        {{"min", QString::number(std::max<qint64>(section->minSelections, 1))},
                                         {"name", section->sectionName.value_or(QString())}}),
                                   3000, LoadingWidget::Position::center);
        return;
      }
    } else if (step.group && step.group->type.value_or(QString()) != QStringLiteral("2") &&
               (line ? unmetHere(options::StepKind::modifierGroup, step.group->id, {}) : step.rule.min > 0)) {
      // Groups of type "2" do not come here, as their step shows no options the guest could pick.
      LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.option.mustSelect"), {{"min", QString::number(step.rule.min)}}),
                                 3000, LoadingWidget::Position::center);
      return;
    }
  }
  if (_steps.isEmpty() || _step == _steps.size() - 1) {
    _done->trigger();  // once at a time; the store server's answer decides
    return;
  }
  ++_step;
  build();
}

// Goes one step back, or from the first step leaves the page and takes the new line with it.
// Choices already sent stay on the line when stepping back.
void KioskModificationsPage::backClick() {
  if (_step > 0) {
    --_step;
    build();
    return;
  }
  // The same condition that disables the button in _buildFooter, kept here so that an edited item
  // is not deleted by any other caller.
  if (_isEditing) return;
  // The line the menu had just added leaves the order again.
  spawn(OrderService::read()->deleteItem(), nullptr);
  // The page closes without waiting for the delete to be answered.
  _close();
}

// Asks first, then deletes the line and closes. This works for new and edited items alike.
void KioskModificationsPage::_removeClick() {
  QPointer<KioskModificationsPage> self(this);
  // As with the picture, the guarded page is a parameter, so that it lives in the coroutine's
  // frame while the question is open.
  spawn([](QPointer<KioskModificationsPage> page) -> QCoro::Task<> {
    const QVariant answer = co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
      return kioskQuestionCard({.key = QStringLiteral("KioskModificationsRemoveQuestion"),
                                .question = i18n(QStringLiteral("kiosk.option.removeItem")),
                                .beforeYes = {}});
    });
    // A dialog closed without an answer gives no bool and counts as no. The page is checked first
    // because it may have gone while the question was showing.
    if (!page || answer.typeId() != QMetaType::Bool || !answer.toBool()) co_return;
    spawn(OrderService::read()->deleteItem(), nullptr);
    page->_close();
  }(self), this);
}

// Shared by finishing, going back and removing. Without a navigator above the page it does
// nothing.
void KioskModificationsPage::_close() {
  if (Navigator* nav = Navigator::of(this)) nav->maybePop();
}

}  // namespace kiosk
