// The customer page against a fake customer cloud (HTTPS on the loopback) on virtual time:
// finding a customer by phone, editing and saving what was typed, creating versus updating,
// the save result's messages, the address cards with the map, and the membership and
// house-account sections, each driven by taps as a cashier would.
#include "ui/front_ends/landscape/pages/customer_page/customer_page_test_support.h"

namespace {


// --- rules as tables --------------------------------------------------------------------------

TEST(CustomerPageRules, PhoneMaskAndListTexts) {
  // Digits are grouped three, three and four, and whatever follows the tenth is cut: 5550102233999
  // becomes 555-010-2233. A text that already has its dashes comes out the same, so masking twice
  // does no harm, and groups not yet reached add no dash.
  const struct {
    const char* typed;
    const char* masked;
    const char* digits;
  } masks[] = {{"5550102233", "555-010-2233", "5550102233"},
               {"555-010-2233", "555-010-2233", "5550102233"},
               {"55", "55", "55"},
               {"5550102233999", "555-010-2233", "5550102233"},
               {"", "", ""}};
  for (const auto& m : masks) {
    SCOPED_TRACE(m.typed);
    EXPECT_EQ(CustomerPhoneMask::mask(m.typed), m.masked);
    EXPECT_EQ(CustomerPhoneMask::unmask(m.typed), m.digits);
  }
  // The address with index 0 is used wherever it stands in the list, and the first one wins when
  // two have it. The grid and table texts differ when only a city is known: the grid shows
  // "Fairview", the table ", Fairview". A street of blanks leaves its comma behind in both.
  const struct {
    const char* name;
    Json customer;
    QString phone;
    QString grid;
    QString table;
  } rows[] = {
      {"ten digits, two addresses, the second the main one",
       _customerRow("c1", "Ada", "5550102233",
                    Json::array({_addressRow(1, "9 Elm Row", 1), Json{{"street", "12 Larch Lane"}, {"index", 0}, {"city", "Fairview"},
                                                                      {"organization", "Kiln Co"}, {"address2", "Apt 2"}}})),
       "555-010-2233", "Kiln Co, 12 Larch Lane, Apt 2, Fairview", "Kiln Co, 12 Larch Lane, Apt 2, Fairview"},
      {"five digits stay unformatted; only a city", _customerRow("c2", "Bo", "55501", Json::array({Json{{"city", "Fairview"}}})),
       "55501", "Fairview", ", Fairview"},
      {"no phone entries, blank parts left out",
       Json{{"id", "c3"}, {"fName", "Cy"}, {"addresses", Json::array({Json{{"street", "  "}, {"state", "OR"}, {"postalCode", "97024"}}})}},
       "", ", OR, 97024", ", OR, 97024"},
      {"two main addresses: the first of the list",
       _customerRow("c4", "Di", "5550102", Json::array({_addressRow(1, "First St", 0), _addressRow(2, "Second St", 0)})),
       "555-010-2", "First St, Fairview, OR, 97024", "First St, Fairview, OR, 97024"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Customer c = *Customer::fromJson(row.customer);
    EXPECT_EQ(CustomerPageCustomerList::getPhoneNumber(c), row.phone);
    EXPECT_EQ(CustomerPageCustomerList::getAddress(c, true), row.grid);
    EXPECT_EQ(CustomerPageCustomerList::getAddress(c, false), row.table);
  }
}

TEST(CustomerPageRules, AddressIndexRules) {
  // Builds new address objects for every row, so a move that changed the objects it was given
  // could not spill over into another row.
  const auto list = [](std::initializer_list<std::pair<const char*, std::optional<qint64>>> entries) {
    CustomerAddressRules::List out;
    for (const auto& [street, index] : entries)
      out.append(std::make_shared<CustomerAddress>(CustomerAddress{.street = QString(street), .index = index}));
    return out;
  };
  const auto shown = [](const CustomerAddressRules::List& l) {
    QStringList out;
    for (const auto& a : l) out.append(a->street.value_or("") + ":" + (a->index ? QString::number(*a->index) : "none"));
    return out;
  };
  // A move changes the order and the indexes together. In the last row B steps from 7 to 6, and A
  // ends with 1, the position B had in the list. The result is in card order and need not be in
  // index order, as 6 stands before 1. An address without an index can't be moved.
  const struct {
    const char* name;
    CustomerAddressRules::List list;
    int position;
    const char* direction;
    QStringList expected;
  } moves[] = {
      {"B up takes A's place", list({{"A", 0}, {"B", 1}}), 1, "up", {"B:0", "A:1"}},
      {"A down", list({{"A", 0}, {"B", 1}, {"C", 2}}), 0, "down", {"B:0", "A:1", "C:2"}},
      {"the first card up changes nothing", list({{"A", 0}, {"B", 1}}), 0, "up", {"A:0", "B:1"}},
      {"the last card down changes nothing", list({{"A", 0}, {"B", 1}}), 1, "down", {"A:0", "B:1"}},
      {"an address without index stays", list({{"A", 0}, {"B", std::nullopt}}), 1, "up", {"A:0", "B:none"}},
      {"indexes out of step move by one", list({{"A", 4}, {"B", 7}}), 1, "up", {"B:6", "A:1"}},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(shown(CustomerAddressRules::moved(m.list, m.position, m.direction)), m.expected);
  }
  const Customer none = *Customer::fromJson(Json{{"id", "c9"}});
  // A new address starts with id 0, the customer's id, coordinates of zero and no street at all.
  // Its index is the next free place: 0 for a customer without an address list, and 2 for one
  // whose addresses hold 0 and 1.
  const CustomerAddress::Ptr first = CustomerAddressRules::newAddress(none);
  EXPECT_EQ(first->id, 0);
  EXPECT_EQ(first->customerID, QString("c9"));
  EXPECT_EQ(first->latitude, 0.0);
  EXPECT_EQ(first->longitude, 0.0);
  EXPECT_EQ(first->index, 0);
  EXPECT_FALSE(first->street.has_value());
  const Customer two = *Customer::fromJson(Json{{"id", "c9"}, {"addresses", Json::array({_addressRow(1, "A", 0), _addressRow(2, "B", 1)})}});
  EXPECT_EQ(CustomerAddressRules::newAddress(two)->index, 2);
}

TEST(CustomerPageRules, CardMaskingBillingDaysAndSaveMessages) {
  // The last four characters are kept behind four asterisks, so 6006001234 shows ****1234. A
  // shorter number such as 123 appears whole after the asterisks, while an empty or missing card
  // gives an empty text.
  const struct {
    std::optional<QString> card;
    const char* shown;
  } cards[] = {{QString("6006001234"), "****1234"}, {QString("123"), "****123"}, {QString("1234"), "****1234"},
               {QString(""), ""},                   {std::nullopt, ""}};
  for (const auto& c : cards) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(CustomerPageCustomerMembership::maskCard(c.card), c.shown);
  }
  const QStringList& labels = CustomerPageHouseAccount::billingDayLabels();
  // A hard check, because the lines below index up to 21 and reading past the end of the list
  // would stop the whole run.
  ASSERT_EQ(labels.size(), 22);
  EXPECT_EQ(labels[1], "1st");
  EXPECT_EQ(labels[2], "2nd");
  EXPECT_EQ(labels[3], "3rd");
  EXPECT_EQ(labels[11], "11th");
  EXPECT_EQ(labels[21], "21th");
  // A stored 0 counts as day 1, and days 1 to 21 stand for themselves. Values outside that range,
  // such as 22 or -3, and a missing value give no day at all; they are not moved to the nearest
  // valid one.
  const struct {
    std::optional<qint64> stored;
    std::optional<int> shown;
  } days[] = {{0, 1}, {1, 1}, {21, 21}, {22, std::nullopt}, {25, std::nullopt}, {-3, std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& d : days) EXPECT_EQ(CustomerPageHouseAccount::shownBillingDay(d.stored), d.shown);
  ASSERT_TRUE(Translations::instance().load());
  // An empty message and a missing one are different cases: the empty one stays empty, while the
  // missing one gets the general text.
  const struct {
    std::optional<QString> message;
    const char* shown;
  } messages[] = {{QString("fName is required"), "Please fill in all required fields"},
                  {std::nullopt, "Something wrong. Please try later."},
                  {QString("Phone already in use"), "Phone already in use"},
                  {QString(""), ""}};
  for (const auto& m : messages) {
    SCOPED_TRACE(m.shown);
    EXPECT_EQ(CustomerPageCustomerInfo::failureText(m.message), m.shown);
  }
  // The id is sixteen lowercase hex digits. Raising the first argument by one, with the same
  // company, already gives another id.
  const QString id = CustomerPageCustomerInfo::newCustomerId(1718000000123456, "company-1");
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_NE(id, CustomerPageCustomerInfo::newCustomerId(1718000000123457, "company-1"));
}

TEST_F(CustomerPageTest, FindsACustomerByPhoneAndSavesWhatWasTyped) {
  // The address with index 1 is listed before the one with index 0, so finding Larch Lane first in
  // the record below can only come from sorting.
  const Json ada = _customerRow("c-1", "Ada", "5550102233",
                                Json::array({_addressRow(11, "9 Elm Row", 1), _addressRow(10, "12 Larch Lane", 0)}));
  // Three customers share the phone number, which makes it matter which one the page opens: it
  // takes the first in the cloud's order.
  answerSearches(Json::array({ada, _customerRow("c-2", "Bo", "5550102233"), _customerRow("c-3", "Cy", "5550102233")}),
                 "5550102233");
  Json found = ada;
  found.erase("addresses");  // the list's record brings them
  found["email"] = "ada@example.com";
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, found));
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));

  const CustomerPageLoggedLines logged;
  openPage(QString("555-010-2233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists() && record() && record()->id == "c-1"; }));
  // The search by the phone the page was opened with (under load the page's first list of
  // everyone may be asked before it).
  QList<FakeRequest> lookups;
  // Requests with an empty phone belong to the general list and may arrive first, so they are left
  // out before the first lookup is examined. A lookup by phone carries no limit, whereas the
  // general list asks for 20.
  for (const FakeRequest& r : cloudRequests("GET", "/api/v1/customers/pos"))
    if (!r.query("phone").value_or(QString()).isEmpty()) lookups << r;
  ASSERT_FALSE(lookups.isEmpty());
  EXPECT_EQ(lookups.first().query("phone"), QString("5550102233")) << "the digits without the dashes";
  EXPECT_FALSE(lookups.first().hasQueryKey("limit"));
  EXPECT_EQ(page()->selected()->state()->fName, "Ada") << "the first customer the cloud listed";
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/find").last().query("searchTerm"), QString("c-1"));
  ASSERT_TRUE(record()->addresses.has_value());
  ASSERT_EQ(record()->addresses->size(), 2);
  EXPECT_EQ(record()->addresses->first()->street, QString("12 Larch Lane")) << "sorted by index";
  EXPECT_NE(info()->form()->membership(), nullptr) << "a stored customer shows the account sections";
  EXPECT_NE(info()->form()->houseAccount(), nullptr);
  // The list itself shows the first customers of the store until something is typed.
  ASSERT_TRUE(waitFor([&] { return page()->list()->customers().size() == 1; }));
  screenshot(window.get(), "customer_page_found_by_phone");

  // Typing the first name letter by letter writes it once, with the whole name. (The holder
  // may change for other reasons meanwhile, a late answer of the page's own fetches: what
  // counts is which first names it held.)
  QStringList namesHeld{record()->fName};
  const QMetaObject::Connection heard = QObject::connect(
      info()->customer().get(), &StateHolder::changed, [&] {
        if (record() && namesHeld.last() != record()->fName) namesHeld << record()->fName;
      });
  type("CustomerPageFirstNameField", "Bea", true);
  // 400 ms and then 100 ms make up the 500 ms wait after the last key, so the record is checked on
  // both sides of that limit.
  advance(400);
  EXPECT_EQ(record()->fName, "Ada") << "still within the wait";
  advance(100);
  EXPECT_EQ(record()->fName, "Bea");
  // The lambda refers to a local list and would go on recording during the later edits, so it is
  // cut off before the names are compared.
  QObject::disconnect(heard);
  EXPECT_EQ(namesHeld, (QStringList{"Ada", "Bea"}));

  // Two fields typed within the same half second each reach the record.
  type("CustomerPageLastNameField", "ton");
  advance(200);
  type("CustomerPageEmailField", "ada@kiln.example", true);
  advance(500);
  EXPECT_EQ(record()->lName, "Laneton");
  EXPECT_EQ(record()->email, QString("ada@kiln.example"));

  // Save right after typing sends what was typed: the note, a new address's street.
  press(page(), "CustomerPageAddAddress");
  // The customer has cards 0 and 1, so the added one is card 2. No time is advanced between this
  // typing and Save, so the street and the note reach the request only if Save writes pending
  // edits first.
  type("CustomerPageAddress-street-2Field", "3 Kiln Yard");
  auto* note = page()->findChild<QPlainTextEdit*>("CustomerPageScreenNoteBox");
  ASSERT_NE(note, nullptr);
  note->setFocus();
  QTest::keyClicks(note, "Gate 4");
  ASSERT_EQ(note->toPlainText(), "Gate 4");
  press(page(), "CustomerPageSave");
  // Read before the clock moves, which shows that the press itself writes the note and not the
  // sending 300 ms later.
  EXPECT_EQ(record()->notes, "Gate 4") << "written when Save is pressed";
  advance(300);
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty(); }));
  const Json sent = cloudRequests("PUT", "/api/v1/customers/c-1").first().json();
  EXPECT_EQ(sent["fName"], "Bea");
  EXPECT_EQ(sent["notes"], "Gate 4");
  ASSERT_EQ(sent["addresses"].size(), 3u);
  EXPECT_EQ(sent["addresses"][2]["street"], "3 Kiln Yard");
  EXPECT_EQ(sent["addresses"][2]["index"], 2);
  EXPECT_FALSE(cloudRequests("PUT", "/api/v1/customers/c-1").first().hasQueryKey("update_houseaccount"));

  // The success alert; closing it renews the refresh key and the list searches again.
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), "Save");
  // Cleared before the alert is closed, so that a list request seen afterwards can only come from
  // the refresh that closing it sets off.
  fake().clearRequests();
  press(alert(), "alertOkButton");
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("GET", "/api/v1/customers/pos").isEmpty(); }));
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/pos").first().query("phone"), QString(""))
      << "the list's own term, nothing typed";
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/pos").first().query("limit"), QString("20"));
  EXPECT_EQ(logged.holding({"5550102233", "555-010-2233", "Bea", "Larch", "Kiln", "Gate 4"}), QStringList{})
      << "nothing of the customer's record beyond its id reaches a log line";
}

