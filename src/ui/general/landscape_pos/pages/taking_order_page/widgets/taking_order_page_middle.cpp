/*
 * Draws the column of line-action buttons and carries out the action of the pressed one. _build()
 * runs at the start and when the order, the selection or the store data changes, and takes the
 * visible and enabled buttons from buttonStates(). _press() captures the order and selection in a
 * Context and hands it to _run(), which picks the coroutine for the key, logs its errors and emits
 * actionFinished. Edits go through the TakingOrder provider or a callback from setDialogs(); some
 * first need a staff right, a valid order or an order without payments. After a removal,
 * reselectAfterRemoval() moves the selection to a line that still exists.
 */
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/taking_order_page_middle.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/general/order/order_combo_detail.h"
#include "models/general/order/order_modifier_detail.h"
#include "models/general/order/order_seat.h"
#include "models/general/order/order_special_request.h"
#include "models/vesk/data/data.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/vesk/data/data_service.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/general/landscape_pos/widgets/dialogs/selection_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/text_input_dialog.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/selected_item_utils.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// One button of the column. The key serves as translation key, as action name in _run() and as
// part of the name that button() looks up. When svg is null, the glyph is used as the icon.
struct LineActionSpec {
  const char* key;
  const char* svg;  // under the page's icon folder, or null for a glyph
  char32_t glyph;
};

// The column, top to bottom.
const LineActionSpec kLineActions[] = {
    {"specialRequest", "special-request-icon.svg", 0},
    {"add", "add-icon.svg", 0},
    {"minus", "minus-icon.svg", 0},
    {"delete", "delete-icon.svg", 0},
    {"delaySend", "delay-send-icon.svg", 0},
    {"assignSeat", nullptr, 0xF3E9},
    {"discount", "discount-icon.svg", 0},
    {"surcharge", nullptr, 0xF3A5},
    {"comp", "comp-icon.svg", 0},
    {"breakline", nullptr, 0xF3C4},
    {"note", "note-icon.svg", 0},
    {"priceOverride", "price-override-icon.svg", 0},
    {"transferItem", nullptr, 0xF34C},
    {"togo", nullptr, 0xF316},
    {"orderDetailOperations.scale", nullptr, 0xF36C},
};

// SeatNumber holds a position in this sorted list, not a seat number, so lookups by position have
// to go through here. Seats 2, 0, 1 come out as 0, 1, 2; a copy is sorted, and the order's own
// list keeps its sequence.
QList<OrderSeat::Ptr> _middleSortedSeats(const Order& order) {
  QList<OrderSeat::Ptr> seats = order.seatList;
  std::stable_sort(seats.begin(), seats.end(), [](const OrderSeat::Ptr& a, const OrderSeat::Ptr& b) {
    return a->seat < b->seat;
  });
  return seats;
}

// The quantity of the record the selection keeps for a row, by the row's kind.
std::optional<qint64> _middleReferencedQuantity(const SelectedOrderItem& row) {
  // The record arrives as an untyped pointer, so the row's kind alone decides the cast, and a kind
  // paired with the wrong class would read memory as something it is not. An unknown kind gives no
  // value, and the callers skip that row.
  const std::shared_ptr<const void> record = SelectedOrderItems::read()->reference(row.rowId);
  if (!record) return std::nullopt;
  const QString& kind = row.rowType;
  if (kind == "detail" || kind == "breakline") return static_cast<const OrderDetail*>(record.get())->quantity;
  if (kind == "modifier" || kind == "combo_modifier")
    return static_cast<const OrderModifierDetail*>(record.get())->quantity;
  if (kind == "combo_detail") return static_cast<const OrderComboDetail*>(record.get())->quantity;
  if (kind == "special_request" || kind == "combo_special_request")
    return static_cast<const OrderSpecialRequest*>(record.get())->quantity;
  if (kind == "modifier_special_request" || kind == "combo_modifier_special_request")
    return static_cast<const OrderModifierSpecialRequest*>(record.get())->quantity;
  return std::nullopt;
}

