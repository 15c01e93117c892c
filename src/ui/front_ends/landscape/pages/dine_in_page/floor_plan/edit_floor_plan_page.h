#pragma once

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/floor_section/floor_section.h"

namespace landscape {

class FloorTable;

// The grid of the editor: lines 0.5 wide in the primary colour every g screen units.
class FloorGridPainter : public QWidget {
  Q_OBJECT
 public:
  FloorGridPainter(double g, QWidget* parent = nullptr);
  double step() const { return _g; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double _g;
};

// The floor-plan editor over the plan area while the edit flag is on. Tables move by dragging
// (whole grid steps; a drop over another table goes back to where the drag began), grow and
// shrink by their corner handle, and a tap opens the table's popover: flip and duplicate, and
// for an available table its name, its type and delete. Every change is made in place on the
// shown section's records; nothing is sent before the footer's save.
class EditFloorPlanPage : public QWidget {
  Q_OBJECT
 public:
  EditFloorPlanPage(double s, FloorSection::Ptr section, double height, double width, QWidget* parent = nullptr);

  double scale() const { return _s; }
  double gridStep() const { return _g; }
  const FloorSection::Ptr& section() const { return _section; }
  FloorTable* tableWidget(const QString& name) const;
  QWidget* popover() const { return _popover; }

  // The popover's actions, on the table the popover belongs to.
  void flipTable(FloorSectionTable::Ptr table);
  void duplicateTable(FloorSectionTable::Ptr table);
  void deleteTable(const QString& tableId);
  QCoro::Task<> enterTableName(FloorSectionTable::Ptr table);
  QCoro::Task<> selectTableType(FloorSectionTable::Ptr table);

  // A drag of a table or of its handle, as the pointer reports it (editor coordinates).
  void beginMove(FloorSectionTable::Ptr table, QPointF pointer);
  void updateMove(QPointF pointer);
  void endMove(QPointF pointer);
  void beginResize(FloorSectionTable::Ptr table, QPointF pointer);
  void updateResize(QPointF pointer);
  void endResize();

  // Opens (or closes, with none) the popover of a table.
  void openPopover(FloorSectionTable::Ptr table);
  void closePopover();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _rebuild();
  void _place(FloorTable* widget, const FloorSectionTable& table);
  void _buildPopover();

  double _s;
  double _g;
  FloorSection::Ptr _section;
  double _height;
  double _width;
  QWidget* _focusHolder = nullptr;
  FloorGridPainter* _grid = nullptr;
  QList<QWidget*> _items;
  QPointer<QWidget> _popover;
  FloorSectionTable::Ptr _popoverTable;
  // The drag under way.
  FloorSectionTable::Ptr _dragged;
  QPointF _pointerStart;
  QPointF _startPosition;
  QSizeF _startSize;
  bool _moved = false;
};

}  // namespace landscape
