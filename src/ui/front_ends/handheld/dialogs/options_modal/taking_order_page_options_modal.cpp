/*
 * Shows a bottom sheet for picking the size and options of one menu item, either as an order line
 * or as one choice within a combo. The picks live in the shared OrderDetailRequest state, not in
 * the sheet: a tap asks the option rules for a changed body, stores it there, and the sheet
 * rebuilds itself from that state. _init has to run before _build, because it looks up the
 * catalogue item and the rules that the sections and taps work with. Done checks the body against
 * the rules, sends a plain line to the order and closes the sheet, while a combo choice stays in
 * the stored body for its combo.
 */
#include "ui/front_ends/handheld/dialogs/options_modal/taking_order_page_options_modal.h"

#include "utils/async/clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/option/option_rules.h"
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

constexpr char32_t kOptionsCloseGlyph = 0xf2ba;
constexpr char32_t kOptionsEditGlyph = 0xf2f3;
constexpr int kOptionsCellHeight = 58;
constexpr int kOptionsGap = 8;

QFont optionsFont(double size, int weight = QFont::Normal) { return KitStyle::font(ThemeScope::current(), spi(size), weight); }

qint64 optionsLanguage() {
  const std::shared_ptr<LanguageCode> language = LanguageCode::read();
  return language ? language->state() : 1;
}

std::optional<OrderDetailReqBody> optionsBody() {
  // The result is a copy, so a method works on one fixed state of the line and its changes reach
  // the others only through _store. Nothing is returned both when there is no provider and when
  // the provider holds no body.
  const std::shared_ptr<OrderDetailRequest> pending = OrderDetailRequest::read();
  return pending ? pending->state() : std::nullopt;
}

QColor optionsGroupColor(const ModifierGroup& group) {
  const std::optional<ColorValue> value = group.getColor();
  // The invalid colour stands for a group without a colour; the painting code tests isValid() to
  // fall back on the theme's inks.
  return value ? QColor::fromRgba(value->toArgb32()) : QColor();
}

QLabel* optionsLabel(const QString& text, QWidget* parent, double size, int weight, const QString& key = {}) {
  auto* label = new QLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setFont(optionsFont(size, weight));
  label->setWordWrap(true);
  return label;
}

// The first variant group of an item (null when it has none): the one whose sizes the sheet shows.
const VariantGroup* firstVariantGroup(const MenuItem& item) {
  if (item.variantGroups.isEmpty() || !item.variantGroups.first()) return nullptr;
  return item.variantGroups.first()->variantGroup.get();
}

// The units of an option in a list of entries.
qint64 optionUnits(qint64 modifierId, const QList<OrderDetailReqBodyModifier>& entries) {
  // Quantities are added over all matching entries, so two entries of the same option with 1 and 2
  // units count as 3. An option that is not taken gives 0.
  qint64 sum = 0;
  for (const OrderDetailReqBodyModifier& e : entries)
    if (e.modifierId == modifierId) sum += e.quantity;
  return sum;
}

// The price text of a size: its amount when it has one other than 0, else "".
QString sizePriceText(std::optional<double> price) {
  return price && *price != 0 ? MathUtils::currencyFormat(*price) : QString();
}

// A grid of cells, three to a row, `kOptionsGap` apart.
QGridLayout* optionsGrid() {
  // The layout is made without a parent and belongs to no one until the caller adds it to another
  // layout.
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(kOptionsGap));
  grid->setVerticalSpacing(wi(kOptionsGap));
  // Equal stretch keeps the cells at a third of the width even when a row holds fewer than three
  // of them.
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  return grid;
}

}  // namespace

// --- the option button ---

OptionsModalButton::OptionsModalButton(QString key, QString name, QString price, bool chosen, QColor groupColor, QWidget* parent)
    : QAbstractButton(parent), _name(std::move(name)), _price(std::move(price)), _chosen(chosen), _groupColor(std::move(groupColor)) {
  setObjectName(std::move(key));
  setText(_name);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(hi(kOptionsCellHeight));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize OptionsModalButton::sizeHint() const { return {wi(150), hi(kOptionsCellHeight)}; }

void OptionsModalButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the one-pixel border on the pixels, so it is drawn sharp and is
  // not cut off at the widget's edge.
  const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(face, ri(8), ri(8));
  const bool tinted = _groupColor.isValid();
  // The group colour changes places with the choice: a chosen button is filled with it under white
  // text, while an unchosen one keeps the neutral fill and carries the colour in its name and
  // price.
  const QColor chosenFill = tinted ? _groupColor : KitStyle::ink(KitStyle::Ink::primary);
  painter.fillPath(path, _chosen ? chosenFill : KitStyle::ink(KitStyle::Ink::tagFill));
  QColor border = KitStyle::ink(KitStyle::Ink::outline);
  border.setAlphaF(0.3);
  painter.setPen(QPen(_chosen ? chosenFill : border, 1));
  painter.drawPath(path);
  const QColor white = KitStyle::ink(KitStyle::Ink::onPrimary);
  const QColor nameInk = _chosen ? white : (tinted ? _groupColor : KitStyle::ink(KitStyle::Ink::secondaryText));
  const QColor priceInk = _chosen ? white : (tinted ? _groupColor : KitStyle::ink(KitStyle::Ink::primaryDark));
  const int pad = wi(6);
  const QFont nameFont = optionsFont(13, QFont::Bold);
  const QFontMetrics metrics(nameFont);
  const QRect inner = rect().adjusted(pad, pad / 2, -pad, -pad / 2);
  // Without a price the name gets the full height of the button.
  const int priceHeight = _price.isEmpty() ? 0 : QFontMetrics(optionsFont(12)).height();
  QRect nameBox(inner.left(), inner.top(), inner.width(), inner.height() - priceHeight);
  // The name may wrap onto two lines, so it is cut at twice the inner width, less one average
  // character because a break between words seldom fills the first line. With 90 pixels inside and
  // characters of 8, the cut comes at 172 pixels.
  const QString elided = metrics.elidedText(_name, Qt::ElideRight, inner.width() * 2 - metrics.averageCharWidth());
  painter.setFont(nameFont);
  painter.setPen(nameInk);
  painter.drawText(nameBox, Qt::AlignCenter | Qt::TextWordWrap, elided);
  if (!_price.isEmpty()) {
    painter.setFont(optionsFont(12));
    painter.setPen(priceInk);
    painter.drawText(QRect(inner.left(), inner.bottom() - priceHeight, inner.width(), priceHeight), Qt::AlignCenter, _price);
  }
}