QList<StaffPermission> _middleRight(StaffPermission right) {
  QList<StaffPermission> rights;
  rights.append(right);
  return rights;
}

}  // namespace

// Works the column out from its arguments alone, without reading a provider. The result has one
// entry for each row of kLineActions in the same sequence, hidden ones included, because _build()
// uses the index to find the matching icon.
QList<TakingOrderPageMiddle::ButtonState> TakingOrderPageMiddle::buttonStates(const Order* order, int selectionCode,
                                                                              bool demoMode, bool orderBySeat,
                                                                              bool delaySend,
                                                                              bool hasSpecialRequestGroups) {
  // A null order counts as not dine-in and as having no seats, so the states can be worked out
  // without one.
  const bool dineIn = order && order->isDineIn();
  const qsizetype seats = order ? order->seatList.size() : 0;
  QList<ButtonState> out;
  for (const LineActionSpec& spec : kLineActions) {
    const QString key = QString::fromLatin1(spec.key);
    ButtonState state{.key = key};
    // Starting values: a button is visible outside demo mode and hidden in it, unless its branch
    // below says otherwise.
    bool shown = true;
    bool inDemo = false;
    if (key == "specialRequest") {
      state.mask = 0x1C;
      shown = hasSpecialRequestGroups;
      inDemo = shown;
    } else if (key == "add" || key == "minus") {
      state.mask = 0x3C;
      inDemo = true;
    } else if (key == "delete") {
      state.mask = 0x3E;
      inDemo = true;
    } else if (key == "delaySend") {
      state.mask = 0x05;
      shown = dineIn && delaySend;
    } else if (key == "assignSeat") {
      // With fewer than two seats _assignSeat() acts on the order as a whole and ignores the
      // selection, so the mask admits more than it does for moving lines between seats.
      state.mask = seats < 2 ? 0x05 : 0x04;
      shown = orderBySeat && dineIn;
      inDemo = shown;
    } else if (key == "note") {
      state.mask = 0x1D;
      inDemo = true;
    } else if (key == "priceOverride") {
      state.mask = 0x3C;
      inDemo = true;
    } else if (key == "transferItem") {
      state.mask = 0x01;
      shown = dineIn;
    } else if (key == "togo") {
      state.mask = 0x04;
      shown = dineIn;
    } else if (key == "orderDetailOperations.scale") {
      state.mask = 0x0C;
    } else {
      state.mask = 0x05;  // discount, surcharge, comp, breakline
      // A demo order prices its own line discounts and surcharges, not the order's.
      inDemo = key == "discount" || key == "surcharge";
      if (demoMode && inDemo) state.mask = 0x04;
    }
    // In demo mode inDemo alone decides. The comp button, for example, is visible on a normal
    // order but disappears in demo mode because no branch sets inDemo for it.
    state.shown = demoMode ? inDemo : shown;
    state.enabled = admits(selectionCode, state.mask);
    out.append(state);
  }
  return out;
}

