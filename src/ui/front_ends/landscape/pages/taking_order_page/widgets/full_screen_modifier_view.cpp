/*
 * Draws the options of one order line as large buttons and passes taps on to the shared option
 * rules. _build() is the one path to the screen: the constructor, a new selection, the panel flag
 * and the followed providers lead to it, and it throws the old body away, decides whether there is
 * anything to offer and fills _blocks. _layout() then stacks those blocks by hand, top to bottom.
 * A tap handler repaints no button itself; the new marks appear when a followed provider changes
 * and the body is built again.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/variant_group.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/modifier_group.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Word wrap is what gives the label a height that depends on its width, which _layout() asks for.
QLabel* _fullScreenHeader(const QString& text, const QColor& ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::boldFont(ThemeScope::current(), 16));
  label->setWordWrap(true);
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

FullScreenModifierView::FullScreenModifierView(SelectedOrderItem::Ptr selectedItem,
                                               std::shared_ptr<PanelFlag> showPanel, QWidget* parent)
    : QWidget(parent), _selected(std::move(selectedItem)), _showPanel(std::move(showPanel)) {
  setObjectName("FullScreenModifierView");
  KitStyle::fill(this, KitStyle::Ink::panelFill);
  // A missing flag is replaced by a private one that starts true, so the rest of the class can use
  // _showPanel without a null check.
  if (!_showPanel) _showPanel = std::make_shared<PanelFlag>(true);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("FullScreenModifierScroll");
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area must not size the column itself: _layout() sets its width and height, and the
  // scroll range follows from them.
  _scroll->setWidgetResizable(false);
  _column = new QWidget;
  _scroll->setWidget(_column);
  // The panel's fill shows through the column (the area fills what it is given otherwise).
  _column->setAutoFillBackground(false);
  KitStyle::seeThroughScroll(_scroll);
  connect(_showPanel.get(), &StateHolder::changed, this, [this] { _build(); });
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, DataService::providerName, PosTerminalSettings::providerName,
                                   LanguageCode::providerName}},
                      [this] { _build(); });
  _build();
}

void FullScreenModifierView::setSelectedItem(SelectedOrderItem::Ptr selectedItem) {
  // There is no shortcut for an unchanged row: the same pointer may stand for a line whose options
  // differ by now.
  _selected = std::move(selectedItem);
  _build();
}

QList<OptionButton*> FullScreenModifierView::variantButtons() const { return _variantButtons; }
QList<OptionButton*> FullScreenModifierView::modifierButtons() const { return _modifierButtons; }

QStringList FullScreenModifierView::headerTexts() const {
  QStringList out;
  for (QWidget* block : _blocks)
    if (auto* label = qobject_cast<QLabel*>(block)) out.append(label->text());
  return out;
}

void FullScreenModifierView::_setHasContent(bool shown) {
  // Visibility is set before the early return because _hasContent starts false: a first build with
  // nothing to show emits no signal but must still hide the widget. The first build runs inside
  // the constructor, before a creator can connect, so its result has to be read from hasContent().
  setVisible(shown);
  if (shown == _hasContent) return;
  _hasContent = shown;
  emit contentChanged(shown);
}

void FullScreenModifierView::_clearBody() {
  // A rebuild may start from the click of a button that is being removed ("done" lowers the flag,
  // which leads here), so deletion waits for the event loop. Hiding and unparenting take the old
  // widgets off the panel at once, before the new body is drawn.
  for (QWidget* block : _blocks) {
    block->hide();
    block->setParent(nullptr);
    block->deleteLater();
  }
  _blocks.clear();
  _variantButtons.clear();
  _modifierButtons.clear();
  if (_done) {
    _done->hide();
    _done->setParent(nullptr);
    _done->deleteLater();
    _done = nullptr;
  }
}

void FullScreenModifierView::_build() {
  _clearBody();
  // Rows of other types, and no row at all, give no line and therefore no panel.
  const std::optional<LineOptions> line =
      _selected && (_selected->rowType == QLatin1String("detail") || _selected->rowType == QLatin1String("combo_detail"))
          ? LineOptions::of(*_selected)
          : std::nullopt;
  const std::shared_ptr<MenuItem> item = line ? line->ownItem() : nullptr;
  if (!item || !item->isFullScreenModifiers || (item->variantGroups.isEmpty() && item->modifierGroups.isEmpty()))
    return _setHasContent(false);
  // By now the old body is gone, so a lowered flag leaves no buttons behind; raising it again
  // triggers a fresh build.
  if (!_showPanel->state()) return _setHasContent(false);
  _body(*line, *item);
  _setHasContent(true);
  // Needed here because a rebuild does not change the panel's size, so no resize event would place
  // the new blocks.
  _layout();
}

void FullScreenModifierView::_body(const LineOptions& line, const MenuItem& item) {
  // Kept in a field because _layout() also runs on later resizes, when the line is no longer at
  // hand.
  _forCombo = line.choice().has_value();
  const qint64 language = optionLanguage();
  const int fontSize = optionFontSize();
  if (!item.variantGroups.isEmpty() && item.variantGroups.first() && item.variantGroups.first()->variantGroup)
    _buildVariants(line, *item.variantGroups.first()->variantGroup, language, fontSize);
  _getModifiers(line, language, fontSize);
  const bool forCombo = _forCombo;
  // In a combo the button follows the menu's item width: 120 gives 120 by 60, while 50 gives 50 by
  // 30, as half the width falls below the minimum height.
  const int doneWidth = forCombo ? std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))) : 300;
  const int doneHeight = forCombo ? std::max(30, doneWidth / 2) : 100;
  auto* done = new Button({.key = "FullScreenModifierDone",
                           .height = doneHeight,
                           .width = doneWidth,
                           .onPressed = [this] { _doneOnClicked(); },
                           .radius = 4,
                           .text = i18n("done"),
                           .fontSize = forCombo ? 16 : 30},
                          this);
  done->show();
  _done = done;
}

void FullScreenModifierView::_buildVariants(const LineOptions& line, const VariantGroup& group, qint64 language,
                                            int fontSize) {
  const AppTheme theme = ThemeScope::current();
  _blocks.append(_fullScreenHeader(ItemNameUtil::languageChange(group.nameList, language, true),
                                   AppTheme::color(theme.primaryColor), _column));
  auto* flow = new MenuFlowPanel(kGap, _column);
  flow->setObjectName("FullScreenVariants");
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))), OptionButton::kHeight);
  const std::optional<qint64> current = line.currentVariant();
  // The rules decide which variants appear and in what order; the group only supplies the names,
  // and an id it does not list is skipped.
  for (qint64 id : line.variantIds()) {
    std::shared_ptr<VariantItem> variant;
    for (const auto& v : group.variantList)
      if (v && v->id == id) variant = v;
    if (!variant) continue;
    // With no current variant, no button is highlighted.
    const bool chosen = current && *current == id;
    OptionButton::Look look{.fill = KitStyle::ink(theme, chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill),
                            .ink = KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection),
                            .border = std::nullopt,
                            .fontSize = fontSize};
    auto* button = new OptionButton(QStringLiteral("variantButton_%1").arg(id),
                                    ItemNameUtil::languageChange(variant->nameList, language, true), look, size);
    // A tap acts on the one selected line (none when several are selected).
    connect(button, &QAbstractButton::clicked, this, [this, id] { spawn(_variantOnClicked(id), this); });
    flow->add(button);
    _variantButtons.append(button);
  }
  _blocks.append(flow);
}

void FullScreenModifierView::_getModifiers(const LineOptions& line, qint64 language, int fontSize) {
  const AppTheme theme = ThemeScope::current();
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))), OptionButton::kHeight);
  for (const auto& groupPtr : line.groups()) {
    const ModifierGroup& group = *groupPtr;
    // A group's own colour, when valid, inks its header and unchosen options and fills the chosen
    // ones; otherwise theme colours stand in.
    const QColor own = optionGroupColor(group.color);
    const QColor headerInk = own.isValid() ? own : AppTheme::color(theme.primaryColorDark);
    const QString groupName = ItemNameUtil::getModifierGroupName(group.id, language);
    const QString requirement = optionRequirementText(group.minSelections, group.maxSelections);
    _blocks.append(_fullScreenHeader(requirement.isEmpty() ? groupName : groupName + " " + requirement, headerInk, _column));
    auto* flow = new MenuFlowPanel(kGap, _column);
    flow->setObjectName(QStringLiteral("FullScreenModifierGroup_%1").arg(group.id));
    for (const ModifierItem& option : line.optionsOf(group)) {
      const bool isChosen = line.holds(option.id);
      OptionButton::Look look{
          .fill = isChosen ? (own.isValid() ? own : KitStyle::ink(theme, KitStyle::Ink::primaryDark))
                           : KitStyle::ink(theme, KitStyle::Ink::cardFill),
          .ink = isChosen ? KitStyle::ink(theme, KitStyle::Ink::onPrimary)
                          : (own.isValid() ? own : KitStyle::ink(theme, KitStyle::Ink::selection)),
          .border = std::nullopt,
          .fontSize = fontSize};
      auto* button = new OptionButton(QStringLiteral("modifierButton_%1").arg(option.id),
                                      ItemNameUtil::languageChange(option.nameList, language), look, size);
      // The option is captured by copy, since the loop's reference is gone by the time of a tap.
      connect(button, &QAbstractButton::clicked, this, [this, option] { spawn(_modifierOnClicked(option), this); });
      flow->add(button);
      _modifierButtons.append(button);
    }
    _blocks.append(flow);
  }
}

void FullScreenModifierView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only rewraps and moves what exists; button sizes stay as they were at the last build.
  _layout();
}

void FullScreenModifierView::_layout() {
  const int margin = _forCombo ? 10 : 0;
  // The footer stays outside the scroll area so that "done" remains in view. With a button 100
  // high it takes 124: a panel 400 high scrolls in the upper 276 and the button sits at 288.
  const int footer = _done ? _done->height() + 2 * kBlockGap : 0;
  _scroll->setGeometry(0, 0, width(), std::max(0, height() - footer));
  // Room for the scroll bar is reserved even while it is hidden, so its appearance does not rewrap
  // the buttons.
  const int scrollBar = _scroll->verticalScrollBar()->sizeHint().width();
  const int w = std::max(0, width() - scrollBar - 2 * margin);
  int y = margin;
  // A flow gets a gap on both sides, a header none. Without margin, a header 20 high and a flow
  // 100 high put the flow at 32 and the next header at 144.
  for (QWidget* block : _blocks) {
    if (auto* flow = qobject_cast<MenuFlowPanel*>(block)) {
      y += kBlockGap;
      const int h = flow->relayout(w);
      flow->move(margin, y);
      y += h + kBlockGap;
    } else {
      // A widget whose height does not depend on its width reports no positive value here, so its
      // size hint is used.
      const int h = block->heightForWidth(w) > 0 ? block->heightForWidth(w) : block->sizeHint().height();
      block->setGeometry(margin, y, w, h);
      y += h;
    }
    // Children added to a parent already on screen stay hidden until shown.
    block->show();
  }
  _column->resize(width() - scrollBar, y + margin);
  if (_done) _done->move((width() - _done->width()) / 2, height() - _done->height() - kBlockGap);
}

QCoro::Task<> FullScreenModifierView::_variantOnClicked(qint64 variantId) {
  const auto& selection = SelectedOrderItems::read()->state();
  if (selection.size() != 1) co_return;
  // The row is copied out of the shared selection, so the handler keeps it through the wait even
  // if the selection changes meanwhile.
  const SelectedOrderItem::Ptr row = selection.first();
  const std::optional<LineOptions> line = LineOptions::of(*row);
  if (!line) co_return;
  co_await tapRowOption(this, row, line->variantTap(variantId));
}

QCoro::Task<> FullScreenModifierView::_modifierOnClicked(ModifierItem item) {
  const auto& selection = SelectedOrderItems::read()->state();
  if (selection.size() != 1) co_return;
  const SelectedOrderItem::Ptr row = selection.first();
  const std::optional<LineOptions> line = LineOptions::of(*row);
  if (!line) co_return;
  // The button passes only the option, so its group is looked up again. Zero means not found yet,
  // and the first match wins: if groups 7 and 9 both list the option, 7 is sent.
  qint64 groupId = 0;
  for (const auto& group : line->groups())
    for (const ModifierItem& option : group->modifierItems)
      if (option.id == item.id && !groupId) groupId = group->id;
  co_await tapRowOption(this, row, line->optionTap(groupId, item.id));
}

// Lowering the flag is enough: its change signal runs _build(), which clears and hides the panel.
void FullScreenModifierView::_doneOnClicked() { _showPanel->setState(false); }

}  // namespace landscape
