// The customer-info page: the form's fill rules and what Order sends, as tables; then the page
// driven by taps against the fake store server and a fake customer cloud on the loopback: a new
// delivery order with a new customer, a fee and a due time; an open order's update; a customer
// picked from the cards; and an Order pressed again after the store refused the order.
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_page_test_support.h"

#include "services/theme_service/theme_utils.h"

namespace {


// City, state and zip from here fill the gaps of an address in the rows below; the row without a
// branch leaves all three empty.
std::optional<Branch> _infoBranch() {
  return Branch::fromJson(Json{{"id", "b-1"}, {"companyID", "co-1"}, {"city", "Fairview"}, {"state", "OR"}, {"zip", "97024"}});
}

// --- rules as tables ------------------------------------------------------------------------

TEST(CustomerFormFill, RulesAsATable) {
  Json noCity = _infoAda();
  // The main address stands second in the list, so taking the first entry would give 9 Elm Row. It
  // has a state and no city or zip: WA is kept, while Fairview and 97024 come from the branch.
  noCity["addresses"] = Json::array({Json{{"street", "9 Elm Row"}, {"index", 1}, {"city", "Troutdale"}},
                                     Json{{"street", "4 Oak Ct"}, {"index", 0}, {"state", "WA"}}});
  Json noAddresses = _infoAda();
  noAddresses.erase("addresses");
  // Notes can be any JSON value. An object here must give an empty screen note and not an error.
  noAddresses["notes"] = Json::object({{"text", "not a text"}});
  const struct {
    const char* name;
    Json customer;  // null: none selected
    Json order;     // null: no open order
    std::optional<Branch> branch;
    CustomerInfoEntree entree;
    // Members that a row leaves out keep their defaults, so they are expected to be empty, with
    // delivery false.
    CustomerFormTexts expected;
  } rows[] = {
      {"no customer: empty, the branch's city, state and zip", nullptr, nullptr, _infoBranch(), CustomerInfoEntree::delivery,
       {.city = "Fairview", .state = "OR", .zip = "97024", .delivery = true}},
      {"no customer and no branch", nullptr, nullptr, std::nullopt, CustomerInfoEntree::pickup, {}},
      {"a customer: the default phone and the main address", _infoAda(), nullptr, _infoBranch(), CustomerInfoEntree::pickup,
       {.phone = "555-010-2233", .extension = "", .fName = "Ada", .lName = "Lane", .screenNote = "Gate code 4",
        .street = "12 Larch Lane", .city = "Fairview", .state = "OR", .zip = "97024"}},
      {"the open order's phone and address decode to the second entries", _infoAda(), _infoOpenOrder("delivery"), _infoBranch(),
       CustomerInfoEntree::delivery,
       {.phone = "555-010-4455", .extension = "12", .fName = "Ada", .lName = "Lane", .screenNote = "Gate code 4",
        .street = "9 Elm Row", .street2 = "Apt 2", .organization = "Kiln Co", .city = "Gresham", .state = "", .zip = "",
        .delivery = true}},
      {"the main address is the one at index 0; its missing parts come from the branch", noCity, nullptr, _infoBranch(),
       CustomerInfoEntree::setting,
       {.phone = "555-010-2233", .fName = "Ada", .lName = "Lane", .screenNote = "Gate code 4", .street = "4 Oak Ct",
        .city = "Fairview", .state = "WA", .zip = "97024"}},
      {"no address list and a note that is no text", noAddresses, nullptr, _infoBranch(), CustomerInfoEntree::setting,
       {.phone = "555-010-2233", .fName = "Ada", .lName = "Lane", .city = "Fairview", .state = "OR", .zip = "97024"}},
  };
  // The open-order row expects an empty state and zip although it has a branch: an address decoded
  // from the order is shown as it is, while a main address with gaps is filled up.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Customer::Ptr customer = row.customer.is_null() ? nullptr : Customer::fromJson(row.customer);
    const Order::Ptr order = row.order.is_null() ? nullptr : Order::fromJson(row.order);
    const CustomerFormTexts got = CustomerFieldView::fillTexts(customer, order, row.branch, row.entree);
    // Comparing the texts as two lists shows all of them in one failure message. Both lists must
    // name the members in the same order, or equal texts would be compared with the wrong partner.
    EXPECT_EQ(QStringList({got.phone, got.extension, got.fName, got.lName, got.screenNote, got.street, got.street2,
                           got.organization, got.city, got.state, got.zip}),
              QStringList({row.expected.phone, row.expected.extension, row.expected.fName, row.expected.lName,
                           row.expected.screenNote, row.expected.street, row.expected.street2, row.expected.organization,
                           row.expected.city, row.expected.state, row.expected.zip}));
    EXPECT_EQ(got.delivery, row.expected.delivery);
  }
}

