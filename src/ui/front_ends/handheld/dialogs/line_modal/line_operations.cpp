/*
 * Carries out the operations offered on one order line and builds the scrolling panel of buttons
 * that starts them. A tap reaches run, which lets one operation through at a time and hands it to
 * the branch for its kind. A branch that changes the order gathers what it needs (a right, a
 * reason, a text, a price), stores the finished call in _pending and awaits _send, which has the
 * guarded action run _work to take that call out and make it. Apart from edit, which starts from
 * the sheet's own line, the branches that send a call act on the shared selection in
 * SelectedOrderItems. The sheet can go away during a wait, so code that touches members after one
 * has to check first that the object and the sheet still exist.
 */
#include "ui/front_ends/handheld/dialogs/line_modal/line_operations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <exception>

#include "local_storage/local_storage.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_modal.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/front_ends/handheld/dialogs/line_modal/line_modal.h"
#include "ui/front_ends/handheld/pages/special_request_page/special_request_page.h"
#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/selected_item_utils.h"

namespace handpos {
namespace {

// One set of dialogs shared by all instances, created on first use. Code that opens a dialog looks
// here first.
LineOperations::Dialogs& _installed() {
  static LineOperations::Dialogs dialogs;
  return dialogs;
}

// These values have to agree with what SelectedItemUtils::getSelectionCode returns, because _note
// passes that result straight to initialNote. kOrderCode is also used for an empty selection,
// without asking getSelectionCode.
constexpr int kOrderCode = 1;
constexpr int kItemLineCode = 4;
constexpr int kComboPartCode = 8;
constexpr int kModifierCode = 16;

// The icon's file name is appended directly, so the trailing slash is needed.
const QString kIconFolder = QStringLiteral("assets/icons/taking_order_page/");
constexpr char32_t kEditGlyph = 62195;
constexpr char32_t kBreakLineGlyph = 62404;
constexpr char32_t kTogoGlyph = 62230;

// Copies the pointers into a list of its own, so a selection that changes while a dialog or a
// request is pending does not change which rows the operation acts on. The items themselves are
// not copied.
QList<SelectedOrderItem::Ptr> _selection() {
  const auto& s = SelectedOrderItems::read()->state();
  return QList<SelectedOrderItem::Ptr>(s.begin(), s.end());
}

// The discount dialog used when none is installed. Without a context or a navigator above it the
// answer is the same as for a dismissed dialog: no value.
QCoro::Task<std::optional<DiscountSurcharge>> _kitItemDiscount(QWidget* context) {
  QPointer<Navigator> nav(context ? Navigator::rootOf(context) : nullptr);
  if (!nav) co_return std::nullopt;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Missing store data gives an empty suggestion and no presets, so the dialog can still open.
  auto* view = new DiscountSurchargeView(
      data && data->surchargeSuggestionSettingDiscount ? *data->surchargeSuggestionSettingDiscount : Suggestion{},
      data ? DiscountSurchargeView::presetsOf(data->discountSetting) : QList<DiscountPreset>{},
      QStringLiteral("itemDiscount"));
  const DialogOptions options = DialogOptions().dismissible(true).named(QStringLiteral("DiscountSurchargeView"));
  const QVariant value = co_await nav->showDialog(view, options);
  // A dismissed dialog does not return a DiscountSurcharge. The type is checked first because
  // value() would otherwise give a default-built discount that looks like a real choice.
  if (value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return std::nullopt;
  co_return value.value<DiscountSurcharge>();
}

// Tells two cases apart: a modifier that is found but has no note gives an empty string, while an
// id that is not in the list gives no value.
std::optional<QString> _modifierNote(const QList<OrderModifierDetail>& modifiers, const QString& id) {
  for (const OrderModifierDetail& m : modifiers)
    if (m.id == id) return m.note.value_or(QString());
  return std::nullopt;
}

}  // namespace

// Replaces the whole set at once, so members left empty in the new set lose what was installed
// before.
void LineOperations::setDialogs(Dialogs dialogs) { _installed() = std::move(dialogs); }
const LineOperations::Dialogs& LineOperations::dialogs() { return _installed(); }

// There is no default case, so a compiler that checks enum switches can report an operation added
// to the enum but not here. The empty string is only for a value outside the enum.
QString LineOperations::captionKey(LineOperation op) {
  switch (op) {
    case LineOperation::edit: return QStringLiteral("handpos.takingOrderPage.edit");
    case LineOperation::add: return QStringLiteral("handpos.takingOrderPage.add");
    case LineOperation::reduce: return QStringLiteral("handpos.takingOrderPage.reduce");
    case LineOperation::note: return QStringLiteral("handpos.takingOrderPage.note");
    case LineOperation::remove: return QStringLiteral("handpos.takingOrderPage.delete");
    case LineOperation::discount: return QStringLiteral("handpos.takingOrderPage.discount");
    case LineOperation::comp: return QStringLiteral("handpos.takingOrderPage.comp");
    case LineOperation::breakLine: return QStringLiteral("handpos.takingOrderPage.breakline");
    case LineOperation::removeBreakLine: return QStringLiteral("handpos.takingOrderPage.removeBreakline");
    case LineOperation::specialRequest: return QStringLiteral("handpos.takingOrderPage.specialRequest");
    case LineOperation::togo: return QStringLiteral("handpos.takingOrderPage.togo");
    case LineOperation::priceOverride: return QStringLiteral("handpos.takingOrderPage.priceOverride");
  }
  return {};
}

// Serves as the button's key and as the operation's name in the log. Some names differ from the
// enumerator, such as Minus for reduce and Delete for remove.
QString LineOperations::objectName(LineOperation op) {
  switch (op) {
    case LineOperation::edit: return QStringLiteral("TakingOrderPageEdit");
    case LineOperation::add: return QStringLiteral("TakingOrderPageAdd");
    case LineOperation::reduce: return QStringLiteral("TakingOrderPageMinus");
    case LineOperation::note: return QStringLiteral("TakingOrderPageNote");
    case LineOperation::remove: return QStringLiteral("TakingOrderPageDelete");
    case LineOperation::discount: return QStringLiteral("TakingOrderPageDiscount");
    case LineOperation::comp: return QStringLiteral("TakingOrderPageComp");
    case LineOperation::breakLine: return QStringLiteral("TakingOrderPageBreakLine");
    case LineOperation::removeBreakLine: return QStringLiteral("TakingOrderPageRemoveBreakLine");
    case LineOperation::specialRequest: return QStringLiteral("TakingOrderPageSpecialRequest");
    case LineOperation::togo: return QStringLiteral("TakingOrderPageTogo");
    case LineOperation::priceOverride: return QStringLiteral("TakingOrderPagePriceOverride");
  }
  return {};
}

// The handlers below name their rights themselves when they call _allowed and do not look them up
// here, so a changed right has to be changed in both places. No value means that the operation has
// no right of its own.
std::optional<StaffPermission> LineOperations::rightOf(LineOperation op) {
  switch (op) {
    case LineOperation::reduce: return StaffPermission::qtyReduction;
    case LineOperation::remove: return StaffPermission::deleteItem;
    case LineOperation::discount: return StaffPermission::discountAll;
    case LineOperation::comp: return StaffPermission::comp;
    case LineOperation::priceOverride: return StaffPermission::priceOverride;
    default: return std::nullopt;
  }
}

LineOperations::LineOperations(LineModal* modal) : QObject(modal), _modal(modal) {
  setObjectName(QStringLiteral("TakingOrderPageItemModalOperations"));
  // One guarded action serves all operations. Its work is always _work; what differs from run to
  // run is the call waiting in _pending.
  GuardedAction::Options o;
  o.name = QStringLiteral("TakingOrderPageItemModalAction");
  o.work = [this](GuardedRun& run) { return _work(run); };
  _action = new GuardedAction(modal, std::move(o));
}

LineOperations::~LineOperations() = default;

// The busy flag covers the whole operation, including the time a dialog is open, so a second tap
// is dropped and not queued. A dropped tap emits no finished signal.
QCoro::Task<> LineOperations::run(LineOperation op) {
  if (_busy) co_return;
  QPointer<LineOperations> self(this);
  _busy = true;
  bool accepted = false;
  try {
    accepted = co_await _run(op);
  } catch (const std::exception& e) {
    // A failure stops here: accepted is still false, the busy flag is cleared below and finished
    // is emitted, so the panel stays usable.
    qCWarning(lcUi) << "line operation" << objectName(op) << "ended:" << e.what();
  }
  // Once the object is gone, no member may be touched, not even the busy flag.
  if (!self) co_return;
  // Cleared before the signal, so a slot connected to finished can start the next operation at
  // once.
  _busy = false;
  emit finished(op, accepted);
}

QCoro::Task<bool> LineOperations::_run(LineOperation op) {
  // The closures below hold this pointer by value, which keeps the order holder alive until the
  // request has ended.
  std::shared_ptr<TakingOrder> order = TakingOrder::read();
  switch (op) {
    case LineOperation::add: co_return co_await _quantity(+1);
    case LineOperation::reduce: co_return co_await _quantity(-1);
    case LineOperation::note: co_return co_await _note();
    case LineOperation::remove: co_return co_await _delete(false);
    case LineOperation::discount: co_return co_await _discount();
    case LineOperation::comp: {
      // The right is asked before the selection is read, so the comp applies to the rows selected
      // once the answer is in.
      if (!co_await _allowed(StaffPermission::comp)) co_return false;
      const QList<SelectedOrderItem::Ptr> chosen = _selection();
      _pending = [order, chosen] { return order->compItems(chosen); };
      co_return co_await _send();
    }
    // Breaking a line asks for no right and no input, so it goes straight to the request. To go
    // below works the same way.
    case LineOperation::breakLine: {
      const QList<SelectedOrderItem::Ptr> chosen = _selection();
      _pending = [order, chosen] { return order->breakLine(chosen); };
      co_return co_await _send();
    }
    case LineOperation::removeBreakLine: co_return co_await _removeBreakLine();
    case LineOperation::specialRequest: co_return co_await _specialRequest();
    case LineOperation::togo: {
      const QList<SelectedOrderItem::Ptr> chosen = _selection();
      _pending = [order, chosen] { return order->itemOrderType(chosen); };
      co_return co_await _send();
    }
    case LineOperation::priceOverride: co_return co_await _priceOverride();
    case LineOperation::edit: co_return co_await _edit();
  }
  co_return false;
}

// A true answer also means that this object and the sheet outlived the question, so callers can go
// on using members without a check of their own.
QCoro::Task<bool> LineOperations::_allowed(StaffPermission right) {
  QPointer<LineOperations> self(this);
  const std::shared_ptr<StaffService> staff = StaffService::read();
  QObject* context = _modal.data();
  const bool allowed = co_await staff->isAllow(right, context);
  // The order matters: _modal is a member, so it may be read only after self has shown that the
  // object still exists.
  co_return allowed && self && _modal;
}

// _pending has to be set just before this call. Any end of the run other than accepted is reported
// as false.
QCoro::Task<bool> LineOperations::_send() {
  if (!_modal || !_pending) co_return false;
  const ActionEnd end = co_await _action->run();
  co_return end == ActionEnd::accepted;
}

QCoro::Task<ActionAnswer> LineOperations::_work(GuardedRun&) {
  // The call is taken out of the member before it runs, so it cannot be made twice: a second run
  // finds nothing and is dropped. The local copy also keeps the captured values alive during the
  // wait.
  const std::function<QCoro::Task<Order::Ptr>()> call = std::move(_pending);
  _pending = {};
  if (!call) co_return ActionAnswer::dropped();
  // The returned order is not looked at. A call that ends without an exception counts as accepted.
  co_await call();
  co_return ActionAnswer::accepted();
}

// Adds the step to the current quantity of each selected line. With a step of -1, a line of 3 is
// set to 2, while a line of 1 would reach 0 and goes to the emptied list. Only a negative step
// asks for the reduction right.
QCoro::Task<bool> LineOperations::_quantity(int step) {
  QPointer<LineOperations> self(this);
  if (step < 0 && !co_await _allowed(StaffPermission::qtyReduction)) co_return false;
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  TakingOrder::Quantities quantities;
  QList<SelectedOrderItem::Ptr> emptied;
  for (const SelectedOrderItem::Ptr& item : _selection()) {
    // Only line rows have a quantity to change here; selected rows of other types are passed over.
    if (!item || item->rowType != QStringLiteral("detail")) continue;
    // The reference is stored without its type. The cast below relies on the row type check above,
    // since a detail row is registered with its OrderDetail.
    const std::shared_ptr<const void> object = selection->reference(item->rowId);
    if (!object) continue;  // the row's line is no longer shown
    const qint64 quantity = std::static_pointer_cast<const OrderDetail>(object)->quantity + step;
    if (quantity <= 0) emptied.append(item);
    else quantities.append({item, quantity});
  }
  // No selected row led to a line on screen, so there is nothing to send.
  if (quantities.isEmpty() && emptied.isEmpty()) co_return false;
  if (!emptied.isEmpty()) {
    // A line brought to nothing is deleted, as the delete button deletes it; it is never sent
    // as a quantity of 0.
    if (!co_await _allowed(StaffPermission::deleteItem)) co_return false;
    // _pending holds one call at a time, so the quantity change has to be finished before a
    // deletion can be prepared. If it is not accepted, no deletion follows.
    if (!quantities.isEmpty()) {
      std::shared_ptr<TakingOrder> order = TakingOrder::read();
      _pending = [order, quantities] { return order->setItemQuantity(quantities); };
      if (!co_await _send())
        co_return false;
      if (!self) co_return false;
    }
    co_return co_await _delete(true);
  }
  std::shared_ptr<TakingOrder> order = TakingOrder::read();
  _pending = [order, quantities] { return order->setItemQuantity(quantities); };
  co_return co_await _send();
}

// Any status other than "new" counts as sent, and one sent line is enough to make the answer true
// for the whole selection.
bool LineOperations::isSent(const Order& order, const QList<SelectedOrderItem::Ptr>& selection) {
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (!line || line->sendStatus == QStringLiteral("new")) continue;
    for (const SelectedOrderItem::Ptr& item : selection)
      if (item && line->id == item->rowId) return true;
  }
  return false;
}

// Lines still marked new are deleted at once, without a right or a reason. As soon as one chosen
// line has been sent, the delete right and a reason are needed, and the one reason goes with the
// whole request.
QCoro::Task<bool> LineOperations::_delete(bool fromReduce) {
  QPointer<LineOperations> self(this);
  std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder->state();
  QList<SelectedOrderItem::Ptr> chosen = _selection();
  if (!order || chosen.isEmpty()) co_return false;
  if (fromReduce) {
    // Reduce deletes only the lines it brought to nothing (the right was asked already).
    QList<SelectedOrderItem::Ptr> lines;
    for (const SelectedOrderItem::Ptr& item : chosen)
      if (item && item->rowType == QStringLiteral("detail")) lines.append(item);
    chosen = lines;
  }
  const bool sent = isSent(*order, chosen);
  std::optional<QString> reason;
  if (sent) {
    // Coming from reduce, _quantity has already asked for this same right, so it is not asked
    // twice.
    if (!fromReduce && !co_await _allowed(StaffPermission::deleteItem)) co_return false;
    const QString type = QStringLiteral("item");
    QWidget* context = _modal.data();
    const std::optional<QString> text = co_await DeleteReasonView::show(context, type);
    if (!self || !_modal) co_return false;
    // An empty reason is treated like a cancelled dialog: nothing is deleted.
    if (!text || text->isEmpty()) co_return false;
    reason = *text;
  }
  _pending = [holder, chosen, reason] { return holder->deleteItems(chosen, reason); };
  const bool accepted = co_await _send();
  // If the object went away during the request, the result is still returned, but the selection
  // and the sheet are left alone.
  if (!self || !accepted) co_return accepted;
  // Only a deletion the store server made takes the sheet away; a refused one leaves the line
  // on screen as it was, with its selection.
  SelectedOrderItems::read()->clearSelection();
  // Closed once the guarded run has wound down: the sheet owns the action.
  QPointer<LineModal> modal = _modal;
  // With the sheet as the context object, Qt drops the queued call if the sheet is destroyed
  // before the event loop reaches it.
  if (modal) QMetaObject::invokeMethod(modal.data(), [modal] { if (modal) modal->close(); }, Qt::QueuedConnection);
  co_return true;
}

// Finds the text the note dialog starts with. For a single row, the code says whether the row is a
// line, a combo part or a modifier, and so where its note is kept. A row that is no longer in the
// order gives an empty text.
QString LineOperations::initialNote(const Order& order, const QList<SelectedOrderItem::Ptr>& selection, int code) {
  if (selection.size() == 1 && selection.first()) {
    const SelectedOrderItem& item = *selection.first();
    // The path lists the parents from the outside in, separated by commas: first the line's id,
    // then the combo part's id if there is one. A modifier with path "L1,C2" is looked up in part
    // C2 of line L1; with path "L1" it is one of the line's own modifiers.
    const QStringList path = item.parentPath.value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    switch (code) {
      case kItemLineCode: {
        const OrderDetail::Ptr line = order.getDetail(item.rowId);
        return line ? line->note.value_or(QString()) : QString();
      }
      case kComboPartCode: {
        const OrderDetail::Ptr line = path.isEmpty() ? nullptr : order.getDetail(path.first());
        const std::optional<OrderComboDetail> combo = line ? line->getCombo(item.rowId) : std::nullopt;
        return combo ? combo->note.value_or(QString()) : QString();
      }
      case kModifierCode: {
        const OrderDetail::Ptr line = path.isEmpty() ? nullptr : order.getDetail(path.first());
        if (!line) return {};
        if (path.size() == 1) return _modifierNote(line->modifierList, item.rowId).value_or(QString());
        const std::optional<OrderComboDetail> combo = line->getCombo(path.at(1));
        return combo ? _modifierNote(combo->modifierList, item.rowId).value_or(QString()) : QString();
      }
      default: break;
    }
  }
  // An empty selection, which _note gives kOrderCode, ends here with the order's own note.
  return order.note;
}

QCoro::Task<bool> LineOperations::_note() {
  QPointer<LineOperations> self(this);
  std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder->state();
  if (!order) co_return false;
  // The rows are fixed before the dialog opens, so the note goes to the rows its starting text was
  // taken from.
  const QList<SelectedOrderItem::Ptr> chosen = _selection();
  const int code = chosen.isEmpty() ? kOrderCode : SelectedItemUtils::getSelectionCode(chosen);
  CustomItemView::Options o;
  o.title = o.label = code == kOrderCode ? QStringLiteral("customItem.orderNote") : QStringLiteral("customItem.itemRemark");
  o.initialText = initialNote(*order, chosen, code);
  // Only an item note gets an amount; the price sent with it is read back from the result below.
  if (code != kOrderCode) o.amount = 0.0;
  o.width = int(ScreenUtil::screenWidth() - w(32));
  const std::optional<CustomItemView::Result> result = co_await CustomItemView::show(_modal.data(), o, true);
  if (!self || !_modal || !result) co_return false;
  // An empty text is not treated as a cancel here; it is sent on like any other.
  const QString text = result->name;
  if (code == kOrderCode) {
    _pending = [holder, text] { return holder->setOrderNote(text); };
    co_return co_await _send();
  }
  const double price = result->amount;
  _pending = [holder, chosen, text, price] { return holder->addItemNote(chosen, text, price); };
  co_return co_await _send();
}

QCoro::Task<bool> LineOperations::_discount() {
  QPointer<LineOperations> self(this);
  if (!co_await _allowed(StaffPermission::discountAll)) co_return false;
  // The conditional yields a copy and not a reference into the installed set, so replacing the
  // dialogs while this one is open does not disturb the call.
  const auto& ask = dialogs().itemDiscount ? dialogs().itemDiscount : _kitItemDiscount;
  const std::optional<DiscountSurcharge> chosen = co_await ask(_modal.data());
  if (!self || !_modal || !chosen) co_return false;
  std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  // Read after the dialog has closed, so the discount goes to the rows selected at that moment.
  const QList<SelectedOrderItem::Ptr> lines = _selection();
  const DiscountSurcharge discount = *chosen;
  _pending = [holder, lines, discount] {
    // A discount without a rate is sent with 0.
    return holder->discountItems(lines, discount.name, discount.type, discount.rate.value_or(0));
  };
  co_return co_await _send();
}

// Asks for the right first and then for the price; a cancelled number input ends the operation
// with nothing sent.
QCoro::Task<bool> LineOperations::_priceOverride() {
  QPointer<LineOperations> self(this);
  if (!co_await _allowed(StaffPermission::priceOverride)) co_return false;
  QPointer<Navigator> nav(_modal ? Navigator::rootOf(_modal) : nullptr);
  if (!nav) co_return false;
  const std::optional<double> price = co_await NumberInputView::show(nav);
  if (!self || !_modal || !price) co_return false;
  std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const QList<SelectedOrderItem::Ptr> lines = _selection();
  const double value = *price;
  _pending = [holder, lines, value] { return holder->priceOverrideItems(lines, value); };
  co_return co_await _send();
}

// In a seat with the lines A, break, B, asking for A gives the break. Asking for B gives null
// because nothing follows it, and in a seat with A, B asking for A gives null because B is not a
// break line. The seat is a zero-based index; one out of range, or a line that is not in that
// seat, also gives null.
OrderDetail::Ptr LineOperations::followingBreakLine(const Order& order, qint64 seatIndex, const QString& lineId) {
  if (seatIndex < 0 || seatIndex >= order.seatList.size() || !order.seatList.at(seatIndex)) return nullptr;
  const QList<OrderDetail::Ptr>& lines = order.seatList.at(seatIndex)->detailsList;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!lines[i] || lines[i]->id != lineId) continue;
    if (i + 1 >= lines.size()) {
      qCDebug(lcUi) << "remove break line: the line is the last of its seat";
      return nullptr;
    }
    const OrderDetail::Ptr next = lines[i + 1];
    return next && next->breakLine ? next : nullptr;
  }
  return nullptr;
}

