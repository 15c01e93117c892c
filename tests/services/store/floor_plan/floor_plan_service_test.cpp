#include "services/store/floor_plan/floor_plan_service.h"

#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

Json section(const char* id, const char* name, const char* table) {
  return {{"id", id}, {"name", name}, {"tableList", Json::array({{{"id", "t1"}, {"name", table}, {"tableStatus", "seated"}}})}};
}

class FloorPlanServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("GET", "/api/floor/*", FakeReply::json(section("s1", "Patio", "T1")));
    server->reply("GET", "/v2/floor/bar/*", FakeReply::json(section("b1", "Counter", "B1")));
    server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({"T1", "T2"})));
    server->reply("GET", "/v2/floor/bar/tables", FakeReply::json(Json::array({"B1", 7})));
  }
};

TEST_F(FloorPlanServiceTest, OnlyDineinAsksForTheDiningRoom) {
  struct Row {
    const char* floorType;
    QString sectionPath;
    QString section;
    QString tablesPath;
    QList<QString> tables;
  };
  const QList<Row> dinein = {{"dinein", "/api/floor/s%201", "Patio", "/api/floor/tables", {"T1", "T2"}}};
  QList<Row> rows = dinein;
  for (const char* other : {"bar", "", "stay", "DineIn", "dine-in"}) {
    rows.append({other, "/v2/floor/bar/s%201", "Counter", "/v2/floor/bar/tables", {"B1", "7"}});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.floorType);
    server->clearRequests();
    const FloorSection::Ptr got = run(FloorPlanService::getFloorPlanById("s 1", row.floorType));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, row.section);
    EXPECT_EQ(run(FloorPlanService::getFloorPlanTables(row.floorType)), row.tables);
    const QList<FakeRequest> sent = server->requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, row.sectionPath);
    EXPECT_EQ(sent[1].path, row.tablesPath);
    for (const FakeRequest& r : sent) {
      EXPECT_TRUE(r.rawQuery.isEmpty());
      EXPECT_TRUE(r.body.isEmpty());
    }
  }
}

TEST_F(FloorPlanServiceTest, FloorOrdersAreTheDiningSectionsTables) {
  const QList<FloorSectionTable::Ptr> tables = run(FloorPlanService::getFloorOrdersById("s1"));
  ASSERT_EQ(tables.size(), 1);
  EXPECT_EQ(tables[0]->name, "T1");
  EXPECT_EQ(tables[0]->tableStatus, "seated");
  only("GET", "/api/floor/s1");

  server->replyOnce("GET", "/api/floor/s2", FakeReply::json({{"message", "No such section"}}, 404));
  EXPECT_TRUE(run(FloorPlanService::getFloorOrdersById("s2")).isEmpty());
}

TEST_F(FloorPlanServiceTest, RefusedSectionFailsTheCaller) {
  server->replyOnce("GET", "/v2/floor/bar/b9", FakeReply::json({{"message", "No such section"}}, 404));
  EXPECT_THROW(run(FloorPlanService::getFloorPlanById("b9", "bar")), ApiError);
  server->replyOnce("GET", "/api/floor/s9", FakeReply::empty(500));
  EXPECT_THROW(run(FloorPlanService::getFloorPlanById("s9", "dinein")), HttpError);
}

}  // namespace
