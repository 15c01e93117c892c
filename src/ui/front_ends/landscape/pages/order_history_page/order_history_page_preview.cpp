// The order history page's preview of the chosen order and its ways on: completing the order and
// ordering it again.
#include "ui/front_ends/landscape/pages/order_history_page/order_history_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "extensions/date_time_extension.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/order_history_page/order_history_page_parts.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

using history_parts::_historyText;

}  // namespace

// Fills the preview from _previewed each time it is called: the old content goes first, then
// either a placeholder or the whole order is laid out. The cast relies on _preview having a
// QVBoxLayout as its layout.
void OrderHistoryPage::_buildPreview() {
  auto* column = static_cast<QVBoxLayout*>(_preview->layout());
  LayoutUtils::emptyLater(column);
  column->setContentsMargins(wi(16), hi(16), wi(16), hi(16));
  column->setSpacing(hi(8));
  // With no order loaded the method ends here, so the order reference below is never taken from a
  // null pointer and no action button is made.
  if (!_previewed) {
    column->addStretch(1);
    column->addWidget(_historyText(_preview, "OrderHistoryNoOrderSelected", i18n("pos.orderHistoryPage.noOrderSelected"), 28,
                                   QFont::DemiBold, KitStyle::Ink::mutedText, Qt::AlignCenter));
    column->addStretch(1);
    return;
  }
  const Order& order = *_previewed;
  auto* header = new QHBoxLayout;
  // Adds one header cell, a small label over its value. The label argument is a translation key
  // while the value is shown as it stands, and the label's object name is the value's name plus
  // "Label". The equal stretch gives the cells an equal share of the width.
  const auto pair = [&](const QString& key, const QString& label, const QString& value) {
    auto* cell = new QVBoxLayout;
    cell->addWidget(_historyText(_preview, key + "Label", i18n(label), 13, QFont::Normal, KitStyle::Ink::secondaryText));
    cell->addWidget(_historyText(_preview, key, value, 16, QFont::DemiBold));
    header->addLayout(cell, 1);
  };
  pair("OrderHistoryPreviewType", "pos.orderHistoryPage.orderType", previewOrderType(order));
  pair("OrderHistoryPreviewNumber", "pos.orderHistoryPage.orderNo", order.orderNumber);
  pair("OrderHistoryPreviewTable", "pos.orderHistoryPage.table", order.tableName.value_or(QString()));
  pair("OrderHistoryPreviewGuest", "pos.orderHistoryPage.guest", QString::number(order.numOfGuest));
  pair("OrderHistoryPreviewServer", "pos.orderHistoryPage.server", order.serverName);
  column->addLayout(header);

  auto* headings = new QHBoxLayout;
  headings->addWidget(_historyText(_preview, "OrderHistoryQtyHeading", "Qty", 15, QFont::DemiBold));
  headings->addWidget(_historyText(_preview, "OrderHistoryItemHeading", "Item", 15, QFont::DemiBold), 1);
  headings->addWidget(_historyText(_preview, "OrderHistoryPriceHeading", "Price", 15, QFont::DemiBold));
  column->addLayout(headings);

  auto* scroll = new QScrollArea(_preview);
  KitStyle::filledScroll(scroll, KitStyle::Ink::cardFill);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* lines = new QWidget;
  lines->setObjectName("OrderHistoryLines");
  auto* lineColumn = new QVBoxLayout(lines);
  lineColumn->setContentsMargins(0, 0, 0, 0);
  lineColumn->setSpacing(hi(2));
  int index = 0;
  for (const LineRow& r : lineRowsOf(order)) {
    auto* row = new QHBoxLayout;
    const bool cut = r.kind == LineRow::Kind::cut;
    const KitStyle::Ink ink = cut ? KitStyle::Ink::removedLine : KitStyle::Ink::strongText;
    auto* qty = _historyText(lines, QString("OrderHistoryLineQty%1").arg(index), r.quantity, 15);
    // Each row is a layout of its own, so only this fixed width makes the texts of different rows
    // start at the same place.
    qty->setFixedWidth(wi(40));
    row->addWidget(qty);
    // The indent is 12 design units a level, and one step more for anything that is not a plain
    // line. A line at level 0 gets 0, a sub row at level 0 gets 12 and a sub row at level 1 gets
    // 24.
    row->addSpacing(wi(12) * r.level + (r.kind == LineRow::Kind::line ? 0 : wi(12)));
    row->addWidget(_historyText(lines, QString("OrderHistoryLineText%1").arg(index), r.text, r.kind == LineRow::Kind::line ? 15 : 13,
                                QFont::Normal, ink), 1);
    row->addWidget(_historyText(lines, QString("OrderHistoryLinePrice%1").arg(index), r.price, 15, QFont::Normal, ink,
                                Qt::AlignRight | Qt::AlignVCenter));
    lineColumn->addLayout(row);
    ++index;
  }
  // Takes the spare height, so a short order stays at the top of the scroll area.
  lineColumn->addStretch(1);
  scroll->setWidget(lines);
  column->addWidget(scroll, 1);
  if (!order.note.isEmpty()) column->addWidget(_historyText(_preview, "OrderHistoryNote", "Note: " + order.note, 14));

  // The count starts again because the totals have object names of their own, numbered from 0.
  index = 0;
  for (const TotalRow& t : totalsOf(order)) {
    auto* row = new QHBoxLayout;
    row->addWidget(_historyText(_preview, QString("OrderHistoryTotalLabel%1").arg(index), t.label, t.large ? 20 : 15,
                                t.large ? QFont::Bold : QFont::Normal));
    row->addWidget(_historyText(_preview, QString("OrderHistoryTotalAmount%1").arg(index), t.amount, t.large ? 20 : 15,
                                t.large ? QFont::Bold : QFont::Normal, KitStyle::Ink::strongText,
                                Qt::AlignRight | Qt::AlignVCenter));
    column->addLayout(row);
    ++index;
  }
  // Only the exact status "open" offers completion; any other value, an empty one included, offers
  // the repeat.
  const bool open = order.orderStatus == u"open";
  QPushButton* action = DialogParts::button(
      _preview, "OrderHistoryAction",
      i18n(open ? "pos.orderHistoryPage.completeOrder" : "pos.orderHistoryPage.repeatOrder"), 18, QFont::DemiBold,
      DialogParts::filled(8), nullptr, hi(60));
  // The button is new after each build, so it has to be attached again each time, to the guard
  // that belongs to the order's status.
  if (open) _completeRun->attach(action);
  else _repeatAsk->attach(action);
  column->addWidget(action);
}

