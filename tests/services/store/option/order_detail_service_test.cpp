#include "services/store/option/order_detail_service.h"

#include <gtest/gtest.h>

#include "option_test_base.h"
#include "utils/json.h"

using namespace option_test;

namespace {

class OrderDetailServiceTest : public OptionServiceTest {
 protected:
  OrderDetailService& details() { return *OrderDetailService::read(); }

  // A body with everything filled in, as the option pages build it.
  static OrderDetailReqBody fullBody() {
    OrderDetailReqBody body;
    body.seat = 9;
    body.orderType = "bar";
    body.menuId = 1;
    body.menuItemId = 11;
    body.variantId = 4;
    body.quantity = 2;
    body.weight = 1.25;
    body.priceOverride = 3.0;
    body.note = "no ice";
    OrderDetailReqBodySpecialRequest request;
    request.prefix = "ADD";
    request.requestID = 5;
    body.specialRequestList = QList<OrderDetailReqBodySpecialRequest>{request};
    OrderDetailReqBodyDiscount discount;
    discount.name = "staff";
    body.discountList = QList<OrderDetailReqBodyDiscount>{discount};
    OrderDetailReqBodyModifier modifier;
    modifier.modifierId = 301;
    modifier.quantity = 1;
    body.modifierList = QList<OrderDetailReqBodyModifier>{modifier, modifier};
    OrderDetailReqBodyComboDetail choice;
    choice.menuItemId = 21;
    choice.quantity = 1;
    choice.comboSectionId = "s1";
    body.comboDetailsList = QList<OrderDetailReqBodyComboDetail>{choice};
    return body;
  }
};

TEST_F(OrderDetailServiceTest, ANewLineTakesTheSeatOrderTypeAndStaffAndLeavesOutTheRest) {
  Json answer = startOrder();
  answer["orderType"] = "stay";
  server->reply("PUT", "/v2/details", FakeReply::json(answer));
  Json onScreen = startOrder();
  onScreen["orderType"] = "delivery";
  OrderService::read()->setState(Order::fromJson(onScreen));
  SeatNumber::read()->setState(2);

  const Order::Ptr result = run(details().createOrderDetail(fullBody()));
  const FakeRequest sent = only("PUT", "/v2/details");
  const Json modifier{{"modifierId", 301}, {"quantity", 1}, {"priceOverride", nullptr}};
  const Json expected = Json::array({Json{
      {"menuItemID", 11},
      {"variantID", 4},
      {"quantity", 2},
      {"weight", nullptr},
      {"priceOverride", nullptr},
      {"note", nullptr},
      {"specialRequestList", Json::array()},
      {"modifierList", Json::array({modifier, modifier})},
      {"seat", 2},
      {"orderType", "delivery"},
      {"menuID", 1},
      {"addedBy", "Ann"},
      {"comboDetailsList", Json::array({fullBody().comboDetailsList[0].toJson()})},
      {"discountList", Json::array()},
  }});
  EXPECT_EQ(sent.json(), expected) << sent.body.toStdString();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->orderType, "stay");
  EXPECT_EQ(stored(), result);
}

TEST_F(OrderDetailServiceTest, NothingIsSentWithoutStaffOrWithoutTheItem) {
  answerWith(startOrder());
  signOut();
  EXPECT_FALSE(run(details().createOrderDetail(fullBody())));
  signIn();
  OrderDetailReqBody noItem = fullBody();
  noItem.menuItemId.reset();
  EXPECT_THROW(run(details().createOrderDetail(noItem)), OptionServiceError);
  settle(50);
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_EQ(stored(), shown);
}

TEST_F(OrderDetailServiceTest, AReplacedLineSendsTheBodyAsWritten) {
  Json answer = startOrder();
  answer["id"] = "o1";
  answer["orderNumber"] = "88";
  server->reply("PUT", "/v2/details/d1", FakeReply::json(answer));
  const Order::Ptr result = run(details().replaceOrderDetail("d1", fullBody()));
  EXPECT_EQ(only("PUT", "/v2/details/d1").json(), fullBody().toJson());
  EXPECT_EQ(stored(), result);
  EXPECT_EQ(stored()->orderNumber, "88");
}

TEST_F(OrderDetailServiceTest, AFailedCallKeepsTheOrder) {
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  server->reply("PUT", "/v2/details/d1", FakeReply::text("Item is sent", 400));
  EXPECT_THROW(run(details().replaceOrderDetail("d1", fullBody())), ApiError);
  EXPECT_EQ(stored(), shown);
}

}  // namespace
