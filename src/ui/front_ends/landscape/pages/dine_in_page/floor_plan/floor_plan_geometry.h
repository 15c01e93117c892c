#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "models/floor_section/floor_section.h"

namespace landscape {

// The arithmetic of the floor plan, without widgets: how a section is scaled to the window,
// how plan units snap to the grid, and the editor's moves, resizes, turns and copies of tables.
// Plan units are the section's own; screen units are logical pixels.
namespace FloorPlanGeometry {

// The grid step in plan units.
constexpr double kGridStep = 10.5;
// The height kept above and below the plan (design units of the 1536-high design).
constexpr double kReservedDesignHeight = 390;
constexpr double kDesignHeight = 1536;
// The smallest side a resize leaves, in screen units.
constexpr double kMinResizeSide = 30;

// The height the plan may take: the window's height less the reserved design height.
double availableHeight(double screenHeight);
// The scale of a section: the smaller of screen width / section width and available height /
// section height; 1 for a section without a positive width or height.
double scale(double screenWidth, double screenHeight, double sectionWidth, double sectionHeight);
// The snap step on screen: 10.5 × s.
inline double gridStep(double s) { return kGridStep * s; }
// A length or position in plan units on screen: the nearest multiple of the grid step,
// halves away from zero (a missing value is 0).
double snap(std::optional<double> planUnits, double s);
// The table's or decoration's box on screen.
QRectF snappedRect(const FloorSectionTable& table, double s);
QRectF snappedRect(const FloorSectionDecoration& decoration, double s);

// --- the editor --------------------------------------------------------------------------
// Whole grid steps that a pointer moved along one axis.
qint64 steps(double pointerDelta, double g);
// Where a drag from `start` (the table's screen position when the drag began) by the pointer
// delta puts the table, in plan units.
QPointF movedPosition(QPointF start, QPointF pointerDelta, double s);
// Whether a table of snapped size `moved` at the snapped screen position `at` overlaps
// `other` (its snapped box): the boxes share some area. Boxes that only touch do not collide.
bool overlaps(QPointF at, QSizeF moved, const QRectF& other);
// The first other table of the section that the moved table would overlap at `candidate`
// (plan units); none when the spot is free.
FloorSectionTable::Ptr collision(const FloorSection& section, const FloorSectionTable& moved, QPointF candidate,
                                 double s);
// The size a resize from the screen size `start` by the pointer delta gives, in plan units;
// each side at least kMinResizeSide screen units before snapping.
QSizeF resizedSize(QSizeF start, QPointF pointerDelta, double s);
// A quarter turn clockwise: the rotation + 90 modulo 360, width and height exchanged.
void flip(FloorSectionTable& table);
// A copy of the table through its JSON form, with a new 32-digit id, 20 plan units further
// right and down, and the status "available". Its name is the table's followed by "_Dup",
// or "_Dup2", "_Dup3" … when the section has a table of that name already: parties are
// found by table name, so no two tables of a section share one.
FloorSectionTable::Ptr duplicate(const FloorSection& section, const FloorSectionTable& table);
// Removes every table with that id; how many went.
int removeTable(FloorSection& section, const QString& tableId);

// Why a new table name is refused.
enum class RenameOutcome { renamed, unchanged, duplicate };
// Renames the table unless the name is empty or the same, or another table of the section
// (exact comparison) bears it already: parties are found by table name, so two tables of one
// name would share their guests.
RenameOutcome rename(FloorSection& section, FloorSectionTable& table, const QString& name);
// The id of the single table type of that name; none when no type or several bear it.
std::optional<QString> tableTypeIdByName(const QList<FloorSectionTableType>& types, const QString& name);
// The names the type chooser lists: the store's types in order, "unknown" for a nameless one.
QList<QString> tableTypeNames(const QList<FloorSectionTableType>& types);

}  // namespace FloorPlanGeometry

}  // namespace landscape
