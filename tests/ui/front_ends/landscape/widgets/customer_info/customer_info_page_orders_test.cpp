// The customer info page over open orders: a refused order never creates the customer twice, notes,
// fees, due times and customers sent, and a picked customer filling the form.
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_page_test_support.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_fee_input.h"

namespace {


// The store refuses the first order: the page stays, and the second Order updates the customer
// the first one created instead of creating it again.
TEST_F(CustomerInfoPageTest, OrderAgainAfterARefusedOrderNeverCreatesTheCustomerTwice) {
  // The 500 is used up by the first POST. The second press gets the fake store's ordinary answer,
  // which is what lets the wait for the order-entry page succeed.
  server->replyOnce("POST", "/api/order", FakeReply::text("busy", 500));
  openPage(LandscapePosRouter::customerInfoRoute(QString("pickup")));
  type("phone", "5550107788");
  type("fName", "Bo");
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order", 1, 8000));
  // waitForRequests returns once the request has reached the store, which is earlier than the
  // page's handling of the answer. Settling and then waiting for isSaving to drop keeps the
  // negative checks below from passing just because nothing has happened yet.
  settle(300);
  ASSERT_TRUE(waitFor([&] { return !form()->isSaving(); }));
  EXPECT_FALSE(onOrderEntry()) << "no order, no order-entry page";
  EXPECT_EQ(orderCalls(), QStringList({"/api/order"})) << "nothing further is sent";
  ASSERT_EQ(fake().requests("POST", "/api/v1/customers").size(), 1);
  // The page makes up the customer's id itself, so the test can learn it only from the body of the
  // create request. The PUT answer has that id in its path and must be in place before the second
  // press.
  const QString id = QString::fromStdString(fake().requests("POST", "/api/v1/customers").first().json()["id"].get<std::string>());
  fake().reply("PUT", "/api/v1/customers/" + id, FakeCustomerCloud::envelope(0));
  // Whatever the alert of the refused order left, the form is pressed again.
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_EQ(fake().requests("POST", "/api/v1/customers").size(), 1) << "created once";
  // The update is waited for separately, so the test does not depend on whether it or the page
  // change finishes first.
  ASSERT_TRUE(waitFor([&] { return fake().requests("PUT", "/api/v1/customers/" + id).size() == 1; }));
  const Json updated = fake().requests("PUT", "/api/v1/customers/" + id).first().json();
  EXPECT_EQ(updated["fName"], Json("Bo"));
  EXPECT_EQ(updated["phoneNumbers"].size(), 1u) << "the same number is not added again";
  EXPECT_EQ(server->last("POST", "/api/order")->query("customer_id"), id);
  EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), QString("pickup"));
}

