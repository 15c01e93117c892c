/*
 * Shows a menu item's button as "Add to Order" or, once the order holds unsent lines of it, as a
 * minus, count and plus stepper, and carries out the presses. Changes of the order service lead to
 * _follow(), which recomputes lines, count and read-only state and rebuilds the widgets only when
 * what is shown would differ. A press either opens the options wizard or stores its step in _step
 * and triggers the guarded action, whose coroutine _run() changes the order. The choices of line,
 * group and quantity step are made by the stateless AddItemRules functions. The selection in
 * SelectedOrderDetails is shared with the order service and is set before a line is changed.
 */
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"

#include <QHBoxLayout>
#include <QLabel>

#include "models/menu/menu_item.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/selected_order_items.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/option/option_rules.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/log_categories.h"

namespace tablet {

// --- AddItemRules ---

bool AddItemRules::needsOptions(const MenuMenuItem& item, const QList<std::shared_ptr<VariantGroup>>& variantGroups,
                                const QList<std::shared_ptr<MenuMenuItemPrice>>& activePrices) {
  // Variants count only when there are both prices and groups; a list of prices alone does not
  // call for a choice.
  const bool variants = !activePrices.isEmpty() && !variantGroups.isEmpty();
  // Modifier groups are taken after the self-order filter, so an item whose groups are all
  // withheld from guests does not need options on their account.
  const bool modifiers = item.menuItem && !item.menuItem->modifierGroupForSelfOrder().isEmpty();
  const bool combo = item.menuItem && !item.menuItem->comboSections.isEmpty();
  return variants || modifiers || combo;
}

QList<OrderDetail::Ptr> AddItemRules::newLines(const Order& order, qint64 menuItemId) {
  QList<OrderDetail::Ptr> lines;
  // Lines already sent are left out, so the stepper counts and changes only what is still "new".
  // Order is kept, which makes the last entry the latest in the order's own list.
  for (const OrderDetail::Ptr& line : order.detailList())
    if (line && line->menuItemID == menuItemId && line->sendStatus == QLatin1String("new")) lines << line;
  return lines;
}

qint64 AddItemRules::quantityOf(const QList<OrderDetail::Ptr>& lines) {
  qint64 total = 0;
  // Lines are used without a null check, which newLines() has already made. Two lines of quantity
  // 2 and 1 give 3; an empty list gives 0.
  for (const OrderDetail::Ptr& line : lines) total += line->quantity;
  return total;
}

AddItemRules::Minus AddItemRules::minusFor(const OrderDetail& last) {
  // A quantity of 2 is reduced to 1, while 1 leads to removal, so the stepper does not leave a
  // line with quantity 0 behind.
  return last.quantity > 1 ? Minus::reduce : Minus::remove;
}

// The item must also come from the same menu to match, unlike in newLines(), which compares the
// item id alone. An item without an id is compared as -1.
static bool _sameItem(const OrderDetail& line, const MenuMenuItem& item) {
  return line.menuItemID == item.menuItemId.value_or(-1) && line.menuID == item.menuId;
}

OrderDetail::Ptr AddItemRules::lineToRaise(const QList<OrderDetail::Ptr>& selected, const MenuMenuItem& item) {
  OrderDetail::Ptr found;
  int count = 0;
  for (const OrderDetail::Ptr& line : selected)
    if (line && _sameItem(*line, item) && line->sendStatus == QLatin1String("new")) {
      found = line;
      ++count;
    }
  // Raising needs one clear target. With one matching new line selected, that line is returned;
  // with none or two, nullptr makes the caller add the item instead.
  return count == 1 ? found : nullptr;
}

bool AddItemRules::ignoreGrouping(const QList<OrderDetail::Ptr>& selected, const MenuMenuItem& item) {
  // A selected line of this item that is no longer "new" makes the answer true, and the flag is
  // passed to addItem() with the new item.
  for (const OrderDetail::Ptr& line : selected)
    if (line && _sameItem(*line, item) && line->sendStatus != QLatin1String("new")) return true;
  return false;
}

std::shared_ptr<const VariantGroup> AddItemRules::firstPriceGroup(
    const QList<std::shared_ptr<VariantGroup>>& variantGroups, const QList<std::shared_ptr<MenuMenuItemPrice>>& activePrices) {
  // Only the first price decides which group is meant; without a variant id there is nothing to
  // look up.
  if (activePrices.isEmpty() || !activePrices.first() || !activePrices.first()->variantId) return nullptr;
  const qint64 wanted = *activePrices.first()->variantId;
  std::shared_ptr<VariantItem> variant;
  int matches = 0;
  for (const auto& group : variantGroups)
    for (const auto& entry : group->variantList)
      if (entry && entry->id == wanted) {
        variant = entry;
        ++matches;
      }
  // The variant has to be found exactly once. If id 7 appears in two groups, matches is 2 and no
  // group is returned, since the price would not say which one it belongs to.
  if (matches != 1 || !variant->variantGroupID) return nullptr;
  // The group is looked up by the variant's own group id, not by the list it was found in, so a
  // result needs a group with that id among those given.
  for (const auto& group : variantGroups)
    if (group->id == variant->variantGroupID) return group;
  return nullptr;
}

// --- MenuPageAddItemButton ---

namespace {
std::shared_ptr<SelectedOrderDetails> _selected() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}
}  // namespace

