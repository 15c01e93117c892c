/*
 * Checks how floor sections, their tables and the lists of table names are fetched and read. Two
 * calls use the same path but treat a refusal differently: the one for a section raises it with
 * the server's message, the one for its tables returns an empty list. Table-driven tests put the
 * same kinds of answers to these calls, replacing the fixture's scripts row by row. The dine-in
 * and bar variants differ in path and are held to the same rules.
 */
#include "services/http/api_service/floor_plan_api/floor_plan_api.h"

#include "services/http/api_service/refused_answer.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

// Shared answer for both paths. The tests rely on its name, on its two tables and on their order.
const Json kSection = {{"id", "s1"},
                       {"name", "Patio"},
                       {"floorType", "dinein"},
                       {"tableList", Json::array({{{"id", "t1"}, {"name", "T1"}, {"tableStatus", "seated"}},
                                                  {{"id", "t2"}, {"name", "T2"}, {"tableStatus", "available"}}})}};

class FloorPlanApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("GET", "/api/floor/*", FakeReply::json(kSection));
    server->reply("GET", "/v2/floor/bar/*", FakeReply::json(kSection));
    // This path also fits the wildcard scripted above, so it needs a script of its own to answer
    // with a list of names instead of a section.
    server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({"T1", "T2"})));
    server->reply("GET", "/v2/floor/bar/tables", FakeReply::json(Json::array({"B1"})));
  }

  FloorPlanApi api = ApiService().floorPlan();
};

TEST_F(FloorPlanApiTest, Requests) {
  // The id "s 1/2" has to stay one path segment: the space becomes %20 and the slash %2F. With a
  // bare slash the request would go to a different path.
  checkWire({
      {"getDineinPlanById", [&] { run(api.getDineinPlanById("s 1/2")); }, "GET", "/api/floor/s%201%2F2", "", {}},
      {"getBarPlanById", [&] { run(api.getBarPlanById("s1")); }, "GET", "/v2/floor/bar/s1", "", {}},
      {"getById", [&] { run(api.getById("s1")); }, "GET", "/api/floor/s1", "", {}},
      {"getTables", [&] { run(api.getTables()); }, "GET", "/api/floor/tables", "", {}},
      {"getBarTables", [&] { run(api.getBarTables()); }, "GET", "/v2/floor/bar/tables", "", {}},
  });
  for (const FakeRequest& r : server->requests()) {
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("pos_id"), "pos-1");
  }
}

TEST_F(FloorPlanApiTest, SectionAndItsTablesFromOnePath) {
  const FloorSection::Ptr section = run(api.getDineinPlanById("s1"));
  EXPECT_EQ(section->name, "Patio");
  ASSERT_EQ(section->tableList.size(), 2);
  // getById reads the same section but hands back only its tables. Both calls really ask the
  // server, which is why two requests are expected for this one path.
  const QList<FloorSectionTable::Ptr> tables = run(api.getById("s1"));
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(tables[0]->tableStatus, "seated");
  EXPECT_EQ(tables[1]->name, "T2");
  EXPECT_EQ(server->requests("GET", "/api/floor/s1").size(), 2);
  EXPECT_EQ(run(api.getBarPlanById("s1"))->id, "s1");
}

