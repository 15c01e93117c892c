/*
 * Shows the sections of a combo line as a scrolling column, each with its name, its selection
 * requirement and a grid of item buttons, under a fixed back button. Nothing is updated in place:
 * _build throws the old blocks away and makes new ones whenever the panel flag, the order, the
 * store data or the terminal settings change. It reads the combo line anew from the order on
 * screen, so a choice shows up through the rebuild that follows the order's change. _layout then
 * places the blocks in the order they were appended, so _blocks is both the list of widgets and
 * their sequence. Taps are handed to coroutines spawned on the view.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/read_scale_dialog.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Sort key for a section without an orderIndex and for a null entry: the largest value puts them
// after all placed ones.
constexpr qint64 kComboUnplaced = std::numeric_limits<qint64>::max();

// The tick on a chosen item: a white check on a circle of the theme's primary colour.
class ComboChosenBadge : public QWidget {
 public:
  explicit ComboChosenBadge(QWidget* parent) : QWidget(parent) {
    setObjectName("ComboChosenBadge");
    // The badge lies over the item button; without this it would swallow taps on that corner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(24, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::color(ThemeScope::current().primaryColor));
    // Drawn one pixel inside the widget, so the smooth edge of the circle is not cut off.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    QPen pen(KitStyle::ink(KitStyle::Ink::onPrimary), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Fixed points for the 24 by 24 size set in the constructor; a change of that size needs new
    // points. drawPolyline does not fill, so the brush may stay set.
    const QPointF points[] = {{6.5, 12.5}, {10.5, 16.5}, {17.5, 8.5}};
    p.drawPolyline(points, 3);
  }
};

}  // namespace

ComboSectionView::ComboSectionView(QList<std::shared_ptr<ComboSection>> comboSections, OrderDetail::Ptr orderDetail,
                                   std::shared_ptr<PanelFlag> showPanel,
                                   std::shared_ptr<InvalidLineMarker> invalidDetailId, QWidget* parent)
    : QWidget(parent),
      _sections(std::move(comboSections)),
      _detail(std::move(orderDetail)),
      _showPanel(std::move(showPanel)),
      _invalid(std::move(invalidDetailId)) {
  setObjectName("ComboSectionView");
  KitStyle::fill(this, KitStyle::Ink::panelFill);
  // A caller may leave out the flag or the marker. The view then makes its own, with the panel
  // shown, and the rest of the code need not test for null.
  if (!_showPanel) _showPanel = std::make_shared<PanelFlag>(true);
  if (!_invalid) _invalid = std::make_shared<InvalidLineMarker>();
  _back = new QPushButton(this);
  _back->setObjectName("ComboSectionBack");
  _back->setFlat(true);
  _back->setCursor(Qt::PointingHandCursor);
  _back->setFocusPolicy(Qt::NoFocus);
  KitStyle::flatTextButton(_back, KitStyle::Ink::primaryDark, QStringLiteral("text-align: left;"));
  connect(_back, &QPushButton::clicked, this, [this] { spawn(_doneOnClicked(), this); });
  _divider = new QWidget(this);
  KitStyle::fill(_divider, KitStyle::Ink::panelRule);
  _scroll = new QScrollArea(this);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // _layout sizes the column itself. A resizable scroll area would fight with it over the size.
  _scroll->setWidgetResizable(false);
  KitStyle::seeThroughScroll(_scroll);
  _column = new QWidget;
  _column->setObjectName("ComboSectionColumn");
  _scroll->setWidget(_column);
  // Has to come after setWidget, which switches the column's background fill on.
  _column->setAutoFillBackground(false);  // the panel's fill shows through
  // The flag is shared and may outlive the view; passing this as context ends the connection when
  // the view is destroyed.
  connect(_showPanel.get(), &StateHolder::changed, this, [this] { _build(); });
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName, DataService::providerName, PosTerminalSettings::providerName}},
                      [this] { _build(); });
  // Comes last because _build already uses the back button, the scroll area and the column.
  _build();
}

// Swaps both together before a single rebuild, so sections are not drawn against another combo's
// line. The panel flag and the marker stay the same.
void ComboSectionView::setCombo(QList<std::shared_ptr<ComboSection>> comboSections, OrderDetail::Ptr orderDetail) {
  _sections = std::move(comboSections);
  _detail = std::move(orderDetail);
  _build();
}

QStringList ComboSectionView::sectionTexts() const {
  QStringList out;
  // The grids in _blocks fail the cast and are skipped, which leaves name and requirement in turn
  // for each section.
  for (QWidget* block : _blocks)
    if (auto* label = qobject_cast<QLabel*>(block)) out.append(label->text());
  return out;
}

void ComboSectionView::_setHasContent(bool shown) {
  setVisible(shown);
  // Visibility is set on each call, the signal sent only on a change: rebuilding a shown panel
  // does not emit contentChanged(true) again. Listeners run after the new state is in place.
  if (shown == _hasContent) return;
  _hasContent = shown;
  emit contentChanged(shown);
}

// The combo line as the order on screen holds it now (the one given when the order no longer
// has it).
OrderDetail::Ptr ComboSectionView::_currentLine() const {
  // A line without an id cannot be looked up in the order, so the given one is used.
  if (!_detail || !_detail->id) return _detail;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) return _detail;
  const OrderDetail::Ptr now = order->getDetail(*_detail->id);
  return now ? now : _detail;
}

void ComboSectionView::_clear() {
  // A rebuild can be set off while one of these buttons is still handling its tap, so deletion
  // waits for the event loop. Hiding and unparenting take the old blocks out of the column at
  // once.
  for (QWidget* block : _blocks) {
    block->hide();
    block->setParent(nullptr);
    block->deleteLater();
  }
  _blocks.clear();
  // Only the pointers are dropped; the buttons are children of their grids and go with them.
  _buttons.clear();
}

void ComboSectionView::_build() {
  _clear();
  // The old blocks are gone by now, so a hidden panel keeps no stale buttons.
  if (!_showPanel->state() || _sections.isEmpty()) return _setHasContent(false);
  const AppTheme theme = ThemeScope::current();
  const QColor dark = AppTheme::color(theme.primaryColorDark);
  // Text, icon and font are set here and not in the constructor, so each rebuild takes the current
  // language and theme.
  _back->setText(i18n("back"));
  _back->setIcon(QIcon(IconProvider::svg("assets/icons/pos_app_bar/back-icon.svg", QSize(24, 24), dark, devicePixelRatioF())));
  _back->setIconSize(QSize(24, 24));
  _back->setFont(KitStyle::font(theme, 18));
  _comboSections();
  _setHasContent(true);
  // Needed even when the size has not changed: new blocks have no geometry yet, and no resize
  // event would come to place them.
  _layout();
}

void ComboSectionView::_comboSections() {
  // Sorts the member list itself, so indexes used later refer to this order. Sections with indexes
  // 2, none and 1 come out as 1, 2, none; stable sorting keeps ties in their given order.
  std::stable_sort(_sections.begin(), _sections.end(), [](const auto& a, const auto& b) {
    return (a ? a->orderIndex.value_or(kComboUnplaced) : kComboUnplaced) <
           (b ? b->orderIndex.value_or(kComboUnplaced) : kComboUnplaced);
  });
  const AppTheme theme = ThemeScope::current();
  for (int i = 0; i < _sections.size(); ++i) {
    const auto& section = _sections[i];
    if (!section) {
      // An empty entry keeps _buttons[i] in step with _sections[i] when a section is null.
      _buttons.append(QList<ItemButton*>{});
      continue;
    }
    auto* name = new QLabel(section->sectionName.value_or(QString()), _column);
    name->setObjectName(QStringLiteral("ComboSectionName_%1").arg(i));
    name->setFont(KitStyle::boldFont(theme, 14));
    KitStyle::inkText(name, KitStyle::Ink::strongText);
    _blocks.append(name);
    auto* requirement = new QLabel(optionRequirementText(section->minSelections, section->maxSelections), _column);
    requirement->setObjectName(QStringLiteral("ComboSectionRequirement_%1").arg(i));
    requirement->setFont(KitStyle::font(theme, 14));
    KitStyle::inkText(requirement, KitStyle::Ink::secondaryText);
    _blocks.append(requirement);
    _buildComboItems(*section, i);
  }
}

void ComboSectionView::_buildComboItems(const ComboSection& section, int sectionIndex) {
  // The items the rules offer, in their order; one without its catalogue item is not shown.
  const OrderDetail::Ptr line = _currentLine();
  const std::optional<LineOptions> rules = LineOptions::ofLine(line);
  QList<std::shared_ptr<ComboItem>> items;
  // Without rules for the line no item is offered; the section still gets its labels and an empty
  // grid.
  if (rules)
    for (const auto& item : rules->comboItems(section))
      if (item->menuItem) items.append(item);
  auto* grid = new MenuFlowPanel(kGap, _column);
  grid->setObjectName(QStringLiteral("ComboSectionItems_%1").arg(sectionIndex));
  QList<ItemButton*> buttons;
  // A cleared button no longer belongs to the view and lives until its deferred deletion, so its
  // tap callback checks that the view still exists.
  QPointer<ComboSectionView> self(this);
  for (const auto& item : items) {
    // An item whose active flag is absent counts as inactive and gets no button.
    if (!item->menuItem->active.value_or(false)) continue;
    // ItemButton takes menu prices, so the combo's own prices are copied field by field into that
    // type.
    QList<std::shared_ptr<MenuMenuItemPrice>> prices;
    for (const ComboItemPrice& p : item->prices) {
      auto price = std::make_shared<MenuMenuItemPrice>();
      price->menuItemId = p.menuItemId;
      price->variantId = p.variantId;
      price->price = p.price;
      price->enabled = p.enabled;
      prices.append(price);
    }
    bool chosen = false;
    // Both section and item must match. An item offered in two sections and picked in the first is
    // ticked only there.
    if (line)
      for (const OrderComboDetail& c : line->comboDetailsList)
        if (c.comboSectionID == item->sectionId && item->menuItemId && c.menuItemID == *item->menuItemId) chosen = true;
    auto* button = new ItemButton({.onTap = [self, item, sectionIndex](const std::shared_ptr<MenuItem>&) {
                                     if (self) spawn(self->_itemOnClicked(item, sectionIndex), self.data());
                                   },
                                   .menuItemId = item->menuItemId.value_or(0),
                                   .prices = prices,
                                   .defaultPrice = item->price.value_or(0.0),
                                   .chosen = chosen},
                                  grid);
    button->setObjectName(QStringLiteral("ComboItemButton_%1_%2").arg(sectionIndex).arg(item->menuItemId.value_or(0)));
    if (chosen) {
      auto* badge = new ComboChosenBadge(button);
      // The button has not been laid out yet, so its size hint gives the right edge: with a hint
      // 120 wide the badge sits at x = 120 - 24 - 2 = 94.
      badge->move(button->sizeHint().width() - badge->width() - 2, 2);
    }
    grid->add(button);
    buttons.append(button);
  }
  _blocks.append(grid);
  _buttons.append(buttons);
}

void ComboSectionView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _layout();
}

void ComboSectionView::_layout() {
  const int backHeight = 48;
  _back->setGeometry(8, 0, std::min(width() - 16, 200), backHeight);
  _divider->setGeometry(0, backHeight, width(), 1);
  _scroll->setGeometry(0, backHeight + 1, width(), std::max(0, height() - backHeight - 1));
  // Room for the scroll bar is kept even while it is not shown, so the grids do not reflow when it
  // appears. A view 400 wide with a 16 wide bar leaves 400 - 16 - 24 = 360 for the blocks.
  const int scrollBar = _scroll->verticalScrollBar()->sizeHint().width();
  const int margin = 12;
  const int w = std::max(0, width() - scrollBar - 2 * margin);
  int y = margin;
  for (QWidget* block : _blocks) {
    if (auto* grid = qobject_cast<MenuFlowPanel*>(block)) {
      y += 8;
      // A grid's height depends on how its buttons wrap, so it is laid out for the width first.
      // With labels 18 high and a grid of 100, the name sits at 12, the requirement at 32, the
      // grid at 60, and the next section starts at 184.
      const int h = grid->relayout(w);
      grid->move(margin, y);
      y += h + 24;
    } else {
      const int h = block->sizeHint().height();
      block->setGeometry(margin, y, w, h);
      y += h + 2;
    }
    // Children added to a parent that is already visible stay hidden until shown.
    block->show();
  }
  // This height sets the scroll range; it includes the 24 left below the last grid.
  _column->resize(std::max(0, width() - scrollBar), y);
}

}  // namespace landscape
