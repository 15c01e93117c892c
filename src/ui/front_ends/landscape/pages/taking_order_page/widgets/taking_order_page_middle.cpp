/*
 * Builds the column of line-action buttons and carries each press from the button through its
 * guards to the operation. A fixed table gives the buttons and their sequence; buttonStates turns
 * it into shown and enabled flags, and _build makes the widgets again after a change in the order,
 * the selection or the store data. A press takes a snapshot of the order and selection first, then
 * _run awaits the matching handler with that snapshot, so a selection that changes during a dialog
 * does not change the lines acted on. The key string ties everything together: it is label, widget
 * name and dispatch value at once.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_seat.h"
#include "models/order/order_special_request.h"
#include "models/store/data/data.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/selected_item_utils.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// One row of the button table. Either svg or glyph supplies the picture: _build reads glyph only
// when svg is null, which is why the rows with an icon file carry 0 there.
struct LineActionSpec {
  // Also the translation key of the label, the tail of the widget name and the string that
  // buttonStates, _press and _run compare against, so a renamed key has to change in all of those
  // places.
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

QList<StaffPermission> _middleRight(StaffPermission right) {
  QList<StaffPermission> rights;
  rights.append(right);
  return rights;
}

}  // namespace

// Walks kLineActions and appends one state for every row, hidden ones included, because _build
// pairs the result with the table by index. Skipping a hidden row here would give later buttons
// the wrong icon. It reads nothing but its arguments, so the rules can be checked without a
// widget.
QList<TakingOrderPageMiddle::ButtonState> TakingOrderPageMiddle::buttonStates(const Order* order, int selectionCode,
                                                                              bool demoMode, bool orderBySeat,
                                                                              bool delaySend,
                                                                              bool hasSpecialRequestGroups) {
  // A null order counts as not dine-in and as having no seats, so the dine-in buttons come out
  // hidden.
  const bool dineIn = order && order->isDineIn();
  const qsizetype seats = order ? order->seatList.size() : 0;
  QList<ButtonState> out;
  for (const LineActionSpec& spec : kLineActions) {
    const QString key = QString::fromLatin1(spec.key);
    ButtonState state{.key = key};
    // Outside demo mode a button is shown unless its branch says otherwise; in demo mode it is the
    // reverse, and a branch has to set inDemo for the button to appear. Comp, break line, delay
    // send, transfer, to-go and scale never set it and so are absent from a demo order.
    bool shown = true;
    bool inDemo = false;
    if (key == "specialRequest") {
      state.mask = 0x1C;
      shown = hasSpecialRequestGroups;
      inDemo = shown;
    } else if (key == "add" || key == "minus") {
      // The mask is a set of bits, and every bit of the selection code must be in it. 0x3C holds
      // 0x04, 0x08, 0x10 and 0x20, so code 0x0C passes, while code 0x05 fails because 0x01 is not
      // among them.
      state.mask = 0x3C;
      inDemo = true;
    } else if (key == "delete") {
      state.mask = 0x3E;
      inDemo = true;
    } else if (key == "delaySend") {
      state.mask = 0x05;
      shown = dineIn && delaySend;
    } else if (key == "assignSeat") {
      // With fewer than two seats _assignSeat switches the order to seats and does not use the
      // selection, so code 1 is admitted too. From two seats on it moves the chosen lines, and the
      // mask drops the 0x01 bit.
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
      // Narrows 0x05 to 0x04: code 1 gives 1 & 4 = 0, which is not 1, so the button stays visible
      // but disabled until the code is one that 0x04 admits.
      if (demoMode && inDemo) state.mask = 0x04;
    }
    // Shown and enabled are worked out separately, so a hidden button may still be marked enabled;
    // callers have to look at shown first.
    state.shown = demoMode ? inDemo : shown;
    state.enabled = admits(selectionCode, state.mask);
    out.append(state);
  }
  return out;
}

TakingOrderPageMiddle::TakingOrderPageMiddle(std::function<void()> toggleSpecialRequest,
                                             std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent)
    : QWidget(parent), _toggleSpecialRequest(std::move(toggleSpecialRequest)), _invalidLine(std::move(invalidLine)) {
  setObjectName("TakingOrderPageMiddle");
  // _validate uses the marker without a null check, so a caller that passes none gets a private
  // one.
  if (!_invalidLine) _invalidLine = std::make_shared<InvalidLineMarker>();
  setFixedWidth(kWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // A widget of zero size can still hold the keyboard focus, so it takes no room in the column. It
  // sits outside the scrolled column and therefore survives each rebuild of the buttons.
  _focusTarget = new QWidget(this);
  _focusTarget->setObjectName("TakingOrderPageMiddleFocus");
  _focusTarget->setFocusPolicy(Qt::StrongFocus);
  _focusTarget->setFixedSize(0, 0);
  outer->addWidget(_focusTarget);
  _scroll = new QScrollArea(this);
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _scroll->setWidgetResizable(true);
  // Made without a parent; setWidget below hands it to the scroll area, which owns it from then
  // on.
  _column = new QWidget;
  _column->setObjectName("TakingOrderPageMiddleColumn");
  KitStyle::cardFill(_column);
  _buttons = new QVBoxLayout(_column);
  _buttons->setContentsMargins(0, 0, 0, 0);
  _buttons->setSpacing(0);
  _scroll->setWidget(_column);
  outer->addWidget(_scroll, 1);
  // The store's line-delete reasons, its default chosen first.
  _dialogs.deleteReason = [](QWidget* context) { return DeleteReasonView::show(context, QStringLiteral("item")); };
  ScreenWatch::follow(this,
                      {.holders = {TakingOrder::providerName, SelectedOrderItems::providerName,
                                   DataService::providerName}},
                      [this] { _build(); });
  _build();
}

// Replaces the whole set, so a dialog missing from the new one is gone even if it was set before.
// The delete reason is the exception: _delete calls it without checking that it exists, so the
// present one is put aside before the assignment overwrites it and is put back when the new set
// has none.
void TakingOrderPageMiddle::setDialogs(Dialogs dialogs) {
  auto reason = _dialogs.deleteReason;
  _dialogs = std::move(dialogs);
  if (!_dialogs.deleteReason) _dialogs.deleteReason = std::move(reason);
}

TakingOrderPageMiddle::Context TakingOrderPageMiddle::context() const {
  Context c;
  c.order = TakingOrder::read()->state();
  const auto& selected = SelectedOrderItems::read()->state();
  // Copied into a list of its own, so later changes to the provider's list leave this snapshot
  // alone. The entries are pointers and stay shared with the provider.
  c.selection = QList<SelectedOrderItem::Ptr>(selected.begin(), selected.end());
  c.selectionCode = SelectedItemUtils::getSelectionCode(c.selection);
  c.demoMode = LocalStorage::isDemoMode();
  return c;
}

QWidget* TakingOrderPageMiddle::button(const QString& key) const {
  // Depends on _build giving each button the same "lineAction_" prefix.
  return _column->findChild<QWidget*>("lineAction_" + key);
}

void TakingOrderPageMiddle::_build() {
  LayoutUtils::emptyLater(_buttons);
  const Context c = context();
  // Without an order the whole scroll area is hidden and the column stays empty; the watch set in
  // the constructor builds it when an order arrives.
  _scroll->setVisible(c.order != nullptr);
  if (!c.order) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Store data or display settings that are not there count as both switches being off.
  const bool orderBySeat = data && data->posDisplaySetting && data->posDisplaySetting->orderBySeat.value_or(false);
  const bool delaySend = data && data->posDisplaySetting && data->posDisplaySetting->delaySend.value_or(false);
  const bool groups = !LocalStorage::specialRequestGroups().isEmpty();
  const QList<ButtonState> states = buttonStates(c.order.get(), c.selectionCode, c.demoMode, orderBySeat, delaySend, groups);
  for (qsizetype i = 0; i < states.size(); ++i) {
    const ButtonState& state = states[i];
    if (!state.shown) continue;
    // Valid only because states holds one entry for each table row in the same sequence; the skip
    // above must not shift i.
    const LineActionSpec& spec = kLineActions[i];
    const QString key = state.key;
    BrelmIconTextButton::Options options{.key = "lineAction_" + key,
                                         .onPressed = [this, key] { _press(key); },
                                         .iconFontSize = 26,
                                         .text = i18n(key),
                                         .textFontSize = 10,
                                         .spacing = 4,
                                         .isEnabled = state.enabled,
                                         .width = kWidth,
                                         .height = kButtonHeight,
                                         .borderRadius = 0,
                                         .borderWidth = 0,
                                         .backgroundInk = KitStyle::Ink::cardFill};
    if (spec.svg) {
      options.isSVGIcon = true;
      options.iconPath = kIconFolder + QString::fromLatin1(spec.svg);
    } else {
      options.icon = spec.glyph;
    }
    _buttons->addWidget(new BrelmIconTextButton(std::move(options)));
  }
  _buttons->addStretch(1);
}

// The special-request toggle is a plain call, so it is handled here and reports its own end; it
// never reaches _run. Every other key starts a coroutine with the context taken at this moment.
void TakingOrderPageMiddle::_press(const QString& key) {
  if (key == "specialRequest") {
    if (_toggleSpecialRequest) _toggleSpecialRequest();
    emit actionFinished(key);
    return;
  }
  spawn(_run(key, context()), this);
}

// Key and context are taken by value so that they live in the coroutine frame across each wait;
// references to the caller's objects would dangle after the first suspension. The column may be
// destroyed during a wait, hence the guarded pointer before the final signal. That signal also
// follows a refused guard or a caught exception, so it means the action is over, not that it
// changed anything.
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
      // The paid check comes first, so its alert appears even when no dialog was provided. A new
      // table key without a branch of its own lands here too and does nothing after the check.
      if (_partialPayCheck() && dialog) dialog(c);
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "line actions:" << key << "did not complete:" << e.what();
  }
  if (self) emit self->actionFinished(key);
}

// Reads the order as it is now, not the one in the press's context. It passes only for an order
// with no payments; with no order at all the answer is also false.
bool TakingOrderPageMiddle::_partialPayCheck() {
  const Order::Ptr order = TakingOrder::read()->state();
  if (order && order->paymentList.isEmpty()) return true;
  spawn(FailedAlert::showOnTopLevel(kPaidMessage), nullptr);
  return false;
}

QCoro::Task<bool> TakingOrderPageMiddle::_checkPermission(QList<StaffPermission> rights, bool skipPopup) {
  PosStaffPasscode::Options asked;
  asked.permissions = std::move(rights);
  asked.checkCurrentStaff = true;
  asked.skipPopup = skipPopup;
  // The coroutine resumes with the staff member who was accepted, or with nothing, and only the
  // presence of that value decides the result.
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(asked));
  co_return staff.has_value();
}

// Has three outcomes: no answer gives false without an alert and leaves the marker as it was, an
// invalid order marks the line and shows the reason, and a valid one clears the earlier mark.
QCoro::Task<bool> TakingOrderPageMiddle::_validate() {
  QPointer<TakingOrderPageMiddle> self(this);
  // A shared copy of its own, so the marker can still be updated after the wait if the column has
  // been destroyed meanwhile.
  const std::shared_ptr<InvalidLineMarker> marker = _invalidLine;
  std::optional<OrderInvalidResponse> answer;
  try {
    answer = co_await TakingOrder::read()->validateOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "line actions: the order check failed:" << e.what();
  }
  if (!answer) co_return false;
  if (answer->hasInvalidReason()) {
    // Marked before the alert is awaited, so the line already stands out while the message is on
    // screen.
    marker->mark(answer->detailID);
    if (self) co_await FailedAlert::show(self, answer->reason.value_or(QString()));
    co_return false;
  }
  marker->clear();
  co_return true;
}

}  // namespace landscape
