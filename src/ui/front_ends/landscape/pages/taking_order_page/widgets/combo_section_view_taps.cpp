// The combo section view's taps: a chosen combo item (with its open-food price or its weight
// from the scale or typed in) and the done button.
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

QCoro::Task<std::optional<double>> ComboSectionView::_openFoodDialog() {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterNewPrice");
  asked.inputType = QStringLiteral("money");
  const QVariant value = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                  DialogOptions().dismissible(true).named("enterNewPrice"));
  bool ok = false;
  const double price = value.toDouble(&ok);
  if (!value.isValid() || value.isNull() || !ok) co_return std::nullopt;
  co_return price;
}

QCoro::Task<std::optional<double>> ComboSectionView::_readScaleDialog(std::shared_ptr<MenuItem> item) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || !item) co_return std::nullopt;
  ReadScaleDialog::Options options;
  options.title = i18n("enterWeight");
  options.price = item->defaultPrice.value_or(0.0);
  options.unitType = item->unitType.value_or(QString());
  const QVariant value = co_await nav->showDialog(new ReadScaleDialog(std::move(options)),
                                                  DialogOptions().dismissible(true).named("ReadScaleDialog"));
  bool ok = false;
  const double weight = value.toDouble(&ok);
  if (!value.isValid() || value.isNull() || !ok) co_return std::nullopt;
  co_return weight;
}

// The weight typed by hand. Closing the entry gives no weight (not its starting 0), so that a
// cashier who backs out adds nothing.
QCoro::Task<std::optional<double>> ComboSectionView::_scaleWeightInputDialog(QString unit) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterWeight") + " (" + unit + ")";
  asked.inputType = QStringLiteral("double");
  asked.initValue = QVariant(0.0);
  asked.closeGivesNothing = true;
  const QVariant value = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                  DialogOptions().dismissible(true).named("enterWeight"));
  bool ok = false;
  const double weight = value.toDouble(&ok);
  if (!value.isValid() || value.isNull() || !ok) co_return std::nullopt;
  co_return weight;
}

QCoro::Task<> ComboSectionView::_itemOnClicked(std::shared_ptr<ComboItem> item, int sectionIndex) {
  if (!item || !item->menuItem || !item->menuItemId) co_return;
  QPointer<ComboSectionView> self(this);
  const std::shared_ptr<MenuItem> menuItem = item->menuItem;

  // 0. What the rules answer on the combo line as the store holds it now: a refused add (a full
  // section, an item the section takes once) sends nothing; in a section of one the new item
  // takes the place of the last.
  const std::optional<LineOptions> line = LineOptions::ofLine(_currentLine());
  if (!line) co_return;
  QString sectionId = item->sectionId.value_or(QString());
  if (sectionId.isEmpty() && sectionIndex >= 0 && sectionIndex < _sections.size() && _sections[sectionIndex])
    sectionId = _sections[sectionIndex]->id.value_or(QString());
  const LineOptions::Plan plan = line->plan(LineOptions::comboTap(sectionId, *item->menuItemId));
  if (!plan.refusal.isEmpty()) {
    co_await InfoAlert::show(this, plan.refusal);
    co_return;
  }
  if (plan.call.kind != options::StoreCall::Kind::addChoice) co_return;

  // 1. Sold out: only on a yes.
  if (menuItem->isSoldOut.value_or(false)) {
    const std::optional<bool> yes =
        co_await ConfirmDialog::show(Navigator::of(this), i18n("notice"), i18n("soldOut.content"), false);
    if (!self || !yes.value_or(false)) co_return;
  }

  // 2. Weight, by hand when the terminal has no scale, else from the scale.
  std::optional<double> value;
  if (menuItem->useScale.value_or(false)) {
    std::optional<PosTerminalSetting> stored;
    try {
      stored = LocalStorage::posTerminalSetting();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "combo: the stored terminal settings do not read:" << e.what();
    }
    const bool noScale = stored && stored->deviceSetting.weightScale.value_or(QString()) == QLatin1String("NONE");
    std::optional<double> weight;
    if (noScale)
      weight = co_await _scaleWeightInputDialog(menuItem->unitType.value_or(QString()));
    else
      weight = co_await _readScaleDialog(menuItem);
    if (!self || !weight) co_return;
    value = weight;
  }

  // 3. Open price: replaces the weight; a dismissed entry still adds the item, without a value.
  if (menuItem->isOpenItem) {
    value = co_await _openFoodDialog();
    if (!self) co_return;
  }

  // 4. Add to the combo line; the new choice becomes the selected line.
  ComboItem chosen = *item;
  chosen.sectionId = sectionId;
  try {
    co_await TakingOrder::read()->addComboItem(chosen, value);
    // The new choice takes its own default size and options.
    co_await completeNewChoice();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "combo: the item was not added:" << e.what();
    co_return;
  }
  if (self) emit self->itemAdded();
}

QCoro::Task<> ComboSectionView::_doneOnClicked() {
  QPointer<ComboSectionView> self(this);
  const std::shared_ptr<InvalidLineMarker> marker = _invalid;
  const std::shared_ptr<PanelFlag> flag = _showPanel;
  // The option rules first, on the combo line as the store holds it now: a section short of its
  // minimum, or a choice whose own options are unmet, keeps the panel open with the rules' words,
  // whatever the store would answer.
  if (const std::optional<LineOptions> line = LineOptions::ofLine(_currentLine())) {
    const QString unmet = line->unmetText();
    if (!unmet.isEmpty()) {
      marker->mark(line->line()->id);
      co_await InfoAlert::show(this, unmet);
      co_return;
    }
  }
  std::optional<OrderInvalidResponse> answer;
  try {
    answer = co_await TakingOrder::read()->validateOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "combo: the order check failed:" << e.what();
  }
  if (!answer) {
    marker->clear();
    co_return;
  }
  if (answer->hasInvalidReason()) {
    marker->mark(answer->detailID);
    if (self) co_await InfoAlert::show(self, answer->reason.value_or(QString()));
    co_return;
  }
  flag->setState(false);
}

}  // namespace landscape