// An open delivery order: its customer is fetched and shown, the switch is locked on, and Order
// sends the note, the fee, the due time again and the customer details, in that order.
TEST_F(CustomerInfoPageTest, AnOpenDeliveryOrderGetsItsNoteFeeDueTimeAndCustomer) {
  fake().reply("GET", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0, _infoAda()));
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));
  Json open = _infoOpenOrder("delivery");
  Json data = payload();
  // The store's default of 4.5 differs on purpose from the 3.0 in _infoOpenOrder, so "$3.00" below
  // can only have come from the order.
  data["posDeliverySetting"] = Json{{"defaultDeliveryFee", 4.5}};
  server->reply("GET", "/api/data", FakeReply::json(data));
  // The local Json named open hides the fixture's method of the same name, so the call has to go
  // through this.
  this->open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  // The order has to be open before the route is pushed, because the page takes its type, its
  // locked switch and its customer from it.
  lockOpenOrder(open);
  nav()->pushRoute(LandscapePosRouter::byPath("/customer-info"));
  ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
  // Being ready does not cover the customer: c-1 comes from the cloud by a request of its own, and
  // the field checks need its data.
  ASSERT_TRUE(waitFor([&] { return page()->selected()->state() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return form()->dueTimeInput()->isReady(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(fake().requests("GET", "/api/v1/customers/c-1").size(), 1);
  EXPECT_EQ(page()->entree(), CustomerInfoEntree::delivery) << "the open order's type";
  EXPECT_FALSE(page()->isNewOrder());
  EXPECT_TRUE(page()->frame()->options().showCustomerButton.value_or(false));
  EXPECT_TRUE(form()->isDelivery());
  EXPECT_TRUE(form()->deliverySwitch()->isReadOnly());
  EXPECT_EQ(form()->deliveryFeeText(), "$3.00") << "the order's own fee";
  // The order holds "5550104455x12". The part before the x is shown with dashes in the phone field
  // and the 12 goes to the extension field.
  EXPECT_EQ(field("phone")->text(), "555-010-4455") << "the order's phone, decoded";
  EXPECT_EQ(field("extension")->text(), "12");
  EXPECT_EQ(field("street")->text(), "9 Elm Row") << "the order's address, decoded";
  EXPECT_EQ(field("street2")->text(), "Apt 2");
  EXPECT_EQ(field("city")->text(), "Gresham");
  EXPECT_EQ(field("fName")->text(), "Ada");
  EXPECT_NE(form()->phoneInput()->phoneMenu(), nullptr) << "two saved numbers";
  EXPECT_FALSE(page()->findChild<QWidget*>("CustomerFieldViewOrderHistory")->isHidden());
  tap(page(), "CustomerFieldViewDeliverySwitch");
  EXPECT_TRUE(form()->isDelivery()) << "locked while an order is open";
  // Replacing the extension 12 with 99 must change neither the phone sent with the order nor the
  // count of saved numbers, both checked at the end.
  type("extension", "99", true);
  type("orderNote", "Leave at door");
  screenshot(window.get(), "customer_info_page_open_delivery");

  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_EQ(orderCalls(),
            QStringList({"/api/order/note", "/api/order/delivery-fee", "/v2/order/due-time", "/api/order/customer"}));
  // The fee was not edited and is sent all the same. Comparing it as a number leaves the text form
  // of the query value open.
  EXPECT_EQ(server->last("POST", "/api/order/delivery-fee")->query("delivery_fee").value_or("").toDouble(), 3.0);
  const Json dueBody = server->last("POST", "/v2/order/due-time")->json();
  EXPECT_EQ(dueBody["dueTime"], Json("2026-12-17T18:30:00.000")) << "the order's due time, sent again";
  // The 20 comes from the prep-time answer set in SetUp; nothing was typed in the preparation
  // field here.
  EXPECT_EQ(dueBody["prepMinutes"], 20) << "the store's preparation time";
  const FakeRequest details = *server->last("POST", "/api/order/customer");
  EXPECT_EQ(details.query("customer_id"), QString("c-1"));
  EXPECT_EQ(details.query("name"), QString("Ada Lane"));
  EXPECT_EQ(details.query("phone"), QString("5550104455")) << "no dashes, no extension";
  // The parts are organization, street, second line and city, then state and zip joined by a
  // space. With both of those empty, ", " and the joining space leave two spaces at the end, just
  // as in the order's own customerAddress.
  EXPECT_EQ(details.query("address"), QString("Kiln Co, 9 Elm Row, Apt 2, Gresham,  "));
  EXPECT_TRUE(fake().requests("POST", "/api/v1/customers").isEmpty()) << "a known customer is updated";
  ASSERT_TRUE(waitFor([&] { return fake().requests("PUT", "/api/v1/customers/c-1").size() == 1; }));
  const Json updated = fake().requests("PUT", "/api/v1/customers/c-1").first().json();
  // Both counts stay at two because the form shows Ada's second number and second address, which
  // are found among the saved ones.
  EXPECT_EQ(updated["phoneNumbers"].size(), 2u);
  EXPECT_EQ(updated["addresses"].size(), 2u);
}

// Another open order (to go): no address block, and the customer details go without an address.
TEST_F(CustomerInfoPageTest, AnOpenOrderOfAnotherTypeSendsNoAddressNorFee) {
  Json open = _infoOpenOrder("to go");
  // Without a customerID there is no one to fetch, so Order has to create a customer. Without
  // timeDue there is no due time to send again. The order's fee of 3.0 stays in and must still not
  // be sent.
  open.erase("customerID");
  open.erase("timeDue");
  Json data = payload();
  server->reply("GET", "/api/data", FakeReply::json(data));
  this->open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  lockOpenOrder(open);
  nav()->pushRoute(LandscapePosRouter::byPath("/customer-info"));
  ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
  EXPECT_EQ(page()->entree(), CustomerInfoEntree::setting);
  EXPECT_FALSE(form()->isDelivery());
  EXPECT_TRUE(page()->findChild<QWidget*>("CustomerDeliveryFeeInput")->isHidden());
  // type() adds at the end of the field, so the plain 5550107788 expected below also shows that
  // the phone field started empty, although the order still carries a customerPhone.
  type("phone", "5550107788");
  type("fName", "Cy");
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_EQ(orderCalls(), QStringList({"/api/order/customer"})) << "no note, fee or due time to send";
  const FakeRequest details = *server->last("POST", "/api/order/customer");
  EXPECT_EQ(details.query("name"), QString("Cy"));
  EXPECT_EQ(details.query("phone"), QString("5550107788"));
  // The parameter has to be absent altogether; an empty address would fail this check.
  EXPECT_FALSE(details.query("address").has_value());
  ASSERT_EQ(fake().requests("POST", "/api/v1/customers").size(), 1);
  EXPECT_EQ(details.query("customer_id"),
            QString::fromStdString(fake().requests("POST", "/api/v1/customers").first().json()["id"].get<std::string>()));
}

// A card picked from the search fills the form; New customer empties it again; Order with the
// picked customer and a new street adds that address and sends it as the order's.
TEST_F(CustomerInfoPageTest, APickedCustomerFillsTheFormAndANewStreetIsAdded) {
  // The search sends whatever is typed as the phone parameter, names included. Any text other than
  // "Ada" gets an empty list, so a lookup for the picked customer's number would find no one.
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest& r) {
    if (r.query("phone") == QString("Ada")) return FakeCustomerCloud::envelope(0, Json::array({_infoAda()}));
    return FakeCustomerCloud::envelope(0, Json::array());
  });
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));
  openPage(LandscapePosRouter::customerInfoRoute(QString("delivery")));
  QLineEdit* search = page()->search()->input()->field();
  search->setFocus();
  QTest::keyClicks(search, "Ada");
  // The lookup waits for a pause in typing. Moving the clock by the debounce time releases it, and
  // the count of one shows that three keystrokes made a single request.
  advance(CustomerSearchInput::kDebounceMs);
  ASSERT_TRUE(waitFor([&] { return lookups() == 1; }));
  ASSERT_TRUE(waitFor([&] { return page()->search()->findChild<QWidget*>("CustomerButton_AdaLane") != nullptr; }));
  tap(page()->search(), "CustomerButton_AdaLane");
  QCoreApplication::processEvents();
  EXPECT_EQ(field("phone")->text(), "555-010-2233") << "the default phone";
  EXPECT_EQ(search->text(), "555-010-2233") << "the search field shows the form's phone";
  EXPECT_EQ(field("street")->text(), "12 Larch Lane");
  EXPECT_EQ(field("screenNote")->text(), "Gate code 4");
  EXPECT_TRUE(form()->isDelivery());
  EXPECT_EQ(page()->search()->results().size(), 1) << "the cards stay after a pick";
  screenshot(window.get(), "customer_info_page_picked");

  tap(page(), "CustomerFieldViewNewCustomer");
  QCoreApplication::processEvents();
  EXPECT_EQ(page()->selected()->state(), nullptr);
  EXPECT_EQ(field("phone")->text(), "");
  EXPECT_EQ(field("fName")->text(), "");
  EXPECT_EQ(field("street")->text(), "");
  EXPECT_EQ(field("city")->text(), "Springfield") << "back to the store's";
  EXPECT_TRUE(page()->findChild<QWidget*>("CustomerFieldViewOrderHistory")->isHidden());
  EXPECT_EQ(page()->search()->results().size(), 1);

  tap(page()->search(), "CustomerButton_AdaLane");
  QCoreApplication::processEvents();
  // Without replacing, the text would be added to the picked "12 Larch Lane" and give one long
  // street.
  type("street", "1 New St", true);
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return fake().requests("PUT", "/api/v1/customers/c-1").size() == 1; }));
  const Json updated = fake().requests("PUT", "/api/v1/customers/c-1").first().json();
  // Ada comes with addresses at index 0 and 1, so the new street is the third entry and gets index
  // 2.
  ASSERT_EQ(updated["addresses"].size(), 3u);
  EXPECT_EQ(updated["addresses"][2]["street"], Json("1 New St"));
  EXPECT_EQ(updated["addresses"][2]["index"], 2);
  // The order takes the address from the form's fields and not from the customer's main address,
  // which is still 12 Larch Lane.
  EXPECT_EQ(server->last("POST", "/api/order")->query("customer_address"), QString("1 New St, Fairview, OR 97024"))
      << "with the city, state and zip the picked customer brought";
  EXPECT_EQ(server->last("POST", "/api/order")->query("customer_id"), QString("c-1"));
  // No fee was typed, so the order carries the default that openPage puts in the store's settings.
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/order")->query("delivery_fee").value_or("0").toDouble(), 4.5);
}


// A fee typed below zero (money taken off the delivery) goes to the order with its sign.
TEST_F(CustomerInfoPageTest, AFeeBelowZeroGoesToTheOrderWithItsSign) {
  openPage(LandscapePosRouter::customerInfoRoute(QString("delivery")));
  ASSERT_TRUE(form()->isDelivery());
  type("phone", "5550102233");
  type("fName", "Ada");
  type("street", "12 Larch Lane");
  // The fee field reads digits as cents, so 500 stands for 5.00. It replaces the default fee
  // already shown.
  type("fee", "500", true);
  QLineEdit* fee = field("fee");
  // The minus sign has to go in front of the amount, so the cursor moves to the start without
  // selecting anything that the key would overwrite.
  fee->home(false);
  QTest::keyClicks(fee, "-");
  QCoreApplication::processEvents();
  // format takes cents: -500 is the text for minus 5.00, which reaches the order below as -5.0.
  EXPECT_EQ(fee->text(), CustomerFeeEdit::format(-500));
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/order")->query("delivery_fee").value_or("0").toDouble(), -5.0);
}


}  // namespace
