// The menu view's taps on an item: the quantity, weight and open-item questions, the item's way
// onto the order, and the long press into the back office.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"


#include <algorithm>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_order_check.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "models/staff/staff_permission.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/read_scale_dialog.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The language the store's item names are shown in.
qint64 _chosenItemLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

QCoro::Task<std::optional<qint64>> MenuViewWidget::_inputQuantityDialog() {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterQuantity");
  asked.inputType = QStringLiteral("int");
  auto* popup = new NumberInputPopup(std::move(asked));
  const QVariant value = co_await nav->showDialog(popup, DialogOptions().dismissible(true).named("enterQuantity"));
  if (!value.isValid() || value.isNull()) co_return std::nullopt;
  bool ok = false;
  const qint64 quantity = value.toLongLong(&ok);
  if (!ok) co_return std::nullopt;
  co_return std::max<qint64>(1, quantity);
}

QCoro::Task<std::optional<double>> MenuViewWidget::_weightDialog(std::shared_ptr<MenuMenuItem> entry) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  const QString unit = entry->menuItem->unitType.value_or(QString());
  // The stored settings, not the provider's copy: the scale may have been set up since.
  std::optional<PosTerminalSetting> stored;
  try {
    stored = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "menu: the stored terminal settings do not read:" << e.what();
  }
  const QString scale = stored ? stored->deviceSetting.weightScale.value_or(QString()) : QString();
  QWidget* dialog = nullptr;
  QString name;
  if (scale.isEmpty() || scale == "NONE") {
    NumberInputPopup::Options asked;
    asked.title = i18n("enterWeight") + " (" + unit + ")";
    asked.inputType = QStringLiteral("double");
    asked.initValue = QVariant(0.0);
    // Closed with its close glyph the pad adds nothing (never a line weighed at 0).
    asked.closeGivesNothing = true;
    dialog = new NumberInputPopup(std::move(asked));
    name = "enterWeight";
  } else {
    ReadScaleDialog::Options scaleOptions;
    scaleOptions.title = i18n("pos.takingOrder.scaleItem");
    scaleOptions.price = entry->defaultPrice;
    scaleOptions.unitType = unit;
    dialog = new ReadScaleDialog(std::move(scaleOptions));
    name = "ReadScaleDialog";
  }
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named(name));
  if (!value.isValid() || value.isNull()) co_return std::nullopt;
  bool ok = false;
  const double weight = value.toDouble(&ok);
  if (!ok) co_return std::nullopt;
  co_return weight;
}

