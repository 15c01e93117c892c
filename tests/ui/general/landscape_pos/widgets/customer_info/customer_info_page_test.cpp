// The customer-info page: the form's fill rules and what Order sends, as tables; then the page
// driven by taps against the fake store server and a fake customer cloud on the loopback: a new
// delivery order with a new customer, a fee and a due time; an open order's update; a customer
// picked from the cards; and an Order pressed again after the store refused the order.
#include "ui/general/landscape_pos/widgets/customer_info/customer_info_page.h"

#include <QRegularExpression>

#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_cloud_support.h"
#include "ui/general/landscape_pos/widgets/customer_info/customer_phone_input.h"
#include "ui/general/landscape_pos/widgets/customer_info/customer_search_view.h"
#include "ui/general/landscape_pos/widgets/customer_info/customer_time_due_input.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"
#include "ui/general/landscape_pos/widgets/pos_main_content.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "ui/shared_widgets/toggle_switch.h"

using namespace landscape;

namespace {

// The second phone and the second address differ from the first in every part a form field shows,
// so a check can tell which entry was chosen. The second address has no state and no postal code
// on purpose of the checks below: those fields must then come out empty or from the branch,
// depending on how the address was picked.
Json _infoAda() {
  return Json{{"id", "c-1"},
              {"fName", "Ada"},
              {"lName", "Lane"},
              {"notes", "Gate code 4"},
              {"phoneNumbers", Json::array({Json{{"id", 1}, {"customerID", "c-1"}, {"phone", "5550102233"}},
                                            Json{{"id", 2}, {"customerID", "c-1"}, {"phone", "5550104455"}, {"extension", "12"}}})},
              {"addresses", Json::array({Json{{"id", 10}, {"street", "12 Larch Lane"}, {"city", "Fairview"}, {"state", "OR"},
                                              {"postalCode", "97024"}, {"index", 0}},
                                         Json{{"id", 11}, {"street", "9 Elm Row"}, {"address2", "Apt 2"}, {"city", "Gresham"},
                                              {"organization", "Kiln Co"}, {"index", 1}}})}};
}

// The phone and address texts encode the second entries of _infoAda: "5550104455" plus "x" plus
// extension "12", and organization, street, second line and city joined by commas. The two spaces
// at the end of the address are what ", state zip" leaves when both parts are empty, so trimming
// the text would change what is compared.
Json _infoOpenOrder(const char* type) {
  Json o = FakeStoreServer::newOrder("o-5");
  o["orderType"] = type;
  o["customerID"] = "c-1";
  o["customerName"] = "Ada Lane";
  o["customerPhone"] = "5550104455x12";
  o["customerAddress"] = "Kiln Co, 9 Elm Row, Apt 2, Gresham,  ";
  o["deliveryFee"] = 3.0;
  o["timeDue"] = "2026-12-17T18:30:00.000";
  return o;
}

// An optional, since the fill rules also take a missing branch. City, state and zip are the three
// parts the form borrows from it.
std::optional<Branch> _infoBranch() {
  return Branch::fromJson(Json{{"id", "b-1"}, {"companyID", "co-1"}, {"city", "Fairview"}, {"state", "OR"}, {"zip", "97024"}});
}

// --- rules as tables ------------------------------------------------------------------------

TEST(CustomerFormFill, RulesAsATable) {
  // The entry with index 0 stands second in the list, so taking the first by position would give
  // "9 Elm Row" and "Troutdale". The right entry has a state but no city or zip, and the gaps are
  // filled part by part: "WA" stays while "Fairview" and "97024" come from the branch.
  Json noCity = _infoAda();
  noCity["addresses"] = Json::array({Json{{"street", "9 Elm Row"}, {"index", 1}, {"city", "Troutdale"}},
                                     Json{{"street", "4 Oak Ct"}, {"index", 0}, {"state", "WA"}}});
  // Two malformed inputs in one row: the address list is absent rather than empty, and the note is
  // an object where a text is expected. Neither may fail the fill; the note becomes empty and the
  // branch supplies city, state and zip.
  Json noAddresses = _infoAda();
  noAddresses.erase("addresses");
  noAddresses["notes"] = Json::object({{"text", "not a text"}});
  // Order of preference, read from the rows: an open order's phone and address win over the
  // customer's defaults, and the branch comes last. An address found through the order keeps its
  // own gaps, so Gresham gets no "OR" from the branch, while a main address has its gaps filled.
  const struct {
    const char* name;
    Json customer;  // null: none selected
    Json order;     // null: no open order
    std::optional<Branch> branch;
    CustomerInfoEntree entree;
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
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Customer::Ptr customer = row.customer.is_null() ? nullptr : Customer::fromJson(row.customer);
    const Order::Ptr order = row.order.is_null() ? nullptr : Order::fromJson(row.order);
    const CustomerFormTexts got = CustomerFieldView::fillTexts(customer, order, row.branch, row.entree);
    // Comparing the texts as one list shows all of them in a single failure. A field left out of a
    // row's expected value is an empty text, and Qt treats null and empty strings as equal, so
    // either one matches.
    EXPECT_EQ(QStringList({got.phone, got.extension, got.fName, got.lName, got.screenNote, got.street, got.street2,
                           got.organization, got.city, got.state, got.zip}),
              QStringList({row.expected.phone, row.expected.extension, row.expected.fName, row.expected.lName,
                           row.expected.screenNote, row.expected.street, row.expected.street2, row.expected.organization,
                           row.expected.city, row.expected.state, row.expected.zip}));
    // The flag is checked apart from the texts. The rows entered for delivery expect it on; those
    // entered for pickup or setting leave it at its default.
    EXPECT_EQ(got.delivery, row.expected.delivery);
  }
}

TEST(CustomerOrderRoad, TheCustomerThatOrderSaves) {
  // The shared starting entry for the rest of this test. Latitude and longitude are left unset
  // here, and the phone carries dashes, as the form shows it.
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
  // A phone that is not saved yet has id 0, while its customer and company ids are filled in at
  // once. The update rows below expect the same 0 for an added phone.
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
  // The counterpart to the unset position above: coordinates that were found must reach the
  // address. The company is left out here, so the call also has to accept a missing one.
  CustomerFormEntry placed = typed;
  placed.latitude = 45.52;
  placed.longitude = -122.68;
  EXPECT_EQ(CustomerFieldView::newCustomer(placed, "abc", std::nullopt).addresses->first()->latitude, 45.52);

  // The expected counts are totals after the update, not numbers of additions. An empty addresses
  // means the customer still has no list at all, and an empty newIndex means no address was added,
  // so there is no index to look at.
  const struct {
    const char* name;
    Json customer;
    QString phone;
    QString street;
    QString street2;
    int phones;
    std::optional<int> addresses;
    std::optional<qint64> newIndex;
  } rows[] = {
      {"the same digits typed with dashes: no phone added", _infoAda(), "555-010-2233", "12 Larch Lane", "", 2, 2, std::nullopt},
      {"a new number and a new street", _infoAda(), "555-010-0000", "1 New St", "", 3, 3, 2},
      {"a known street with another second line is new", _infoAda(), "5550102233", "9 Elm Row", "", 2, 3, 2},
      {"no address list: nothing is added", Json{{"id", "c-9"}, {"fName", "Cy"}}, "555", "1 New St", "", 1, std::nullopt,
       std::nullopt},
  };
  // Matching ignores dashes: "555-010-2233" equals the stored "5550102233", so the count stays 2.
  // An address matches on street and second line together, so "9 Elm Row" without "Apt 2" becomes
  // a third one, with index 2 after 0 and 1. A customer without lists gets the phone but no
  // address.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CustomerFormEntry entry = typed;
    entry.phone = row.phone;
    entry.street = row.street;
    entry.street2 = row.street2;
    // A copy by value, kept so that the result can be compared with the state before the update.
    const Customer before = *Customer::fromJson(row.customer);
    const Customer after = CustomerFieldView::updatedCustomer(before, entry, QString("co-1"));
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.fName, "Bo");
    EXPECT_EQ(after.notes, Json("Side door"));
    EXPECT_EQ(after.phoneNumbers.size(), row.phones);
    // Looks at the last phone just where the row expects one to be added; in the other rows the
    // last phone is an old one with its own id. The added number is stored without dashes.
    if (row.phones > before.phoneNumbers.size()) {
      EXPECT_EQ(after.phoneNumbers.last()->phone, QString(row.phone).remove('-'));
      EXPECT_EQ(after.phoneNumbers.last()->customerID, before.id);
      EXPECT_EQ(after.phoneNumbers.last()->id, 0);
    }
    // Comparing optionals keeps a missing list apart from an empty one, which a plain size of 0
    // would mix up.
    EXPECT_EQ(after.addresses ? std::optional<int>(after.addresses->size()) : std::nullopt, row.addresses);
    if (row.newIndex) {
      EXPECT_EQ(after.addresses->last()->index, row.newIndex);
    }
    // The update must return a changed customer and leave its input alone. The count is taken from
    // a freshly parsed customer, since comparing before with itself would prove nothing.
    EXPECT_EQ(before.phoneNumbers.size(), Customer::fromJson(row.customer)->phoneNumbers.size()) << "the selected one stays";
  }
  // The phone text for the order keeps the dashes of the form, unlike the saved phone number.
  // Extension "9" is appended as "x9"; with no extension the "x" goes too.
  EXPECT_EQ(CustomerFieldView::orderPhone(typed), "555-010-7788x9");
  CustomerFormEntry noExtension = typed;
  noExtension.extension.clear();
  EXPECT_EQ(CustomerFieldView::orderPhone(noExtension), "555-010-7788");
}