MenuPageAddItemButton::MenuPageAddItemButton(MenuMenuItem::Ptr item, QList<std::shared_ptr<VariantGroup>> variantGroups,
                                             QList<std::shared_ptr<MenuMenuItemPrice>> activePrices, bool isGridCard,
                                             QWidget* parent)
    : QWidget(parent),
      _item(std::move(item)),
      _groups(std::move(variantGroups)),
      _prices(std::move(activePrices)),
      _grid(isGridCard) {
  // An item without an id gets the suffix 0, so such buttons share one object name.
  setObjectName(QStringLiteral("MenuPageAddItemButton_%1").arg(_item && _item->menuItemId ? *_item->menuItemId : 0));
  // The action takes no argument for the pressed step, so _run() reads it from _step.
  _action = new GuardedAction(this, {.name = QStringLiteral("MenuPageAddItemButtonAction"),
                                     .work = [this](GuardedRun& run) { return _run(run); },
                                     // The menu stays usable; this button waits for the store.
                                     .mask = false});
  setFixedHeight(hi(90));
  try {
    // A failure to watch is swallowed so that the button still appears; it then gets no refresh
    // from the order service.
    _orderWatch = Providers::watch(OrderService::providerName, this, [this] { _follow(); });
  } catch (const std::exception&) {
  }
  // The first call builds the widgets, since no order event need arrive before the button is
  // shown.
  _follow();
}

void MenuPageAddItemButton::_follow() {
  // Cleared first, so that with no order, no item or a failed read the button falls back to the
  // plain add form.
  _lines.clear();
  bool readOnly = false;
  try {
    if (const auto orders = OrderService::read(); orders && orders->state() && _item && _item->menuItemId) {
      _lines = AddItemRules::newLines(*orders->state(), *_item->menuItemId);
      readOnly = OrderSession::read()->readOnly(orders->state()->id);
    }
  } catch (const std::exception&) {
  }
  const bool stepper = !_lines.isEmpty();
  const qint64 quantity = AddItemRules::quantityOf(_lines);
  // _lines is already renewed at this point, even when nothing is rebuilt, so the next press works
  // on current lines. _built lets the first call through, when the remembered values could equal
  // the new ones.
  if (_built && stepper == _stepper && quantity == _shownQuantity && readOnly == _readOnly) return;
  _stepper = stepper;
  _shownQuantity = quantity;
  _readOnly = readOnly;
  _rebuild();
}

