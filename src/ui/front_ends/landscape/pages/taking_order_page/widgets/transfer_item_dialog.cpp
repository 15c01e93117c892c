/*
 * Moves order lines between the order on screen and another open order through two dialogs run one
 * after the other. The first loads the floor's parties, draws their orders as rows and closes with
 * the picked id; the second loads that order and keeps two working lists that clicks rearrange
 * locally. Nothing reaches the store until the final button, which sends the difference between
 * the working lists and the snapshots taken at load. Both dialogs redraw by emptying a layout and
 * building it again from their fields, so a handler changes the fields first and redraws last.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/transfer_item_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/party/party_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// The glyph handed to the icon button that stands between the two columns of the second step.
constexpr char32_t kTransferGlyph = 0xF34C;

// Colours shared by the order rows of the first step and the line buttons of the second. An
// unchosen face has no fill but keeps the primary border, so choosing a row changes its fill and
// text and leaves the outline as it was.
DialogParts::Face _transferFace(bool chosen) {
  if (chosen) return {.fill = KitStyle::Ink::primary, .text = KitStyle::Ink::onPrimary, .border = KitStyle::Ink::primary};
  return {.fill = std::nullopt, .text = KitStyle::Ink::text, .border = KitStyle::Ink::primary};
}

// The label ignores the mouse because most cells lie on top of a row button: the click has to fall
// through to the button below. A stretchWidth above 0 becomes a fixed width, which is what lines
// the cells up under the header; 0 leaves the label to its layout.
QLabel* _transferCell(QWidget* parent, const QString& text, bool bold, int stretchWidth = 0) {
  auto* label = new QLabel(text, parent);
  label->setFont(KitStyle::font(ThemeScope::current(), 16, bold ? QFont::Bold : QFont::Normal));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (stretchWidth > 0) label->setFixedWidth(stretchWidth);
  return label;
}

// Compares by id and not by pointer, so a line counts as present even when the list holds another
// object for it. Null entries are skipped.
bool _transferHasId(const QList<OrderDetail::Ptr>& lines, const std::optional<QString>& id) {
  for (const OrderDetail::Ptr& l : lines)
    if (l && l->id == id) return true;
  return false;
}

// Flattens the seats into one list, keeping seat order and the line order within a seat. Null
// seats and null lines are dropped here, so the code that later reads the id or name of a target
// line needs no check of its own.
QList<OrderDetail::Ptr> _transferLinesOf(const Order& order) {
  QList<OrderDetail::Ptr> out;
  for (const OrderSeat::Ptr& seat : order.seatList)
    if (seat)
      for (const OrderDetail::Ptr& l : seat->detailsList)
        if (l) out.append(l);
  return out;
}

// Falls back to 1 when reading the language throws a standard exception, so the line names can
// still be drawn.
qint64 _transferLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

// ---- the first step ----

TransferItemDialog::TransferItemDialog(QWidget* parent)
    : DialogCard(DialogParts::bandCard("TransferItemDialog", i18n("transferItemView.transferItem"), 760,
                                       [this] { closeDialog(this); }, 12),
                 parent) {
  // The order may be null. The heading then ends in an empty bold part, and _list has no current
  // id to leave out.
  const Order::Ptr order = TakingOrder::read()->state();
  auto* heading = new QLabel(this);
  heading->setObjectName("TransferItemDialogHeading");
  // Rich text is needed for the bold part, so both the translation and the table name are escaped
  // below; a "<" in a table name is shown as typed. For table A5, order number 12 and 3 guests the
  // bold part reads "A5 - #12(3)".
  heading->setTextFormat(Qt::RichText);
  const QString which = order ? QStringLiteral("%1 - #%2(%3)")
                                    .arg(order->tableName.value_or(QString()), order->orderNumber)
                                    .arg(order->numOfGuest)
                              : QString();
  heading->setText(i18n("transferItemView.selectOrdersTransfer").toHtmlEscaped() + " <b>" + which.toHtmlEscaped() + "</b>");
  heading->setFont(KitStyle::font(ThemeScope::current(), 18));
  body()->addWidget(heading);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(360);
  _table = new QWidget(scroll);
  _table->setObjectName("TransferItemDialogTable");
  _tableRows = new QVBoxLayout(_table);
  _tableRows->setContentsMargins(0, 0, 0, 0);
  _tableRows->setSpacing(4);
  scroll->setWidget(_table);
  body()->addWidget(scroll);
  // Closes with _chosen even when no row was picked. The result is then an empty string, which
  // open treats like a dismissal.
  body()->addWidget(DialogParts::button(this, "TransferItemDialogTransfer", i18n("transferItemView.transfer"), 22,
                                        QFont::Normal, DialogParts::filled(), [this] { closeDialog(this, _chosen); }, 60));
  // Draws the loading line first. A QCoro task runs at once up to its first wait, so _table and
  // _tableRows must already exist when _load is started.
  _list();
  spawn(_load(), this);
}

// The dialog can be closed while the parties are being fetched, so after the wait no member is
// touched until the guarded pointer has been checked. A failed fetch is logged and leaves the list
// empty: the loading line gives way to a header with no rows under it.
QCoro::Task<> TransferItemDialog::_load() {
  QPointer<TransferItemDialog> self(this);
  QList<Party> parties;
  try {
    parties = co_await PartyService::read()->getParties();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "transfer: the floor's parties were not read:" << e.what();
  }
  if (!self) co_return;
  _parties = parties;
  _loading = false;
  _list();
}

// Rebuilds the whole table from _loading, _parties and _chosen. It is also reached from a row's
// own click through _choose, so the button being clicked is among the widgets cleared here.
void TransferItemDialog::_list() {
  LayoutUtils::emptyLater(_tableRows);
  if (_loading) {
    auto* wait = _transferCell(_table, i18n("loading"), false);
    wait->setObjectName("TransferItemDialogLoading");
    wait->setAlignment(Qt::AlignCenter);
    _tableRows->addWidget(wait);
    return;
  }
  const Order::Ptr order = TakingOrder::read()->state();
  const QString current = order ? order->id : QString();
  auto* header = new QWidget(_table);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(12, 0, 12, 0);
  headerRow->addWidget(_transferCell(header, i18n("transferItemView.table"), true, 160));
  headerRow->addWidget(_transferCell(header, i18n("transferItemView.order"), true, 140));
  headerRow->addWidget(_transferCell(header, i18n("transferItemView.server"), true, 200));
  headerRow->addWidget(_transferCell(header, i18n("transferItemView.guest"), true, 80));
  headerRow->addStretch(1);
  _tableRows->addWidget(header);
  // Cleared together with the drawn rows, so that rows() matches the table and repeated calls do
  // not pile up entries.
  _rows.clear();
  for (const Party& party : _parties) {
    for (const PartyOrder& partyOrder : party.orders) {
      const QString id = partyOrder.orderID.value_or(QString());
      // An order without an id could not be fetched or named as the result, and the order on
      // screen cannot be its own target.
      if (id.isEmpty() || id == current) continue;
      // The tables of the party the order belongs to.
      QStringList tables;
      // The tables come from the party whose id equals the order's partyID, which need not be the
      // party being walked. The owner's id must be set, otherwise an unset id would equal an unset
      // partyID. Tables A1 and A2 give "A1, A2"; no match gives an empty text.
      for (const Party& owner : _parties)
        if (owner.id && owner.id == partyOrder.partyID)
          for (const auto& t : owner.tables)
            if (t) tables.append(*t);
      Row row{.orderId = id,
              .tables = tables.join(", "),
              .orderNum = partyOrder.orderNum.value_or(QString()),
              .staffName = partyOrder.staffName.value_or(QString()),
              .partySize = partyOrder.partySize ? QString::number(*partyOrder.partySize) : QString()};
      _rows.append(row);
      const bool chosen = id == _chosen;
      auto* button = DialogParts::button(_table, "transferOrderRow_" + id, QString(), 16, QFont::Normal,
                                         _transferFace(chosen), [this, id] { _choose(id); }, 52);
      auto* cells = new QHBoxLayout(button);
      cells->setContentsMargins(12, 0, 12, 0);
      const KitStyle::Ink ink = chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
      // Created without text so that its font can be measured first. The name is cut with an
      // ellipsis at 196 pixels, just inside the cell's fixed 200.
      QLabel* staff = _transferCell(button, QString(), false, 200);
      staff->setText(QFontMetrics(staff->font()).elidedText(row.staffName, Qt::ElideRight, 196));
      for (QLabel* cell : {_transferCell(button, row.tables, false, 160), _transferCell(button, row.orderNum, false, 140), staff,
                           _transferCell(button, row.partySize, false, 80)}) {
        KitStyle::inkText(cell, ink);
        cells->addWidget(cell);
      }
      cells->addStretch(1);
      // An unchosen row keeps an empty cell of the same width, so the tick does not shift anything
      // when it appears.
      QLabel* tick = _transferCell(button, chosen ? QStringLiteral("\u2713") : QString(), true, 30);
      KitStyle::inkText(tick, ink);
      cells->addWidget(tick);
      _tableRows->addWidget(button);
    }
  }
  _tableRows->addStretch(1);
}

// Clicking the chosen row again leaves it chosen; there is no toggle here, unlike the line
// selection of the second step.
void TransferItemDialog::_choose(const QString& orderId) {
  _chosen = orderId;
  _list();
}

// Each turn of the loop shows a fresh first step, so "reselect" reads the parties again and starts
// with nothing chosen. An empty id ends it, as does any result of the second step other than
// kReselect. The navigator is held by a guarded pointer and tested again after the first wait,
// because it may be gone by the time a dialog closes; a null context shows nothing.
QCoro::Task<> TransferItemDialog::open(QWidget* context) {
  QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
  while (nav) {
    const QVariant picked =
        co_await nav->showDialog(new TransferItemDialog, DialogOptions().dismissible(true).named("TransferItemDialog"));
    const QString id = picked.toString();
    if (!nav || id.isEmpty()) co_return;
    const QVariant done =
        co_await nav->showDialog(new _SelectTransferItems(id), DialogOptions().dismissible(true).named("SelectTransferItems"));
    if (done.toString() != _SelectTransferItems::kReselect) co_return;
  }
}

// ---- the second step ----

_SelectTransferItems::_SelectTransferItems(QString orderId, QWidget* parent)
    : DialogCard(DialogParts::bandCard("SelectTransferItems", i18n("transferItemView.transferItem"), 900,
                                       [this] { closeDialog(this); }, 12),
                 parent),
      _orderId(std::move(orderId)) {
  _columns = new QWidget(this);
  _columns->setObjectName("SelectTransferItemsColumns");
  _columns->setMinimumHeight(420);
  // _body casts this layout back to QHBoxLayout without a check, so it must be set before the
  // first _body call and keep that type.
  new QHBoxLayout(_columns);
  body()->addWidget(_columns);
  auto* buttons = new QWidget(this);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(DialogParts::button(buttons, "transferReselectButton", i18n("transferItemView.reselectTable"), 20,
                                     QFont::Normal, DialogParts::outlined(), [this] { closeDialog(this, kReselect); }, 60));
  row->addStretch(1);
  // The guarded action ties the steps together: its work is _sendTransfer, and an accepted answer
  // closes the dialog with kMoved. The button gets no click handler of its own and is attached to
  // the action instead, so a press and _completeTransferOnClicked share the same guard.
  _transfer = new GuardedAction(this, {.name = QStringLiteral("TransferItems"),
                                       .work = [this](GuardedRun&) { return _sendTransfer(); },
                                       .onAccepted = [this]() -> QCoro::Task<> {
                                         closeDialog(this, kMoved);
                                         co_return;
                                       }});
  QPushButton* complete = DialogParts::button(buttons, "transferCompleteButton", i18n("transferItemView.transfer"), 20,
                                              QFont::Normal, DialogParts::filled(), {}, 60);
  _transfer->attach(complete);
  row->addWidget(complete);
  body()->addWidget(buttons);
  _body();
  spawn(_loadSelectedOrder(), this);
}

// Fetches the chosen order, then fills both columns in one go. The order on screen is read after
// the wait, so the left column shows it as it is at that moment. If the fetch fails, both columns
// and both snapshots stay empty.
QCoro::Task<> _SelectTransferItems::_loadSelectedOrder() {
  QPointer<_SelectTransferItems> self(this);
  Order::Ptr chosen;
  try {
    chosen = co_await TakingOrder::read()->fetchOrder(_orderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "transfer: the chosen order was not read:" << e.what();
  }
  if (!self) co_return;
  _loading = false;
  const Order::Ptr onScreen = TakingOrder::read()->state();
  if (chosen) {
    _current = onScreen ? onScreen->detailList() : QList<OrderDetail::Ptr>{};
    _target = _transferLinesOf(*chosen);
    // The snapshots hold the same line pointers as the working lists and are not changed
    // afterwards. They are the base that transferredIds and receivedIds compare with.
    _loadedCurrent = _current;
    _loadedTarget = _target;
  }
  _body();
}

// A line counts as moved when it stands on the right now but did not at load, so a line moved over
// and back cancels out. Loaded with a and b on the left and c on the right, moving a right and c
// left gives [a] here and [c] from receivedIds; moving a back leaves this list empty.
QList<QString> _SelectTransferItems::transferredIds() const {
  QList<QString> ids;
  for (const OrderDetail::Ptr& l : _target)
    if (l && l->id && !_loadedTarget.contains(l)) ids.append(*l->id);
  return ids;
}

QList<QString> _SelectTransferItems::receivedIds() const {
  QList<QString> ids;
  for (const OrderDetail::Ptr& l : _current)
    if (l && l->id && !_loadedCurrent.contains(l)) ids.append(*l->id);
  return ids;
}

// Toggles the line by id, then drops the selection of the other column. At most one column
// therefore has a selection, and _fromCurrent tells which one _transferOnClicked has to read.
void _SelectTransferItems::_currentOrderItemOnClicked(const OrderDetail::Ptr& line) {
  bool removed = false;
  for (qsizetype i = 0; i < _currentSelection.size(); ++i)
    if (_currentSelection[i]->id == line->id) {
      _currentSelection.removeAt(i);
      removed = true;
      break;
    }
  if (!removed) _currentSelection.append(line);
  _targetSelection.clear();
  _fromCurrent = true;
  _body();
}

void _SelectTransferItems::_selectedOrderItemOnClicked(const OrderDetail::Ptr& line) {
  bool removed = false;
  for (qsizetype i = 0; i < _targetSelection.size(); ++i)
    if (_targetSelection[i]->id == line->id) {
      _targetSelection.removeAt(i);
      removed = true;
      break;
    }
  if (!removed) _targetSelection.append(line);
  _currentSelection.clear();
  _fromCurrent = false;
  _body();
}

// Moves the selected lines in the direction set by the last click. With a, b, c on the left and c
// then a clicked, the left keeps b and the right gets c, a at its end: moved lines follow the
// order of clicking.
void _SelectTransferItems::_transferOnClicked() {
  if (_currentSelection.isEmpty() && _targetSelection.isEmpty()) return;
  QList<OrderDetail::Ptr>& from = _fromCurrent ? _current : _target;
  QList<OrderDetail::Ptr>& to = _fromCurrent ? _target : _current;
  // A reference to the selection itself and not a copy, so the selections may be cleared only
  // after the lines have been removed and appended.
  const QList<OrderDetail::Ptr>& moving = _fromCurrent ? _currentSelection : _targetSelection;
  from.removeIf([&](const OrderDetail::Ptr& l) { return _transferHasId(moving, l->id); });
  to.append(moving);
  _fromCurrent = false;
  _currentSelection.clear();
  _targetSelection.clear();
  _body();
}

QCoro::Task<> _SelectTransferItems::_completeTransferOnClicked() { co_await _transfer->run(); }

// One transfer at a time (the guarded run); a refusal is shown and leaves the dialog open.
QCoro::Task<ActionAnswer> _SelectTransferItems::_sendTransfer() {
  // Both id lists are worked out at the moment of sending, so they reflect the columns as they
  // stand then.
  const bool done = co_await TakingOrder::read()->transferItems(_orderId, transferredIds(), receivedIds());
  co_return ActionAnswer::of(done, i18n("transferItemView.notMoved"));
}

void _SelectTransferItems::_body() {
  auto* row = static_cast<QHBoxLayout*>(_columns->layout());
  LayoutUtils::emptyLater(row);
  if (_loading) {
    auto* wait = _transferCell(_columns, i18n("loading"), false);
    wait->setObjectName("SelectTransferItemsLoading");
    wait->setAlignment(Qt::AlignCenter);
    row->addWidget(wait, 1);
    return;
  }
  const qint64 language = _transferLanguage();
  // Builds one scrolling column. The left flag decides both the object name prefix and which click
  // handler a line gets.
  auto column = [&](const QString& key, const QString& title, const QList<OrderDetail::Ptr>& lines,
                    const QList<OrderDetail::Ptr>& selection, bool left) {
    auto* scroll = new QScrollArea(_columns);
    scroll->setObjectName(key);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto* heading = _transferCell(list, title, true);
    rows->addWidget(heading);
    for (const OrderDetail::Ptr& line : lines) {
      const bool chosen = _transferHasId(selection, line->id);
      const QString name = QStringLiteral("%1_%2").arg(left ? "transferCurrentLine" : "transferTargetLine", line->id.value_or(QString()));
      // The handler captures the line pointer by value, so it does not depend on the list being
      // walked here. That matters because a click changes the selection and rebuilds these
      // buttons.
      rows->addWidget(DialogParts::button(list, name, line->getName(language), 16, QFont::Normal, _transferFace(chosen),
                                          [this, line, left] {
                                            if (left)
                                              _currentOrderItemOnClicked(line);
                                            else
                                              _selectedOrderItemOnClicked(line);
                                          },
                                          48));
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    return scroll;
  };
  row->addWidget(column("transferCurrentColumn", i18n("transferItemView.currentOrder"), _current, _currentSelection, true), 1);
  row->addWidget(new IconButton({.key = "transferMoveButton",
                                 .glyph = kTransferGlyph,
                                 .size = 56,
                                 .ink = KitStyle::Ink::primary,
                                 .onPressed = [this] { _transferOnClicked(); }},
                                _columns));
  row->addWidget(column("transferTargetColumn", i18n("transferItemView.selectedOrder"), _target, _targetSelection, false), 1);
  // A child created under a parent that is already visible starts hidden, so the widgets of a
  // rebuild are shown explicitly.
  for (int i = 0; i < row->count(); ++i)
    if (QWidget* w = row->itemAt(i)->widget()) w->show();
}

}  // namespace landscape