TEST_F(FloorPlanApiTest, SectionStatusRules) {
  // The outcome decides which check runs: "section" expects a result, "refused" a RefusedError
  // with the given message, "body" an ApiBodyError and "failed" an HttpError. A 201 is as good as
  // a 200 here, and an empty 404 gets a message made from its status.
  const struct {
    const char* name;
    FakeReply reply;
    const char* outcome;  // "section", "refused", "body", "failed"
    QString message;
  } cases[] = {
      {"200", FakeReply::json(kSection), "section", {}},
      {"201", FakeReply::json(kSection, 201), "section", {}},
      {"404 JSON message", FakeReply::json({{"message", "No such section"}}, 404), "refused", "No such section"},
      {"400 text", FakeReply::text("Bad id", 400), "refused", "Bad id"},
      {"404 empty", FakeReply::empty(404), "refused", "Request failed with status 404"},
      {"200 array", FakeReply::json(Json::array()), "body", {}},
      {"200 wrong kinds", FakeReply::json({{"id", "s1"}, {"tableList", "none"}}), "body", {}},
      {"503", FakeReply::text("down", 503), "failed", {}},
      {"dropped connection", FakeReply::dropped(), "failed", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->reply("GET", "/api/floor/*", c.reply);
    // Both paths receive the same answer, because the loop below puts the dine-in and the bar call
    // through the same checks.
    server->reply("GET", "/v2/floor/bar/*", c.reply);
    for (const auto& call : QList<std::function<FloorSection::Ptr()>>{[&] { return run(api.getDineinPlanById("s1")); },
                                                                       [&] { return run(api.getBarPlanById("s1")); }}) {
      const std::string outcome = c.outcome;
      if (outcome == "section") {
        EXPECT_EQ(call()->name, "Patio");
      } else if (outcome == "refused") {
        // A try block is needed because the message is compared too. The failure after the call
        // catches the case that nothing is thrown.
        try {
          call();
          ADD_FAILURE() << "no refusal";
        } catch (const RefusedError& e) {
          EXPECT_EQ(e.message(), c.message);
        }
      } else if (outcome == "body") {
        EXPECT_THROW(call(), ApiBodyError);
      } else {
        EXPECT_THROW(call(), HttpError);
      }
    }
  }
}

TEST_F(FloorPlanApiTest, TablesOfASection) {
  // A missing or null table list means no tables, but one of another kind is an error. A 404
  // counts as no tables even when its body lists two, so the status is judged before the body.
  const struct {
    const char* name;
    FakeReply reply;
    int tables;  // -1: ApiBodyError, -2: HttpError
  } cases[] = {
      {"200", FakeReply::json(kSection), 2},
      {"200 without a table list", FakeReply::json({{"id", "s1"}}), 0},
      {"200 null table list", FakeReply::json({{"id", "s1"}, {"tableList", nullptr}}), 0},
      {"404 with tables", FakeReply::json(kSection, 404), 0},
      {"400 text", FakeReply::text("Bad id", 400), 0},
      {"200 table list not a list", FakeReply::json({{"tableList", "T1"}}), -1},
      {"200 text", FakeReply::text("T1"), -1},
      {"500", FakeReply::empty(500), -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->reply("GET", "/api/floor/*", c.reply);
    if (c.tables == -1) {
      EXPECT_THROW(run(api.getById("s1")), ApiBodyError);
    } else if (c.tables == -2) {
      EXPECT_THROW(run(api.getById("s1")), HttpError);
    } else {
      EXPECT_EQ(run(api.getById("s1")).size(), c.tables);
    }
  }
}

TEST_F(FloorPlanApiTest, TableNamesAreTexts) {
  // Numbers in the list are accepted and turned into text: 12 becomes "12" and 2.5 becomes "2.5".
  server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({12, "A1", 2.5})));
  EXPECT_EQ(run(api.getTables()), (QList<QString>{"12", "A1", "2.5"}));
  EXPECT_EQ(run(api.getBarTables()), QList<QString>{"B1"});
  // The name lists look at the body rather than at this status: a 404 with an empty JSON list
  // reads as no names, while the 404 with plain text below throws ApiBodyError.
  server->reply("GET", "/v2/floor/bar/tables", FakeReply::json(Json::array(), 404));
  EXPECT_TRUE(run(api.getBarTables()).isEmpty());
  server->reply("GET", "/api/floor/tables", FakeReply::text("Not found", 404));
  EXPECT_THROW(run(api.getTables()), ApiBodyError);
  server->reply("GET", "/api/floor/tables", FakeReply::dropped());
  EXPECT_THROW(run(api.getTables()), HttpError);
}

}  // namespace
