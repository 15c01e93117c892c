/*
 * Fills a two-by-two grid with buttons whose labels depend on the selection mode and whose sizes
 * depend on the window height. The constructor registers _build with ScreenWatch for the selection
 * holder and then calls it once itself. _build empties the grid and makes the buttons anew, so no
 * button has to be updated in place. The presses run the functions handed in by the owner; the bar
 * changes no selection itself.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_bottom_left.h"

#include <QGridLayout>

#include <algorithm>
#include <cmath>

#include "providers/order_provider/selected_order_items.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// If the selection cannot be read, the bar is still drawn, with the labels of single mode.
SelectionMode _bottomBarMode() {
  try {
    return SelectedOrderItems::read()->mode();
  } catch (const std::exception&) {
    return SelectionMode::SINGLE;
  }
}

// Measures the top-level window that holds the widget, not the bar itself, so the bar's own fixed
// height does not feed back into the sizes.
int _bottomBarScreenHeight(const QWidget* widget) {
  const QWidget* top = widget->window();
  return top ? top->height() : 800;
}

}  // namespace

// The three sizes are rounded to whole pixels before the minimum applies. A window 1080 high gives
// a bar of 156, rows of 65 and gaps of 9; one 768 high falls back to 144, 60 and 8.
int TakingOrderPageBottomLeft::barHeight(int screenHeight) { return std::max(144, int(std::lround(screenHeight * 0.144))); }
int TakingOrderPageBottomLeft::rowHeight(int screenHeight) { return std::max(60, int(std::lround(screenHeight * 0.06))); }
int TakingOrderPageBottomLeft::gap(int screenHeight) { return std::max(8, int(std::lround(screenHeight * 0.008))); }

TakingOrderPageBottomLeft::TakingOrderPageBottomLeft(Actions actions, QWidget* parent)
    : QWidget(parent), _actions(std::move(actions)) {
  setObjectName("TakingOrderPageBottomLeft");
  _grid = new QGridLayout(this);
  ScreenWatch::follow(this, {.holders = {SelectedOrderItems::providerName}}, [this] { _build(); });
  _build();
}

void TakingOrderPageBottomLeft::_build() {
  LayoutUtils::emptyLater(_grid);
  const int screen = _bottomBarScreenHeight(this);
  const int row = rowHeight(screen);
  const int space = gap(screen);
  // Rounding can make two rows and three gaps taller than the bar's own share: at 1080 they need 2
  // * 65 + 3 * 9 = 157 against 156, so the larger value wins. At 800 both are 144.
  setFixedHeight(std::max(barHeight(screen), 2 * row + 3 * space));
  _grid->setContentsMargins(space, space, space, space);
  _grid->setSpacing(space);
  const AppTheme theme = ThemeScope::current();
  const bool single = _bottomBarMode() == SelectionMode::SINGLE;
  using KitStyle::Ink;
  const Ink primary = Ink::primary;
  const Ink dark = Ink::primaryDark;
  struct Spec {
    QString key, label, icon;
    std::function<void()> action;
    Ink fill;
  };
  // The order is the layout: entry i goes to row i / 2 and column i % 2, so entry 2, hold, opens
  // the second row.
  const QList<Spec> specs{
      {"TakingOrderPageModeButton", i18n(single ? "multiSelect" : "singleSelect"), {}, _actions.selectToggle, dark},
      {"TakingOrderPageSendButton", i18n(single ? "sendAll" : "sendSelect"),
       QStringLiteral("assets/icons/taking_order_page/print-icon.svg"), _actions.send, primary},
      {"TakingOrderPageHoldButton", i18n("hold"), {}, _actions.hold, dark},
      {"TakingOrderPagePayButton", i18n("pay"), QStringLiteral("assets/icons/taking_order_page/pay-icon.svg"), _actions.pay,
       primary},
  };
  for (int i = 0; i < specs.size(); ++i) {
    const Spec& spec = specs[i];
    BrelmIconTextButton::Options options{.key = spec.key,
                                         .onPressed = spec.action,
                                         .iconFontSize = 26,
                                         .text = spec.label,
                                         .textFontSize = 18,
                                         .fontWeight = QFont::Medium,
                                         .spacing = 10,
                                         .direction = Qt::Horizontal,
                                         .hoverColor = KitStyle::ink(theme, spec.fill).lighter(110),
                                         .height = row,
                                         .borderRadius = 6,
                                         .borderWidth = 0,
                                         .iconInk = Ink::onPrimary,
                                         .textInk = Ink::onPrimary,
                                         .foregroundInk = Ink::onPrimary,
                                         .backgroundInk = spec.fill};
    if (!spec.icon.isEmpty()) {
      options.isSVGIcon = true;
      options.iconPath = spec.icon;
    } else {
      // A label alone.
      options.iconFontSize = 0;
      options.spacing = 0;
    }
    auto* button = new BrelmIconTextButton(std::move(options));
    // Buttons stretch across their column but keep the row height given in the options.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _grid->addWidget(button, i / 2, i % 2);
  }
}

}  // namespace landscape