// --- the page -------------------------------------------------------------------------------

class CustomerInfoPageTest : public LandscapeTest {
 protected:
  // The base set-up has to run first, because the lines after it use the server. The handlers for
  // locked orders write what was sent into the stored order, so that a later read of the order
  // shows the change; they return no reply of their own.
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    // What the order-entry page asks on its way in.
    server->reply("GET", "/v2/order/prep-time", FakeReply::json(Json{{"value", 20}}));
    // The due time arrives in the JSON body, while the note, the fee and the customer details
    // below arrive in the query string.
    server->onLockedOrder("POST", "/v2/order/due-time", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["timeDue"] = r.json()["dueTime"];
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/order/note", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["note"] = r.query("note").value_or("").toStdString();
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/order/delivery-fee", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["deliveryFee"] = r.query("delivery_fee").value_or("0").toDouble();
      return std::nullopt;
    });
    // A parameter that was not sent is stored as an empty text, so the stored order cannot show
    // whether the address was missing or empty. Checks on that have to look at the request itself.
    server->onLockedOrder("POST", "/api/order/customer", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      order["customerID"] = r.query("customer_id").value_or("").toStdString();
      order["customerName"] = r.query("name").value_or("").toStdString();
      order["customerPhone"] = r.query("phone").value_or("").toStdString();
      order["customerAddress"] = r.query("address").value_or("").toStdString();
      return std::nullopt;
    });
    // A new cloud for each test, so request counts start from zero. Creating a customer is
    // answered with success by default; updates have to be registered per customer id by the tests
    // that need them.
    cloud = std::make_unique<FakeCustomerCloud>();
    fake().reply("POST", "/api/v1/customers", FakeCustomerCloud::envelope(0));
    // 2026-12-17 10:00 local time.
    clock.setNowMicrosUtc(DateTime::fromFields(2026, 12, 17, 10, 0).epochMicros());
    // Ten minutes, far above the longest wait given in these tests, 8000 ms, so a request does not
    // run into the default deadline while a test is still waiting.
    HttpClient::setDefaultDeadlineMs(600000);
  }
  // The cloud goes after the base tear-down, so it is still there if anything calls it while that
  // runs.
  void TearDown() override {
    LandscapeTest::TearDown();
    cloud.reset();
  }
  // Valid between SetUp and TearDown, as it dereferences the cloud without a check.
  FakeCloudServer& fake() const { return *cloud->server; }
  // The home page with a store whose default delivery fee is 4.50, a signed-in staff member and
  // the customer-info page on top.
  void openPage(RouteSettings route) {
    Json data = payload();
    data["posDeliverySetting"] = Json{{"defaultDeliveryFee", 4.5}};
    server->reply("GET", "/api/data", FakeReply::json(data));
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(std::move(route));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
    ASSERT_TRUE(waitFor([&] { return form()->dueTimeInput()->isReady(); }));
    QCoreApplication::processEvents();
  }
  int lookups() const { return int(fake().requests("GET", "/api/v1/customers/pos").size()); }
  // Null while no page is open or another kind of page is on top, which is why the waits test it
  // before asking for more. form() and field() go through it without that test, so call them just
  // while the customer-info page is on top.
  CustomerInfoPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CustomerInfoPage*>(top->widget()) : nullptr;
  }
  CustomerFieldView* form() const { return page()->form(); }
  QLineEdit* field(const QString& name) const { return form()->field(name); }
  // Real key presses are used because setting a line edit's text from code does not emit
  // textEdited and skips the field's handling of single keys. With replace the first key
  // overwrites the old text; otherwise typing goes on at the end. The events are run so that
  // reactions to the text are done on return.
  void type(const QString& name, const QString& text, bool replace = false) {
    QLineEdit* edit = field(name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->setFocus();
    if (replace) edit->selectAll();
    else edit->end(false);
    QTest::keyClicks(edit, text);
    QCoreApplication::processEvents();
  }
  // The store's order calls in the order they came.
  QStringList orderCalls() const {
    static const QStringList paths{"/api/order", "/v2/order/due-time", "/api/order/note", "/api/order/delivery-fee",
                                   "/api/order/customer"};
    QStringList out;
    for (const FakeRequest& r : server->requests())
      if (r.method == "POST" && paths.contains(r.path)) out.append(r.path);
    return out;
  }
  bool onOrderEntry() const { return !pageNames().isEmpty() && pageNames().last() == "TakingOrderRoute"; }
  // The order has to be on the server before it can be locked by its id. After that it is put on
  // screen, and the page pushed next starts from an open order.
  void lockOpenOrder(const Json& order) {
    server->putOrder(order);
    server->lock("pos-1", QString::fromStdString(order["id"].get<std::string>()));
    putOrderOnScreen(order);
  }

  std::unique_ptr<FakeCustomerCloud> cloud;
};