// Builds the frame once: a focus target and a scroll area with an empty column. The buttons come
// from _build(), which refills the same layout on each redraw.
TakingOrderPageMiddle::TakingOrderPageMiddle(std::function<void()> toggleSpecialRequest,
                                             std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent)
    : QWidget(parent), _toggleSpecialRequest(std::move(toggleSpecialRequest)), _invalidLine(std::move(invalidLine)) {
  setObjectName("TakingOrderPageMiddle");
  // Ensures that a marker exists, since _validate() uses it without a null test.
  if (!_invalidLine) _invalidLine = std::make_shared<InvalidLineMarker>();
  setFixedWidth(kWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Takes up no room in the column, yet its focus policy lets it hold the keyboard focus.
  _focusTarget = new QWidget(this);
  _focusTarget->setObjectName("TakingOrderPageMiddleFocus");
  _focusTarget->setFocusPolicy(Qt::StrongFocus);
  _focusTarget->setFixedSize(0, 0);
  outer->addWidget(_focusTarget);
  _scroll = new QScrollArea(this);
  _scroll->setFrameShape(QFrame::NoFrame);
  // With both bars off, the buttons keep the full kWidth even when the column is taller than the
  // screen.
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setWidgetResizable(true);
  _column = new QWidget;
  _column->setObjectName("TakingOrderPageMiddleColumn");
  _column->setAttribute(Qt::WA_StyledBackground);
  _column->setStyleSheet("#TakingOrderPageMiddleColumn { background: white; }");
  _buttons = new QVBoxLayout(_column);
  _buttons->setContentsMargins(0, 0, 0, 0);
  _buttons->setSpacing(0);
  _scroll->setWidget(_column);
  outer->addWidget(_scroll, 1);
  // The default question for the reason of a deletion. A missing navigator and a dismissed dialog
  // both give no value, which _delete() takes as a cancelled deletion.
  _dialogs.deleteReason = [](QWidget* context) -> QCoro::Task<std::optional<QString>> {
    QPointer<Navigator> nav(Navigator::of(context));
    if (!nav) co_return std::nullopt;
      TextInputDialog::Options asked;
    asked.title = i18n("deleteReason");
    asked.hintText = i18n("deleteReason");
    auto* dialog = new TextInputDialog(std::move(asked));
    const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("DeleteReasonView"));
    if (!value.isValid() || value.isNull()) co_return std::nullopt;
    co_return value.toString();
  };
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, SelectedOrderItems::providerName,
                                   DataService::providerName}},
                      [this] { _build(); });
  _build();
}

// Replaces the callbacks as a set, but keeps the present deleteReason when the new set has none,
// because _delete() calls it without a test. The other callbacks used here may be empty and are
// tested first. The old function is saved before the assignment overwrites it.
void TakingOrderPageMiddle::setDialogs(Dialogs dialogs) {
  auto reason = _dialogs.deleteReason;
  _dialogs = std::move(dialogs);
  if (!_dialogs.deleteReason) _dialogs.deleteReason = std::move(reason);
}

// Captures what an action needs at the moment of the press. The selection is copied into a list of
// its own, so a selection that changes during a dialog or a server call does not turn the action
// on other rows.
TakingOrderPageMiddle::Context TakingOrderPageMiddle::context() const {
  Context c;
  c.order = TakingOrder::read()->state();
  const auto& selected = SelectedOrderItems::read()->state();
  c.selection = QList<SelectedOrderItem::Ptr>(selected.begin(), selected.end());
  c.selectionCode = SelectedItemUtils::getSelectionCode(c.selection);
  c.demoMode = LocalStorage::isDemoMode();
  return c;
}

// Null for a key whose button is not in the column. A redraw replaces the buttons, so the result
// must not be kept across one.
QWidget* TakingOrderPageMiddle::button(const QString& key) const {
  return _column->findChild<QWidget*>("lineAction_" + key);
}