// --- the modal ---

TakingOrderPageOptionsModal::TakingOrderPageOptionsModal(Options options, QWidget* parent)
    : QWidget(parent), _o(std::move(options)) {
  setObjectName("TakingOrderPageOptionsModal");
  if (_o.menuItem) {
    // The item's groups as the rules show them on this device, in their order.
    const options::OptionRules shown(_o.menuItem, {}, handheldPolicy());
    for (const std::shared_ptr<ModifierGroup>& group : shown.offeredGroups(*_o.menuItem))
      for (const auto& link : _o.menuItem->modifierGroups)
        if (link && link->modifierGroup == group) {
          // Matching by pointer keeps the link of each offered group, in the order the rules give,
          // and the break stops one group from entering twice. Later methods dereference
          // modifierGroup on these links without a check, so links should enter the list through
          // this match alone.
          _groups.append(link);
          break;
        }
  }
  // Runs parallel to _groups by index. All groups start as valid, so that none is marked before
  // Done has been pressed.
  _groupValid = QList<bool>(_groups.size(), true);
  _init();
  _build();
  ScreenWatch::follow(this,
                      ScreenFollows{{OrderDetailRequest::providerName, TakingOrder::providerName, SelectedOrderItems::providerName}},
                      [this] {
                        const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
                        std::optional<QString> first;
                        if (selection && !selection->state().isEmpty() && selection->state().first())
                          first = selection->state().first()->rowId;
                        // Only a change of the first selected line looks up the item and rules
                        // anew. A tap on an option changes the body but not the selection, so it
                        // rebuilds the widgets and leaves _loaded as the line was when it was
                        // opened.
                        if (first != _firstSelected) _init();
                        _build();
                      });
}

void TakingOrderPageOptionsModal::paintEvent(QPaintEvent*) {
  // White, with rounded top corners.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int radius = ri(25);
  QPainterPath path;
  // The shape reaches one radius below the widget, so its lower rounded corners fall outside and
  // the bottom edge looks square. At a height of 480 and a radius of 25 it ends at 505.
  path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
  painter.fillPath(path, KitStyle::ink(KitStyle::Ink::dialogFill));
}

TakingOrderPageOptionsModal* TakingOrderPageOptionsModal::open(QWidget* context, Options options) {
  Navigator* nav = Navigator::of(context);
  // Checked before the sheet is created, so that nothing is left without an owner when there is no
  // navigator. Callers have to expect null.
  if (!nav) return nullptr;
  auto* modal = new TakingOrderPageOptionsModal(std::move(options));
  // The sheet covers the full width and 60 % of the navigator's height, 480 of 800 for instance,
  // and at least one pixel.
  modal->setFixedSize(nav->width(), std::max(1, int(nav->height() * 0.6)));
  // Not dismissible, so that the sheet is left by its close button or by Done, and onCancel gets
  // its chance to take back an unfinished combo choice.
  nav->pushBottomSheet(modal, DialogOptions().dismissible(false).named("TakingOrderPageOptionsModal"));
  return modal;
}

