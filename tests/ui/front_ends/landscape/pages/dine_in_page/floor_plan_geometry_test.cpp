/*
 * Checks the floor plan arithmetic, which works on plain table and section values without a
 * window. Two units run through the cases: plan units, in which tables are stored, and screen
 * units, which are plan units times the scale s. One grid step is 10.5 plan units, so 21 screen
 * units at the scale of 2 used for the moves. Drag distances arrive in screen units, and positions
 * and sizes come back in plan units.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_geometry.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "utils/json.h"

using namespace landscape;
namespace G = landscape::FloorPlanGeometry;

namespace {

FloorSectionTable::Ptr _geoTable(const QString& name, double x, double y, double w, double h) {
  auto t = std::make_shared<FloorSectionTable>();
  t->id = "id-" + name;
  t->name = name;
  t->x = x;
  t->y = y;
  t->width = w;
  t->height = h;
  t->rotation = 0;
  t->tableStatus = QStringLiteral("available");
  return t;
}

}  // namespace

// The scale is the smaller of width and height ratios: 2048/1000 = 2.048 beats 1146/500 = 2.292,
// while 1146/800 = 1.4325 beats 2.048. A section without a width gives 1 rather than a division by
// zero.
TEST(FloorPlanGeometry, ScaleTakesTheTighterSideOfTheWindow) {
  EXPECT_DOUBLE_EQ(G::availableHeight(1536), 1146);
  struct Row {
    const char* name;
    double w, h;
    double expected;
  };
  const Row rows[] = {{"wide section: limited by the width", 1000, 500, 2.048},
                      {"tall section: limited by the height", 1000, 800, 1.4325},
                      {"no size: drawn at 1", 0, 500, 1.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(G::scale(2048, 1536, row.w, row.h), row.expected, 1e-9);
  }
}

// The value is rounded in plan units and then scaled: 16 / 10.5 is 1.52, so two steps, or 42 on
// screen at scale 2. A missing value counts as 0.
TEST(FloorPlanGeometry, PlanUnitsSnapToTheNearestGridStep) {
  const double s = 2.0;
  struct Row {
    std::optional<double> v;
    double steps;
  };
  const Row rows[] = {{16, 2}, {15, 1}, {4, 0}, {5.25, 1} /* a half goes away from zero */, {-5.25, -1},
                      {std::nullopt, 0}, {105, 10}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.v ? *row.v : -999);
    EXPECT_DOUBLE_EQ(G::snap(row.v, s), row.steps * 10.5 * s);
  }
  // Size snaps like position: 80 / 10.5 is 7.6, so both sides grow to 8 steps, 84.
  const auto t = _geoTable("T1", 16, 15, 80, 80);
  EXPECT_EQ(G::snappedRect(*t, 1.0), QRectF(21, 10.5, 84, 84));
}