void TakingOrderPageMiddle::_build() {
  // Emptied later and not at once, because an action can change the order and redraw the column
  // while the handler of the pressed button is still running.
  LayoutUtils::emptyLater(_buttons);
  const Context c = context();
  _scroll->setVisible(c.order != nullptr);
  if (!c.order) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Missing store data, missing display settings and an unset flag all count as off, here and for
  // delaySend.
  const bool orderBySeat = data && data->posDisplaySetting && data->posDisplaySetting->orderBySeat.value_or(false);
  const bool delaySend = data && data->posDisplaySetting && data->posDisplaySetting->delaySend.value_or(false);
  const bool groups = !LocalStorage::specialRequestGroups().isEmpty();
  const QList<ButtonState> states = buttonStates(c.order.get(), c.selectionCode, c.demoMode, orderBySeat, delaySend, groups);
  for (qsizetype i = 0; i < states.size(); ++i) {
    const ButtonState& state = states[i];
    if (!state.shown) continue;
    const LineActionSpec& spec = kLineActions[i];
    // The press handler outlives this list of states, so it captures its own copy of the key.
    const QString key = state.key;
    BrelmIconTextButton::Options options{.key = "lineAction_" + key,
                                         .onPressed = [this, key] { _press(key); },
                                         .iconFontSize = 26,
                                         .text = i18n(key),
                                         .textFontSize = 10,
                                         .spacing = 4,
                                         .backgroundColor = Qt::white,
                                         .isEnabled = state.enabled,
                                         .width = kWidth,
                                         .height = kButtonHeight,
                                         .borderRadius = 0,
                                         .borderWidth = 0};
    if (spec.svg) {
      options.isSVGIcon = true;
      options.iconPath = kIconFolder + QString::fromLatin1(spec.svg);
    } else {
      options.icon = spec.glyph;
    }
    _buttons->addWidget(new BrelmIconTextButton(std::move(options)));
  }
  // The stretch takes the spare height and keeps the buttons together at the top.
  _buttons->addStretch(1);
}

// The specialRequest key calls the given toggle and reports its end at once. Other keys run as a
// coroutine on the context of this moment and report when that has ended.
void TakingOrderPageMiddle::_press(const QString& key) {
  if (key == "specialRequest") {
    if (_toggleSpecialRequest) _toggleSpecialRequest();
    emit actionFinished(key);
    return;
  }
  spawn(_run(key, context()), this);
}

// The arguments are values because the coroutine outlives the press. The signal at the end is also
// sent after an error, a refused right or a dismissed dialog, so a listener is not left waiting.
QCoro::Task<> TakingOrderPageMiddle::_run(QString key, Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  try {
    if (key == "add") co_await _addQuantity(c);
    else if (key == "minus") co_await _subtractQuantity(c);
    else if (key == "delete") co_await _delete(c);
    else if (key == "delaySend") {
      if (co_await _validate()) co_await _delaySend();
    } else if (key == "assignSeat") {
      if (co_await _validate()) co_await _assignSeat(c);
    } else if (key == "comp") co_await _doComp(c);
    else if (key == "breakline") co_await _breakLine(c);
    else if (key == "togo") co_await _markTogo(c);
    else if (key == "orderDetailOperations.scale") {
      if (_partialPayCheck()) co_await _updateWeight(c);
    } else if (key == "transferItem") {
      // One wait per statement: the right is asked only after a valid check.
      const bool valid = co_await _validate();
      // Starts as false, so an invalid order or a widget deleted during the check ends at the test
      // below without asking for the right.
      bool allowed = false;
      if (valid && self) allowed = co_await _checkPermission(_middleRight(StaffPermission::transferItem));
      if (allowed && self && _dialogs.transferItem) _dialogs.transferItem(c);
    } else {
      // The paid-order guarded dialogs.
      std::function<void(const Context&)> dialog = key == "discount"        ? _dialogs.discount
                                                   : key == "surcharge"     ? _dialogs.surcharge
                                                   : key == "note"          ? _dialogs.note
                                                   : key == "priceOverride" ? _dialogs.priceOverride
                                                                            : nullptr;
      // The payment check comes first, so a paid order brings up its message even when no callback
      // is set. A key that matches none of the four leaves the dialog empty and does nothing more.
      if (_partialPayCheck() && dialog) dialog(c);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "line actions:" << key << "did not complete:" << e.what();
  }
  if (self) emit self->actionFinished(key);
}

// Looks at the provider's current order and not at the captured context. The alert is spawned
// without an owner, so the answer comes back without waiting and the message can outlive this
// widget.
bool TakingOrderPageMiddle::_partialPayCheck() {
  const Order::Ptr order = TakingOrder::read()->state();
  if (order && order->paymentList.isEmpty()) return true;
  spawn(FailedAlert::showOnTopLevel(kPaidMessage), nullptr);
  return false;
}

// A staff member returned by the passcode step counts as permission, and no value counts as
// refusal. Nothing is remembered here, so each action asks anew.
QCoro::Task<bool> TakingOrderPageMiddle::_checkPermission(QList<StaffPermission> rights, bool skipPopup) {
  PosStaffPasscode::Options asked;
  asked.permissions = std::move(rights);
  asked.checkCurrentStaff = true;
  asked.skipPopup = skipPopup;
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(asked));
  co_return staff.has_value();
}