TEST_F(CustomerPageTest, ANewCustomerIsCreatedThenUpdated) {
  fake().reply("POST", "/api/v1/customers", FakeCustomerCloud::envelope(0, Json::object()));
  openPage();
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/pos").first().query("limit"), QString("20"));
  EXPECT_FALSE(info()->exists());
  // The id is made before anything is saved. The same one must appear in the POST and in the
  // address of the later PUT, or the second save would reach another customer.
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(record()->id.value_or("")).hasMatch());
  ASSERT_EQ(info()->form()->phoneRows().size(), 1);
  EXPECT_EQ(info()->form()->membership(), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>("CustomerPageOrderHistory")->isVisible(), false) << "no selected customer";

  // The phone dialog masks the digits; the record keeps them bare; the list searches them.
  fake().clearRequests();
  press(page(), "CustomerPagePhone-0");
  // The dialog shows 555-010-2233 while the record keeps 5550102233. The bare digits are also what
  // the list searches for, so the mask must not leak into the record.
  enterOnPopup("5550102233");
  EXPECT_EQ(record()->phoneNumbers.first()->phone, QString("5550102233"));
  EXPECT_EQ(info()->form()->phoneRows().first()->phoneText(), "555-010-2233");
  ASSERT_TRUE(waitFor([&] { return searchedFor("5550102233"); }));

  // Two digits clear the lookup phone.
  auto lookup = AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  press(page(), "CustomerPageAddPhone");
  ASSERT_TRUE(waitFor([&] { return info()->form()->phoneRows().size() == 2; }));
  press(page(), "CustomerPagePhone-1");
  enterOnPopup("12");
  EXPECT_EQ(record()->phoneNumbers[1]->phone, QString("12"));
  EXPECT_FALSE(lookup->state().has_value());
  press(page(), "CustomerPageAddPhone");
  ASSERT_TRUE(waitFor([&] { return info()->form()->phoneRows().size() == 3; }));
  // The second row holds "12" and the third is empty. Once the middle one is removed, row 1 has no
  // phone, which shows that the right entry went and not just the last one.
  press(page(), "CustomerPageRemovePhone-1");
  ASSERT_TRUE(waitFor([&] { return info()->form()->phoneRows().size() == 2; }));
  EXPECT_FALSE(record()->phoneNumbers[1]->phone.has_value()) << "the former third row moved up";

  // The first save creates the customer ("Guest" for an empty first name), without empty phones.
  const QString id = record()->id.value_or("");
  press(page(), "CustomerPageSave");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("POST", "/api/v1/customers").isEmpty(); }));
  const Json created = cloudRequests("POST", "/api/v1/customers").first().json();
  EXPECT_EQ(created["id"], id.toStdString());
  // The first name was left empty, and "Guest" is filled in for the request. The record still has
  // two phone rows at this point, of which only the one with a number is sent.
  EXPECT_EQ(created["fName"], "Guest");
  ASSERT_EQ(created["phoneNumbers"].size(), 1u) << "the empty row is left out";
  EXPECT_EQ(created["phoneNumbers"][0]["phone"], "5550102233");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  press(alert(), "alertOkButton");
  ASSERT_TRUE(waitFor([&] { return info()->form()->membership() != nullptr; }));
  // This flag makes the next save an update, so it has to be true before Save is pressed again.
  EXPECT_TRUE(info()->exists());

  // The second save updates the same id.
  fake().reply("PUT", "/api/v1/customers/" + id, FakeCustomerCloud::envelope(0));
  press(page(), "CustomerPageSave");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("PUT", "/api/v1/customers/" + id).isEmpty(); }));
  // The requests have not been cleared since the first save, so a count of one means that the
  // second save sent no further POST.
  EXPECT_EQ(cloudRequests("POST", "/api/v1/customers").size(), 1);
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  press(alert(), "alertOkButton");
}