// No page, server or clock is needed, since the functions under test are static: newCustomer
// builds from the form alone, updatedCustomer works from a saved customer, and orderPhone makes
// the order's phone text.
TEST(CustomerOrderRoad, TheCustomerThatOrderSaves) {
  const CustomerFormEntry typed{.phone = "555-010-7788", .extension = "9", .fName = "Bo", .lName = "Reed",
                                .screenNote = "Side door", .street = "3 Pier Rd", .street2 = "", .city = "Fairview",
                                .state = "OR", .zip = "97024", .organization = ""};
  // A new customer: one phone without dashes and one address at index 0, without a position
  // that was never found.
  const Customer fresh = CustomerFieldView::newCustomer(typed, "abc", QString("co-1"));
  EXPECT_EQ(fresh.id, QString("abc"));
  EXPECT_EQ(fresh.notes, Json("Side door"));
  ASSERT_EQ(fresh.phoneNumbers.size(), 1);
  const PhoneNumber& p = *fresh.phoneNumbers[0];
  // A number made from the form has the id 0, for a new customer as well as for one added to a
  // known customer further down.
  EXPECT_EQ(p.id, 0);
  EXPECT_EQ(p.customerID, QString("abc"));
  EXPECT_EQ(p.companyID, QString("co-1"));
  EXPECT_EQ(p.phone, QString("5550107788"));
  EXPECT_EQ(p.extension, QString("9"));
  ASSERT_TRUE(fresh.addresses && fresh.addresses->size() == 1);
  const CustomerAddress& a = *fresh.addresses->first();
  EXPECT_EQ(a.street, QString("3 Pier Rd"));
  EXPECT_EQ(a.postalCode, QString("97024"));
  EXPECT_EQ(a.index, 0);
  EXPECT_FALSE(a.latitude.has_value()) << "no 0.0 for a position nobody found";
  EXPECT_FALSE(a.longitude.has_value());
  // With a position in the entry, the address must carry it. The pair with the checks above shows
  // that a missing position stays missing and a known one gets through.
  CustomerFormEntry placed = typed;
  placed.latitude = 45.52;
  placed.longitude = -122.68;
  EXPECT_EQ(CustomerFieldView::newCustomer(placed, "abc", std::nullopt).addresses->first()->latitude, 45.52);

  const struct {
    const char* name;
    Json customer;
    QString phone;
    QString street;
    QString street2;
    int phones;
    // No value means that the customer has no address list at all, which differs from an empty
    // list. newIndex is set just for the rows where an address is added.
    std::optional<int> addresses;
    std::optional<qint64> newIndex;
  } rows[] = {
      {"the same digits typed with dashes: no phone added", _infoAda(), "555-010-2233", "12 Larch Lane", "", 2, 2, std::nullopt},
      {"a new number and a new street", _infoAda(), "555-010-0000", "1 New St", "", 3, 3, 2},
      {"a known street with another second line is new", _infoAda(), "5550102233", "9 Elm Row", "", 2, 3, 2},
      {"no address list: nothing is added", Json{{"id", "c-9"}, {"fName", "Cy"}}, "555", "1 New St", "", 1, std::nullopt,
       std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the same typed entry and changes the phone and the two street lines, so
    // the names and the note are the same throughout.
    CustomerFormEntry entry = typed;
    entry.phone = row.phone;
    entry.street = row.street;
    entry.street2 = row.street2;
    const Customer before = *Customer::fromJson(row.customer);
    // An address counts as known when both street lines match. "9 Elm Row" is saved with "Apt 2",
    // so an empty second line makes it a third address at index 2. The last row's customer has no
    // numbers, so "555" becomes the first.
    const Customer after = CustomerFieldView::updatedCustomer(before, entry, QString("co-1"));
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.fName, "Bo");
    EXPECT_EQ(after.notes, Json("Side door"));
    EXPECT_EQ(after.phoneNumbers.size(), row.phones);
    // The first row has two numbers before and after, as 555-010-2233 and 5550102233 are the same
    // digits, so there is no new entry to look at.
    if (row.phones > before.phoneNumbers.size()) {
      // remove() changes the string it is called on and the row is const, so it works on a copy.
      EXPECT_EQ(after.phoneNumbers.last()->phone, QString(row.phone).remove('-'));
      EXPECT_EQ(after.phoneNumbers.last()->customerID, before.id);
      EXPECT_EQ(after.phoneNumbers.last()->id, 0);
    }
    // The optional list is turned into an optional size so that "no list" compares equal to the
    // row's nullopt. Reading the size directly would fail for the customer without addresses.
    EXPECT_EQ(after.addresses ? std::optional<int>(after.addresses->size()) : std::nullopt, row.addresses);
    if (row.newIndex) {
      EXPECT_EQ(after.addresses->last()->index, row.newIndex);
    }
    // A fresh parse of the row gives the original count, so a number added to the customer passed
    // in, and not to the result, would show here.
    EXPECT_EQ(before.phoneNumbers.size(), Customer::fromJson(row.customer)->phoneNumbers.size()) << "the selected one stays";
  }
  // The order's phone keeps its dashes, unlike the saved number, and puts an x before the
  // extension. With no extension the x goes too.
  EXPECT_EQ(CustomerFieldView::orderPhone(typed), "555-010-7788x9");
  CustomerFormEntry noExtension = typed;
  noExtension.extension.clear();
  EXPECT_EQ(CustomerFieldView::orderPhone(noExtension), "555-010-7788");
}

