#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace landscape {

// The sort a heading tap asks for, without widgets: a tap on the sorted column turns its
// direction round, a tap on another column sorts that one, ascending.
struct TableSort {
  int column = -1;
  bool ascending = false;
  TableSort tapped(int index) const { return index == column ? TableSort{column, !ascending} : TableSort{index, true}; }
};

// A history table of the card-order pages: a heading row, then one row of text cells per entry
// under thin rules, in a scroll area. Columns are small, medium or large; money columns are
// right-aligned. A sortable heading shows the arrow of the sort and reports taps.
class CardOrderDataTable : public QWidget {
  Q_OBJECT
 public:
  enum class Width { small = 2, medium = 3, large = 5 };
  struct Column {
    QString title;  // shown as it stands
    Width width = Width::medium;
    bool rightAligned = false;
    bool sortable = false;
  };
  // `key` names the parts: "<key>Head<c>", "<key>Row<r>", "<key>Cell<r>_<c>".
  CardOrderDataTable(QString key, QList<Column> columns, QWidget* parent = nullptr);

  // The column whose heading shows the sort arrow, and the tap callback (column, ascending).
  void setSort(TableSort sort, std::function<void(int, bool)> onSort);
  void setRows(QList<QStringList> rows);
  const QList<QStringList>& rows() const { return _rows; }
  const TableSort& sort() const { return _sort; }

 private:
  void _buildHead();
  void _buildRows();

  QString _key;
  QList<Column> _columns;
  QList<QStringList> _rows;
  TableSort _sort;
  std::function<void(int, bool)> _onSort;
  QWidget* _head = nullptr;
  QVBoxLayout* _body = nullptr;
};

}  // namespace landscape