// Has the order checked before the actions that must not work on an invalid one. True only for an
// answer without an invalid reason: a thrown error and an empty answer both give false. An invalid
// line is marked, and a valid answer removes an earlier mark.
QCoro::Task<bool> TakingOrderPageMiddle::_validate() {
  QPointer<TakingOrderPageMiddle> self(this);
  // A shared pointer of its own lets the coroutine update the mark even if this widget is deleted
  // during the check.
  const std::shared_ptr<InvalidLineMarker> marker = _invalidLine;
  std::optional<OrderInvalidResponse> answer;
  try {
    answer = co_await TakingOrder::read()->validateOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "line actions: the order check failed:" << e.what();
  }
  if (!answer) co_return false;
  if (answer->hasInvalidReason()) {
    marker->mark(answer->detailID);
    if (self) co_await FailedAlert::show(self, answer->reason.value_or(QString()));
    co_return false;
  }
  marker->clear();
  co_return true;
}

// Gives the place of the one selected line within the current seat, for use by
// reselectAfterRemoval(). It must be called before the edit, since a removed line can no longer be
// found. It also returns 0 for no order, for none or several selected lines, for a seat out of
// range and for a line of another seat, so 0 does not prove that the line comes first.
qint64 TakingOrderPageMiddle::_positionInSeat(const Context& c) {
  if (!c.order) return 0;
  QList<SelectedOrderItem::Ptr> lines;
  for (const auto& s : c.selection)
    if (s->rowType == "detail") lines.append(s);
  if (lines.size() != 1) return 0;
  const qint64 seat = SeatNumber::read()->state();
  const QList<OrderSeat::Ptr> seats = _middleSortedSeats(*c.order);
  if (seat < 0 || seat >= seats.size()) return 0;
  const auto& details = seats[seat]->detailsList;
  for (qsizetype i = 0; i < details.size(); ++i)
    if (details[i] && details[i]->id == lines.first()->rowId) return i;
  return 0;
}

// Picks the new selection after a removal. If one row was removed and its top-level line still
// exists, as with a modifier, that line is selected. Otherwise a neighbour in the current seat is
// taken, and a seat without lines clears the selection.
void TakingOrderPageMiddle::reselectAfterRemoval(const QList<SelectedOrderItem::Ptr>& removed, qint64 position,
                                                 const Order& updated) {
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  if (removed.size() == 1) {
    const QString parentId = removed.first()->getTopLevelParent().value_or(QString());
    if (const OrderDetail::Ptr parent = updated.getDetail(parentId)) {
      selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(removed.first()->seatIndex.value_or(0), *parent));
      return;
    }
  }
  const qint64 seat = SeatNumber::read()->state();
  const QList<OrderSeat::Ptr> seats = _middleSortedSeats(updated);
  QList<OrderDetail::Ptr> lines;
  if (seat >= 0 && seat < seats.size()) lines = seats[seat]->detailsList;
  if (lines.isEmpty()) {
    selection->clearSelection();
    return;
  }
  // Takes the line above the removed one: position 3 gives index 2, and position 0 stays 0. If
  // only two lines remain, position 4 is held at index 1. The return above ensures at least one
  // line, which the clamp needs for a valid upper bound.
  const qsizetype at = std::clamp<qsizetype>(std::max<qint64>(position - 1, 0), 0, lines.size() - 1);
  selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *lines[at]));
}