// The whole road: a delivery order started here with a new customer, a fee and a due time
// lands on the order-entry page with all three.
TEST_F(CustomerInfoPageTest, ANewDeliveryOrderWithANewCustomerLandsOnTheOrderEntryPage) {
  // Starting as a pick-up and then turning the switch on covers the change itself: the default fee
  // has to appear at that moment.
  openPage(LandscapePosRouter::customerInfoRoute(QString("pickup")));
  EXPECT_EQ(page()->entree(), CustomerInfoEntree::pickup);
  EXPECT_FALSE(form()->isDelivery()) << "a pick-up starts without delivery";
  EXPECT_FALSE(page()->frame()->options().showCustomerButton.value_or(false)) << "no order is open";
  EXPECT_EQ(field("city")->text(), "Springfield") << "the store's own city";
  EXPECT_EQ(page()->findChild<QWidget*>("CustomerFieldViewOrderHistory")->isHidden(), true) << "no customer selected";

  tap(page(), "CustomerFieldViewDeliverySwitch");
  ASSERT_TRUE(form()->isDelivery());
  EXPECT_EQ(form()->deliveryFeeText(), "$4.50") << "the store's default fee";
  type("phone", "5550102233");
  EXPECT_EQ(field("phone")->text(), "555-010-2233");
  EXPECT_EQ(page()->search()->input()->field()->text(), "555-010-2233") << "the search field shows the same";
  // The lookup is held back until typing pauses. The search field mirrors the phone field, yet a
  // single request is expected, and it carries the digits without dashes.
  advance(CustomerPhoneInput::kDebounceMs);
  ASSERT_TRUE(waitFor([&] { return lookups() == 1; }));
  EXPECT_EQ(fake().requests("GET", "/api/v1/customers/pos").last().query("phone"), QString("5550102233"));
  type("extension", "7");
  type("fName", "Ada");
  type("lName", "Lane");
  type("street", "12 Larch Lane");
  // The digits are cents, so 650 replaces the default 4.50 with 6.50.
  type("fee", "650", true);
  EXPECT_EQ(field("fee")->text(), "USD6.50");
  type("orderNote", "Ring twice");
  // The due time: tomorrow at 6:30 in the afternoon, 20 minutes to prepare.
  CustomerTimeDueInput* due = form()->dueTimeInput();
  // The store's stub would answer 20 as well. With no such request made, the 20 checked below must
  // be the one typed into the preparation field.
  EXPECT_TRUE(server->requests("GET", "/v2/order/prep-time").isEmpty()) << "a new order asks for no preparation time";
  due->datePicker()->chooseDay(QDate(2026, 12, 18));
  due->timePicker()->chooseHour(6);
  due->timePicker()->chooseMinute(30);
  // The hour was chosen on a twelve-hour dial. Flipping the period turns 6:30 into 18:30, as the
  // due time's text shows.
  due->timePicker()->flipPeriod();
  due->prepField()->setFocus();
  QTest::keyClicks(due->prepField(), "20");
  ASSERT_TRUE(form()->dueTime()->state());
  EXPECT_EQ(form()->dueTime()->state()->toText(), "2026-12-18 18:30:00.000");
  EXPECT_EQ(form()->prepMinutes()->state(), 20);
  EXPECT_GE(form()->dueTimeInput()->height(), form()->dueTimeInput()->sizeHint().height()) << "the row has its room";
  screenshot(window.get(), "customer_info_page_new_delivery");
  // The route panel over the search pane, as the address input's map button opens it.
  auto map = Providers::read<CustomerAddressMap>(AppWideProviders::customerAddressMap);
  // The panel follows the provider's state at once, so it is checked before any events run; the
  // events are needed for the picture.
  map->setCustomerAddressMap(CustomerAddressMapDto{.toggleMap = true, .lng = -122.68, .lat = 45.52});
  ASSERT_NE(page()->search()->routePanel(), nullptr);
  QCoreApplication::processEvents();
  screenshot(window.get(), "customer_info_page_route");
  // The map held a position until here. The customer created below must have none, since the
  // street itself was never geocoded.
  map->resetCustomerAddressMap();
  EXPECT_EQ(page()->search()->routePanel(), nullptr);

  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));

  // The customer went to the cloud first, with a fresh id and without a position.
  const QList<FakeRequest> created = fake().requests("POST", "/api/v1/customers");
  // This has to stop the test when it fails, because first() needs a list that is not empty.
  ASSERT_EQ(created.size(), 1);
  const Json body = created.first().json();
  const QString id = QString::fromStdString(body["id"].get<std::string>());
  // The id is made by the page, so its shape is checked: 32 lower-case hexadecimal digits and no
  // dashes.
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(body["fName"], Json("Ada"));
  EXPECT_EQ(body["phoneNumbers"][0]["phone"], Json("5550102233"));
  EXPECT_EQ(body["phoneNumbers"][0]["extension"], Json("7"));
  EXPECT_EQ(body["phoneNumbers"][0]["companyID"], kCompanyId.toStdString());
  EXPECT_EQ(body["addresses"][0]["street"], Json("12 Larch Lane"));
  EXPECT_EQ(body["addresses"][0]["city"], Json("Springfield"));
  EXPECT_TRUE(body["addresses"][0]["latitude"].is_null()) << "no geocode, no 0.0";
  EXPECT_TRUE(body["addresses"][0]["longitude"].is_null());

  // Then the order, its due time and its note, in that order.
  EXPECT_EQ(orderCalls(), QStringList({"/api/order", "/v2/order/due-time", "/api/order/note"}));
  const FakeRequest order = *server->last("POST", "/api/order");
  EXPECT_EQ(order.query("order_type"), QString("delivery"));
  EXPECT_EQ(order.query("customer_id"), id);
  EXPECT_EQ(order.query("customer_name"), QString("Ada Lane"));
  // A new order gets the phone with dashes and extension. The customer call for an order already
  // open sends bare digits instead.
  EXPECT_EQ(order.query("customer_phone"), QString("555-010-2233x7"));
  // The city, state and zip were never typed; they are the store's own, which the form started
  // with.
  EXPECT_EQ(order.query("customer_address"), QString("12 Larch Lane, Springfield, NY 10001"));
  // The fee travels with the order's creation, which is why the list of calls above has no
  // separate delivery-fee call.
  EXPECT_DOUBLE_EQ(order.query("delivery_fee").value_or("0").toDouble(), 6.5);
  const Json dueBody = server->last("POST", "/v2/order/due-time")->json();
  EXPECT_EQ(dueBody["dueTime"], Json("2026-12-18T18:30:00.000"));
  EXPECT_EQ(dueBody["prepMinutes"], 20);
  EXPECT_EQ(server->last("POST", "/api/order/note")->query("note"), QString("Ring twice"));

  // The order on screen carries the customer, the fee and the due time.
  const Order::Ptr shown = TakingOrder::read()->state();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->orderType, "delivery");
  EXPECT_EQ(shown->customerName, QString("Ada Lane"));
  EXPECT_DOUBLE_EQ(shown->deliveryFee, 6.5);
  // The fake store writes the due time into its locked order, so finding it here shows that the
  // order on screen took over the state after that call.
  ASSERT_TRUE(shown->timeDue.has_value());
  EXPECT_EQ(shown->timeDue->hour(), 18);
  const auto current = Providers::read<CurrentCustomer>(AppWideProviders::currentCustomer)->state();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->id, id);
  EXPECT_FALSE(Providers::read<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->state().has_value())
      << "the lookup number is cleared after the creation";
  // The last two names are enough; what lies below them does not matter to this test.
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), QStringList({"CustomerInfoRoute", "TakingOrderRoute"}))
      << "the page stays underneath";
}

}  // namespace

