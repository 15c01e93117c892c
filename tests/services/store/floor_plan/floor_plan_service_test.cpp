// The floor plan service on a local store server: the demo store's dining room ("Main Dining",
// "Patio") and bar ("Bar") as the store serves them.
#include "services/store/floor_plan/floor_plan_service.h"

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

// Uses the base fixture's store as it is and adds a filtered view of the recorded requests.
class FloorPlanServiceTest : public StoreOnLocalServer {
 protected:
  // The requests this terminal sent (not its log lines), oldest first.
  QList<store_server::HttpCall> sent() const {
    QList<store_server::HttpCall> got;
    // Calls made under another pos_id, such as "pos-A" below, are setup and must not count. Log
    // lines are dropped because they would upset the exact counts.
    for (const store_server::HttpCall& r : server->faults().requests())
      if (r.header("pos_id") == kDevice && !r.path.startsWith(QLatin1String("/api/log"))) got.append(r);
    return got;
  }
};

// The floor type is matched exactly: "dinein" alone leads to /api/floor, while an empty type,
// "DineIn" and "dine-in" all end at the bar's routes.
TEST_F(FloorPlanServiceTest, OnlyDineinAsksForTheDiningRoom) {
  struct Row {
    const char* floorType;
    QString sectionId;
    QByteArray sectionTarget;
    QString section;
    QByteArray tablesTarget;
    QList<QString> tables;
  };
  // The tables call covers the whole room, not the section asked for: the dinein row reads the
  // Patio section, yet expects T and B tables too. The list comparison also fixes their order.
  const QList<QString> dining = {"T1", "T2", "T3", "T4", "T5", "T6", "B1", "B2", "P1", "P2", "P3", "P4"};
  const QList<QString> bar = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
  QList<Row> rows = {{"dinein", "fs-patio", "/api/floor/fs-patio", "Patio", "/api/floor/tables", dining}};
  for (const char* other : {"bar", "", "stay", "DineIn", "dine-in"})
    rows.append({other, "fs-bar", "/v2/floor/bar/fs-bar", "Bar", "/v2/floor/bar/tables", bar});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.floorType);
    server->faults().clearRequests();
    const FloorSection::Ptr got = run(FloorPlanService::getFloorPlanById(row.sectionId, row.floorType));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, row.section);
    EXPECT_EQ(run(FloorPlanService::getFloorPlanTables(row.floorType)), row.tables);
    const QList<store_server::HttpCall> requests = sent();
    // Two calls must make exactly two requests, so neither is served from memory or sends anything
    // extra.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, row.sectionTarget);
    EXPECT_EQ(requests[1].target, row.tablesTarget);
    for (const store_server::HttpCall& r : requests) EXPECT_TRUE(r.body.isEmpty());
  }
}

TEST_F(FloorPlanServiceTest, FloorOrdersAreTheDiningSectionsTables) {
  // Another terminal seats a party at P2.
  ASSERT_EQ(server->call("POST", "/api/order?order_type=stay&staff=Manager&guests=2&table_name=P2", QByteArray(), "pos-A").status,
            200);
  const QList<FloorSectionTable::Ptr> tables = run(FloorPlanService::getFloorOrdersById("fs-patio"));
  ASSERT_EQ(tables.size(), 4);
  QStringList names, statuses;
  for (const FloorSectionTable::Ptr& t : tables) {
    // A missing name or status becomes an empty string, which fails the comparison below rather
    // than the access here.
    names.append(t->name.value_or(QString()));
    statuses.append(t->tableStatus.value_or(QString()));
  }
  EXPECT_EQ(names, QStringList({"P1", "P2", "P3", "P4"}));
  EXPECT_EQ(statuses[1], "seated");
  EXPECT_NE(statuses[0], "seated");
  ASSERT_EQ(sent().size(), 1);
  EXPECT_EQ(sent()[0].target, "/api/floor/fs-patio");

  // An unknown section gives an empty list here, whereas getFloorPlanById throws for one.
  EXPECT_TRUE(run(FloorPlanService::getFloorOrdersById("fs-nowhere")).isEmpty()) << "a section the store has not";
}

// The store's own refusal surfaces as ApiError, a bare 500 as HttpError. Neither may come back as
// a null section.
TEST_F(FloorPlanServiceTest, RefusedSectionFailsTheCaller) {
  EXPECT_THROW(run(FloorPlanService::getFloorPlanById("s 9", "bar")), ApiError);
  ASSERT_FALSE(sent().isEmpty());
  // The space in "s 9" has to arrive as %20, which is why the raw target is compared.
  EXPECT_EQ(sent().last().target, "/v2/floor/bar/s%209") << "the id goes as one path segment";
  server->faults().refuseNext("GET", "/api/floor/fs-main", store_server::HttpAnswer::empty(500));
  EXPECT_THROW(run(FloorPlanService::getFloorPlanById("fs-main", "dinein")), HttpError);
  EXPECT_EQ(run(FloorPlanService::getFloorPlanById("fs-main", "dinein"))->name, "Main Dining") << "the next one is answered";
}

}  // namespace
