/*
 * Checks the client for order lines: the requests it sends, how the fields of addItem() and the
 * device mode shape them, and what it makes of answers other than a plain 200. The fixture sets a
 * standing order answer and a reply for the log path, and tests then override single paths. The
 * has_local flag follows the stored device mode, so the tests that look at it set the mode first.
 * The status test reads the result, the exception, the alerts and the log request together.
 */
#include "services/http/api_service/order_detail_api/order_detail_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class OrderDetailApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    answerWithOrder();
    // A refused call posts a log entry of its own, and this gives that request an answer.
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  OrderDetailApi api = ApiService().orderDetail();
};

TEST_F(OrderDetailApiTest, LineRequests) {
  // The rows with has_local=true hold in this mode; under "kiosk" or "handpos" sendNew() sends
  // false.
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  // Price, weight and name stay unset. The first two must go out as 0.0, the name as null.
  const AddItemRequest addItem{.staffName = "Ann", .menuId = 3, .menuItemId = 77, .seatNumber = 2,
                               .ignoreGrouping = true, .quantity = 1, .index = 3};
  const QList<BreakLineRequest> two{{.detailId = "d1", .seat = 0}, {.detailId = "d2", .seat = 1}};
  // Written out by hand, so its row checks the key names. The three arrays below come from the
  // requests' own toJson(); their rows show that the list goes out as a bare array in the given
  // order, not how an element is spelled.
  const Json twoArray = Json::array({Json{{"detailId", "d1"}, {"seat", 0}}, Json{{"detailId", "d2"}, {"seat", 1}}});
  const QList<UpdateDetailRequest> requests{{.itemID = "d1", .prefix = "No"}, {.itemID = "d2", .requestID = 4}};
  const Json requestsArray = Json::array({requests[0].toJson(), requests[1].toJson()});
  const QList<DelaySendReq> delays{{.delayTime = 5, .detailId = "d1"}, {.delayType = "hold", .detailId = "d2"}};
  const Json delaysArray = Json::array({delays[0].toJson(), delays[1].toJson()});
  const QList<FullDetailRequest> lines{{.menuItemId = 77, .quantity = 1}, {.menuItemId = 78, .quantity = 2}};
  const Json linesArray = Json::array({lines[0].toJson(), lines[1].toJson()});
  const OrderDetailReqBody replacement{.seat = 1, .modifiedBy = "Ann", .quantity = 2};
  const DeleteItemRequest deletion{.detailIDs = {"d1", "d2"}, .deletedBy = "Ann", .deleteReason = "Mistake"};
  // deleteBreakLineV2() uses the same path but sends neither deletedBy nor deleteReason. Both
  // methods add the item type "detail".
  const QList<DeleteLineRequest> breakLines{{.itemID = "b1", .deletedBy = "Ann", .deleteReason = "Remove Break Line"}};
  // The quotes must survive as part of the text. setNote() wraps this single note in an array and
  // adds the item type and a price of 0.0.
  const OrderDetailApi::LineNote note{.detailId = "d1", .note = "no \"ice\""};
  checkWire({
      {"addItem", [&] { run(api.addItem(addItem)); }, "POST", "/v3/details", "",
       Json{{"staff", "Ann"},
            {"menuId", 3},
            {"itemId", 77},
            {"priceOverride", 0.0},
            {"weight", 0.0},
            {"seat", 2},
            {"ignoreGroupProductSetting", true},
            {"name", nullptr},
            {"quantity", 1},
            {"index", 3}}},
      {"sendNew", [&] { run(api.sendNew()); }, "POST", "/v2/details/send/new", "has_local=true", {}},
      {"sendUnsent", [&] { run(api.sendUnsent()); }, "POST", "/v2/details/send/unsent", "has_local=true", {}},
      {"sendSelected", [&] { run(api.sendSelected({"d1", "d2"})); }, "POST", "/api/details/send",
       "synchronous=true&has_local=true", Json{"d1", "d2"}},
      {"setOrderType", [&] { run(api.setOrderType({"d1"})); }, "POST", "/v2/details/order-type", "",
       Json{{"orderType", "to go"}, {"detailIDs", {"d1"}}}},
      {"breakLine", [&] { run(api.breakLine(two)); }, "POST", "/v2/details/break-line", "", twoArray},
      {"setVariant", [&] { run(api.setVariant(9, "d1")); }, "POST", "/api/details/variant", "detail_id=d1&variant_id=9", {}},
      {"setQuantity", [&] { run(api.setQuantity(3, "d1")); }, "POST", "/api/details/quantity", "detail_id=d1&quantity=3", {}},
      {"setSpecialRequests", [&] { run(api.setSpecialRequests(requests)); }, "POST", "/v2/specialrequest", "", requestsArray},
      {"delaySend", [&] { run(api.delaySend(delays)); }, "POST", "/v2/details/delay-send", "", delaysArray},
      {"setNote", [&] { run(api.setNote(note)); }, "PATCH", "/v2/order/update/notes", "",
       Json::array({Json{{"itemID", "d1"}, {"itemType", "detail"}, {"note", "no \"ice\""}, {"price", 0.0}}})},
      {"createOrderDetails", [&] { run(api.createOrderDetails(lines)); }, "PUT", "/v2/details", "", linesArray},
      {"replaceOrderDetail", [&] { run(api.replaceOrderDetail("d 1", replacement)); }, "PUT", "/v2/details/d%201", "",
       replacement.toJson()},
      {"deleteItem", [&] { run(api.deleteItem(deletion)); }, "DELETE", "/api/details", "",
       Json{{"detailIDs", {"d1", "d2"}}, {"deletedBy", "Ann"}, {"deleteReason", "Mistake"}}},
      {"deleteBreakLineV2", [&] { run(api.deleteBreakLineV2("b1")); }, "DELETE", "/v2/order/delete/items", "",
       Json::array({Json{{"itemID", "b1"}, {"itemType", "detail"}}})},
      {"deleteItemsV2", [&] { run(api.deleteItemsV2(breakLines)); }, "DELETE", "/v2/order/delete/items", "",
       Json::array({Json{{"itemID", "b1"}, {"itemType", "detail"}, {"deletedBy", "Ann"}, {"deleteReason", "Remove Break Line"}}})},
  });
}