void TakingOrderPageOptionsModal::_init() {
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  // The selected line is recorded before the early return below. Otherwise each later notification
  // would find a difference and run _init again.
  _firstSelected.reset();
  if (selection && !selection->state().isEmpty() && selection->state().first()) _firstSelected = selection->state().first()->rowId;
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  if (!holder || !holder->state() || !_o.menuItem) return;
  if (_o.isCombo) {
    // The rules of the combo the choice is in, on the combo's prices of the line's menu.
    _catalogItem = nullptr;
    // In combo mode the catalogue item is the combo itself and not the item shown, because a
    // choice's prices and limits come from the combo it is part of. Taps therefore name the
    // section and the item as well.
    if (_o.comboMenuItemId)
      if (const auto* found = LocalStorage::menuItemMap().find(*_o.comboMenuItemId)) _catalogItem = *found;
    const std::optional<OrderDetailReqBody> body = optionsBody();
    if (_catalogItem) _rules = std::make_shared<const options::OptionRules>(handheldRules(_catalogItem, body ? body->menuId.value_or(0) : 0));
    return;
  }
  // The item is looked up on the line's own menu, as its prices belong to that menu. When it is
  // not found on the first run, _rules stays null: taps then change nothing and Done sends
  // nothing.
  _menuBookItem = _o.menuId && _o.menuItem->id ? LocalStorage::getMenuBookItem(*_o.menuId, *_o.menuItem->id) : nullptr;
  _catalogItem = _menuBookItem ? _menuBookItem->menuItem : nullptr;
  if (_catalogItem)
    _rules = std::make_shared<const options::OptionRules>(_catalogItem, _menuBookItem->prices, handheldPolicy());
  // An edit: the line's body as it was opened.
  if (_o.isEditing) _loaded = optionsBody();
}

const OrderDetailReqBodyComboDetail* TakingOrderPageOptionsModal::_choiceIn(const OrderDetailReqBody& body) const {
  if (!_o.menuItem || !_o.menuItem->id) return nullptr;
  // An absent section id on both sides counts as a match, so a choice stored without a section is
  // found by a sheet opened without one. The result points into the given body and may be used
  // only while that body lives.
  const QString section = _o.comboSectionId.value_or(QString());
  for (const OrderDetailReqBodyComboDetail& c : body.comboDetailsList)
    if (c.menuItemId == *_o.menuItem->id && c.comboSectionId.value_or(QString()) == section) return &c;
  return nullptr;
}

QList<OrderDetailReqBodyModifier> TakingOrderPageOptionsModal::getModifierList() const {
  const std::optional<OrderDetailReqBody> body = optionsBody();
  if (!body) return {};
  if (!_o.isCombo) return body->modifierList;
  const OrderDetailReqBodyComboDetail* choice = _choiceIn(*body);
  // The entries are copied out, because the choice points into the local body, which ends with
  // this method.
  return choice ? QList<OrderDetailReqBodyModifier>(choice->modifierList) : QList<OrderDetailReqBodyModifier>{};
}

double TakingOrderPageOptionsModal::getModifierTotal() const {
  // The entries' totals as the rules priced them, added in cents.
  qint64 cents = 0;
  for (const OrderDetailReqBodyModifier& e : getModifierList()) cents += std::llround(e.total.value_or(0) * 100.0);
  return double(cents) / 100.0;
}

bool TakingOrderPageOptionsModal::showQuantityEditor() const {
  // The index is tested before the group is read below. setModifierQty and _quantityEditor rely on
  // a true answer to mean that a group and an option are there to dereference.
  if (_groups.isEmpty() || _selectedGroupIndex < 0 || _selectedGroupIndex >= _groups.size() || !_selectedModifier) return false;
  // Where an option may be taken more than once, with a maximum or without one.
  const ModifierGroup& group = *_groups[_selectedGroupIndex]->modifierGroup;
  return group.allowSameOption.value_or(false);
}

QString TakingOrderPageOptionsModal::doneCaption() const {
  return QStringLiteral("Add to ") + (_o.isCombo ? QStringLiteral("Combo") : QStringLiteral("Order"));
}

QString TakingOrderPageOptionsModal::subtitle() const {
  return _o.isEditing ? QStringLiteral("Modify your selections below") : QStringLiteral("Choose your options");
}

QWidget* TakingOrderPageOptionsModal::groupBlock(int index) const {
  // The blocks are replaced at each _build, so ask for one again after a rebuild instead of
  // keeping the pointer.
  return index >= 0 && index < _groupBlocks.size() ? _groupBlocks[index].data() : nullptr;
}

void TakingOrderPageOptionsModal::_store(OrderDetailReqBody body) {
  // The sheet follows this state and rebuilds itself after the change, so callers need no _build
  // of their own. Members that the rebuild reads, such as _selectedModifier, have to be set before
  // the call.
  if (const std::shared_ptr<OrderDetailRequest> pending = OrderDetailRequest::read()) pending->setState(std::move(body));
}

void TakingOrderPageOptionsModal::modifierOnClicked(int groupIndex, const ModifierItem& modifier) {
  if (groupIndex < 0 || groupIndex >= _groups.size() || !_o.menuItem || !_o.menuItem->id) return;
  const std::optional<OrderDetailReqBody> body = optionsBody();
  if (!body) return;
  // The group of the option last tapped.
  _selectedGroupIndex = groupIndex;
  const ModifierGroup& group = *_groups[groupIndex]->modifierGroup;
  const QList<OrderDetailReqBodyModifier> entries = getModifierList();
  // Taken from the entries before the tap. Further down it tells whether a changed body means that
  // the option was added or taken off.
  const bool present = std::any_of(entries.begin(), entries.end(),
                                   [&](const OrderDetailReqBodyModifier& e) { return e.modifierId == modifier.id; });
  // A tap on an option that may be taken more than once and is taken already only shows it in
  // the quantity editor; its "+" and "-" change the count.
  if (present && group.allowSameOption.value_or(false)) {
    _selectedModifier = modifier;
    _build();
    return;
  }
  // Otherwise the tap is the option rules' pick: taken, taken off, or the single choice of the
  // group replaced; a full group takes nothing more and the editor stays on what it showed.
  const std::optional<options::TapAnswer> answer = _optionTap(options::Tap::Kind::pick, group.id, modifier.id);
  // A refusal does not end the method here: the message is shown, and an unchanged body then
  // leaves through the branch below, with the stored line untouched.
  if (answer && answer->refusal != options::Refusal::none)
    showRefusal(answer->refusal, ItemNameUtil::languageChange(group.nameList, optionsLanguage()), group.maxSelections);
  if (!answer || !answer->changed) {
    _build();
    return;
  }
  // An option that was present and may repeat has already returned above, so here the pick took
  // the option off and the editor must let go of it. With an option that was not there before, the
  // editor moves to it.
  if (present) _selectedModifier.reset();
  else _selectedModifier = modifier;
  _store(answer->body);
}