// Sends new totals, not differences: a row at 2 is set to 3. Rows whose quantity cannot be read
// are skipped, and if none is left the order is not touched.
QCoro::Task<> TakingOrderPageMiddle::_addQuantity(Context c) {
  TakingOrder::Quantities quantities;
  for (const auto& row : c.selection)
    if (const auto quantity = _middleReferencedQuantity(*row)) quantities.append({row, *quantity + 1});
  if (quantities.isEmpty()) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.demoMode) co_await order->setDemoItemQuantity(quantities);
  else co_await order->setItemQuantity(quantities);
}

// Lowers each selected row by one. The right to reduce quantities is asked once for the whole
// selection, as soon as one line would fall below its quantity in the snapshot.
QCoro::Task<> TakingOrderPageMiddle::_subtractQuantity(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.order) {
    bool needsRight = false;
    for (const auto& row : SelectedOrderItems::read()->getSelectionOfType()) {
      const OrderDetail::Ptr line = c.order->getDetail(row->rowId);
      if (!line) continue;
      const OrderDetail::Ptr sent = order->getOrderDetailFromSnapshot(row->rowId);
      // A line at 3 with 2 in the snapshot may go down to 2 freely; at 2 it would fall below the
      // snapshot and needs the right. A line that is not in the snapshot is compared with 0, so a
      // quantity of 1 or more needs none.
      if (line->quantity <= (sent ? sent->quantity : 0)) needsRight = true;
    }
    if (needsRight) {
      if (!co_await _checkPermission(_middleRight(StaffPermission::qtyReduction)) || !self) co_return;
    }
  }
  TakingOrder::Quantities quantities;
  for (const auto& row : c.selection)
    if (const auto quantity = _middleReferencedQuantity(*row)) quantities.append({row, *quantity - 1});
  if (quantities.isEmpty()) co_return;
  const qint64 position = _positionInSeat(c);
  if (c.demoMode) co_await order->setDemoItemQuantity(quantities);
  else co_await order->setItemQuantity(quantities);
  // A row at 1 is set to 0, which counts as removed. The selection moves only if that was the
  // single selected row; with several rows it is left alone.
  const bool removed = std::any_of(quantities.begin(), quantities.end(), [](const auto& q) { return q.second < 1; });
  if (c.selection.size() == 1 && removed && order->state()) reselectAfterRemoval(c.selection, position, *order->state());
}

// A demo order is edited without a right or a reason. On other orders both are needed only if the
// selection holds a line that was sent; break lines and lines with the status new do not count.
QCoro::Task<> TakingOrderPageMiddle::_delete(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.demoMode) {
    co_await order->deleteDemoItem();
    co_return;
  }
  bool sentSelected = false;
  if (c.order) {
    for (const OrderDetail::Ptr& line : c.order->detailList()) {
      if (!line || line->breakLine || line->sendStatus.value_or(QString()) == "new") continue;
      for (const auto& row : c.selection)
        if (row->rowId == line->id.value_or(QString())) sentSelected = true;
    }
  }
  std::optional<QString> reason;
  if (sentSelected) {
    if (!co_await _checkPermission(_middleRight(StaffPermission::deleteItem)) || !self) co_return;
    // Asked after the right, so a refused staff member does not have to type anything. A dismissed
    // or empty answer cancels the deletion.
    reason = co_await _dialogs.deleteReason(this);
    if (!self || !reason || reason->isEmpty()) co_return;
  }
  const qint64 position = _positionInSeat(c);
  const Order::Ptr updated = co_await order->deleteItems(c.selection, reason);
  if (!updated) co_return;
  // The position has a meaning only for a single removed row. After the removal of several, 0
  // leads to the first remaining line of the current seat.
  reselectAfterRemoval(c.selection, c.selection.size() == 1 ? position : 0, *updated);
}

QCoro::Task<> TakingOrderPageMiddle::_delaySend() {
  if (_dialogs.delaySend) co_await _dialogs.delaySend(this);
}