// The whole road: a delivery order started here with a new customer, a fee and a due time
// lands on the order-entry page with all three.
TEST_F(CustomerInfoPageTest, ANewDeliveryOrderWithANewCustomerLandsOnTheOrderEntryPage) {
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
  // The lookup waits until typing has rested. Ten keys therefore lead to one request, sent with
  // the bare digits and not with the dashes shown in the field.
  advance(CustomerPhoneInput::kDebounceMs);
  ASSERT_TRUE(waitFor([&] { return lookups() == 1; }));
  EXPECT_EQ(fake().requests("GET", "/api/v1/customers/pos").last().query("phone"), QString("5550102233"));
  type("extension", "7");
  type("fName", "Ada");
  type("lName", "Lane");
  type("street", "12 Larch Lane");
  // Replaces the default fee already in the field. The digits count as cents, so "650" becomes
  // 6.50.
  type("fee", "650", true);
  EXPECT_EQ(field("fee")->text(), "USD6.50");
  type("orderNote", "Ring twice");
  // The due time: tomorrow at 6:30 in the afternoon, 20 minutes to prepare.
  CustomerTimeDueInput* due = form()->dueTimeInput();
  EXPECT_TRUE(server->requests("GET", "/v2/order/prep-time").isEmpty()) << "a new order asks for no preparation time";
  // The clock stands at 10:00 on December 17, so the 18th is tomorrow. Hour 6 and minute 30 give
  // 6:30 in the morning, and the single flip of the period turns that into 18:30.
  due->datePicker()->chooseDay(QDate(2026, 12, 18));
  due->timePicker()->chooseHour(6);
  due->timePicker()->chooseMinute(30);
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
  // The panel follows the app-wide state, not a call to the page. It must appear as soon as the
  // state is set and go as soon as it is reset, since no events are run before either check.
  map->setCustomerAddressMap(CustomerAddressMapDto{.toggleMap = true, .lng = -122.68, .lat = 45.52});
  ASSERT_NE(page()->search()->routePanel(), nullptr);
  QCoreApplication::processEvents();
  screenshot(window.get(), "customer_info_page_route");
  map->resetCustomerAddressMap();
  EXPECT_EQ(page()->search()->routePanel(), nullptr);

  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));

  // The customer went to the cloud first, with a fresh id and without a position.
  const QList<FakeRequest> created = fake().requests("POST", "/api/v1/customers");
  ASSERT_EQ(created.size(), 1);
  const Json body = created.first().json();
  // The id is made by the page and differs from run to run, so it is read from the creation
  // request and then expected again in the order and in the current customer.
  const QString id = QString::fromStdString(body["id"].get<std::string>());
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
  // The call list just checked shows that there is such a request, but an EXPECT does not stop the
  // test, so the dereference relies on that check having passed.
  const FakeRequest order = *server->last("POST", "/api/order");
  EXPECT_EQ(order.query("order_type"), QString("delivery"));
  EXPECT_EQ(order.query("customer_id"), id);
  EXPECT_EQ(order.query("customer_name"), QString("Ada Lane"));
  // Creating an order sends the phone as shown in the form with its extension; the details call
  // for an open order sends bare digits instead.
  EXPECT_EQ(order.query("customer_phone"), QString("555-010-2233x7"));
  EXPECT_EQ(order.query("customer_address"), QString("12 Larch Lane, Springfield, NY 10001"));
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
  ASSERT_TRUE(shown->timeDue.has_value());
  EXPECT_EQ(shown->timeDue->hour(), 18);
  const auto current = Providers::read<CurrentCustomer>(AppWideProviders::currentCustomer)->state();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->id, id);
  EXPECT_FALSE(Providers::read<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->state().has_value())
      << "the lookup number is cleared after the creation";
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), QStringList({"CustomerInfoRoute", "TakingOrderRoute"}))
      << "the page stays underneath";
}