TEST(FloorPlanGeometry, MovesGoInWholeGridStepsAndADropOnATableIsACollision) {
  const double s = 2.0;  // g = 21 screen units
  EXPECT_EQ(G::steps(30, 21), 1);
  EXPECT_EQ(G::steps(-32, 21), -2);
  // The drag is rounded to steps per axis: 30 / 21 gives one step right, and -10 / 21 rounds to
  // none, so y stays. The sum is divided by the scale to return to plan units.
  EXPECT_EQ(G::movedPosition({42, 42}, {30, -10}, s), QPointF((42 + 21) / 2.0, 42 / 2.0));

  FloorSection section;
  const auto a = _geoTable("A", 21, 21, 42, 42);    // snapped: 42,42 84×84 on screen
  const auto b = _geoTable("B", 105, 21, 42, 42);   // snapped: 210,42 84×84
  section.tableList = {a, b};
  struct Row {
    const char* name;
    QPointF candidate;  // plan units
    bool collides;
  };
  // Candidates are snapped before the test. At x = 63, A spans 126 to 210 on screen and ends where
  // B begins, which is allowed; at 73.5 it ends at 231, 21 units inside B.
  const Row rows[] = {
      {"half over the other table", {84, 21}, true},
      {"a free spot", {21, 126}, false},
      {"touching edge to edge is no overlap", {63, 21}, false},
      {"one grid step into it", {73.5, 21}, true},
      {"below, clear of B", {21, 63}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(G::collision(section, *a, row.candidate, s) != nullptr, row.collides);
  }
  const auto wide = _geoTable("W", 0, 84, 200, 20);     // 0,168 on screen, 420 wide
  const auto narrow = _geoTable("N", 168, 0, 20, 20);  // 336,0 42×42
  section.tableList = {wide, narrow};
  // Comparing left and top edges against half the summed sizes misses this one: the left
  // edges lie 336 apart, more than (399 + 42) / 2, yet the right end of W covers N.
  EXPECT_NE(G::collision(section, *wide, {0, 10.5}, s), nullptr);
  // At y = 21 the top of W lands at 42 on screen, exactly the bottom edge of N, so they only
  // touch.
  EXPECT_EQ(G::collision(section, *wide, {0, 21}, s), nullptr);
}

TEST(FloorPlanGeometry, ResizeStepsAndStopsAtThirtyScreenUnits) {
  const double s = 2.0;
  EXPECT_EQ(G::resizedSize({84, 84}, {21, 42}, s), QSizeF(105 / 2.0, 126 / 2.0));
  // The limit applies on screen, so at scale 2 the smallest side is 30 / 2 = 15 plan units,
  // however far the handle is dragged.
  EXPECT_EQ(G::resizedSize({84, 84}, {-500, -500}, s), QSizeF(15, 15));
}

TEST(FloorPlanGeometry, FlipTurnsAQuarterAndSwapsTheSides) {
  auto t = _geoTable("T", 0, 0, 40, 20);
  t->rotation = 270;
  // Rotation wraps at a full turn: 270 + 90 is stored as 0, not 360.
  G::flip(*t);
  EXPECT_EQ(t->rotation, 0);
  EXPECT_EQ(t->width, 20);
  EXPECT_EQ(t->height, 40);
  for (int i = 0; i < 4; ++i) G::flip(*t);
  EXPECT_EQ(t->rotation, 0);
  EXPECT_EQ(t->width, 20);
  EXPECT_EQ(t->height, 40);
}

TEST(FloorPlanGeometry, DuplicatesGetANewIdAndANameOfTheirOwn) {
  FloorSection section;
  const auto t1 = _geoTable("T1", 100, 50, 40, 40);
  t1->tableStatus = QStringLiteral("seated");
  t1->guests = 4;
  t1->customerName = QStringLiteral("Ana");
  section.tableList = {t1};
  // The copy is shifted by 20 on both axes so that it doesn't cover the original. It isn't added
  // to the section here; the test appends it itself, which is what makes the next name count up to
  // "T1_Dup2".
  const auto first = G::duplicate(section, *t1);
  EXPECT_EQ(first->name, "T1_Dup");
  EXPECT_EQ(first->x, 120);
  EXPECT_EQ(first->y, 70);
  EXPECT_EQ(first->tableStatus, "available");
  EXPECT_EQ(first->guests, std::nullopt) << "the party stays at the original";
  EXPECT_EQ(first->customerName, std::nullopt);
  EXPECT_EQ(first->width, 40) << "the shape is copied";
  EXPECT_EQ(first->height, 40);
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(first->id.value_or(QString())).hasMatch());
  section.tableList.append(first);
  const auto second = G::duplicate(section, *t1);
  EXPECT_NE(second->id, first->id);
  EXPECT_EQ(second->name, "T1_Dup2") << "parties are found by name, so no two tables share one";
}

TEST(FloorPlanGeometry, RenameRefusesEmptySameAndTakenNames) {
  FloorSection section;
  const auto a = _geoTable("A", 0, 0, 10, 10);
  const auto b = _geoTable("B", 20, 0, 10, 10);
  section.tableList = {a, b};
  struct Row {
    const char* name;
    QString to;
    G::RenameOutcome outcome;
    QString after;
  };
  // The rows share table A, and a successful rename changes it, so the renaming row has to come
  // last. Names compare by letter case, which leaves "b" free although B exists.
  const Row rows[] = {{"empty", "", G::RenameOutcome::unchanged, "A"},
                      {"the same", "A", G::RenameOutcome::unchanged, "A"},
                      {"another table's", "B", G::RenameOutcome::duplicate, "A"},
                      {"a case apart is another name", "b", G::RenameOutcome::renamed, "b"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(G::rename(section, *a, row.to), row.outcome);
    EXPECT_EQ(a->name, row.after);
  }
}

TEST(FloorPlanGeometry, TableTypesByName) {
  const QList<FloorSectionTableType> types{{.id = "t1", .name = "Booth"}, {.id = "t2", .name = std::nullopt},
                                           {.id = "t3", .name = "Twin"}, {.id = "t4", .name = "Twin"}};
  EXPECT_EQ(G::tableTypeNames(types), (QList<QString>{"Booth", "unknown", "Twin", "Twin"}));
  EXPECT_EQ(G::tableTypeIdByName(types, "Booth"), "t1");
  // An ambiguous name yields no id instead of the first match, so a table can't silently get the
  // wrong one of t3 and t4.
  EXPECT_EQ(G::tableTypeIdByName(types, "Twin"), std::nullopt) << "two types of one name";
  EXPECT_EQ(G::tableTypeIdByName(types, "Bar"), std::nullopt);
}
