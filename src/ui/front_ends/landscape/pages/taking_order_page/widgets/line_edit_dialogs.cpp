/*
 * Asks the cashier for a discount, surcharge, price or note and turns the answer into one call on
 * the order. install() wraps each dialog coroutine in a closure for the button column, and the
 * closures share one LineEditDialogs object. A coroutine typically checks a staff right, shows its
 * view, tests the type of what came back and sends the change through _editCall, which logs a
 * failure instead of passing it on. An empty selection stands for the whole order. Widgets can
 * vanish during a wait, so they are held in QPointer and tested before use.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_edit_dialogs.h"

#include <QApplication>
#include <QVariant>

#include "models/error/failed_alert_message.h"
#include "models/menu/discount_surcharge.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_delay_send_popup_widget/dine_in_page_delay_send_popup.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/transfer_item_dialog.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Values of Context::selectionCode. The switches below compare the whole code, so a combination of
// these values lands in the default branch.
constexpr int kEditItemLine = 4;
constexpr int kEditComboItem = 8;
constexpr int kEditModifier = 16;
constexpr int kEditSpecialRequest = 32;

// Splits the ids of a row's owners, outermost first: "7,3" gives "7" and "3". Empty parts are
// skipped, so a missing path gives an empty list and not a list with one empty id; callers rely on
// that when they test isEmpty() before first().
QStringList _editPath(const SelectedOrderItem& line) {
  return line.parentPath.value_or(QString()).split(u',', Qt::SkipEmptyParts);
}

// The pointer leads into the list passed in and is valid only while that list lives unchanged.
// Callers must therefore pass a list with a name, not a temporary.
const OrderModifierDetail* _editModifierIn(const QList<OrderModifierDetail>& list, const QString& id) {
  for (const OrderModifierDetail& m : list)
    if (m.id == id) return &m;
  return nullptr;
}

// Works on any list whose entries have an id and a price. No entry with that id gives no price.
template <class List>
std::optional<double> _editRequestPrice(const List& list, const QString& id) {
  for (const auto& r : list)
    if (r.id == id) return r.price;
  return std::nullopt;
}

// Swallows a failed call: the store-server client has shown its alert, the order stays.
QCoro::Task<> _editCall(QCoro::Task<Order::Ptr> call) {
  // The caller goes on as after a success and is not told of the failure. Only exceptions derived
  // from std::exception are held back here.
  try {
    co_await std::move(call);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "line edit: the change was not made:" << e.what();
  }
}

}  // namespace

void LineEditDialogs::install(TakingOrderPageMiddle* middle) {
  if (!middle) return;
  // The closures hold this object by shared_ptr, so it lives as long as the column keeps at least
  // one of them. The focus target is taken once, here.
  auto dialogs = std::make_shared<LineEditDialogs>(middle, middle->focusTarget());
  TakingOrderPageMiddle::Dialogs set;
  set.discount = [dialogs, middle](const Context& c) { spawn(dialogs->_discountDialog(c), middle); };
  set.surcharge = [dialogs, middle](const Context& c) { spawn(dialogs->_surchargeDialog(c), middle); };
  set.priceOverride = [dialogs, middle](const Context& c) { spawn(dialogs->_priceOverrideDialog(c), middle); };
  set.note = [dialogs, middle](const Context& c) { spawn(dialogs->_showNoteDialog(c), middle); };
  set.transferItem = [dialogs, middle](const Context& c) { spawn(dialogs->_showTransferItemDialog(c), middle); };
  set.delaySend = [](QWidget* context) { return DineInPageDelaySendPopup::show(context); };
  middle->setDialogs(std::move(set));
}

LineEditDialogs::LineEditDialogs(QWidget* context, QWidget* focusTarget) : _context(context), _focusTarget(focusTarget) {}

// True when the passcode step names a staff member who may go on, false when it gives none or the
// context widget is gone. The widget can disappear during this wait, so callers look at _context
// again afterwards.
QCoro::Task<bool> LineEditDialogs::_checkPermission(StaffPermission right, bool skipPopup) {
  if (!_context) co_return false;
  PosStaffPasscode::Options asked;
  asked.permissions = {right};
  asked.checkCurrentStaff = true;
  asked.skipPopup = skipPopup;
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(Navigator::rootOf(_context), std::move(asked));
  co_return staff.has_value();
}

// The context comes by value, as in the other dialogs: the coroutine outlives the click that
// started it and needs its own copy of the selection. The change goes to the lines selected at the
// click.
QCoro::Task<> LineEditDialogs::_discountDialog(Context context) {
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  if (!nav) co_return;
  // Store data may be absent; the view then opens with an empty suggestion and no presets.
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool wholeOrder = context.selection.isEmpty();
  auto* view = new DiscountSurchargeView(data && data->surchargeSuggestionSettingDiscount ? *data->surchargeSuggestionSettingDiscount
                                                                                          : Suggestion{},
                                         data ? DiscountSurchargeView::presetsOf(data->discountSetting) : QList<DiscountPreset>{},
                                         wholeOrder ? QStringLiteral("orderDiscount") : QStringLiteral("itemDiscount"));
  const QVariant value = co_await nav->showDialog(view, DialogOptions().dismissible(true).named("DiscountSurchargeView"));
  // Closing the dialog without a choice must change nothing, so a value of a different type ends
  // here.
  if (value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return;
  const DiscountSurcharge chosen = value.value<DiscountSurcharge>();
  // The right depends on the choice: an employee discount has its own.
  const StaffPermission right = chosen.isEmployeeDiscount() ? StaffPermission::employeeDiscount : StaffPermission::discountAll;
  // Asked after the choice, unlike for the surcharge. A refusal drops the choice and leaves the
  // order as it was.
  if (!co_await _checkPermission(right)) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  // A choice without a rate is sent with rate 0.
  if (wholeOrder)
    co_await _editCall(order->discountOrder(chosen.name, chosen.type, chosen.rate.value_or(0)));
  else
    co_await _editCall(order->discountItems(context.selection, chosen.name, chosen.type, chosen.rate.value_or(0)));
}

QCoro::Task<> LineEditDialogs::_surchargeDialog(Context context) {
  // One right covers every surcharge, so it can be asked before the view opens. The navigator is
  // looked up only after this wait, because _context may have gone meanwhile.
  if (!co_await _checkPermission(StaffPermission::surcharge)) co_return;
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  if (!nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool wholeOrder = context.selection.isEmpty();
  auto* view = new DiscountSurchargeView(
      data && data->surchargeSuggestionSettingSurcharge ? *data->surchargeSuggestionSettingSurcharge : Suggestion{},
      data ? DiscountSurchargeView::presetsOf(data->surchargeSetting) : QList<DiscountPreset>{},
      wholeOrder ? QStringLiteral("orderSurcharge") : QStringLiteral("itemSurcharge"));
  const QVariant value = co_await nav->showDialog(view, DialogOptions().dismissible(true).named("DiscountSurchargeView"));
  if (value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return;
  const DiscountSurcharge chosen = value.value<DiscountSurcharge>();
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (wholeOrder)
    co_await _editCall(order->surcharge(chosen.name, chosen.type, chosen.rate.value_or(0)));
  else
    co_await _editCall(order->surchargeItems(context.selection, chosen.name, chosen.type, chosen.rate.value_or(0)));
}

// Finds the line in the order by its kind and its path of owners. Each step that finds nothing
// ends with no price, and so does a selection of none or several lines.
std::optional<double> LineEditDialogs::currentPriceOf(const Context& c) {
  if (!c.order || c.selection.size() != 1 || !c.selection.first()) return std::nullopt;
  const SelectedOrderItem& line = *c.selection.first();
  const QStringList path = _editPath(line);
  const auto detailOf = [&](const QString& id) { return c.order->getDetail(id); };
  switch (c.selectionCode) {
    case kEditItemLine: {
      const OrderDetail::Ptr d = detailOf(line.rowId);
      if (!d) return std::nullopt;
      // An earlier override counts as the current price: for a line at 12 overridden to 10, the
      // result is 10.
      return d->priceOverride ? *d->priceOverride : d->price;
    }
    case kEditComboItem: {
      // A combo choice is reached through its line: the path holds the line's id, and the row id
      // is the choice's own.
      const OrderDetail::Ptr d = path.isEmpty() ? nullptr : detailOf(path.first());
      const std::optional<OrderComboDetail> combo = d ? d->getCombo(line.rowId) : std::nullopt;
      if (!combo) return std::nullopt;
      return combo->priceOverride ? *combo->priceOverride : combo->price;
    }
    case kEditModifier: {
      const OrderDetail::Ptr d = path.isEmpty() ? nullptr : detailOf(path.first());
      if (!d) return std::nullopt;
      if (path.size() == 1) {
        const OrderModifierDetail* m = _editModifierIn(d->modifierList, line.rowId);
        return m ? std::optional<double>(m->subtotalAmount) : std::nullopt;
      }
      const std::optional<OrderComboDetail> combo = d->getCombo(path[1]);
      if (!combo) return std::nullopt;
      // A named copy, because the pointer found in it is read on the return line and must not
      // outlive the list.
      const QList<OrderModifierDetail> mods(combo->modifierList.begin(), combo->modifierList.end());
      const OrderModifierDetail* m = _editModifierIn(mods, line.rowId);
      return m ? std::optional<double>(m->subtotalAmount) : std::nullopt;
    }
    case kEditSpecialRequest: {
      const OrderDetail::Ptr d = path.isEmpty() ? nullptr : detailOf(path.first());
      if (!d) return std::nullopt;
      // A request can hang on four kinds of owner, and the row type tells which, so it decides how
      // many path entries are needed.
      const QString& kind = line.rowType;
      if (kind == QLatin1String("special_request")) return _editRequestPrice(d->specialRequestList, line.rowId);
      if (kind == QLatin1String("modifier_special_request")) {
        // The path here is line, then modifier. A shorter one cannot name the modifier, and the
        // test keeps path[1] in range.
        if (path.size() < 2) return std::nullopt;
        const OrderModifierDetail* m = _editModifierIn(d->modifierList, path[1]);
        return m ? _editRequestPrice(m->specialRequestList, line.rowId) : std::nullopt;
      }
      if (kind == QLatin1String("combo_special_request")) {
        const std::optional<OrderComboDetail> combo = path.size() >= 2 ? d->getCombo(path[1]) : std::nullopt;
        return combo ? _editRequestPrice(combo->specialRequestList, line.rowId) : std::nullopt;
      }
      if (kind == QLatin1String("combo_modifier_special_request")) {
        const std::optional<OrderComboDetail> combo = path.size() >= 3 ? d->getCombo(path[1]) : std::nullopt;
        if (!combo) return std::nullopt;
        const QList<OrderModifierDetail> mods(combo->modifierList.begin(), combo->modifierList.end());
        const OrderModifierDetail* m = _editModifierIn(mods, path[2]);
        return m ? _editRequestPrice(m->specialRequestList, line.rowId) : std::nullopt;
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Tries the raise-only right first, for a single line only, since the lowest price comes from one
// line. If that check passes, the dialog opens with this floor and the full override right is not
// asked. Otherwise the full right is needed, this time with the passcode pad, and there is no
// floor.
QCoro::Task<> LineEditDialogs::_priceOverrideDialog(Context context) {
  // A staff member who may only raise prices: asked silently, no passcode pad.
  bool markupOnly = false;
  if (context.selection.size() == 1) markupOnly = co_await _checkPermission(StaffPermission::priceOverrideMarkup, true);
  if (markupOnly) {
    const std::optional<double> lowest = currentPriceOf(context);
    co_await _showPriceOverrideDialog(context, lowest);
    co_return;
  }
  const bool allowed = co_await _checkPermission(StaffPermission::priceOverride);
  if (!allowed) co_return;
  co_await _showPriceOverrideDialog(context, std::nullopt);
}

QCoro::Task<> LineEditDialogs::_showPriceOverrideDialog(Context context, std::optional<double> minValue) {
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterNewPrice");
  asked.inputType = QStringLiteral("money");
  asked.minValue = minValue;
  asked.maxValue = kMaxPrice;
  const QVariant value =
      co_await nav->showDialog(new NumberInputPopup(std::move(asked)), DialogOptions().dismissible(true).named("enterNewPrice"));
  // The popup answers in one of three ways: a failure message, which is shown and ends the edit; a
  // double, which is the new price; or something else when it was closed, which changes nothing.
  if (value.metaType() == QMetaType::fromType<FailedAlertMessage>()) {
    if (_context) co_await FailedAlert::show(_context, value.value<FailedAlertMessage>().message);
    co_return;
  }
  if (value.metaType() != QMetaType::fromType<double>()) co_return;
  // Started on its own under the navigator, so this coroutine ends without waiting for the store.
  spawn(_editCall(TakingOrder::read()->priceOverrideItems(context.selection, value.toDouble())), nav.data());
}

// Follows the same paths as currentPriceOf but gives an empty text where that gives no price.
QString LineEditDialogs::currentNoteOf(const Context& c) {
  if (!c.order || c.selection.size() != 1 || !c.selection.first()) return {};
  const SelectedOrderItem& line = *c.selection.first();
  const QStringList path = _editPath(line);
  switch (c.selectionCode) {
    case kEditItemLine: {
      const OrderDetail::Ptr d = c.order->getDetail(line.rowId);
      return d ? d->note.value_or(QString()) : QString();
    }
    case kEditComboItem: {
      const OrderDetail::Ptr d = path.isEmpty() ? nullptr : c.order->getDetail(path.first());
      const std::optional<OrderComboDetail> combo = d ? d->getCombo(line.rowId) : std::nullopt;
      return combo ? combo->note.value_or(QString()) : QString();
    }
    case kEditModifier: {
      const OrderDetail::Ptr d = path.isEmpty() ? nullptr : c.order->getDetail(path.first());
      if (!d) return {};
      if (path.size() == 1) {
        const OrderModifierDetail* m = _editModifierIn(d->modifierList, line.rowId);
        return m ? m->note.value_or(QString()) : QString();
      }
      const std::optional<OrderComboDetail> combo = d->getCombo(path[1]);
      if (!combo) return {};
      const QList<OrderModifierDetail> mods(combo->modifierList.begin(), combo->modifierList.end());
      const OrderModifierDetail* m = _editModifierIn(mods, line.rowId);
      return m ? m->note.value_or(QString()) : QString();
    }
    default:
      // Reached for a special request row, for example, which has no case of its own above.
      return c.order->note;
  }
}

QCoro::Task<> LineEditDialogs::_showNoteDialog(Context context) {
  if (!_context) co_return;
  const bool wholeOrder = context.selection.isEmpty();
  CustomItemView::Options asked;
  asked.title = wholeOrder ? QStringLiteral("customItem.orderNote") : QStringLiteral("customItem.itemRemark");
  asked.label = asked.title;
  // The order's note opens as it stands, so confirming it unread keeps it.
  if (wholeOrder)
    asked.initialText = context.order ? context.order->note : QString();
  else
    asked.initialText = context.selection.size() == 1 ? currentNoteOf(context) : QString();
  // Only a note on lines carries an amount, starting at 0. The order's note leaves it unset.
  if (!wholeOrder) asked.amount = 0.0;
  QPointer<QWidget> focus = _focusTarget;
  const std::optional<CustomItemView::Result> typed = co_await CustomItemView::show(_context, std::move(asked), false);
  // Done before the answer is looked at, so the focus goes back to the target after a cancel too.
  if (QWidget* holder = QApplication::focusWidget()) holder->clearFocus();
  if (focus) focus->setFocus();
  if (!typed) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (wholeOrder)
    co_await _editCall(order->setOrderNote(typed->name));
  else
    co_await _editCall(order->addItemNote(context.selection, typed->name, typed->amount));
}

// The selection is not passed on; the transfer dialog gets only the widget it opens over.
QCoro::Task<> LineEditDialogs::_showTransferItemDialog(Context) {
  if (!_context) co_return;
  co_await TransferItemDialog::open(_context);
}

}  // namespace landscape
