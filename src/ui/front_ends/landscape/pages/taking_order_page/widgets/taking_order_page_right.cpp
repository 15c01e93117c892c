/*
 * Shows the menu, lays the combo and full-screen modifier panels over it and puts a strip of
 * modifiers underneath, all driven by the selected order line. Every selection change runs
 * _onSelection, which works out whether exactly one item line is chosen, hands that line to the
 * two panels and makes the strip again. The panels decide for themselves whether they have
 * content; their contentChanged signals lead back to _showOverlays, which applies it. They belong
 * to no layout, so an event filter on the menu's container keeps their size in step with it.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_right.h"

#include <QEvent>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"

namespace landscape {

namespace {

// Modifier, special-request and break-line rows do not count, so choosing one empties the panels
// just as choosing nothing does. A null entry gives false.
bool _rightIsItemLine(const SelectedOrderItem::Ptr& entry) {
  return entry && (entry->rowType == QLatin1String("detail") || entry->rowType == QLatin1String("combo_detail"));
}

std::shared_ptr<MenuItem> _rightMapItem(std::optional<qint64> id) {
  if (!id) return nullptr;
  const auto* found = LocalStorage::menuItemMap().find(*id);
  return found ? *found : nullptr;
}

// An exception while reading the provider is treated as having no order, so the selection can
// still be handled.
Order::Ptr _rightOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

TakingOrderPageRight::TakingOrderPageRight(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent)
    : QWidget(parent), _invalidLine(std::move(invalidLine)) {
  setObjectName("TakingOrderPageRight");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The menu with the panels over it; the panels are laid over the menu by hand.
  _stack = new QWidget(this);
  _stack->setObjectName("TakingOrderPageRightStack");
  auto* stackFill = new QVBoxLayout(_stack);
  stackFill->setContentsMargins(0, 0, 0, 0);
  // The menu's item-chosen action does nothing here: the list follows the order by itself.
  _menu = new MenuViewWidget([] {}, _invalidLine, _stack);
  stackFill->addWidget(_menu);
  // The panels are children of the stack but not in its layout, so its resize events are the only
  // sign that they have to be fitted again.
  _stack->installEventFilter(this);
  column->addWidget(_stack, 1);

  _miniHolder = new QWidget(this);
  _miniHolder->setObjectName("TakingOrderPageRightMini");
  auto* miniColumn = new QVBoxLayout(_miniHolder);
  miniColumn->setContentsMargins(0, 0, 0, 0);
  miniColumn->setSpacing(0);
  _miniDivider = new QWidget(_miniHolder);
  _miniDivider->setObjectName("TakingOrderPageRightMiniDivider");
  _miniDivider->setFixedHeight(kDividerHeight);
  _miniDivider->setAutoFillBackground(true);
  miniColumn->addWidget(_miniDivider);
  _miniHolder->hide();
  column->addWidget(_miniHolder);

  ScreenWatch::follow(this, {.holders = {SelectedOrderItems::providerName}, .language = false, .scale = false, .theme = false},
                      [this] { _onSelection(); });
  // This first run creates both panels; later runs only give them new content.
  _onSelection();
}

bool TakingOrderPageRight::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _stack && event->type() == QEvent::Resize) _placeOverlays();
  // The resize is observed and not consumed, so the stack still handles it as usual.
  return QWidget::eventFilter(watched, event);
}

void TakingOrderPageRight::_placeOverlays() {
  const QRect area = _stack->rect();
  // A resize may arrive before the first _onSelection has created the panels, hence the null
  // checks.
  if (_combo) _combo->setGeometry(area);
  if (_fullScreen) _fullScreen->setGeometry(area);
}

void TakingOrderPageRight::_showOverlays() {
  if (_combo) {
    _combo->setVisible(_combo->hasContent());
    _combo->raise();
  }
  if (_fullScreen) {
    _fullScreen->setVisible(_fullScreen->hasContent());
    // Raised after the combo panel, so it lies on top when both have content.
    _fullScreen->raise();
  }
}

void TakingOrderPageRight::_onSelection() {
  QList<SelectedOrderItem::Ptr> selection;
  try {
    const auto& state = SelectedOrderItems::read()->state();
    selection = QList<SelectedOrderItem::Ptr>(state.begin(), state.end());
  } catch (const std::exception&) {
    selection.clear();
  }
  // Several chosen lines are treated like none: the panels are emptied and the strip goes away.
  const SelectedOrderItem::Ptr one = selection.size() == 1 ? selection.first() : nullptr;
  const bool itemLine = _rightIsItemLine(one);

  // The divider takes the theme's tertiary colour.
  const AppTheme theme = ThemeScope::current();
  QPalette dividerInk = _miniDivider->palette();
  dividerInk.setColor(QPalette::Window, AppTheme::color(theme.colorScheme.tertiary));
  _miniDivider->setPalette(dividerInk);

  // A newly chosen item line opens the panels that hid themselves for the last one.
  if (itemLine) {
    // Set before the check for an unchanged entry, so choosing the same line again also opens
    // panels that were hidden.
    _fullScreenFlag->setState(true);
    _comboFlag->setState(true);
  }
  // Compared by id, kind and parent path and not by pointer, because the selection may hold a new
  // object for the same row. Returning here keeps the present strip and panel contents.
  const bool sameEntry = one && _shownFor && one->rowId == _shownFor->rowId && one->rowType == _shownFor->rowType &&
                         one->parentPath == _shownFor->parentPath;
  if (sameEntry && _combo) return;
  // Cleared for anything but an item line, so coming back to the earlier line counts as new and
  // fills the panels again.
  _shownFor = itemLine ? one : nullptr;


  // The strip is made again for each line; the panels over the menu stay and take the new line
  // (a tap of theirs may still be running when it changes the selection).
  if (_mini) _mini->deleteLater();
  // Forgotten at once although deletion waits for the event loop, so fitMini, which reads this
  // member, does not resize the outgoing strip.
  _mini = nullptr;
  _miniHolder->hide();

  // The combo sections: of the line's menu-book item for an item line, of the item line's
  // catalogue item for a chosen combo item.
  QList<std::shared_ptr<ComboSection>> sections;
  // The item line that carries the combo: the chosen line itself, or the top-level parent when a
  // combo item is chosen. It stays null without an order, while the sections can still be filled.
  OrderDetail::Ptr comboLine;
  if (itemLine) {
    const Order::Ptr order = _rightOrder();
    if (one->rowType == QLatin1String("detail")) {
      const auto entry = LocalStorage::getMenuBookItem(one->lineMenuId.value_or(0), one->rowItemId.value_or(0));
      if (entry && entry->menuItem) sections = entry->menuItem->comboSections;
      if (order) comboLine = order->getDetail(one->rowId);
    } else {
      if (const auto holder = _rightMapItem(one->holderMenuItemId)) sections = holder->comboSections;
      if (order) comboLine = order->getDetail(one->getTopLevelParent().value_or(QString()));
    }
  }
  if (!_combo) {
    _combo = new ComboSectionView(sections, comboLine, _comboFlag, _invalidLine, _stack);
    connect(_combo, &ComboSectionView::contentChanged, this, [this](bool) { _showOverlays(); });
  } else {
    _combo->setCombo(sections, comboLine);
  }
  if (!_fullScreen) {
    _fullScreen = new FullScreenModifierView(itemLine ? one : nullptr, _fullScreenFlag, _stack);
    connect(_fullScreen, &FullScreenModifierView::contentChanged, this, [this](bool) { _showOverlays(); });
  } else {
    // A null line is passed on purpose: the panel stays alive and is told that nothing is
    // selected.
    _fullScreen->setSelectedItem(itemLine ? one : nullptr);
  }
  // Placed before being shown, so a new panel does not appear at its default size first.
  _placeOverlays();
  _showOverlays();
  if (!itemLine) return;

  const std::shared_ptr<MenuItem> item = _rightMapItem(one->rowItemId);
  // The strip serves only items that have variants or modifiers and are not marked for full-screen
  // modifiers. The two flags work together: a marked item gets no strip even when it has groups.
  if (item && !item->isFullScreenModifiers && (!item->variantGroups.isEmpty() || !item->modifierGroups.isEmpty())) {
    _mini = new MiniModifierView(one, item, _miniHolder);
    auto* holderColumn = static_cast<QVBoxLayout*>(_miniHolder->layout());
    holderColumn->addWidget(_mini);
    // Captures this and looks up _mini at each call, so it fits whichever strip is current. The
    // height is fixed from the rows, and has to be set again on rowsChanged as well as once now
    // for the initial rows.
    const auto fitMini = [this] {
      if (_mini) _mini->setFixedHeight(_mini->heightForRows());
    };
    connect(_mini, &MiniModifierView::rowsChanged, this, fitMini);
    fitMini();
    _miniHolder->show();
  }
}

}  // namespace landscape
