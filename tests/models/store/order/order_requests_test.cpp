/*
 * Checks the order-level requests and answers in both directions: writers against the exact JSON
 * text they should give, and readers against good and broken input. Most tests walk a table of
 * cases, with `SCOPED_TRACE` naming the failing one. Writers put unset optional fields out as null
 * instead of leaving the key away. Readers differ in strictness: `OrderInvalidResponse` accepts an
 * empty object, while `ScheduledOrderResponse` needs an order id and a send time, and a value of
 * the wrong type ends in `RecordError`.
 */
#include "models/store/order/order_requests.h"

#include <gtest/gtest.h>

#include "models/store/json_expect.h"
#include "models/store/notification/create_custom_notification_request.h"
#include "models/store/order/create_order_request.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;

TEST(OrderRequests, WritersGiveTheServerKeys) {
  struct Case {
    const char* name;
    // Filled while the table is built, so every writer has already run before the loop compares
    // the first case.
    Json written;
    const char* expected;
  };
  // The texts must match in key order and number form too, so a fee of zero is given as 0.0. Key
  // style differs by request: creating an order uses `order_type`, the others use forms like
  // `orderId`. Defaults show where a case leaves a field out: `guests` becomes 1, `receivedItems`
  // an empty list, and `ofType` copies its type into `title` as well as `notificationType`.
  const Case cases[] = {
      {"kiosk order", CreateOrderRequest{.orderType = QStringLiteral("to go")}.toJson(),
       R"({"staff":null,"order_type":"to go","guests":1,"terminal":null,"table_name":null,"customer_id":null,
           "customer_name":null,"customer_phone":null,"customer_address":null,"delivery_fee":0.0})"},
      {"delivery order with a member",
       CreateOrderRequest{.staff = QStringLiteral("Ann"), .orderType = QStringLiteral("delivery"), .guests = 3,
                          .customerId = QStringLiteral("cu-1"), .customerName = QStringLiteral("Li Wei"),
                          .customerPhone = QStringLiteral("5551234"),
                          .customerAddress = QStringLiteral("1 Main St"), .deliveryFee = 4.5}
           .toJson(),
       R"({"staff":"Ann","order_type":"delivery","guests":3,"terminal":null,"table_name":null,
           "customer_id":"cu-1","customer_name":"Li Wei","customer_phone":"5551234",
           "customer_address":"1 Main St","delivery_fee":4.5})"},
      {"void", DeleteOrderRequest{.orderId = QStringLiteral("o1"), .voidReason = QStringLiteral("Customer left")}.toJson(),
       R"({"orderId":"o1","voidBy":null,"authorizedBy":null,"voidReason":"Customer left"})"},
      {"order surcharge",
       OrderSurchargeRequest{.staff = QStringLiteral("Ann"), .surchargeName = QStringLiteral("Event"),
                             .surchargeType = QStringLiteral("percent"), .value = 10.0}
           .toJson(),
       R"({"staff":"Ann","surchargeName":"Event","surchargeType":"percent","value":10.0})"},
      {"transfer", OrderTransferDetailRequest{.transferOrderID = QStringLiteral("o2"),
                                              .transferedItems = {QStringLiteral("L1")}}
                       .toJson(),
       R"({"transferOrderID":"o2","transferedItems":["L1"],"receivedItems":[]})"},
      {"split unit", SplitItemRequest{.id = QStringLiteral("L1"), .splits = 2}.toJson(), R"({"id":"L1","splits":2})"},
      {"stop the bell", CreateCustomNotificationRequest::ofType(QStringLiteral("STOP_NOTIFICATION_SOUND")).toJson(),
       R"({"title":"STOP_NOTIFICATION_SOUND","description":null,"playSound":false,"orderId":null,"posIDs":null,
           "notificationType":"STOP_NOTIFICATION_SOUND"})"},
      {"refetch on the main terminal",
       CreateCustomNotificationRequest::ofType(QStringLiteral("REQUEST_TO_REFETCH_ORDER"), QList<QString>{"POS-1"})
           .toJson(),
       R"({"title":"REQUEST_TO_REFETCH_ORDER","description":null,"playSound":false,"orderId":null,
           "posIDs":["POS-1"],"notificationType":"REQUEST_TO_REFETCH_ORDER"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectJsonText(c.written, c.expected);
  }
}