void TakingOrderPageOptionsModal::setModifierQty(bool add) {
  // The check covers the group index and the selected option that the next lines dereference.
  if (!showQuantityEditor() || !_o.menuItem || !_o.menuItem->id) return;
  const ModifierGroup& group = *_groups[_selectedGroupIndex]->modifierGroup;
  const qint64 option = _selectedModifier->id;
  const std::optional<options::TapAnswer> answer =
      _optionTap(add ? options::Tap::Kind::add : options::Tap::Kind::remove, group.id, option);
  if (answer && answer->refusal != options::Refusal::none)
    showRefusal(answer->refusal, ItemNameUtil::languageChange(group.nameList, optionsLanguage()), group.maxSelections);
  if (!answer || !answer->changed) return;
  // Down to none, the option leaves the editor with it.
  const OrderDetailReqBodyComboDetail* choice = _o.isCombo ? _choiceIn(answer->body) : nullptr;
  // The units are counted in the answer and not through getModifierList, which would still read
  // the old body until _store has run. One unit less "-" leaves 0, so the editor closes; two units
  // leave 1 and it stays.
  const QList<OrderDetailReqBodyModifier> after =
      _o.isCombo ? (choice ? QList<OrderDetailReqBodyModifier>(choice->modifierList) : QList<OrderDetailReqBodyModifier>{})
                 : QList<OrderDetailReqBodyModifier>(answer->body.modifierList);
  if (optionUnits(option, after) == 0) _selectedModifier.reset();
  _store(answer->body);
}

std::optional<options::TapAnswer> TakingOrderPageOptionsModal::_optionTap(options::Tap::Kind kind, qint64 groupId,
                                                                          qint64 optionId) const {
  const std::optional<OrderDetailReqBody> body = optionsBody();
  // No answer means that the rules could not be asked at all, which differs from an answer that
  // refuses. Nothing is stored here: the callers decide what to do with the body in the answer.
  if (!body || !_rules || !_o.menuItem || !_o.menuItem->id) return std::nullopt;
  // In combo mode the tap is on the options of the combo's choice of this item in this section.
  options::Tap tap;
  tap.kind = kind;
  tap.step = options::StepKind::modifierGroup;
  tap.stepId = groupId;
  tap.choiceId = optionId;
  // For a plain line both fields keep their defaults, and the tap applies to the line itself.
  if (_o.isCombo) {
    tap.sectionId = _o.comboSectionId.value_or(QString());
    tap.comboChoice = *_o.menuItem->id;
  }
  return _rules->tap(*body, tap);
}

void TakingOrderPageOptionsModal::variantOnClicked(qint64 variantId) {
  const std::optional<OrderDetailReqBody> body = optionsBody();
  if (!body || !_rules || !_o.menuItem || !_o.menuItem->id) return;
  // The size is the rules' tap: the line (or the combo's choice) takes the new size's own price,
  // and the price the store charged for the old size of an edited choice goes with it.
  options::Tap tap;
  tap.kind = options::Tap::Kind::pick;
  tap.step = options::StepKind::variant;
  tap.choiceId = variantId;
  if (_o.isCombo) {
    tap.sectionId = _o.comboSectionId.value_or(QString());
    tap.comboChoice = *_o.menuItem->id;
  }
  const options::TapAnswer answer = _rules->tap(*body, tap);
  // A size has no modifier group to name, and the limit passed is 1 because a line or choice holds
  // one variant id.
  if (answer.refusal != options::Refusal::none) showRefusal(answer.refusal, QString(), 1);
  if (answer.changed) _store(answer.body);
}

void TakingOrderPageOptionsModal::_scrollToModifier(int index) {
  QWidget* block = groupBlock(index);
  if (!block || !_scroll || !_scroll->widget()) return;
  // The position is measured within the scrolled content and not the viewport, so it is the same
  // whatever the current scroll offset. The scroll bar limits the value to its range, so a block
  // near the end may stop below the top edge.
  const int top = block->mapTo(_scroll->widget(), QPoint(0, 0)).y();
  _scroll->verticalScrollBar()->setValue(top);
}

