/*
 * Draws a table from plain strings: a heading row above a scroll area that holds one line of
 * labels per entry. The constructor builds the frame once; setSort and setRows store their data
 * and rebuild just the heading or just the rows. Nothing is sorted here: a tap on a sortable
 * heading works out the next sort and hands it to the callback, and the arrow and the rows change
 * when the owner calls setSort and setRows.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_data_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace {

Qt::Alignment _align(const CardOrderDataTable::Column& column) {
  return (column.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QLabel* _cell(QWidget* parent, const QString& key, const QString& text, const CardOrderDataTable::Column& column,
              int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(18), weight));
  label->setAlignment(_align(column));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, ink);
  return label;
}

// The heading and the rows share these insets and this gap; if one differed, its columns would
// shift against the other's.
void _margins(QHBoxLayout* row) {
  row->setContentsMargins(wi(12), hi(10), wi(12), hi(10));
  row->setSpacing(wi(10));
}

}  // namespace

CardOrderDataTable::CardOrderDataTable(QString key, QList<Column> columns, QWidget* parent)
    : QWidget(parent), _key(std::move(key)), _columns(std::move(columns)) {
  setObjectName(_key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _head = new QWidget(this);
  _head->setObjectName(_key + "Head");
  _margins(new QHBoxLayout(_head));
  column->addWidget(_head);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(_key + "Scroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  body->setObjectName(_key + "Body");
  KitStyle::frame(body, {.fill = KitStyle::Ink::cardFill,
                         .border = KitStyle::Ink::strongRule,
                         .borderWidth = 2,
                         .borderEdges = Qt::BottomEdge});
  _body = new QVBoxLayout(body);
  _body->setContentsMargins(0, 0, 0, 0);
  _body->setSpacing(0);
  scroll->setWidget(body);
  column->addWidget(scroll, 1);
  _buildHead();
  _buildRows();
}

void CardOrderDataTable::setSort(TableSort sort, std::function<void(int, bool)> onSort) {
  _sort = sort;
  _onSort = std::move(onSort);
  _buildHead();
}

// Rows are shown in the order given and replace the earlier ones whole; the heading and its arrow
// stay as they were.
void CardOrderDataTable::setRows(QList<QStringList> rows) {
  _rows = std::move(rows);
  _buildRows();
}

void CardOrderDataTable::_buildHead() {
  // The unchecked cast holds because the constructor gives _head a QHBoxLayout before the first
  // call.
  auto* row = static_cast<QHBoxLayout*>(_head->layout());
  LayoutUtils::emptyLater(row);
  QPointer<CardOrderDataTable> self(this);
  for (int c = 0; c < _columns.size(); ++c) {
    const Column& column = _columns[c];
    const QString key = _key + "Head" + QString::number(c);
    QString title = column.title;
    // The default sort has column -1, which matches no index, so no arrow shows until setSort
    // names a column.
    if (column.sortable && c == _sort.column) title += _sort.ascending ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
    if (!column.sortable) {
      row->addWidget(_cell(_head, key, title, column, QFont::DemiBold, KitStyle::Ink::secondaryText), int(column.width));
      continue;
    }
    auto* button = new QPushButton(title, _head);
    button->setObjectName(key);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(KitStyle::font(ThemeScope::current(), spi(18), QFont::DemiBold));
    KitStyle::flatTextButton(button, KitStyle::Ink::secondaryText,
                             QString("padding: 0; text-align: %1;").arg(column.rightAligned ? "right" : "left"));
    // The sort is read at the tap, not at build time. With column 2 ascending, a tap on 2 reports
    // (2, false) and a tap on 0 reports (0, true); _sort itself stays unchanged. Without a
    // callback the tap does nothing.
    QObject::connect(button, &QPushButton::clicked, this, [self, c] {
      if (!self || !self->_onSort) return;
      const TableSort next = self->_sort.tapped(c);
      self->_onSort(next.column, next.ascending);
    });
    row->addWidget(button, int(column.width));
  }
}

void CardOrderDataTable::_buildRows() {
  LayoutUtils::emptyLater(_body);
  QWidget* body = _body->parentWidget();
  for (qsizetype r = 0; r < _rows.size(); ++r) {
    auto* line = new QWidget(body);
    line->setObjectName(_key + "Row" + QString::number(r));
    line->setAttribute(Qt::WA_StyledBackground);
    if (r + 1 < _rows.size())
      KitStyle::frame(line, {.fill = std::nullopt, .border = KitStyle::Ink::strongRule, .borderEdges = Qt::BottomEdge});
    auto* cells = new QHBoxLayout(line);
    _margins(cells);
    // value(c) gives an empty string past the end, so a short row ends in blank cells; strings
    // beyond the last column are not shown.
    for (int c = 0; c < _columns.size(); ++c)
      cells->addWidget(_cell(line, _key + "Cell" + QString::number(r) + "_" + QString::number(c), _rows[r].value(c),
                             _columns[c], QFont::Normal, KitStyle::Ink::text),
                       int(_columns[c].width));
    line->setMinimumHeight(std::max(36, hi(60)));
    _body->addWidget(line);
  }
  // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
  _body->addStretch(1);
}

}  // namespace landscape