TEST(OrderRequests, CreateOrderTextFormAndLateStaff) {
  CreateOrderRequest request{.orderType = QStringLiteral("stay"), .tableName = QStringLiteral("T4")};
  // Staff can be filled in after construction; both the JSON and the text form read the field when
  // they are called.
  request.staff = QStringLiteral("Bo");
  EXPECT_EQ(request.toJson()["staff"], "Bo");
  // The text form uses the C++ field names, not the JSON keys: `orderType` here, `order_type` in
  // the JSON. Unset fields read null and the fee keeps its decimal.
  EXPECT_EQ(request.toString(),
            "CreateOrderRequest(staff: Bo, orderType: stay, guests: 1, terminal: null, tableName: T4, "
            "customerId: null, customerName: null, customerPhone: null, customerAddress: null, deliveryFee: 0.0)");
}

TEST(OrderRequests, NotificationsCompareByValue) {
  const auto a = CreateCustomNotificationRequest::ofType("X", QList<QString>{"P1"});
  EXPECT_EQ(a, CreateCustomNotificationRequest::ofType("X", QList<QString>{"P1"}));
  EXPECT_EQ(a.hashValue(), CreateCustomNotificationRequest::ofType("X", QList<QString>{"P1"}).hashValue());
  // No terminal list and an empty terminal list are different values, and neither equals a list
  // holding P1.
  EXPECT_NE(a, CreateCustomNotificationRequest::ofType("X"));
  EXPECT_NE(a, CreateCustomNotificationRequest::ofType("X", QList<QString>{}));
}

TEST(OrderInvalidResponse, ReasonDecidesWhetherTheOrderIsBlocked) {
  struct Case {
    const char* json;
    bool blocked;
  };
  // Only a non-empty reason blocks the order. A missing, null or empty one does not, even when
  // `detailID` names a line, as in the third case.
  const Case cases[] = {
      {R"({})", false},
      {R"({"detailID":null,"reason":null})", false},
      {R"({"detailID":"L1","reason":""})", false},
      {R"({"detailID":"L1","reason":"Choose a side"})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(OrderInvalidResponse::fromJson(Json::parse(c.json)).hasInvalidReason(), c.blocked);
  }
  EXPECT_FALSE(OrderInvalidResponse{}.hasInvalidReason());  // the answer 204
  const auto read = OrderInvalidResponse::fromJson(Json::parse(R"({"detailID":"L9","reason":"x"})"));
  EXPECT_EQ(read.detailID, "L9");
  // Optional does not mean loosely typed: a number as the reason is refused, and so is an array in
  // place of the object.
  EXPECT_THROW(OrderInvalidResponse::fromJson(Json::parse(R"({"reason":3})")), RecordError);
  EXPECT_THROW(OrderInvalidResponse::fromJson(Json::parse(R"(["x"])")), RecordError);
}

TEST(ScheduledOrderResponse, OrderIdEitherSpellingAndARequiredSendTime) {
  const auto read = ScheduledOrderResponse::fromJson(
      Json::parse(R"({"orderID":"o7","sendTime":"2026-03-14T18:30:00Z"})"));
  EXPECT_EQ(read.orderId, "o7");
  // The trailing `true` makes the fields UTC, matching the Z in the text.
  EXPECT_EQ(read.sendTime, DateTime::fromFields(2026, 3, 14, 18, 30, 0, 0, 0, true));
  // With both spellings present, `orderId` wins and "b" is ignored. The time here has no zone
  // suffix and is still accepted.
  EXPECT_EQ(ScheduledOrderResponse::fromJson(
                Json::parse(R"({"orderId":"a","orderID":"b","sendTime":"2026-03-14T18:30:00"})"))
                .orderId,
            "a");
  // A null `orderId` counts as absent, so the read falls back to `orderID`. A send time holding
  // just a day is enough.
  EXPECT_EQ(ScheduledOrderResponse::fromJson(Json::parse(R"({"orderId":null,"orderID":"b","sendTime":"2026-03-14"})"))
                .orderId,
            "b");

  // In turn: no id, no send time, a null send time, a numeric id, text that is no time, and a
  // number where time text is needed. The numeric id shows that ids are not converted to text.
  const char* broken[] = {
      R"({"sendTime":"2026-03-14T18:30:00Z"})",
      R"({"orderId":"o7"})",
      R"({"orderId":"o7","sendTime":null})",
      R"({"orderId":7,"sendTime":"2026-03-14T18:30:00Z"})",
      R"({"orderId":"o7","sendTime":"half past six"})",
      R"({"orderId":"o7","sendTime":1710440000})",
  };
  for (const char* json : broken) {
    SCOPED_TRACE(json);
    EXPECT_THROW(ScheduledOrderResponse::fromJson(Json::parse(json)), RecordError);
  }
}

}  // namespace