// A new theme reaches the page already drawn: the body, the search pane with its rule and its
// box, the form's scroll area and content, and the street field's outline take the new theme's
// colours.
TEST_F(CustomerInfoPageTest, ANewThemeRedrawsThePanesAndFields) {
  openPage(LandscapePosRouter::customerInfoRoute(QString("pickup")));
  // The address fields belong to delivery, so the switch has to be on before the street field's
  // frame can be looked for.
  tap(page(), "CustomerFieldViewDeliverySwitch");
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("CustomerAddressInputFrame") != nullptr; }));
  // Starting from the usual theme and changing three colours leaves the rest equal, so the rows
  // below look for exactly these values.
  AppTheme other = ThemeUtils::getPosTheme();
  other.cardFillColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.outlineColor = QColor(0x3E, 0x27, 0x23).rgba();
  other.primaryColor = QColor(0x8E, 0x24, 0xAA).rgba();
  ThemeScope::set(root, other);
  // The rows hold functions and not results, so a colour is read when a row is checked and not
  // while the table is built. A widget that is replaced in between is looked up afresh.
  expectEachRowShows({
      {"page body", [&] { return sheetNames(page(), "CustomerInfoPageBody", {other.cardFillColor}); }},
      {"search pane", [&] { return sheetNames(page(), "CustomerSearchView", {other.cardFillColor, other.primaryColor}); }},
      {"search box", [&] { return sheetNames(page(), "CustomerSearchInputBox", {other.cardFillColor, other.primaryColor}); }},
      {"form's scroll area", [&] { return sheetNames(page(), "CustomerFieldViewScroll", {other.cardFillColor}); }},
      {"form's content",
       [&] {
         // The content takes its background from the palette and has to be read from there, while
         // the other rows look in a style sheet.
         auto* content = page()->findChild<QWidget*>("CustomerFieldViewContent");
         return content && content->palette().color(QPalette::Window) == QColor::fromRgba(other.cardFillColor);
       }},
      {"street field", [&] { return sheetNames(page(), "CustomerAddressInputFrame", {other.cardFillColor, other.outlineColor}); }},
  });
  // The usual theme is put back on the root once the checks are done.
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