void TakingOrderPageOptionsModal::_close() {
  // The flag makes a second call do nothing, so closed() is emitted once and the route is removed
  // once, even when cancel and done both arrive.
  if (_closing) return;
  _closing = true;
  emit closed();
  Navigator* nav = Navigator::of(this);
  Route* route = Navigator::routeOf(this);
  if (nav && route) nav->removeRoute(route);
}

void TakingOrderPageOptionsModal::onCancel() {
  // A new combo choice sits in the shared body while the sheet is open, so leaving without Done
  // has to take it out again. An edited choice existed before and stays in the list, and a plain
  // line is sent by Done alone.
  if (_o.isCombo && !_o.isEditing && _o.menuItem && _o.menuItem->id) {
    if (const std::optional<OrderDetailReqBody> body = optionsBody()) {
      QList<OrderDetailReqBodyComboDetail> choices = body->comboDetailsList;
      const qint64 id = *_o.menuItem->id;
      choices.removeIf([id](const OrderDetailReqBodyComboDetail& c) { return c.menuItemId == id; });
      OrderDetailReqBody changed = *body;
      changed.comboDetailsList = choices;
      _store(changed);
    }
  }
  _close();
}

QCoro::Task<> TakingOrderPageOptionsModal::doneOnClicked() {
  // The action is looked up by name on each call, as _build replaces it. Awaiting its run goes
  // through the same checks and sending as a press of the button.
  if (GuardedAction* done = findChild<GuardedAction*>("TakingOrderPageOptionsModalDone")) co_await done->run();
}

