#include "services/store/option/order_detail_service.h"

#include <gtest/gtest.h>

#include "option_test_base.h"
#include "utils/json.h"

using namespace option_test;

namespace {

class OrderDetailServiceTest : public OptionServiceTest {
 protected:
  OrderDetailService& details() { return *OrderDetailService::read(); }

  // A body with everything filled in, as the option pages build it: a large Milk Tea with boba
  // and less sugar, or a Lunch Combo with Chicken Lo Mein and Spring Rolls.
  static OrderDetailReqBody fullBody(bool combo = false) {
    OrderDetailReqBody body;
    body.seat = 9;
    body.orderType = "bar";
    body.menuId = 1;
    body.menuItemId = combo ? 1111 : 1092;
    if (!combo) body.variantId = 3012;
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
    if (!combo) {
      OrderDetailReqBodyModifier boba, lessSugar;
      boba.modifierId = 2041;
      boba.quantity = 1;
      lessSugar.modifierId = 2043;
      lessSugar.quantity = 1;
      body.modifierList = QList<OrderDetailReqBodyModifier>{boba, lessSugar};
    } else {
      QList<OrderDetailReqBodyComboDetail> choices;
      for (const auto& [section, item] : {std::pair{"cs-1111-main", 1024}, std::pair{"cs-1111-side", 1001}}) {
        OrderDetailReqBodyComboDetail choice;
        choice.menuItemId = item;
        choice.quantity = 1;
        choice.comboSectionId = QString::fromLatin1(section);
        choices.append(choice);
      }
      body.comboDetailsList = choices;
    }
    return body;
  }
  // A plain Edamame (d1) on screen.
  void openEdamame() { open(Json::array({sheetLine(1006)})); }
};

TEST_F(OrderDetailServiceTest, ANewLineTakesTheSeatOrderTypeAndStaffAndLeavesOutTheRest) {
  const Json sheetModifiers = Json::array({Json{{"modifierId", 2041}, {"quantity", 1}, {"priceOverride", nullptr}},
                                           Json{{"modifierId", 2043}, {"quantity", 1}, {"priceOverride", nullptr}}});
  for (const bool combo : {false, true}) {
    SCOPED_TRACE(combo ? "a combo" : "an item with a variant and modifiers");
    openEdamame();
    SeatNumber::read()->setState(2);
    const OrderDetailReqBody body = fullBody(combo);
    const Order::Ptr result = run(details().createOrderDetail(body));
    const Json sent = Json::parse(only("PUT", "/v2/details").body.toStdString());
    Json choices = Json::array();
    for (const OrderDetailReqBodyComboDetail& c : body.comboDetailsList) choices.push_back(c.toJson());
    const Json expected = Json::array({Json{
        {"menuItemID", combo ? 1111 : 1092},
        {"variantID", combo ? Json(nullptr) : Json(3012)},
        {"quantity", 2},
        {"weight", nullptr},
        {"priceOverride", nullptr},
        {"note", nullptr},
        {"specialRequestList", Json::array()},
        {"modifierList", combo ? Json::array() : sheetModifiers},
        {"seat", 2},
        {"orderType", "to go"},
        {"menuID", 1},
        {"addedBy", "Manager"},
        {"comboDetailsList", choices},
        {"discountList", Json::array()},
    }});
    EXPECT_EQ(sent, expected) << sent.dump();
    ASSERT_TRUE(result);
    EXPECT_EQ(stored(), result);
    // The store's line on seat 2, with what the sheet chose.
    ASSERT_EQ(result->detailList().size(), 2);
    const OrderDetail::Ptr line = result->detailList()[1];
    EXPECT_EQ(line->menuItemID, combo ? 1111 : 1092);
    EXPECT_EQ(line->quantity, 2);
    EXPECT_EQ(line->comboDetailsList.size(), combo ? 2 : 0);
    EXPECT_EQ(line->modifierList.size(), combo ? 0 : 2);
    bool onSeat2 = false;
    for (const OrderSeat::Ptr& seat : result->seatList)
      if (seat->seat == 2) onSeat2 = seat->detailsList.size() == 1;
    EXPECT_TRUE(onSeat2);
  }
}

TEST_F(OrderDetailServiceTest, NothingIsSentWithoutStaffOrWithoutTheItem) {
  openEdamame();
  signOut();
  EXPECT_FALSE(run(details().createOrderDetail(fullBody())));
  signIn();
  OrderDetailReqBody noItem = fullBody();
  noItem.menuItemId.reset();
  EXPECT_THROW(run(details().createOrderDetail(noItem)), OptionServiceError);
  settle(50);
  EXPECT_TRUE(sent().isEmpty());
  EXPECT_EQ(stored(), shown);
}

TEST_F(OrderDetailServiceTest, AReplacedLineSendsTheBodyAsWritten) {
  open(Json::array({sheetLine(1092, 3011, Json::array({sheetModifier(2044)}))}));
  const QString d1 = id("d1");
  const Order::Ptr result = run(details().replaceOrderDetail(d1, fullBody()));
  EXPECT_EQ(Json::parse(only("PUT", "/v2/details/" + d1).body.toStdString()), fullBody().toJson());
  ASSERT_TRUE(result);
  EXPECT_EQ(stored(), result);
  const OrderDetail::Ptr line = result->getDetail(d1);
  ASSERT_TRUE(line) << "the line keeps its id";
  EXPECT_EQ(line->variantID, 3012) << "large now";
  EXPECT_EQ(line->quantity, 2);
  EXPECT_EQ(line->modifierList.size(), 2);
  EXPECT_EQ(kept()->getDetail(d1)->variantID, 3012);
}

TEST_F(OrderDetailServiceTest, AFailedCallKeepsTheOrder) {
  openEdamame();
  EXPECT_THROW(run(details().replaceOrderDetail("line-404", fullBody())), ApiError) << "a line the order has not";
  EXPECT_EQ(stored(), shown);
  EXPECT_EQ(kept()->detailList().size(), 1);
}

}  // namespace
