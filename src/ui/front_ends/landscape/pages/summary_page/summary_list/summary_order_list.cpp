/*
 * Fills a scrolling table of orders from the summary report, where a tap unfolds a combined order
 * or opens the preview of a single one. Each build empties the column, copies the non-null orders
 * into its own list, sorts them and makes the header, then a first batch of rows; scrolling near
 * the end adds further batches from that same list. A row turns its order into 13 texts through
 * static helpers, and its fold state drives the sign, the text colour and the sub-rows together.
 * The row helpers dereference the order without a check, so nulls must be dropped before a row is
 * made.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_order_list.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>

#include "providers/summary_report_provider/summary_report.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_table_parts.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// A missing amount is formatted as zero, so a money cell is not left blank.
QString _money(const std::optional<double>& amount) { return MathUtils::currencyFormat(amount.value_or(0)); }

// These eight texts follow the five descriptive ones in a row. Their order must match the last
// eight header keys in build(), since cells and titles are paired by position alone.
QStringList _figures(const SummaryOrder& o) {
  return {_money(o.subtotal), _money(o.tax),   _money(o.tip),  _money(o.discount),
          _money(o.surcharge), _money(o.total), _money(o.paid), _money(o.amountDue)};
}

}  // namespace

// --- a row ----------------------------------------------------------------------------------

bool SummaryOrderListRow::isCombined(const SummaryOrder& order) { return order.orders && order.orders->size() >= 2; }

// The codes are compared exactly, case included, so "Pickup" would miss its translation and fall
// through to the last line. A missing type becomes an empty text and takes the same way.
QString SummaryOrderListRow::getOrderType(const SummaryOrder& order) {
  const QString type = order.orderType.value_or(QString());
  if (type == u"stay")
    return i18n(order.tableName.value_or(QString()).isEmpty() ? "pos.summaryPage.orderType.stay"
                                                                : "pos.summaryPage.orderType.dineIn");
  if (type == u"to go") return i18n("pos.summaryPage.orderType.togo");
  if (type == u"pickup") return i18n("pos.summaryPage.orderType.pickup");
  if (type == u"delivery") return i18n("pos.summaryPage.orderType.delivery");
  return SummaryTableParts::capitalized(type);
}

// Entries are counted, not distinct codes: a list of "cash" and "cash" also gives "Multiple".
QString SummaryOrderListRow::getPaymentType(const std::optional<QList<QString>>& payments) {
  if (!payments || payments->isEmpty()) return {};
  if (payments->size() >= 2) return QStringLiteral("Multiple");
  return SummaryTableParts::capitalized(payments->first());
}

QStringList SummaryOrderListRow::orderTableCells(const SummaryOrder& order) {
  QString number = order.orderNumber.value_or(QString());
  // An order "1024" with two sub-orders reads "1024 (2)".
  if (isCombined(order)) number += QString(" (%1)").arg(order.orders->size());
  return QStringList{number, order.server.value_or(QString()), getOrderType(order),
                     SummaryTableParts::capitalized(order.orderStatus.value_or(QString())),
                     getPaymentType(order.payments)} +
         _figures(order);
}

QStringList SummaryOrderListRow::subOrderTableCells(const SummaryOrder& parent, const SummaryOrder& sub,
                                                    int position) {
  // Number, server and type come from the parent, while status, payment and money are the
  // sub-order's own. The second sub-order of "1024" reads "1024-2".
  return QStringList{parent.orderNumber.value_or(QString()) + "-" + QString::number(position),
                     parent.server.value_or(QString()), getOrderType(parent),
                     SummaryTableParts::capitalized(sub.orderStatus.value_or(QString())),
                     getPaymentType(sub.payments)} +
         _figures(sub);
}

// The order must not be null. The row keeps its own pointer to it, which the tap handling and
// _show() read later.
SummaryOrderListRow::SummaryOrderListRow(SummaryOrder::Ptr order, QWidget* parent)
    : QWidget(parent), _order(std::move(order)) {
  setObjectName("SummaryOrderListRow-" + _order->orderNumber.value_or(QString()));
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* main = new SummaryTableParts::PressArea([this] { _tapped(); }, this);
  main->setObjectName("SummaryOrderRowCells");
  auto* line = new QHBoxLayout(main);
  line->setContentsMargins(0, hi(10), 0, hi(10));
  line->setSpacing(0);
  // The sign's label is made for ordinary orders too, with no text, because its fixed width keeps
  // their cells in line with those of combined orders and with the header, which starts with the
  // same wi(30) gap.
  _sign = new QLabel(isCombined(*_order) ? QStringLiteral("▼") : QString(), main);
  _sign->setObjectName("SummaryOrderRowSign");
  _sign->setFixedWidth(wi(30));
  _sign->setAlignment(Qt::AlignCenter);
  _sign->setFont(KitStyle::font(theme, spi(12)));
  KitStyle::inkText(_sign, KitStyle::Ink::strongText);
  line->addWidget(_sign);
  for (const QString& text : orderTableCells(*_order)) {
    QLabel* cell = SummaryTableParts::cell(main, text, spi(18), QFont::Normal);
    _cells.append(cell);
    line->addWidget(cell, 1);
  }
  column->addWidget(main);

  if (isCombined(*_order)) {
    _subRows = new QWidget(this);
    _subRows->setObjectName("SummaryOrderSubRows");
    auto* subs = new QVBoxLayout(_subRows);
    // The indent equals the width of the sign, which sub-rows don't have, so their cells start at
    // the same place as the parent's.
    subs->setContentsMargins(wi(30), 0, 0, 0);
    subs->setSpacing(0);
    int position = 1;
    for (const SummaryOrder::Ptr& sub : *_order->orders) {
      // A null sub-order is skipped before the position advances, so the numbering has no gap: A,
      // null, B become -1 and -2.
      if (!sub) continue;
      subs->addWidget(SummaryTableParts::divider(_subRows, 1, KitStyle::Ink::disabledFill));
      // The id is copied into the handler, so the tap does not depend on the loop's variable.
      auto* row = new SummaryTableParts::PressArea([this, id = sub->id] { _openPreview(id); }, _subRows);
      row->setObjectName(QString("SummaryOrderSubRow-%1").arg(position));
      auto* cells = new QHBoxLayout(row);
      cells->setContentsMargins(0, hi(10), 0, hi(10));
      cells->setSpacing(0);
      for (const QString& text : subOrderTableCells(*_order, *sub, position)) {
        QLabel* cell = SummaryTableParts::cell(row, text, spi(18), QFont::Normal);
        KitStyle::inkText(cell, KitStyle::Ink::text);
        cells->addWidget(cell, 1);
      }
      subs->addWidget(row);
      ++position;
    }
    _subRows->hide();
    column->addWidget(_subRows);
  }
  column->addWidget(SummaryTableParts::divider(this, 1, KitStyle::Ink::disabledFill));
  // Must come last: it colours the cells and sets the sign and sub-rows made above.
  _show();
}

// A combined order has no preview of its own here; its tap only flips the fold, and the previews
// are reached through the sub-rows.
void SummaryOrderListRow::_tapped() {
  if (isCombined(*_order)) {
    _expanded = !_expanded;
    _show();
    return;
  }
  _openPreview(_order->id);
}

void SummaryOrderListRow::_openPreview(const std::optional<QString>& id) {
  // An order without an id can't be looked up, so its tap does nothing.
  if (!id || id->isEmpty()) return;
  // The options are moved into a parameter of the coroutine, which lives in the coroutine's frame.
  // A lambda capture would be gone once the temporary lambda is destroyed, while the preview could
  // still be waiting.
  OrderPreview::Options options;
  options.orderId = *id;
  options.source = QStringLiteral("all_order");
  options.showActions = false;
  // The preview loads the order itself and closes on a tap beside it.
  spawn(
      [](QWidget* context, OrderPreview::Options o) -> QCoro::Task<> { co_await OrderPreview::show(context, o); }(
          this, std::move(options)),
      this);
}

void SummaryOrderListRow::_show() {
  // An unfolded parent is muted so that its sub-rows, which keep the normal text colour, stand
  // out.
  for (QLabel* cell : _cells) KitStyle::inkText(cell, _expanded ? KitStyle::Ink::mutedText : KitStyle::Ink::text);
  if (_subRows) _subRows->setVisible(_expanded);
  _sign->setProperty("expanded", _expanded);
  if (isCombined(*_order)) {
    // Upright while folded, turned three quarters of a turn while unfolded.
    _sign->setText(_expanded ? QStringLiteral("▶") : QStringLiteral("▼"));
  }
}

// --- the table ------------------------------------------------------------------------------

void SummaryOrderList::sortByOrderNumberText(QList<SummaryOrder::Ptr>& orders) {
  // The sort is stable, so orders with the same number keep the report's order. A null pointer is
  // compared as an empty number and goes to the front.
  std::stable_sort(orders.begin(), orders.end(), [](const SummaryOrder::Ptr& a, const SummaryOrder::Ptr& b) {
    const QString left = a ? a->orderNumber.value_or(QString()) : QString();
    const QString right = b ? b->orderNumber.value_or(QString()) : QString();
    return left < right;
  });
}

SummaryOrderList::SummaryOrderList(QWidget* parent) : PageBase(parent) {
  setObjectName("SummaryOrderList");
  // The layout is made once here because build() casts layout() to this type and only refills it.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  shows({SummaryReport::providerName});
}

void SummaryOrderList::build() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  LayoutUtils::emptyLater(column);
  // The old scroll area and rows go with the emptied column, so the pointers are reset first. With
  // no orders build() returns early, and _more() then relies on _rows being null.
  _scroll = nullptr;
  _rows = nullptr;
  _shown = 0;
  _orders.clear();
  if (const auto& orders = SummaryReport::read()->state().orders)
    for (const SummaryOrder::Ptr& order : *orders)
      if (order) _orders.append(order);
  sortByOrderNumberText(_orders);

  auto* header = new QWidget(this);
  header->setObjectName("SummaryOrderListHeader");
  auto* line = new QHBoxLayout(header);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  line->addSpacing(wi(30));
  for (const char* key : {"summaryPage.receipt", "summaryPage.server", "summaryPage.orderType", "summaryPage.status",
                          "summaryPage.payment", "summaryPage.subtotal", "summaryPage.tax", "summaryPage.tip",
                          "summaryPage.discount", "summaryPage.surcharge", "summaryPage.total", "summaryPage.paid",
                          "summaryPage.balance"}) {
    QLabel* cell = SummaryTableParts::cell(header, i18n(QString::fromLatin1(key)), spi(18), QFont::DemiBold);
    cell->setContentsMargins(wi(10), hi(10), wi(10), hi(10));
    KitStyle::inkText(cell, KitStyle::Ink::text);
    line->addWidget(cell, 1);
  }
  column->addWidget(header);
  column->addWidget(SummaryTableParts::divider(this, 2, KitStyle::Ink::strongText));
  // The stretch keeps the header at the top when there is nothing to list.
  if (_orders.isEmpty()) {
    column->addStretch(1);
    return;
  }
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("SummaryOrderListScroll");
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent, as setWidget() below takes ownership of it.
  auto* rows = new QWidget;
  rows->setObjectName("SummaryOrderListRows");
  _rows = new QVBoxLayout(rows);
  _rows->setContentsMargins(0, 0, 0, 0);
  _rows->setSpacing(0);
  // This stretch stays the last item and pushes a short list to the top; _more() inserts in front
  // of it.
  _rows->addStretch(1);
  _scroll->setWidget(rows);
  column->addWidget(_scroll, 1);
  // More rows are made as the list nears its end.
  connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // The bar's maximum is the content height less the viewport, so this fires about one viewport
    // before the end. With 1800 of content and 600 visible the maximum is 1200, and rows are added
    // from 600 on.
    if (_scroll && value + _scroll->viewport()->height() >= _scroll->verticalScrollBar()->maximum()) _more();
  });
  // The first batch is asked for directly, since an empty list has nothing to scroll and would
  // give no signal.
  _more();
}

void SummaryOrderList::_more() {
  if (!_rows || _shown >= rowCount()) return;
  // With 70 orders, successive calls bring the count to 30, 60 and 70; after that the check above
  // returns at once.
  const int until = std::min(rowCount(), _shown + kBatch);
  for (; _shown < until; ++_shown)
    _rows->insertWidget(_rows->count() - 1, new SummaryOrderListRow(_orders[_shown], _rows->parentWidget()));
}

}  // namespace landscape
