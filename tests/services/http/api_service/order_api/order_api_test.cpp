/*
 * Checks what the order client puts on the wire. Each test builds its request values first, then
 * hands checkWire() a table whose rows pair one client call with the HTTP method, path, query and
 * JSON body it must produce. The standing order answer from the fixture serves the calls, so the
 * rows are about requests and not results. In these tables the values for /api paths travel in the
 * path or the query, those for /v2 paths in the path or a JSON body.
 */
#include "services/http/api_service/order_api/order_api_test_support.h"

namespace {


TEST_F(OrderApiTest, LifecycleAndLockingRequests) {
  // Three fields are set, but the others go out as well: the unset texts as bare keys without an
  // equals sign ("&terminal&table_name") and the delivery fee as 0.0.
  CreateOrderRequest create;
  create.staff = "Ann";
  create.orderType = "to go";
  create.guests = 2;
  // voidOrder() and deleteOrder() post to the same path with the same keys, and their last
  // argument becomes the print value. Different people and reasons in the two requests keep the
  // rows distinct.
  const DeleteOrderRequest wrongTable{.orderId = "o1", .voidBy = "Ann", .authorizedBy = "Mgr", .voidReason = "Wrong table"};
  const DeleteOrderRequest customerLeft{
      .orderId = "o1", .voidBy = "Ann", .authorizedBy = "Ann", .voidReason = "Customer left"};
  // Escaping depends on the place. In a path the slash of "o/1" becomes %2F, so the id stays one
  // segment; in a query a space becomes a plus, as in "staff=Ann+Lee".
  checkWire({
      {"getOrder", [&] { run(api.getOrder()); }, "GET", "/api/order", "", {}},
      {"getOrderById", [&] { run(api.getOrderById("o/1")); }, "GET", "/api/order/o%2F1", "", {}},
      {"lockOrderById", [&] { run(api.lockOrderById("o1")); }, "GET", "/api/order/lock/o1", "", {}},
      {"unlockOrder", [&] { run(api.unlockOrder()); }, "GET", "/api/order/unlock", "", {}},
      {"createOrder", [&] { run(api.createOrder(create)); }, "POST", "/api/order",
       "staff=Ann&order_type=to+go&guests=2&terminal&table_name&customer_id&customer_name&customer_phone"
       "&customer_address&delivery_fee=0.0",
       {}},
      {"holdOrder", [&] { run(api.holdOrder()); }, "GET", "/api/order/hold", "", {}},
      {"reopenOrder", [&] { run(api.reopenOrder()); }, "POST", "/api/order/reopen", "", {}},
      {"voidOrder", [&] { run(api.voidOrder(wrongTable, true)); }, "POST", "/api/order/void",
       "order_id=o1&void_by=Ann&authorized_by=Mgr&void_reason=Wrong+table&print=true", {}},
      {"deleteOrder",
       [&] { run(api.deleteOrder(customerLeft, false)); },
       "POST", "/api/order/void", "order_id=o1&void_by=Ann&authorized_by=Ann&void_reason=Customer+left&print=false", {}},
      {"isValid", [&] { run(api.isValid()); }, "GET", "/api/order/is-valid", "", {}},
      {"getSeqNumber", [&] { run(api.getSeqNumber()); }, "GET", "/v2/order/sequence-number", "", {}},
      {"incrementPrintCount", [&] { run(api.incrementPrintCount("o1")); }, "POST", "/v2/order/print", "",
       Json{{"orderID", "o1"}}},
      {"tracking", [&] { run(api.tracking("T9")); }, "POST", "/v2/order/tracking", "", Json{{"trackingNumber", "T9"}}},
      {"markPickupReady", [&] { run(api.markPickupReady("o1")); }, "PATCH", "/v2/order/pickup/ready/o1", "", {}},
      {"reorderByOrderId", [&] { run(api.reorderByOrderId("o1", true, "Ann")); }, "GET", "/api/order/reorder/o1",
       "staff=Ann&remark=true", {}},
      {"setStaff", [&] { run(api.setStaff("Ann Lee")); }, "POST", "/api/order/staff", "staff=Ann+Lee", {}},
      {"getSimpleOrder", [&] { run(api.getSimpleOrder("o1")); }, "GET", "/v2/order/simple/o1", "", {}},
  });
}

TEST_F(OrderApiTest, OrderChangeRequests) {
  // The card number is masked, and setAuth() must send just its last four digits, "1111". The
  // payment's own "T-1" and "A LEE" must not show up: the body takes "T-77" and "Ann" from the
  // request around it.
  const Json payment = {{"totalAmount", 50.0},        {"cardNum", "************1111"}, {"cardType", "VISA"},
                        {"ecrRefNum", "E1"},          {"transactionNumber", "T-1"},    {"terminalIP", "10.0.0.9"},
                        {"terminalPort", "10009"},    {"nameOnCard", "A LEE"}};
  OrderAuthRequest auth{.payment = *PaymentResponse::fromJson(payment), .customerName = "Ann", .transactionNum = "T-77"};
  const OrderDiscountRequest discount{.staff = "Ann", .discountName = "Happy hour", .discountType = "percent", .value = 10.5};
  const OrderCustomerRequest customer{.customerId = "c1", .name = "Ann Lee", .phone = "555"};
  const OrderSurchargeRequest surcharge{.staff = "Ann", .surchargeName = "Late night", .surchargeType = "fixed", .value = 2};
  // setDueTime() cuts the time to the minute: 18:30:45.250 goes out as 18:30:00.000, with no zone
  // mark for a local time.
  const DateTime localDue = DateTime::fromFields(2024, 5, 1, 18, 30, 45, 250);
  // updateDueTime() posts to the same path but keeps seconds and milliseconds, and a UTC time ends
  // in Z.
  const DateTime utcDue = DateTime::fromFields(2024, 5, 1, 18, 30, 45, 250, 0, true);
  // Some rows pin values the caller does not pass: setComp() adds the name "Comp Order" and
  // setOrderType() sends tableName as null. Whole amounts get a decimal in the query, so
  // setTips(5) gives "tips=5.0". In the note, & and # have to be escaped, since either would end
  // the value early.
  checkWire({
      {"setOrderType", [&] { run(api.setOrderType("bar")); }, "POST", "/v2/order/order-type", "",
       Json{{"orderType", "bar"}, {"tableName", nullptr}}},
      {"setTips", [&] { run(api.setTips(5)); }, "POST", "/api/order/tips", "tips=5.0", {}},
      {"setDiscount", [&] { run(api.setDiscount(discount)); }, "POST",
       "/api/order/discount", "staff=Ann&discount_name=Happy+hour&discount_type=percent&value=10.5", {}},
      {"setComp", [&] { run(api.setComp("Ann")); }, "POST", "/api/order/discount/comp", "staff=Ann&comp_name=Comp+Order", {}},
      {"setNote", [&] { run(api.setNote("no ice & lemon = 2 #5")); }, "POST", "/api/order/note",
       "note=no+ice+%26+lemon+%3D+2+%235", {}},
      {"setGuestNumber", [&] { run(api.setGuestNumber(4)); }, "POST", "/api/order/guests", "guests=4", {}},
      {"setTaxExempt", [&] { run(api.setTaxExempt("TX-1")); }, "POST", "/api/order/tax-exempt", "tax_id=TX-1", {}},
      {"setCustomerDetails", [&] { run(api.setCustomerDetails(customer)); }, "POST",
       "/api/order/customer", "customer_id=c1&name=Ann+Lee&phone=555&address", {}},
      {"setDeliveryFee", [&] { run(api.setDeliveryFee(3.5)); }, "POST", "/api/order/delivery-fee", "delivery_fee=3.5", {}},
      {"setDueTime", [&] { run(api.setDueTime(localDue, 20)); }, "POST", "/v2/order/due-time", "",
       Json{{"dueTime", "2024-05-01T18:30:00.000"}, {"prepMinutes", 20}}},
      {"updateDueTime", [&] { run(api.updateDueTime(utcDue, 20)); }, "POST", "/v2/order/due-time", "",
       Json{{"dueTime", "2024-05-01T18:30:45.250Z"}, {"prepMinutes", 20}}},
      {"getPrepTime", [&] { run(api.getPrepTime()); }, "GET", "/v2/order/prep-time", "", {}},
      {"getScheduleOrderTime", [&] { run(api.getScheduleOrderTime("o1")); }, "GET", "/api/order/schedule", "order_id=o1", {}},
      {"setSurcharge", [&] { run(api.setSurcharge(surcharge)); }, "POST", "/v2/order/surcharge", "",
       Json{{"staff", "Ann"}, {"surchargeName", "Late night"}, {"surchargeType", "fixed"}, {"value", 2.0}}},
      {"setAuth", [&] { run(api.setAuth(auth)); }, "POST", "/v2/order/bar-tab-auth", "",
       Json{{"authorizedAmount", 50.0},
            {"authorizedCardNum", "1111"},
            {"authorizedCardType", "VISA"},
            {"ecrRefNum", "E1"},
            {"transactionNum", "T-77"},
            {"terminalIp", "10.0.0.9"},
            {"terminalPort", "10009"},
            {"customerName", "Ann"}}},
      {"clearAuth", [&] { run(api.clearAuth()); }, "POST", "/v2/order/bar-tab-auth", "", Json::object()},
      {"setSeats", [&] { run(api.setSeats()); }, "POST", "/v2/order/order-by-seat", "", {}},
  });
  // The table above has sent the same request, so the list is emptied to leave a single one for
  // only() to find.
  server->clearRequests();
  run(api.clearAuth());
  // Compared as raw text, because the empty object must really be written. setAuth() uses the same
  // path, so the body is what tells clearing from setting.
  EXPECT_EQ(only("POST", "/v2/order/bar-tab-auth").body, "{}");
}

}  // namespace
