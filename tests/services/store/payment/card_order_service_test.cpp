#include "services/store/payment/card_order_service.h"

#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class CardOrderServiceTest : public HttpTestBase {};

TEST_F(CardOrderServiceTest, CouponTypeFollowsThePercentFlag) {
  server->reply("POST", "/api/cardorder/payment/coupon", FakeReply::empty(400));
  struct Row {
    const char* name;
    bool isPercent;
    const char* type;
  };
  for (const Row& row : {Row{"percent", true, "percent"}, Row{"amount", false, "amount"}}) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    EXPECT_EQ(run(CardOrderService::PayCardOrderCoupon(row.isPercent, 5)), nullptr);
    const FakeRequest got = only("POST", "/api/cardorder/payment/coupon");
    EXPECT_EQ(got.query("coupon_type").value_or(QString()), QString::fromLatin1(row.type));
  }
}

TEST_F(CardOrderServiceTest, CardOrderKindsAreSentAsTheirNames) {
  server->reply("POST", "/*", FakeReply::empty(400));
  run(CardOrderService::createGiftCardOrder(3));
  run(CardOrderService::createHouseAccountOrder(3, QStringLiteral("cu-1"), QStringLiteral("Ann"), QStringLiteral("555")));
  QList<std::string> kinds;
  for (const FakeRequest& r : server->requests()) {
    if (r.path.startsWith(QStringLiteral("/api/log"))) continue;
    kinds.append(r.json()["cardOrderType"].get<std::string>());
  }
  EXPECT_EQ(kinds, (QList<std::string>{"gift card", "house account"}));
}

}  // namespace