void MenuPageAddItemButton::_rebuild() {
  _built = true;
  // The old layout has to go first, because a QWidget does not accept a second one. Deleting it
  // leaves the buttons alive, so they are deleted separately, direct children only, as each takes
  // its own children along.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  if (!_stepper) {
    // The grid card only narrows the button and its text; height and behaviour are the same in
    // both forms.
    auto* add = new Button({.key = "MenuPageAddItemButtonAdd",
                            .height = hi(90),
                            .width = wi(_grid ? 260 : 400),
                            .onPressed = [this] { _press(Step::add); },
                            .radius = spi(10),
                            .elevation = 0,
                            .text = say("kiosk.categoriesPage.addToOrder", "Add to Order"),
                            .fontSize = spi(_grid ? 24 : 32),
                            .textInk = KitStyle::Ink::onPrimary},
                           this);
    row->addWidget(add);
  } else {
    auto* minus = new IconButton({.key = QStringLiteral("MenuPageAddItemButtonMinus"),
                                  .glyph = 62146,
                                  .size = spi(75),
                                  .ink = KitStyle::Ink::primary,
                                  .onPressed = [this] { _press(Step::minus); }},
                                 this);
    row->addWidget(minus);
    row->addSpacing(spi(10));
    // The count is the total over all new lines, while plus and minus act on the last one.
    auto* count = new QLabel(QString::number(_shownQuantity), this);
    count->setObjectName("MenuPageAddItemButtonCount");
    count->setAlignment(Qt::AlignCenter);
    count->setFixedSize(hi(90), hi(90));
    count->setFont(KitStyle::boldFont(ThemeScope::current(), spi(45)));
    KitStyle::inkText(count, KitStyle::Ink::text);
    row->addWidget(count);
    row->addSpacing(spi(10));
    auto* plus = new IconButton({.key = QStringLiteral("MenuPageAddItemButtonPlus"),
                                 .glyph = 62140,
                                 .size = spi(75),
                                 .ink = KitStyle::Ink::primary,
                                 .onPressed = [this] { _press(Step::plus); }},
                                this);
    row->addWidget(plus);
  }
  row->addStretch(1);
  // An order another terminal holds is only read here: nothing is added to it.
  setEnabled(!_readOnly);
}

void MenuPageAddItemButton::_press(Step step) {
  if (_action->isRunning() || _readOnly) return;  // one change at a time
  if (step == Step::add) {
    // Quick presses add once: the last one acts after the quiet time.
    QPointer<MenuPageAddItemButton> self(this);
    // The tag contains this button's address, so presses on one item's button do not cancel those
    // waiting on another's. The guarded pointer covers a button deleted during the wait.
    Debouncer::debounce(kDebounceTag + QStringLiteral(":%1").arg(quintptr(this)), kDebounceMs, this, [self] {
      if (self) self->addItem();
    });
    return;
  }
  if (step == Step::plus && _opensWizard()) {
    // An item with options gets a further line of its own, never one more of a configured line.
    _openOptions();
    return;
  }
  // Has to be set before the trigger, as the work reads it.
  _step = step;
  _action->trigger();
}

bool MenuPageAddItemButton::_opensWizard() const {
  if (!_item || !AddItemRules::needsOptions(*_item, _groups, _prices)) return false;
  // An item whose choices the self-order filter leaves empty has no wizard page to show: it is
  // added as it stands instead of opening a wizard with no way on.
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !_item->menuItem) return false;
  // A group must also be found for the first price; otherwise the rules get no prices, in line
  // with _openOptions(), which then passes none.
  const bool variants = !_prices.isEmpty() && !_groups.isEmpty() && AddItemRules::firstPriceGroup(_groups, _prices);
  // The wizard's pages are the steps of the option rules on a guest's device, with the prices
  // it is handed (none without a variant page).
  const options::OptionRules rules(_item->menuItem, variants ? _prices : QList<std::shared_ptr<MenuMenuItemPrice>>{},
                                   options::Policy::selfOrder());
  const bool hasPages = !rules.steps().isEmpty();
  if (!hasPages) qCInfo(lcUi) << "tablet: no option is offered for self order; the item is added as it stands";
  return hasPages;
}