TEST_F(OrderDetailApiTest, AddItemKeepsGivenPricesAndOnlyTheLandscapePosHasLocal) {
  const AddItemRequest priced{.staffName = "Ann", .openFoodPrice = 4.5, .weight = 1.25};
  run(api.addItem(priced));
  const Json body = only("POST", "/v3/details").json();
  EXPECT_EQ(body["priceOverride"], 4.5);
  EXPECT_EQ(body["weight"], 1.25);
  // An unset index goes out as null, not as 0 the way an unset price does.
  EXPECT_TRUE(body["index"].is_null());
  // The grouping flag goes out as the caller gave it, null included.
  EXPECT_TRUE(body.contains("ignoreGroupProductSetting"));
  EXPECT_TRUE(body["ignoreGroupProductSetting"].is_null());

  // The same api object serves the three passes, so the mode has to be read when the call is made,
  // not when the client is built.
  for (const auto& [mode, local] : {std::pair{"pos", "has_local=true"}, std::pair{"kiosk", "has_local=false"},
                                    std::pair{"handpos", "has_local=false"}}) {
    EXPECT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(mode)));
    // Without this the requests of earlier passes would still be in the list, and only() needs a
    // single match.
    server->clearRequests();
    run(api.sendNew());
    EXPECT_EQ(only("POST", "/v2/details/send/new").rawQuery, local) << mode;
  }
}

TEST_F(OrderDetailApiTest, OnlySuccessStatusesAreAnswers) {
  server->reply("POST", "/v3/details", FakeReply::text("Item is sold out", 400));
  // Caught by hand rather than with EXPECT_THROW, because the status inside the exception is
  // checked too.
  try {
    const AddItemRequest item{.staffName = "Ann"};
    run(api.addItem(item));
    FAIL() << "a 400 is a failure for the line client";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 400);
  }
  EXPECT_EQ(alerts.failed, QList<QString>{"Item is sold out"});
  // The log request can arrive after the call has already failed, so the test waits for it.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));

  // For deleteItem() a 404 is a failure like the 400 above, not an empty result.
  server->reply("DELETE", "/api/details", FakeReply::empty(404));
  const DeleteItemRequest deletion{.detailIDs = {"d1"}};
  EXPECT_THROW(run(api.deleteItem(deletion)), HttpError);

  // 2xx other than 200: the send operations give none, the others read the body.
  server->reply("POST", "/v2/details/send/new", FakeReply::json(FakeStoreServer::newOrder("o1"), 202));
  // The 202 carried a readable order, yet sendNew() drops it: here the status decides.
  EXPECT_EQ(run(api.sendNew()), nullptr);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(FakeStoreServer::newOrder("o7"), 202));
  // With the same status sendUnsent() does read the body, so the two calls cannot be swapped for
  // each other.
  EXPECT_EQ(run(api.sendUnsent())->id, "o7");
  server->reply("POST", "/v2/details/send/unsent", FakeReply::empty(204));
  // The 204 passes as a status but brings no body to read an order from, hence the body error.
  EXPECT_THROW(run(api.sendUnsent()), ApiBodyError);
}

}  // namespace
