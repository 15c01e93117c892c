/*
 * Runs one history call against a table of good, refused, broken and dropped answers and checks
 * that each failure comes back as an empty list, never as an exception.
 */
#include "services/http/api_service/detail_history_api/detail_history_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class DetailHistoryApiTest : public HttpTestBase {};

TEST_F(DetailHistoryApiTest, HistoryOnlyFrom200AndNeverAFailure) {
  const Json entry = {{"id", "d1"}, {"modelType", "detail"}, {"objectInMenuId", 7}, {"quantity", 2},
                      {"children", Json::array()}};
  // A list is taken whole or not at all: in the last row the first entry is complete but the
  // second has only an id, and the result is 0 entries, not 1.
  const struct {
    FakeReply reply;
    qsizetype size;
  } cases[] = {
      {FakeReply::json(Json::array({entry, entry})), 2},
      {FakeReply::json(Json::array()), 0},
      {FakeReply::empty(404), 0},
      {FakeReply::text("boom", 500), 0},
      {FakeReply::dropped(), 0},
      {FakeReply::json({{"id", "d1"}}), 0},
      {FakeReply::json(Json::array({entry, {{"id", "d2"}}})), 0},
  };
  const DetailHistoryApi api = ApiService().detailHistory();
  for (const auto& c : cases) {
    // Replaces the script of the previous row, so each pass sees only its own answer.
    server->reply("GET", "/v2/detailhistory/order/*", c.reply);
    EXPECT_EQ(run(api.getHistory("o1")).size(), c.size) << c.reply.body.toStdString();
  }
  EXPECT_EQ(server->requests().first().path, "/v2/detailhistory/order/o1");
}

}  // namespace