bool MenuPageAddItemButton::_refusedHere() const {
  // An item that needs a pick guests are not offered (a required or mandatory option of a group
  // they never see) is not ordered from a guest's device, with or without its wizard: the same
  // answer as the branded tablet's.
  if (!_item->menuItem || options::OptionRules(_item->menuItem, _prices, options::Policy::selfOrder()).orderable())
    return false;
  qCInfo(lcUi) << "tablet: the item needs a choice guests are not offered:" << _item->menuItemId.value_or(0);
  LoadingWidget::showMessage(say("tabletOrder.error.itemNotOffered", "This item cannot be ordered here. Please ask a server."), 3000,
                             LoadingWidget::Position::center);
  return true;
}

void MenuPageAddItemButton::addItem() {
  // Checked again because the order may have become read-only during the debounce wait. The
  // refusal comes before the wizard question, so an item that cannot be ordered is not added
  // directly either.
  if (!_item || _readOnly || _refusedHere()) return;
  if (_opensWizard()) {
    _openOptions();
    return;
  }
  _step = Step::add;
  _action->trigger();
}

void MenuPageAddItemButton::_openOptions() {
  Navigator* nav = Navigator::rootOf(this);
  // The refusal is asked here too, because a plus press comes straight to this function without
  // passing through addItem().
  if (!nav || !_item || _refusedHere()) return;
  const bool variants = !_prices.isEmpty() && !_groups.isEmpty();
  std::shared_ptr<const VariantGroup> group = variants ? AddItemRules::firstPriceGroup(_groups, _prices) : nullptr;
  if (variants && !group) qCWarning(lcUi) << "tablet: the item's first price names no single variant; no variant page";
  std::optional<QList<MenuMenuItemPrice>> priceList;
  // Prices travel only together with a group, so the page gets both or neither. They are copied by
  // value, since the route's record holds prices and not pointers.
  if (group) {
    QList<MenuMenuItemPrice> prices;
    for (const auto& price : _prices) prices << *price;
    priceList = prices;
  }
  nav->pushRoute(TabletOrderRouter::options(_item->menuItem, _item->menuId.value_or(0), group, priceList));
}

QCoro::Task<ActionAnswer> MenuPageAddItemButton::_run(GuardedRun& run) {
  Q_UNUSED(run)
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const std::shared_ptr<SelectedOrderDetails> selected = _selected();
  if (_step == Step::add) {
    const QList<OrderDetail::Ptr> chosen = selected->state();
    // If the single selected new line has quantity 2, it is set to 3 and no line is added.
    if (const OrderDetail::Ptr line = AddItemRules::lineToRaise(chosen, *_item)) {
      selected->setState({line});
      co_await orders->setQuantity(line->quantity + 1);
      co_return ActionAnswer::accepted();
    }
    const Order::Ptr order = co_await orders->addItem(_item, AddItemRules::ignoreGrouping(chosen, *_item));
    // A null order counts as a failed add and is answered with the translated message.
    co_return ActionAnswer::of(order != nullptr, i18n(QStringLiteral("tabletOrder.error.itemNotAdded")));
  }
  // The lines may have gone between the press and this point, for example when the order changed;
  // there is then nothing to step.
  if (_lines.isEmpty()) co_return ActionAnswer::dropped();
  // A copy of the pointer is kept because _follow() may replace _lines while the calls below are
  // awaited.
  const OrderDetail::Ptr last = _lines.last();
  // The calls below name no line, so the selection is set first. With new lines of 2 and 1 the
  // count shows 3; minus deletes the last line and leaves 2, while plus raises it to 2 and gives
  // 4.
  selected->setState({last});
  if (_step == Step::plus) {
    co_await orders->setQuantity(last->quantity + 1);
  } else if (AddItemRules::minusFor(*last) == AddItemRules::Minus::reduce) {
    co_await orders->setQuantity(last->quantity - 1);
  } else {
    co_await orders->deleteItem();
  }
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