// The store refuses the first order: the page stays, and the second Order updates the customer
// the first one created instead of creating it again.
TEST_F(CustomerInfoPageTest, OrderAgainAfterARefusedOrderNeverCreatesTheCustomerTwice) {
  // Refuses a single request; the second Order gets the server's usual answer.
  server->replyOnce("POST", "/api/order", FakeReply::text("busy", 500));
  openPage(LandscapePosRouter::customerInfoRoute(QString("pickup")));
  type("phone", "5550107788");
  type("fName", "Bo");
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order", 1, 8000));
  // That something did not happen cannot be waited for, so the page gets time to handle the
  // refusal before the checks that nothing followed. The form must also have stopped saving, or
  // the second tap would meet a form that is still busy.
  settle(300);
  ASSERT_TRUE(waitFor([&] { return !form()->isSaving(); }));
  EXPECT_FALSE(onOrderEntry()) << "no order, no order-entry page";
  EXPECT_EQ(orderCalls(), QStringList({"/api/order"})) << "nothing further is sent";
  ASSERT_EQ(fake().requests("POST", "/api/v1/customers").size(), 1);
  const QString id = QString::fromStdString(fake().requests("POST", "/api/v1/customers").first().json()["id"].get<std::string>());
  // This reply can be registered no sooner, because the path contains the id the page made up
  // during the first try.
  fake().reply("PUT", "/api/v1/customers/" + id, FakeCustomerCloud::envelope(0));
  // Whatever the alert of the refused order left, the form is pressed again.
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_EQ(fake().requests("POST", "/api/v1/customers").size(), 1) << "created once";
  // Waited for on its own: the order-entry page being up does not prove that the update has
  // reached the cloud.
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
  // The local name hides the fixture's open(), hence the this-> in the call below.
  Json open = _infoOpenOrder("delivery");
  Json data = payload();
  data["posDeliverySetting"] = Json{{"defaultDeliveryFee", 4.5}};
  server->reply("GET", "/api/data", FakeReply::json(data));
  this->open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));
  // openPage() does not fit here: the order must be locked and on screen after the sign-in and
  // before the page is pushed. The route by path names no entry kind, so the page takes it from
  // the order's type.
  lockOpenOrder(open);
  nav()->pushRoute(LandscapePosRouter::byPath("/customer-info"));
  ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
  ASSERT_TRUE(waitFor([&] { return page()->selected()->state() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return form()->dueTimeInput()->isReady(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(fake().requests("GET", "/api/v1/customers/c-1").size(), 1);
  EXPECT_EQ(page()->entree(), CustomerInfoEntree::delivery) << "the open order's type";
  EXPECT_FALSE(page()->isNewOrder());
  EXPECT_TRUE(page()->frame()->options().showCustomerButton.value_or(false));
  EXPECT_TRUE(form()->isDelivery());
  EXPECT_TRUE(form()->deliverySwitch()->isReadOnly());
  // The order's 3.00 wins over the store's default of 4.50, which is set above to tell the two
  // apart.
  EXPECT_EQ(form()->deliveryFeeText(), "$3.00") << "the order's own fee";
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
  // Changes the extension alone. The number still matches a saved phone, so the update below keeps
  // two phones, and the details call sends the digits without the 99.
  type("extension", "99", true);
  type("orderNote", "Leave at door");
  screenshot(window.get(), "customer_info_page_open_delivery");

  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_EQ(orderCalls(),
            QStringList({"/api/order/note", "/api/order/delivery-fee", "/v2/order/due-time", "/api/order/customer"}));
  // A missing fee would turn into 0 here and fail, so this also proves that the parameter was
  // sent.
  EXPECT_EQ(server->last("POST", "/api/order/delivery-fee")->query("delivery_fee").value_or("").toDouble(), 3.0);
  const Json dueBody = server->last("POST", "/v2/order/due-time")->json();
  EXPECT_EQ(dueBody["dueTime"], Json("2026-12-17T18:30:00.000")) << "the order's due time, sent again";
  EXPECT_EQ(dueBody["prepMinutes"], 20) << "the store's preparation time";
  const FakeRequest details = *server->last("POST", "/api/order/customer");
  EXPECT_EQ(details.query("customer_id"), QString("c-1"));
  EXPECT_EQ(details.query("name"), QString("Ada Lane"));
  EXPECT_EQ(details.query("phone"), QString("5550104455")) << "no dashes, no extension";
  // The address makes the full round trip: decoded into the fields, then joined again to the same
  // text, down to the two spaces left by the empty state and zip.
  EXPECT_EQ(details.query("address"), QString("Kiln Co, 9 Elm Row, Apt 2, Gresham,  "));
  EXPECT_TRUE(fake().requests("POST", "/api/v1/customers").isEmpty()) << "a known customer is updated";
  ASSERT_TRUE(waitFor([&] { return fake().requests("PUT", "/api/v1/customers/c-1").size() == 1; }));
  const Json updated = fake().requests("PUT", "/api/v1/customers/c-1").first().json();
  EXPECT_EQ(updated["phoneNumbers"].size(), 2u);
  EXPECT_EQ(updated["addresses"].size(), 2u);
}

// Another open order (to go): no address block, and the customer details go without an address.
TEST_F(CustomerInfoPageTest, AnOpenOrderOfAnotherTypeSendsNoAddressNorFee) {
  // Without a customer id there is nobody to fetch, and without a due time there is nothing to
  // send again. The type "to go" is neither delivery nor pickup, so the page opens with the
  // setting entry.
  Json open = _infoOpenOrder("to go");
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
  type("phone", "5550107788");
  type("fName", "Cy");
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  EXPECT_EQ(orderCalls(), QStringList({"/api/order/customer"})) << "no note, fee or due time to send";
  const FakeRequest details = *server->last("POST", "/api/order/customer");
  EXPECT_EQ(details.query("name"), QString("Cy"));
  EXPECT_EQ(details.query("phone"), QString("5550107788"));
  // The parameter must be absent, not empty, so the check is on its presence.
  EXPECT_FALSE(details.query("address").has_value());
  ASSERT_EQ(fake().requests("POST", "/api/v1/customers").size(), 1);
  // An open order without a known customer gets a newly created one, and the details call must
  // carry the id from that creation.
  EXPECT_EQ(details.query("customer_id"),
            QString::fromStdString(fake().requests("POST", "/api/v1/customers").first().json()["id"].get<std::string>()));
}

// A card picked from the search fills the form; New customer empties it again; Order with the
// picked customer and a new street adds that address and sends it as the order's.
TEST_F(CustomerInfoPageTest, APickedCustomerFillsTheFormAndANewStreetIsAdded) {
  // The search sends whatever was typed as the phone parameter, even a name. Any text but "Ada"
  // gets an empty list, so a later lookup for the picked phone number would find nobody.
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest& r) {
    if (r.query("phone") == QString("Ada")) return FakeCustomerCloud::envelope(0, Json::array({_infoAda()}));
    return FakeCustomerCloud::envelope(0, Json::array());
  });
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));
  openPage(LandscapePosRouter::customerInfoRoute(QString("delivery")));
  QLineEdit* search = page()->search()->input()->field();
  search->setFocus();
  QTest::keyClicks(search, "Ada");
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
  // The search field now holds the phone number, but the earlier result is still shown. The second
  // pick further down depends on that.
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
  // Replaces the street the picked customer brought and leaves city, state and zip as filled.
  // Street and second line no longer match a saved address, so the update adds a third one and the
  // order is sent with it.
  type("street", "1 New St", true);
  tap(page(), "CustomerFieldViewOrder");
  ASSERT_TRUE(waitFor([&] { return onOrderEntry(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return fake().requests("PUT", "/api/v1/customers/c-1").size() == 1; }));
  const Json updated = fake().requests("PUT", "/api/v1/customers/c-1").first().json();
  ASSERT_EQ(updated["addresses"].size(), 3u);
  EXPECT_EQ(updated["addresses"][2]["street"], Json("1 New St"));
  EXPECT_EQ(updated["addresses"][2]["index"], 2);
  EXPECT_EQ(server->last("POST", "/api/order")->query("customer_address"), QString("1 New St, Fairview, OR 97024"))
      << "with the city, state and zip the picked customer brought";
  EXPECT_EQ(server->last("POST", "/api/order")->query("customer_id"), QString("c-1"));
  // Nobody touched the fee, so the store's default goes out with the order.
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/order")->query("delivery_fee").value_or("0").toDouble(), 4.5);
}

}  // namespace
