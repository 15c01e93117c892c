#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_geometry.h"

#include <algorithm>
#include <cmath>

#include "utils/json.h"
#include "utils/uuid_utils.h"

namespace landscape::FloorPlanGeometry {

double availableHeight(double screenHeight) { return screenHeight * (1.0 - kReservedDesignHeight / kDesignHeight); }

double scale(double screenWidth, double screenHeight, double sectionWidth, double sectionHeight) {
  if (!(sectionWidth > 0) || !(sectionHeight > 0)) return 1.0;
  return std::min(screenWidth / sectionWidth, availableHeight(screenHeight) / sectionHeight);
}

double snap(std::optional<double> planUnits, double s) {
  const double v = planUnits.value_or(0.0);
  if (!std::isfinite(v)) return 0.0;
  // v × s / (10.5 × s) is v / 10.5; std::round takes halves away from zero.
  return std::round(v / kGridStep) * gridStep(s);
}

QRectF snappedRect(const FloorSectionTable& table, double s) {
  return {snap(table.x, s), snap(table.y, s), snap(table.width, s), snap(table.height, s)};
}

QRectF snappedRect(const FloorSectionDecoration& decoration, double s) {
  return {snap(decoration.x, s), snap(decoration.y, s), snap(decoration.width, s), snap(decoration.height, s)};
}

qint64 steps(double pointerDelta, double g) {
  if (!(g > 0)) return 0;
  return qint64(std::round(pointerDelta / g));
}

QPointF movedPosition(QPointF start, QPointF pointerDelta, double s) {
  const double g = gridStep(s);
  return {(start.x() + double(steps(pointerDelta.x(), g)) * g) / s, (start.y() + double(steps(pointerDelta.y(), g)) * g) / s};
}

bool overlaps(QPointF at, QSizeF moved, const QRectF& other) {
  return at.x() < other.x() + other.width() && other.x() < at.x() + moved.width() &&
         at.y() < other.y() + other.height() && other.y() < at.y() + moved.height();
}

FloorSectionTable::Ptr collision(const FloorSection& section, const FloorSectionTable& moved, QPointF candidate,
                                 double s) {
  const QPointF at(snap(candidate.x(), s), snap(candidate.y(), s));
  const QSizeF size(snap(moved.width, s), snap(moved.height, s));
  for (const FloorSectionTable::Ptr& other : section.tableList) {
    if (!other || other.get() == &moved) continue;
    if (overlaps(at, size, snappedRect(*other, s))) return other;
  }
  return nullptr;
}

QSizeF resizedSize(QSizeF start, QPointF pointerDelta, double s) {
  const double g = gridStep(s);
  const double w = std::max(kMinResizeSide, start.width() + double(steps(pointerDelta.x(), g)) * g);
  const double h = std::max(kMinResizeSide, start.height() + double(steps(pointerDelta.y(), g)) * g);
  return {w / s, h / s};
}

void flip(FloorSectionTable& table) {
  table.rotation = (table.rotation.value_or(0) + 90) % 360;
  std::swap(table.width, table.height);
}

namespace {
bool _floorNameTaken(const FloorSection& section, const QString& name) {
  return std::any_of(section.tableList.begin(), section.tableList.end(),
                     [&](const FloorSectionTable::Ptr& t) { return t && t->name == name; });
}
}  // namespace

FloorSectionTable::Ptr duplicate(const FloorSection& section, const FloorSectionTable& table) {
  FloorSectionTable::Ptr copy = FloorSectionTable::fromJson(table.toJson());
  copy->id = UuidUtils::uuid4().remove(QLatin1Char('-'));
  const QString base = table.name.value_or(QString()) + QStringLiteral("_Dup");
  QString name = base;
  for (int n = 2; _floorNameTaken(section, name); ++n) name = base + QString::number(n);
  copy->name = name;
  copy->x = table.x.value_or(0.0) + 20.0;
  copy->y = table.y.value_or(0.0) + 20.0;
  // The copy is a free table of the same shape: the party seated at the original stays there.
  copy->tableStatus = QStringLiteral("available");
  copy->seatTime = std::nullopt;
  copy->duration = std::nullopt;
  copy->guests = std::nullopt;
  copy->server = std::nullopt;
  copy->hasQROrder = std::nullopt;
  copy->orderTotal = std::nullopt;
  copy->orderNumber = std::nullopt;
  copy->orderList.clear();
  copy->customerName = std::nullopt;
  return copy;
}

int removeTable(FloorSection& section, const QString& tableId) {
  return int(section.tableList.removeIf([&](const FloorSectionTable::Ptr& t) { return t && t->id == tableId; }));
}

RenameOutcome rename(FloorSection& section, FloorSectionTable& table, const QString& name) {
  if (name.isEmpty() || name == table.name.value_or(QString())) return RenameOutcome::unchanged;
  for (const FloorSectionTable::Ptr& other : section.tableList)
    if (other && other->name == name) return RenameOutcome::duplicate;
  table.name = name;
  return RenameOutcome::renamed;
}

std::optional<QString> tableTypeIdByName(const QList<FloorSectionTableType>& types, const QString& name) {
  std::optional<QString> found;
  int count = 0;
  for (const FloorSectionTableType& type : types) {
    if (type.name.value_or(QStringLiteral("unknown")) != name) continue;
    found = type.id;
    ++count;
  }
  if (count != 1) return std::nullopt;
  return found;
}

QList<QString> tableTypeNames(const QList<FloorSectionTableType>& types) {
  QList<QString> names;
  for (const FloorSectionTableType& type : types) names.append(type.name.value_or(QStringLiteral("unknown")));
  return names;
}

}  // namespace landscape::FloorPlanGeometry