void TakingOrderPageOptionsModal::_build() {
  // Read before the old scroll area is deleted and put back at the end. Without it each tap would
  // throw the list back to the top.
  const int keep = _scroll ? _scroll->verticalScrollBar()->value() : 0;
  GuardedAction* running = findChild<GuardedAction*>("TakingOrderPageOptionsModalDone");
  if (running && running->isRunning()) return;  // the sheet is rebuilt once the done run ends
  // The old action has to go before a new one of the same name is made, or a later findChild could
  // return the stale one.
  delete running;
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // A widget accepts a new layout only once its old one is gone, so this has to come before the
  // QVBoxLayout below. The child widgets are deleted separately, because deleting a layout does
  // not delete them.
  delete layout();
  _groupBlocks.clear();

  auto* column = new QVBoxLayout(this);
  const int pad = wi(20);
  column->setContentsMargins(pad, hi(18), pad, hi(16));
  column->setSpacing(hi(10));

  // 1. The header.
  auto* header = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(hi(4));
  const qint64 language = optionsLanguage();
  const QString name = _o.menuItem && _o.menuItem->id ? ItemNameUtil::getItemName(*_o.menuItem->id, language) : QString();
  auto* title = optionsLabel(name, this, 20, QFont::Bold, "TakingOrderPageOptionsModalTitle");
  KitStyle::inkText(title, KitStyle::Ink::text);
  titles->addWidget(title);
  auto* subRow = new QHBoxLayout;
  subRow->setSpacing(wi(8));
  if (_o.isEditing) {
    auto* badge = new QWidget(this);
    badge->setObjectName("TakingOrderPageOptionsModalEditing");
    KitStyle::fill(badge, KitStyle::Ink::primaryLight);
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(wi(6), hi(2), wi(6), hi(2));
    badgeRow->setSpacing(wi(4));
    badgeRow->addWidget(new IconLabel(kOptionsEditGlyph, hi(12), KitStyle::ink(KitStyle::Ink::primaryDark), badge));
    auto* editing = optionsLabel(QStringLiteral("EDITING"), badge, 11, QFont::Bold);
    KitStyle::inkText(editing, KitStyle::Ink::primaryDark);
    badgeRow->addWidget(editing);
    subRow->addWidget(badge);
  }
  auto* sub = optionsLabel(subtitle(), this, 13, QFont::Normal, "TakingOrderPageOptionsModalSubtitle");
  KitStyle::inkText(sub, KitStyle::Ink::secondaryText);
  subRow->addWidget(sub, 1);
  titles->addLayout(subRow);
  header->addLayout(titles, 1);
  // The cross runs onCancel and not _close, so that an unfinished combo choice is taken back
  // before the sheet goes.
  auto* close = new IconButton({.key = "TakingOrderPageOptionsModalClose", .glyph = kOptionsCloseGlyph, .size = hi(36),
                                .iconSize = hi(24), .ink = KitStyle::Ink::text, .onPressed = [this] { onCancel(); }},
                               this);
  header->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(header);

  // 2. The scrolling sections.
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("TakingOrderPageOptionsModalScroll");
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(_scroll, KitStyle::Ink::dialogFill);
  // Both scroll bars are hidden, so dragging by touch is what moves the list.
  QScroller::grabGesture(_scroll->viewport(), QScroller::TouchGesture);
  auto* content = new QWidget;
  _sections = new QVBoxLayout(content);
  _sections->setContentsMargins(0, 0, 0, 0);
  _sections->setSpacing(hi(16));
  if (_o.menuItem && firstVariantGroup(*_o.menuItem)) _sections->addWidget(_variantSection());
  if (!_groups.isEmpty()) _sections->addWidget(_modifierSection());
  // The extra room at the end lets the last row of options be scrolled higher while the quantity
  // editor takes space from the list.
  if (showQuantityEditor()) {
    auto* room = new QWidget(content);
    room->setObjectName("TakingOrderPageOptionsModalRoom");
    room->setFixedHeight(hi(70));
    _sections->addWidget(room);
  }
  _sections->addStretch(1);
  _scroll->setWidget(content);
  column->addWidget(_scroll, 1);

  // 3. The fixed bottom block.
  if (showQuantityEditor()) column->addWidget(_quantityEditor());
  const double modifierTotal = getModifierTotal();
  // A total of 0 gets no row, so a line with free options alone looks like one without options.
  if (modifierTotal > 0) {
    auto* total = new QWidget(this);
    total->setObjectName("TakingOrderPageOptionsModalTotal");
    KitStyle::fill(total, KitStyle::Ink::primaryLight);
    auto* row = new QHBoxLayout(total);
    row->setContentsMargins(wi(12), hi(8), wi(12), hi(8));
    auto* caption = optionsLabel(QStringLiteral("Modifier Total"), total, 14, QFont::Bold);
    KitStyle::inkText(caption, KitStyle::Ink::primaryDark);
    auto* amount = optionsLabel("+" + MathUtils::currencyFormat(modifierTotal), total, 14, QFont::Bold,
                                "TakingOrderPageOptionsModalTotalAmount");
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KitStyle::inkText(amount, KitStyle::Ink::primaryDark);
    row->addWidget(caption, 1);
    row->addWidget(amount);
    column->addWidget(total);
  }
  auto* done = new QPushButton(this);
  done->setObjectName("TakingOrderPageOptionsModalDoneButton");
  done->setText(doneCaption());
  done->setFixedHeight(hi(48));
  done->setFont(optionsFont(16, QFont::Bold));
  done->setCursor(Qt::PointingHandCursor);
  KitStyle::applyThemedFace(done, [](const AppTheme& theme) {
    KitStyle::FaceStyle face;
    face.background = KitStyle::ink(theme, KitStyle::Ink::primary);
    face.text = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
    face.radius = 8;
    return face;
  });
  KitStyle::themedGlyph(done, 0xe007, hi(20), [](const AppTheme& theme) { return KitStyle::ink(theme, KitStyle::Ink::onPrimary); });
  column->addWidget(done);
  // The work is a coroutine and may still be under way when the sheet has been destroyed. The
  // guarded pointer turns null in that case, so the lambdas capture it instead of this.
  QPointer<TakingOrderPageOptionsModal> self(this);
  GuardedAction::onClick(
      done, this,
      {.name = "TakingOrderPageOptionsModalDone",
       .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         if (!self || !self->_o.menuItem || !self->_o.menuItem->id) co_return ActionAnswer::dropped();
         const Options& o = self->_o;
         // One copy of the body serves both the checks and the sending, so what goes out is what
         // was checked, even if the state changes in between.
         const std::optional<OrderDetailReqBody> body = optionsBody();
         if (!body || !self->_rules) co_return ActionAnswer::dropped();
         // What the line (in combo mode the combo's choice of this item) still lacks, by the
         // rules: its size, a group's minimum or maximum. Each unmet group is marked where it
         // is shown, and the first is scrolled to.
         const QList<options::Unmet> unmet =
             o.isCombo ? self->_rules->validateChoice(*body, o.comboSectionId.value_or(QString()), *o.menuItem->id)
                       : self->_rules->validate(*body);
         // The marks are worked out afresh at each press, so a group that has been completed loses
         // its mark. With the second of three groups unmet the list is true, false, true and
         // failing is 1.
         QList<bool> valid;
         for (const auto& link : self->_groups)
           valid.append(std::none_of(unmet.begin(), unmet.end(), [&](const options::Unmet& u) {
             return u.kind == options::StepKind::modifierGroup && u.id == link->modifierGroup->id;
           }));
         self->_groupValid = valid;
         const qsizetype failing = valid.indexOf(false);
         if (failing >= 0) {
           // _build returns at once while the Done action is running, and it is running here. The
           // timer of 0 puts the rebuild after the end of this run, so that the marks appear.
           Clock::instance().singleShot(0, self, [self, failing] {
             if (!self) return;
             self->_build();
             // Scrolling has to follow the rebuild, which replaces the blocks and restores the
             // earlier scroll position.
             self->_scrollToModifier(int(failing));
           });
           co_return ActionAnswer::dropped();
         }
         const bool sizeUnmet = std::any_of(unmet.begin(), unmet.end(), [](const options::Unmet& u) {
           return u.kind == options::StepKind::variant;
         });
         // A dropped run does not reach onAccepted, so the sheet stays open for the size to be
         // picked.
         if (sizeUnmet) co_return ActionAnswer::dropped();
         // The line goes to the store server (a combo choice waits for its combo).
         if (!o.isCombo) {
           // Only an edited line has a body as it was opened to pass along; for a new line the
           // second argument is null.
           const OrderDetailReqBody sent = self->_rules->forSending(*body, self->_loaded ? &*self->_loaded : nullptr);
           const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
           if (!holder) co_return ActionAnswer::dropped();
           if (o.isEditing) {
             // The line to replace is the first one selected at the moment of sending. Without a
             // selection there is no row to replace, so the run is refused instead of creating a
             // new line.
             const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
             if (!selection || selection->state().isEmpty() || !selection->state().first())
               co_return ActionAnswer::refused(QStringLiteral("No line is selected"));
             co_await holder->replaceOrderDetail(selection->state().first()->rowId, sent);
           } else {
             co_await holder->createOrderDetail(sent);
           }
         }
         // For a combo choice this is reached without any request, as the choice is already in the
         // stored body.
         co_return ActionAnswer::accepted();
       },
       .onAccepted = [self]() -> QCoro::Task<> {
         if (!self) co_return;
         // The callback is copied out of the sheet first, because it may destroy the sheet and
         // with it the function being run. For the same reason self is tested again before _close.
         const std::function<void()> onDone = self->_o.onDone;
         if (onDone) onDone();
         if (self) self->_close();
       },
       .mask = false});

  if (_scroll) _scroll->verticalScrollBar()->setValue(keep);
}