QCoro::Task<> MenuViewWidget::itemOnSelected(std::shared_ptr<MenuMenuItem> entry) {
  if (!entry || !entry->menuItem) co_return;
  QPointer<MenuViewWidget> self(this);
  const std::shared_ptr<InvalidLineMarker> marker = _invalidLine;
  const std::shared_ptr<MenuItem> item = entry->menuItem;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();

  // 1. The store server says whether the order may take a line; a no is told by the check.
  const OrderCheck check = co_await checkOrder(this);
  if (!self) co_return;
  if (!check.ok) {
    marker->mark(check.answer ? check.answer->detailID : std::nullopt);
    co_return;
  }
  marker->clear();

  // 2. Sold out: only on a yes.
  if (item->isSoldOut.value_or(false)) {
    const std::optional<bool> yes =
        co_await ConfirmDialog::show(Navigator::of(this), i18n("notice"), i18n("soldOut.content"), false);
    if (!self || !yes.value_or(false)) co_return;
  }

  // 3. Quantity: closing the dialog still adds the item.
  std::optional<qint64> quantity;
  if (item->askForQuantity.value_or(false)) {
    quantity = co_await _inputQuantityDialog();
    if (!self) co_return;
  }

  // 4. Open item: its name and price.
  TakingOrder::AddItemOptions options;
  if (item->isOpenItem) {
    const QString name = ItemNameUtil::getItemName(entry->menuItemId.value_or(0), _chosenItemLanguage());
    CustomItemView::Options asked;
    asked.title = name;
    asked.label = QStringLiteral("customItem.enterItemName");
    asked.initialText = name;
    asked.amount = entry->defaultPrice;
    const std::optional<CustomItemView::Result> typed = co_await CustomItemView::show(this, std::move(asked), false);
    if (!self || !typed) co_return;
    options.openFoodPrice = typed->amount;
    options.name = typed->name;
  }

  // 5. Weight, from the scale or by hand.
  if (item->useScale.value_or(false)) {
    const std::optional<double> weight = co_await _weightDialog(entry);
    if (!self || !weight) co_return;
    options.weight = weight;
  }

  // 6. Chosen.
  if (_onItemChosen) _onItemChosen();

  // 7. Right after the one selected item line.
  const auto& selection = SelectedOrderItems::read()->state();
  if (selection.size() == 1 && selection.first()->rowType == QStringLiteral("detail"))
    options.selectedDetailId = selection.first()->rowId;

  // 8. Add.
  try {
    if (LocalStorage::isDemoMode()) {
      // The line the add made is the one id the order did not have before (equal add times on
      // one clock tick cannot tell it apart).
      QSet<QString> before;
      if (const Order::Ptr current = order->state())
        for (const OrderDetail::Ptr& line : current->detailList())
          if (line && line->id) before.insert(*line->id);
      const qint64 count = quantity.value_or(1);
      co_await order->addDemoItem(entry, count);
      _selectNewestDemoLine(before);
    } else {
      co_await order->addItem(entry, quantity.value_or(1), options);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "menu: the item was not added:" << e.what();
    co_return;
  }
  // 9. The new line takes what the option rules put on every new line: its default variant,
  // the options each line carries and the combo's default choices.
  co_await completeNewLine();
  if (self) emit self->itemAdded();
}

namespace {
MenuViewWidget::BackOfficePopup& _menuBackOfficePopup() {
  static MenuViewWidget::BackOfficePopup popup;
  return popup;
}
}  // namespace

void MenuViewWidget::setBackOfficePopup(BackOfficePopup popup) { _menuBackOfficePopup() = std::move(popup); }

QCoro::Task<> MenuViewWidget::_itemLongPressed(std::shared_ptr<MenuMenuItem> entry) {
  QPointer<MenuViewWidget> self(this);
  QList<StaffPermission> rights;
  rights.append(StaffPermission::changeItemInfo);
  const bool granted = co_await PosStaffPasscode::checkPermission(this, std::move(rights));
  if (!self || !granted) co_return;
  showBOShortCut(std::move(entry));
}

void MenuViewWidget::showBOShortCut(std::shared_ptr<MenuMenuItem> entry) {
  if (!entry) return;
  if (!_menuBackOfficePopup()) {
    qCInfo(lcUi) << "menu: no back-office pop-up on this terminal";
    return;
  }
  spawn(_backOffice(std::move(entry)), this);
}

QCoro::Task<> MenuViewWidget::_backOffice(std::shared_ptr<MenuMenuItem> entry) {
  QPointer<MenuViewWidget> self(this);
  const BackOfficePopup popup = _menuBackOfficePopup();
  QVariant answer;
  try {
    answer = co_await popup(this, entry);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "menu: the back-office pop-up failed:" << e.what();
  }
  if (self && answer.isValid() && answer.typeId() == QMetaType::QString) {
    const QString text = answer.toString();
    // The alert stays until it is closed; the reload does not wait for it.
    if (text == QStringLiteral("success")) spawn(SuccessfulAlert::show(self, i18n("pos.takingOrder.saved")), self.data());
    else spawn(InfoAlert::show(self, text), self.data());
  }
  // Whatever the answer: the store server sends the item back as it now stands.
  const std::shared_ptr<DataService> data = DataService::read();
  co_await data->reloadMenuItem(entry->menuItemId.value_or(0));
}

// The demo order answers no selection of its own: the newest line (the latest added) becomes the
// one selected, as after an answer of the store server.
void MenuViewWidget::_selectNewestDemoLine(const QSet<QString>& before) {
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) return;
  OrderDetail::Ptr newest;
  for (const OrderDetail::Ptr& line : order->detailList()) {
    if (line && line->id && !before.contains(*line->id)) {
      newest = line;
      break;
    }
  }
  // An add that raised the quantity of a line already there: the line added to last.
  for (const OrderDetail::Ptr& line : newest ? QList<OrderDetail::Ptr>() : order->detailList()) {
    if (!line || !line->lastAddedTime) continue;
    if (!newest || line->lastAddedTime->fieldMicros() >= newest->lastAddedTime->fieldMicros()) newest = line;
  }
  if (newest)
    SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(SeatNumber::read()->state(), *newest));
}

}  // namespace landscape
