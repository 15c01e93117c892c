#include "models/card_order/card_order.h"

#include <gtest/gtest.h>

#include "utils/json.h"

namespace {

CardOrder::Ptr cardOrder(const char* text) { return CardOrder::fromJson(Json::parse(text)); }

TEST(CardOrderJson, DefaultsAndRoundTrip) {
  const CardOrder::Ptr order = cardOrder(R"({"orderStatus": null})");
  EXPECT_EQ(order->orderStatus, "open");
  EXPECT_EQ(CardOrder{}.orderStatus, "open");
  const Json written = order->toJson();
  EXPECT_EQ(written.size(), 19u);
  EXPECT_TRUE(written["created"].is_null());
  EXPECT_EQ(written["paymentList"], Json::array());
  EXPECT_EQ(written["detailsList"], Json::array());

  const CardOrderDetail::Ptr line = CardOrderDetail::fromJson(Json::object());
  EXPECT_EQ(line->quantity, 1);
  EXPECT_FALSE(line->isNewCard);
  EXPECT_EQ(line->toJson().size(), 9u);

  const char* full = R"({"id": "co", "cardOrderType": "gift card", "created": "2024-05-01T10:00:00.000",
      "paymentList": [{"paymentType": "cash", "tipsAmount": 2}], "detailsList": [{"cardNumber": "GC1", "quantity": 2.5}]})";
  const CardOrder::Ptr read = cardOrder(full);
  EXPECT_EQ(read->detailsList[0]->quantity, 2);
  EXPECT_EQ(CardOrder::fromJson(read->toJson())->toJson(), read->toJson());
  EXPECT_FALSE(read == cardOrder(full));
  EXPECT_THROW(cardOrder(R"({"created": "today"})"), RecordError);
  EXPECT_THROW(cardOrder(R"({"detailsList": "GC1"})"), RecordError);

  // The receipt prints from a copy.
  const CardOrder::Ptr copy = read->copyWith([](CardOrder& o) { o.orderStatus = QStringLiteral("paid"); });
  EXPECT_EQ(copy->orderStatus, "paid");
  EXPECT_EQ(read->orderStatus, "open");
}

TEST(CardOrderOperations, PaymentsCardsAndTips) {
  struct Case {
    const char* json;
    const char* summary;
    bool cash;
  };
  const Case cases[] = {
      {R"({"orderStatus": "open", "paymentList": [{"paymentType": "cash"}]})", "", true},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "cash"}]})", "Cash", true},
      {R"({"orderStatus": "paid"})", "Free", false},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "cash"}, {"paymentType": "credit"}]})", "Multi-Payment", true},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "house comp"}]})", "House Comp", false},
      {R"({"orderStatus": "paid", "paymentList": [{"paymentType": "certificate"}]})", "Gift-Certificate", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const CardOrder::Ptr order = cardOrder(c.json);
    EXPECT_EQ(order->getPaymentString(), c.summary) << c.json;
    EXPECT_EQ(order->hasCashPayment(), c.cash) << c.json;
    EXPECT_EQ(order->doesPaymentOfTypeExist(), c.cash) << c.json;
  }

  EXPECT_EQ(cardOrder("{}")->getCardNumbers(), "");
  EXPECT_EQ(cardOrder(R"({"detailsList": [{"cardNumber": "GC1", "displayedCardNumber": "**1"}, {"cardNumber": "GC2"}]})")
                ->getCardNumbers(),
            "GC1, GC2");
  EXPECT_DOUBLE_EQ(cardOrder(R"({"tipsAmount": 5, "paymentList": [{"tipsAmount": 2}, {"tipsAmount": 1.5}]})")
                       ->getTipsRemaining(),
                   1.5);
  EXPECT_DOUBLE_EQ(cardOrder(R"({"tipsAmount": 5})")->getTipsRemaining(), 5.0);
}

}  // namespace