// Uses the same guard as the button in the preview, so a call from code and a tap go the same way.
QCoro::Task<> OrderHistoryPage::onCompleteOrder() { co_await _completeRun->run(); }

QCoro::Task<ActionAnswer> OrderHistoryPage::_lockAndComplete() {
  // The page can be destroyed while the lock is awaited. After the wait, self must be tested
  // before any member is used.
  QPointer<OrderHistoryPage> self(this);
  if (!_previewed) co_return ActionAnswer::dropped();
  // Copied before the wait, since _previewed may be replaced in the meantime.
  const QString id = _previewed->id;
  // A lock the store server refuses (another terminal holds the order) is shown by the guard.
  const Order::Ptr locked = co_await TakingOrder::read()->subscribeToOrder(id);
  if (!self) co_return ActionAnswer::dropped();
  // A null order that came without an exception is answered as a refusal with its own text, and
  // the page stays open.
  if (!locked) co_return ActionAnswer::refused(kNotLocked);
  // The order-taking page takes the place of this one. The answer after it is still "dropped", so
  // nothing here may count on "accepted" to learn that the order was opened.
  if (Navigator* nav = Navigator::of(this)) nav->replace(LandscapePosRouter::byPath("/taking-order"));
  co_return ActionAnswer::dropped();
}

QCoro::Task<> OrderHistoryPage::onReorder() { co_await _repeatAsk->run(); }

// Runs in two stages: the question first, then _reorder through _repeatRun. The page is changed
// only when the second stage ends as accepted.
QCoro::Task<ActionAnswer> OrderHistoryPage::_askAndReorder() {
  QPointer<OrderHistoryPage> self(this);
  if (!_previewed) co_return ActionAnswer::dropped();
  // Fixes the order the question is about, even if another one is chosen before the answer comes.
  const QString id = _previewed->id;
  const std::optional<bool> remark = co_await OrderHistoryPageRepeatOrderAlert::ask(this);
  // Tests whether there is an answer, not what it is: "Menu Items Only" is a held false and must
  // go on, while an empty optional is a cancel.
  if (!self || !remark) co_return ActionAnswer::dropped();
  // _reorder takes no arguments, so the order and the answer reach it through these two members.
  // Both must be set before _repeatRun is started.
  _repeatId = id;
  _repeatRemarks = remark;
  // The wait comes first in the condition, so self is tested after it and covers a page that was
  // closed during the repeat.
  if (co_await _repeatRun->run() != ActionEnd::accepted || !self) co_return ActionAnswer::dropped();
  if (Navigator* nav = Navigator::of(this)) nav->replace(LandscapePosRouter::byPath("/taking-order"));
  co_return ActionAnswer::dropped();
}

QCoro::Task<ActionAnswer> OrderHistoryPage::_reorder() {
  if (!_repeatRemarks) co_return ActionAnswer::dropped();
  Order::Ptr made;
  // A failure ends here as "dropped" instead of leaving the coroutine, so _askAndReorder sees no
  // accepted end and leaves the page where it is.
  try {
    made = co_await TakingOrder::read()->reorder(_repeatId, *_repeatRemarks);
  } catch (const std::exception& e) {
    // The store-server client has shown its failure.
    qCWarning(lcUi) << "order history: the order was not repeated:" << e.what();
    co_return ActionAnswer::dropped();
  }
  // Only an order that was really returned counts as success; a null one carries the text.
  co_return ActionAnswer::of(made != nullptr, QStringLiteral("The order was not repeated."));
}

}  // namespace landscape
