/*
 * Checks how PromotionApi applies and removes a promotion code. Applying one folds refusals,
 * server errors and lost connections into a CustomResponse, and the manual flag decides whether
 * the user is alerted as well. Removing one returns the order itself. Both calls raise
 * ApiBodyError when a body is of the wrong kind.
 */
#include "services/http/api_service/promotion_api/promotion_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class PromotionApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  PromotionApi api = ApiService().promotion();
};

TEST_F(PromotionApiTest, CodeResultsAndAlerts) {
  const Json order = FakeStoreServer::newOrder("o1");
  const struct {
    const char* name;
    FakeReply reply;
    // True means the caller shows the failure itself. The two "Code expired" rows without a prefix
    // differ only in this flag and in whether an alert appears.
    bool manual;
    // A 400 or 404 becomes 500, while a 503 is kept as 503. A lost connection has no status and
    // also gives 500.
    qint64 code;
    // Only the text of a 400 reaches the caller, with a leading "Exception: " removed. The other
    // failures listed give the general message.
    std::optional<QString> message;
    bool alerted;
  } cases[] = {
      {"applied", FakeReply::json(order), false, 200, std::nullopt, false},
      {"rejected", FakeReply::text("Code expired", 400), false, 500, "Code expired", true},
      {"rejected, handled by the caller", FakeReply::text("Code expired", 400), true, 500, "Code expired", false},
      {"the store's prefix left off", FakeReply::text("Exception: Code expired", 400), true, 500, "Code expired", false},
      {"unknown route", FakeReply::text("No POST /v2/promotion on this store server", 404), true, 500,
       "Promotion cannot be applied", false},
      {"server error with text", FakeReply::text("Promotion service down", 503), true, 503, "Promotion cannot be applied", false},
      {"server error without body", FakeReply::empty(500), true, 500, "Promotion cannot be applied", false},
      {"dropped", FakeReply::dropped(), true, 500, "Promotion cannot be applied", false},
      {"dropped, reported", FakeReply::dropped(), false, 500, "Promotion cannot be applied", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Alerts and requests from the previous case would otherwise spoil the alerted check and the
    // single-request lookup below.
    alerts.failed.clear();
    server->clearRequests();
    server->reply("POST", "/v2/promotion", c.reply);
    const CustomResponse r = run(api.setPromotionCode("SAVE 10", c.manual));
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.message, c.message);
    // The order is handed over only on success, so the caller never finds data next to a failure
    // code.
    EXPECT_EQ(r.data, c.code == 200 ? std::optional<Json>(order) : std::nullopt);
    EXPECT_EQ(!alerts.failed.isEmpty(), c.alerted);
    EXPECT_EQ(only("POST", "/v2/promotion").rawQuery, "code=SAVE+10");
  }
}

TEST_F(PromotionApiTest, UnreachableServerCannotApply) {
  // The stored server address is changed after the api was built, and the call must still end in a
  // response and not in an exception.
  EXPECT_TRUE(SpUtil::putString("serverIp", {}));
  const CustomResponse r = run(api.setPromotionCode("X", true));
  EXPECT_EQ(r.code, 500);
  EXPECT_EQ(r.message, "Promotion cannot be applied");
  EXPECT_TRUE(alerts.none());
}

TEST_F(PromotionApiTest, BodiesOfTheWrongKindFailTheCaller) {
  // The wrong kind of JSON is not folded into a response: a list under 200 and an object under 400
  // both raise.
  server->replyOnce("POST", "/v2/promotion", FakeReply::json(Json::array()));
  server->replyOnce("POST", "/v2/promotion", FakeReply::json({{"reason", "no"}}, 400));
  EXPECT_THROW(run(api.setPromotionCode("X", true)), ApiBodyError);
  EXPECT_THROW(run(api.setPromotionCode("X", true)), ApiBodyError);

  server->reply("DELETE", "/v2/promotion", FakeReply::json(FakeStoreServer::newOrder("o1")));
  EXPECT_EQ(run(api.removePromoCode())->id, "o1");
  // With no response object to carry a refusal, a 400 with plain text raises here, whereas
  // setPromotionCode turns it into code 500.
  server->reply("DELETE", "/v2/promotion", FakeReply::text("No code", 400));
  EXPECT_THROW(run(api.removePromoCode()), ApiBodyError);
}

}  // namespace
