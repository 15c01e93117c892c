#include "ui/general/landscape_pos/pages/taking_order_page/widgets/taking_order_page_right.h"

#include <QVBoxLayout>

#include "providers/order_provider/selected_order_items.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/runtime/screen_watch.h"

namespace landscape {

TakingOrderPageRight::TakingOrderPageRight(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent)
    : QWidget(parent) {
  setObjectName("TakingOrderPageRight");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The menu's item-chosen action does nothing here: the list follows the order by itself.
  _menu = new MenuViewWidget([] {}, std::move(invalidLine), this);
  column->addWidget(_menu, 1);
  ScreenWatch::follow(this, {.holders = {SelectedOrderItems::providerName}, .language = false, .scale = false, .theme = false},
                      [this] { _onSelection(); });
}

void TakingOrderPageRight::_onSelection() {
  QList<SelectedOrderItem::Ptr> selection;
  try {
    const auto& state = SelectedOrderItems::read()->state();
    selection = QList<SelectedOrderItem::Ptr>(state.begin(), state.end());
  } catch (const std::exception&) {
    return;
  }
  // A newly chosen item line opens the panels that hid themselves for the last one.
  if (selection.size() == 1 && selection.first() &&
      (selection.first()->rowType == QLatin1String("detail") || selection.first()->rowType == QLatin1String("combo_detail"))) {
    _fullScreenOpen = true;
    _comboOpen = true;
  }
}

}  // namespace landscape