QWidget* TakingOrderPageOptionsModal::_variantSection() {
  auto* section = new QWidget;
  section->setObjectName("TakingOrderPageOptionsModalVariants");
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(8));
  const qint64 language = optionsLanguage();
  // In combo mode _catalogItem is the combo, whose variant group is not that of the item shown, so
  // the sizes are named from the item itself.
  const MenuItem* source = _o.isCombo ? _o.menuItem.get() : _catalogItem.get();
  const VariantGroup* group = source ? firstVariantGroup(*source) : nullptr;
  auto* title = optionsLabel(group ? ItemNameUtil::languageChange(group->nameList, language, true) : QString(), section, 16,
                             QFont::Bold, "TakingOrderPageOptionsModalVariantsTitle");
  KitStyle::inkText(title, KitStyle::Ink::primary);
  column->addWidget(title);
  const std::optional<OrderDetailReqBody> body = optionsBody();
  const qint64 itemId = _o.menuItem && _o.menuItem->id ? *_o.menuItem->id : 0;
  const QString sectionId = _o.comboSectionId.value_or(QString());
  // The sizes the rules offer, in their order, each with its price: the combo's price of the
  // choice in that size, or the item's row on the line's menu.
  QList<qint64> ids;
  QMap<qint64, QString> prices;
  if (_rules && _o.isCombo) {
    for (const ComboItemPrice& p : _rules->choiceVariants(sectionId, itemId)) {
      // A price row without a variant id does not stand for a size and gets no cell.
      if (!p.variantId) continue;
      ids.append(*p.variantId);
      prices.insert(*p.variantId, sizePriceText(p.price));
    }
  } else if (_rules && _menuBookItem) {
    ids = _rules->variantIds();
    for (const qint64 id : ids) {
      QList<std::shared_ptr<MenuMenuItemPrice>> rows;
      for (const auto& row : _menuBookItem->prices)
        if (row && row->variantId == id) rows.append(row);
      // A price is shown only when one row matches the size. With none or several rows the button
      // appears without a price.
      prices.insert(id, rows.size() == 1 ? sizePriceText(rows.first()->price) : QString());
    }
  }
  // Stays unset without a body or a matching choice. An unset value equals no id, so no size is
  // then drawn as chosen.
  std::optional<qint64> chosen;
  if (body) {
    if (!_o.isCombo) {
      chosen = body->variantId;
    } else if (const OrderDetailReqBodyComboDetail* choice = _choiceIn(*body)) {
      chosen = choice->variantId;
    }
  }
  QGridLayout* grid = optionsGrid();
  for (int i = 0; i < ids.size(); ++i) {
    const qint64 id = ids[i];
    std::shared_ptr<VariantItem> variant;
    if (group)
      for (const auto& v : group->variantList)
        if (v && v->id == id) variant = v;
    // A size the group does not list keeps an empty cell, so the sizes after it hold their places:
    // with ids 3, 8 and 5 and no entry for 8, size 5 stays in the third column.
    if (!variant) {
      auto* empty = new QWidget(section);
      empty->setFixedHeight(hi(kOptionsCellHeight));
      grid->addWidget(empty, i / 3, i % 3);
      continue;
    }
    const QString price = prices.value(id);
    auto* button = new OptionsModalButton(QStringLiteral("VariantItem_%1").arg(id),
                                          ItemNameUtil::languageChange(variant->nameList, language, true), price,
                                          chosen == id, QColor(), section);
    connect(button, &QAbstractButton::clicked, this, [this, id] { variantOnClicked(id); });
    grid->addWidget(button, i / 3, i % 3);
  }
  column->addLayout(grid);
  return section;
}