// The lookup of a newly chosen customer fails: the form does not go on showing the customer
// chosen before (whose record a Save would then change) while the choice names another; the
// choice is dropped, the form cleared and the failure shown.
TEST_F(CustomerPageTest, AFailedLookupOfTheChosenCustomerClearsTheFormAndSaysSo) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  const Json bo = _customerRow("c-2", "Bo", "5550104455");
  fake().reply("GET", "/api/v1/customers/pos", FakeCustomerCloud::envelope(0, Json::array({ada, bo})));
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage();
  ASSERT_TRUE(waitFor([&] { return page()->list()->customers().size() == 2; }));
  // The list already holds both customers, but their cards must also be drawn before one can be
  // pressed by name.
  pump();
  press(page(), "CustomerPageCustomerCard-0");
  ASSERT_TRUE(waitFor([&] { return info()->exists() && record() && record()->id == "c-1"; }));

  // The reply is changed only after Ada has loaded, so her record is in the form when Bo's lookup
  // breaks off without an answer.
  fake().reply("GET", "/api/v1/customers/find", FakeReply::dropped());
  press(page(), "CustomerPageCustomerCard-1");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), "The customer did not load. Choose the customer again.");
  EXPECT_EQ(page()->selected()->state(), nullptr) << "no customer stays chosen";
  EXPECT_FALSE(info()->exists());
  // The form is left with a fresh record and not with none, so the pointer is checked before its
  // id is compared with Ada's.
  ASSERT_NE(record(), nullptr);
  EXPECT_NE(record()->id, std::optional<QString>("c-1")) << "the form no longer shows the customer chosen before";
}

}  // namespace
