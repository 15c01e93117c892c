// The card-order calls as the local store server reads them. The demo store sells no gift
// cards, certificates, house accounts or memberships and refuses each: the requests are what
// these cases check, and that a refusal gives no card order.
#include "services/store/payment/card_order_service.h"

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "utils/json.h"

namespace {

class CardOrderServiceTest : public StoreOnLocalServer {
 protected:
  // The card order a call gives, none when the store refused it (whether answered as none or
  // thrown).
  static CardOrder::Ptr given(QCoro::Task<CardOrder::Ptr>&& task) {
    try {
      return run(std::move(task));
    } catch (const ApiError&) {
      return nullptr;
    }
  }
};

TEST_F(CardOrderServiceTest, CouponTypeFollowsThePercentFlag) {
  struct Row {
    const char* name;
    bool isPercent;
    const char* type;
  };
  for (const Row& row : {Row{"percent", true, "percent"}, Row{"amount", false, "amount"}}) {
    SCOPED_TRACE(row.name);
    server->faults().clearRequests();
    EXPECT_EQ(given(CardOrderService::PayCardOrderCoupon(row.isPercent, 5)), nullptr);
    const QList<store_server::HttpCall> got = server->requests("POST", "/api/cardorder/payment/coupon");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].queryValue("coupon_type").value_or(QString()), QString::fromLatin1(row.type));
    EXPECT_EQ(got[0].queryValue("value"), QString("5.0"));
  }
}

TEST_F(CardOrderServiceTest, CardOrderKindsAreSentAsTheirNames) {
  EXPECT_EQ(given(CardOrderService::createGiftCardOrder(3)), nullptr);
  EXPECT_EQ(given(CardOrderService::createHouseAccountOrder(3, QStringLiteral("cu-1"), QStringLiteral("Ann"), QStringLiteral("555"))),
            nullptr);
  QList<std::string> kinds;
  for (const store_server::HttpCall& r : server->faults().requests()) {
    if (r.path.startsWith(QStringLiteral("/api/log"))) continue;
    kinds.append(Json::parse(r.body.toStdString())["cardOrderType"].get<std::string>());
  }
  EXPECT_EQ(kinds, (QList<std::string>{"gift card", "house account"}));
}

}  // namespace