QWidget* TakingOrderPageOptionsModal::_modifierSection() {
  auto* section = new QWidget;
  section->setObjectName("TakingOrderPageOptionsModalModifiers");
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, hi(12));
  column->setSpacing(hi(16));
  const qint64 language = optionsLanguage();
  const QList<OrderDetailReqBodyModifier> entries = getModifierList();
  // Built from the item without prices, just to ask which options are offered, under the same
  // policy as the groups in the constructor. _rules would not serve here: it may be null, and in
  // combo mode it belongs to the combo.
  const options::OptionRules shown(_o.menuItem, {}, handheldPolicy());
  for (int g = 0; g < _groups.size(); ++g) {
    const ModifierGroup& group = *_groups[g]->modifierGroup;
    auto* block = new QWidget(section);
    block->setObjectName(QStringLiteral("ModifierGroup_%1").arg(group.id));
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(hi(6));
    const bool valid = g < _groupValid.size() ? _groupValid[g] : true;
    const QColor tint = optionsGroupColor(group);
    // Both inks start as the danger colour, so an unmet group stands out whatever its own colour.
    // Only a valid group gets its tint or the neutral inks, with the hint fainter than the title.
    QColor titleInk = KitStyle::ink(KitStyle::Ink::danger);
    QColor hintInk = titleInk;
    if (valid) {
      if (tint.isValid()) {
        titleInk = tint;
        hintInk = tint;
        hintInk.setAlphaF(0.6);
      } else {
        titleInk = KitStyle::ink(KitStyle::Ink::primaryDark);
        hintInk = KitStyle::ink(KitStyle::Ink::mutedText);
        hintInk.setAlphaF(0.8);
      }
    }
    auto* title = optionsLabel(ItemNameUtil::languageChange(group.nameList, language), block, 16, QFont::Bold,
                               "ModifierGroupTitle");
    KitStyle::inkText(title, titleInk);
    blockColumn->addWidget(title);
    auto* hint = optionsLabel(requirementWords(group.minSelections, group.maxSelections), block, 13, QFont::Bold,
                              "ModifierGroupHint");
    KitStyle::inkText(hint, hintInk);
    blockColumn->addWidget(hint);
    QGridLayout* grid = optionsGrid();
    // The options the device offers, in their order.
    const QList<ModifierItem> offered = shown.offeredOptions(group);
    for (int i = 0; i < offered.size(); ++i) {
      const ModifierItem& modifier = offered[i];
      const bool chosen = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.modifierId == modifier.id; });
      // Only a price above 0 is printed, so a free option shows its name alone.
      const QString price = modifier.price && *modifier.price > 0 ? MathUtils::currencyFormat(*modifier.price) : QString();
      auto* button = new OptionsModalButton(QStringLiteral("ModifierItem_%1").arg(modifier.id),
                                            ItemNameUtil::languageChange(modifier.nameList, language), price, chosen, tint, block);
      // The option is captured as a copy because the offered list ends with this pass of the loop.
      // The index g stays right, as _groups is filled in the constructor and not changed
      // afterwards.
      connect(button, &QAbstractButton::clicked, this, [this, g, modifier] { modifierOnClicked(g, modifier); });
      grid->addWidget(button, i / 3, i % 3);
    }
    blockColumn->addLayout(grid);
    column->addWidget(block);
    // One block is appended for each group, in the order of _groups, so that an index into
    // _groupValid also finds its block for scrolling.
    _groupBlocks.append(block);
  }
  return section;
}

QWidget* TakingOrderPageOptionsModal::_quantityEditor() {
  auto* box = new QWidget(this);
  box->setObjectName("TakingOrderPageOptionsModalQuantity");
  KitStyle::fill(box, KitStyle::Ink::primaryLight);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(wi(12), hi(6), wi(12), hi(6));
  const qint64 language = optionsLanguage();
  // Call this only while showQuantityEditor() is true, as the selected option is dereferenced here
  // without a check.
  auto* name = optionsLabel(ItemNameUtil::languageChange(_selectedModifier->nameList, language), box, 15, QFont::Bold,
                            "TakingOrderPageOptionsModalQuantityName");
  KitStyle::inkText(name, KitStyle::Ink::primaryDark);
  row->addWidget(name, 1);
  // Each call appends its button to the row at once, so the order of the calls around the quantity
  // label places minus on the left and plus on the right.
  const auto step = [this, box, row](const QString& key, const QString& text, bool add) {
    auto* button = new QPushButton(text, box);
    button->setObjectName(key);
    button->setFixedSize(hi(40), hi(40));
    button->setFont(optionsFont(20, QFont::Bold));
    KitStyle::applyThemedFace(button, [](const AppTheme& theme) {
      KitStyle::FaceStyle face;
      face.background = KitStyle::ink(theme, KitStyle::Ink::primary);
      face.text = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
      face.radius = 20;
      return face;
    });
    connect(button, &QPushButton::clicked, this, [this, add] { setModifierQty(add); });
    row->addWidget(button);
  };
  step("TakingOrderPageOptionsModalMinus", QStringLiteral("\u2212"), false);
  // The number is counted from the stored entries, not kept in the editor, so after a step it
  // changes through the rebuild that follows _store.
  auto* quantity = optionsLabel(QString::number(optionUnits(_selectedModifier->id, getModifierList())), box, 18,
                                QFont::Bold, "TakingOrderPageOptionsModalQuantityValue");
  quantity->setAlignment(Qt::AlignCenter);
  quantity->setMinimumWidth(wi(40));
  KitStyle::inkText(quantity, KitStyle::Ink::text);
  row->addWidget(quantity);
  step("TakingOrderPageOptionsModalPlus", QStringLiteral("+"), true);
  return box;
}

}  // namespace handpos