// The user selects the line above the break, not the break itself. Only the first selected row is
// looked at, and only in the current seat.
QCoro::Task<bool> LineOperations::_removeBreakLine() {
  std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  const Order::Ptr order = holder->state();
  const QList<SelectedOrderItem::Ptr> chosen = _selection();
  if (!order || chosen.isEmpty() || !chosen.first()) co_return false;
  const OrderDetail::Ptr breakLine =
      followingBreakLine(*order, SeatNumber::read()->state(), chosen.first()->rowId);
  // The request names the break line by its id, so one without an id cannot be removed.
  if (!breakLine || !breakLine->id) co_return false;
  const QString id = *breakLine->id;
  _pending = [holder, id] { return holder->removeBreakLine(id); };
  co_return co_await _send();
}

// Sends nothing through the guarded action. The result true means only that the page has closed,
// not that a request was added. No member is used after the wait, so no check is needed.
QCoro::Task<bool> LineOperations::_specialRequest() {
  QWidget* context = _modal.data();
  if (dialogs().specialRequests) co_await dialogs().specialRequests(context);
  else co_await SpecialRequestPage::open(context);
  co_return true;
}

// Works on the line the sheet was opened for, looked up afresh in the current order, and makes it
// the selection. It ends early when the line has left the order or its item is not in the
// catalogue.
QCoro::Task<bool> LineOperations::_edit() {
  QPointer<LineOperations> self(this);
  if (!_modal) co_return false;
  const OrderDetail::Ptr line = _modal->line();
  const qint64 seat = _modal->seat();
  if (!line) co_return false;
  const std::shared_ptr<MenuItem> item = LineOperationsPanel::catalogueItem(*line);
  if (!item) co_return false;
  LineModal::selectLine(seat, line);
  // The line's choices loaded into the option rules: its size, its options per option and its
  // combo choices at what the store charged for them.
  const qint64 menuId = line->menuID.value_or(0);
  OrderDetailRequest::read()->setState(handheldRules(item, menuId).fromLine(*line));
  QWidget* context = _modal.data();
  // Type 2 is a combo. It has a built-in dialog, used unless another one is installed.
  if (item->type == 2 && !dialogs().editCombo) {
    co_await ComboModal::open(context, item, menuId, true);
  } else {
    const auto& open = item->type == 2 ? dialogs().editCombo : dialogs().editOptions;
    if (open) co_await open(context, item, menuId);
  }
  // The result is true however the dialog ended; if this object is gone, the selection is left as
  // it is.
  if (!self) co_return true;
  // The selection stays on the edited line, as it was when edit was tapped.
  LineModal::selectLine(seat, line);
  co_return true;
}

