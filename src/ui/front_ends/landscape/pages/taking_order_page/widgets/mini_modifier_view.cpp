/*
 * Builds the option strip of one selected line from scratch each time a watched source changes,
 * instead of patching buttons in place. A build reads the line's current options, makes one
 * sideways-scrolling row for variants and one for each modifier type that has groups, stacks the
 * rows and then signals the change. Clicking a button only spawns the tap worked out for it during
 * the build; nothing is toggled locally, so a button's chosen look changes only with the next
 * build.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <limits>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

MiniModifierView::MiniModifierView(SelectedOrderItem::Ptr selectedItem, std::shared_ptr<MenuItem> menuItem,
                                   QWidget* parent)
    : QWidget(parent), _selected(std::move(selectedItem)), _item(std::move(menuItem)) {
  setObjectName("MiniModifierView");
  // These holders cover what a build reads: the order, the catalogue, the font size setting and
  // the language. A new source read in _build belongs here too, or the strip keeps showing old
  // data until another holder changes.
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, DataService::providerName, PosTerminalSettings::providerName,
                                   LanguageCode::providerName}},
                      [this] { _build(); });
  _build();
}

// Hiding and unparenting take the old rows off the strip at once, while deleteLater keeps them
// alive until the event loop runs again, which matters if a rebuild starts while one of their
// buttons is still handling its click. The buttons die with their scroll area, so both button
// lists must be emptied here too or they would keep dangling pointers.
void MiniModifierView::_clear() {
  for (QScrollArea* row : _rows) {
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  _rows.clear();
  _variantButtons.clear();
  _modifierRows.clear();
}

void MiniModifierView::_build() {
  _clear();
  const std::optional<LineOptions> line = _item && _selected ? LineOptions::of(*_selected) : std::nullopt;
  // The old rows are already gone here, so heightForRows() gives 0, and the signal lets the owner
  // take the space back.
  if (!line) {
    emit rowsChanged();
    return;
  }
  const qint64 language = optionLanguage();
  const int fontSize = optionFontSize();
  const QList<qint64> variants = line->variantIds();
  if (!variants.isEmpty()) _variantView(*line, _item->getVariantItems(variants), language, fontSize);
  // Single-choice groups on one row, the others on the next, each in the rules' order.
  for (const char* type : {"0", "1"}) {
    // A group of any other type gets no row. Variants plus groups of one type make two rows, 2 x
    // 87 = 174 high.
    QList<std::shared_ptr<ModifierGroup>> groups;
    for (const auto& group : line->groupsOf(*_item))
      if (group->type == QLatin1String(type)) groups.append(group);
    if (!groups.isEmpty())
      _modifierView(QStringLiteral("MiniModifierRow_%1").arg(QLatin1String(type)), *line, groups, language, fontSize);
  }
  _layout();
  emit rowsChanged();
}

// The area takes ownership of the strip and, not being resizable, leaves it at its own size, so
// callers must resize the strip before handing it over. The order of calls is the order of the
// rows from top to bottom.
QScrollArea* MiniModifierView::_row(const QString& key, QWidget* strip) {
  auto* area = new QScrollArea(this);
  area->setObjectName(key);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(false);
  area->setWidget(strip);
  KitStyle::seeThroughScroll(area);
  // QScrollArea::setWidget switches this on, so it can only be turned off afterwards.
  strip->setAutoFillBackground(false);
  _rows.append(area);
  return area;
}

OptionButton* MiniModifierView::_createButton(const QString& key, const QString& text, bool chosen, int fontSize) {
  const AppTheme theme = ThemeScope::current();
  OptionButton::Look look{.fill = KitStyle::ink(theme, chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill),
                          .ink = KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection),
                          .border = std::nullopt,
                          .fontSize = fontSize};
  // The width never falls below 40: a computed 38.7 gives 40, while 112.6 is cut to 112. The
  // button has no parent yet; the caller gives it one.
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuItemWidthByScreenSize(this))), OptionButton::kHeight);
  return new OptionButton(key, text, look, size);
}

// The list comes by value, so sorting leaves the caller's copy alone. Places 2, none, 1 are shown
// as 1, 2, none, and equal places keep their incoming order.
void MiniModifierView::_variantView(const LineOptions& line, QList<std::shared_ptr<VariantItem>> items, qint64 language,
                                    int fontSize) {
  // A variant without a place goes after the placed ones.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return a->orderIndex.value_or(std::numeric_limits<qint64>::max()) <
           b->orderIndex.value_or(std::numeric_limits<qint64>::max());
  });
  auto* strip = new QWidget;
  int x = 0;
  const SelectedOrderItem::Ptr row = _selected;
  const std::optional<qint64> current = line.currentVariant();
  for (const auto& variant : items) {
    const qint64 id = variant->id;
    OptionButton* button = _createButton(QStringLiteral("miniVariantButton_%1").arg(id),
                                         ItemNameUtil::getVariantName(id, language), current && *current == id, fontSize);
    button->setParent(strip);
    button->move(x, 0);  // the scroll bar, when shown, sits in the room below
    x += button->width() + kGap;
    // `line` lives only as long as the build, so the click handler holds the finished tap and the
    // selected line by value.
    const options::Tap tap = line.variantTap(id);
    connect(button, &QAbstractButton::clicked, this, [this, row, tap] { spawn(tapRowOption(this, row, tap), this); });
    _variantButtons.append(button);
  }
  // The width includes the gap after the last button: three buttons 100 wide sit at 0, 108 and 216
  // in a strip of 324.
  strip->resize(x, kRowHeight);
  _row("MiniVariantRow", strip);
}

// Groups follow one another on the same strip with no break between them. The chosen look is asked
// by option id alone, but the tap needs the group id as well.
void MiniModifierView::_modifierView(const QString& key, const LineOptions& line,
                                     const QList<std::shared_ptr<ModifierGroup>>& groups, qint64 language, int fontSize) {
  auto* strip = new QWidget;
  int x = 0;
  QList<OptionButton*> buttons;
  const SelectedOrderItem::Ptr row = _selected;
  for (const auto& group : groups) {
    for (const ModifierItem& option : line.optionsOf(*group)) {
      const qint64 id = option.id;
      OptionButton* button = _createButton(QStringLiteral("miniModifierButton_%1").arg(id),
                                           ItemNameUtil::getModifierName(id, language), line.holds(id), fontSize);
      button->setParent(strip);
      button->move(x, 0);  // the scroll bar, when shown, sits in the room below
      x += button->width() + kGap;
      const options::Tap tap = line.optionTap(group->id, id);
      connect(button, &QAbstractButton::clicked, this, [this, row, tap] { spawn(tapRowOption(this, row, tap), this); });
      buttons.append(button);
    }
  }
  strip->resize(x, kRowHeight);
  _row(key, strip);
  // Only types that have groups are appended, so index 0 is the multiple-choice row when there are
  // no single-choice groups.
  _modifierRows.append(buttons);
}

void MiniModifierView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _layout();
}

void MiniModifierView::_layout() {
  int y = 0;
  for (QScrollArea* row : _rows) {
    row->setGeometry(0, y, width(), kRowHeight);
    // A child added to a parent that is already visible stays hidden until it is shown.
    row->show();
    y += kRowHeight;
  }
  updateGeometry();
}

}  // namespace landscape
