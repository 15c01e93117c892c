#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "models/floor_plan_setting.h"
#include "models/floor_section/floor_section.h"

struct AppTheme;

namespace landscape {

// The picture of a floor object ("assets/floorPlan/…"), read once per run.
QPixmap floorPicture(const QString& assetPath);
// The colour a table is drawn in: its status colour, or the theme's primary colour for an
// "available" table (the editor draws those grey at 60 %). A status without a colour is drawn
// in the theme's muted grey.
QColor floorTableColor(const FloorSectionTable& table, const AppTheme& theme, bool editing = false);
// The texts of a table from the top: the guest's name when there is one, the name with its
// guests, and (unless the table is available) one line per switch that is on, in switch order.
QStringList floorTableLines(const FloorSectionTable& table, const FloorPlanSetting& setting);

// One table of the floor plan, placed by its host at its snapped box (in the floor view and
// in the editor): a rounded box in the status colour, the picture turned by the table's
// rotation, and its texts. It carries the key "TableButton_" and the name ("EditTableButton_"
// in the editor); a tap hands the table to `onTap`.
class FloorTable : public QAbstractButton {
  Q_OBJECT
 public:
  FloorTable(FloorSectionTable::Ptr table, bool editing, std::function<void(FloorSectionTable::Ptr)> onTap,
             QWidget* parent = nullptr);

  const FloorSectionTable::Ptr& table() const { return _table; }
  QStringList lines() const;
  QColor boxColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FloorSectionTable::Ptr _table;
  bool _editing;
};

// The small red badge on the top-right corner of a seated table with a QR order.
class FloorTableQRBadge : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSide = 22;
  explicit FloorTableQRBadge(const QString& tableName, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One decoration: a box in its colour (kinds 6, 9, 12, 16 and 19) or its picture; not tappable.
class FloorDecoration : public QWidget {
  Q_OBJECT
 public:
  explicit FloorDecoration(FloorSectionDecoration decoration, QWidget* parent = nullptr);
  const FloorSectionDecoration& decoration() const { return _decoration; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FloorSectionDecoration _decoration;
};

}  // namespace landscape