// --- the panel ---

std::shared_ptr<MenuItem> LineOperationsPanel::catalogueItem(const OrderDetail& line) {
  // The catalogue is searched by menu id and item id together, so a line without a menu id has no
  // entry to find.
  if (!line.menuID) return nullptr;
  const std::shared_ptr<MenuMenuItem> entry = LocalStorage::getMenuBookItem(*line.menuID, line.menuItemID);
  return entry ? entry->menuItem : nullptr;
}

// Edit is offered only where there is something to choose: modifiers, variants or the parts of a
// combo.
bool LineOperationsPanel::showsEdit(const std::shared_ptr<MenuItem>& item) {
  if (!item) return false;
  return !item->modifierGroups.isEmpty() || !item->variantGroups.isEmpty() || item->type == 2;
}

LineOperationsPanel::LineOperationsPanel(LineOperations* operations, const OrderDetail& line, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("TakingOrderPageItemModalOperationsPanel"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both scroll bars are off, so the touch gesture grabbed below is what lets the user reach rows
  // beyond the fixed height.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  scroll->setFixedHeight(hi(305));
  auto* content = new QWidget(scroll);
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(hi(8));
  // A guarded pointer, because the buttons may still receive a click after the operations object
  // is gone.
  QPointer<LineOperations> ops(operations);
  auto make = [&](LineOperation op, LineOperationButton::Look look, char32_t glyph, const QString& icon, int width = 0) {
    LineOperationButton::Options o;
    o.key = LineOperations::objectName(op);
    o.label = i18n(LineOperations::captionKey(op));
    o.glyph = glyph;
    // A button without an asset has to keep an empty path, since the folder alone would count as
    // an asset and its glyph would not be used.
    o.iconPath = icon.isEmpty() ? QString() : kIconFolder + icon;
    o.look = look;
    o.width = width;
    auto* button = new LineOperationButton(o, content);
    // The handler outlives this constructor, so it captures by value, unlike the two helper
    // lambdas, which are called only in here.
    QObject::connect(button, &QPushButton::clicked, button, [ops, op] {
      if (ops) spawn(ops->run(op), ops.data());
    });
    return button;
  };
  // The stretch pushes the buttons to opposite edges. At the default width, an inner width of 328
  // units gives two buttons of 160 and a gap of 8.
  auto pair = [&](QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);
    row->addStretch(1);
    row->addWidget(right);
    rows->addLayout(row);
  };
  using Look = LineOperationButton::Look;
  const std::shared_ptr<MenuItem> item = catalogueItem(line);
  if (showsEdit(item)) {
    // Edit takes the full inner width in place of the default half. On a screen 360 units wide
    // with an edge distance of 16 that is 360 - 2 * 16 = 328.
    const int inner = int(ScreenUtil::screenWidth() - 2 * w(LineModal::edgeDistance()));
    rows->addWidget(make(LineOperation::edit, Look::primary, kEditGlyph, {}, inner));
  }
  pair(make(LineOperation::add, Look::grey, 0, QStringLiteral("add-icon.svg")),
       make(LineOperation::reduce, Look::grey, 0, QStringLiteral("minus-icon.svg")));
  pair(make(LineOperation::note, Look::grey, 0, QStringLiteral("note-icon.svg")),
       make(LineOperation::remove, Look::red, 0, QStringLiteral("delete-icon.svg")));
  pair(make(LineOperation::discount, Look::grey, 0, QStringLiteral("discount-icon.svg")),
       make(LineOperation::comp, Look::grey, 0, QStringLiteral("comp-icon.svg")));
  pair(make(LineOperation::breakLine, Look::grey, kBreakLineGlyph, {}),
       make(LineOperation::removeBreakLine, Look::grey, kBreakLineGlyph, {}));
  pair(make(LineOperation::specialRequest, Look::grey, 0, QStringLiteral("special-request-icon.svg")),
       make(LineOperation::togo, Look::grey, kTogoGlyph, {}));
  // Price override has no partner, so the stretch after it keeps it at the left edge.
  auto* last = new QHBoxLayout;
  last->addWidget(make(LineOperation::priceOverride, Look::grey, 0, QStringLiteral("price-override-icon.svg")));
  last->addStretch(1);
  rows->addLayout(last);
  // Leaves free space under the last row when the panel is scrolled to its end.
  rows->addSpacing(hi(50));
  rows->addStretch(1);
  // The scroll area takes ownership of the content here. Qt needs the content's layout to be in
  // place before this call.
  scroll->setWidget(content);
  KitStyle::clearScroll(scroll);
  outer->addWidget(scroll);
}

}  // namespace handpos