// With fewer than two seats there is nothing to choose from, so the order is switched by
// orderBySeat() and no dialog opens. Otherwise the cashier picks the seat for the captured
// selection.
QCoro::Task<> TakingOrderPageMiddle::_assignSeat(Context c) {
  if (!c.order) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.order->seatList.size() < 2) {
    co_await order->orderBySeat();
    co_return;
  }
  QStringList entries;
  // Seat number 0 is the shared seat, so the numbers 0, 1, 2 appear as Shared, Seat 1, Seat 2.
  for (const OrderSeat::Ptr& seat : c.order->seatList)
    entries.append(seat->seat == 0 ? QStringLiteral("Shared") : QStringLiteral("Seat %1").arg(seat->seat));
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  auto* dialog = new SelectionDialog(i18n("assignItemTo"), entries);
  const QVariant chosen = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("assignItemTo"));
  if (!chosen.isValid() || chosen.isNull()) co_return;
  // Spawned without an owner, so the move goes on if this widget is deleted, and actionFinished
  // does not wait for it.
  spawn(order->reseatItems(c.selection, chosen.toLongLong()), nullptr);
}

// An empty selection applies to the whole order, any other to the selected rows. The right is
// asked in both cases.
QCoro::Task<> TakingOrderPageMiddle::_doComp(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  if (!co_await _checkPermission(_middleRight(StaffPermission::comp)) || !self) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.selection.isEmpty()) co_await order->compOrder();
  else co_await order->compItems(c.selection);
}

// Adds a break line and then selects it. The provider returns the whole order and not the new
// line, so the most recently updated break line is looked up in it.
QCoro::Task<> TakingOrderPageMiddle::_breakLine(Context c) {
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  const Order::Ptr updated = co_await order->breakLine(c.selection);
  if (!updated) co_return;
  QList<OrderDetail::Ptr> lines = updated->detailList();
  // The arguments are compared in reverse, which puts the newest line first, and the loop below
  // can stop at the first break line it meets.
  std::stable_sort(lines.begin(), lines.end(), [](const OrderDetail::Ptr& a, const OrderDetail::Ptr& b) {
    if (!a->updateTime || !b->updateTime) return false;
    return b->updateTime->isBefore(*a->updateTime);
  });
  for (const OrderDetail::Ptr& line : lines) {
    if (!line->breakLine) continue;
    // Stays -1 when no seat holds the line. The search ends with the first seat that does, and the
    // result is a position in the sorted seats, as elsewhere.
    qint64 seatPosition = -1;
    const QList<OrderSeat::Ptr> seats = _middleSortedSeats(*updated);
    for (qsizetype i = 0; i < seats.size() && seatPosition < 0; ++i)
      for (const auto& d : seats[i]->detailsList)
        if (d && d->id == line->id) seatPosition = i;
    SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seatPosition, *line));
    break;
  }
}

QCoro::Task<> TakingOrderPageMiddle::_markTogo(Context c) { co_await TakingOrder::read()->itemOrderType(c.selection); }

// Uses the same right as lowering a quantity; _run() has already turned away an order with
// payments. A dismissed popup leaves the lines as they are.
QCoro::Task<> TakingOrderPageMiddle::_updateWeight(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  if (!co_await _checkPermission(_middleRight(StaffPermission::qtyReduction)) || !self) co_return;
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.scaleOverride");
  asked.inputType = QStringLiteral("double");
  asked.initValue = QVariant(0.0);
  auto* popup = new NumberInputPopup(std::move(asked));
  const QVariant value = co_await nav->showDialog(popup, DialogOptions().dismissible(true).named("scaleOverride"));
  if (!value.isValid() || value.isNull()) co_return;
  bool ok = false;
  // A failed conversion also returns 0, so only the flag tells it apart from a weight of 0 that
  // was really entered.
  const double weight = value.toDouble(&ok);
  if (!ok) co_return;
  co_await TakingOrder::read()->weightOverrideItems(c.selection, weight);
}

}  // namespace landscape
