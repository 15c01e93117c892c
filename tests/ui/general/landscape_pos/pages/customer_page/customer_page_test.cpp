// The customer page against a fake customer cloud (HTTPS on the loopback) on virtual time:
// finding a customer by phone, editing and saving what was typed, creating versus updating,
// the save result's messages, the address cards with the map, and the membership and
// house-account sections, each driven by taps as a cashier would.
#include "ui/general/landscape_pos/pages/customer_page/customer_page.h"

#include <QComboBox>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>

#include "platform/embedded_web_view.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_cloud_support.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_customer_address.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_customer_form.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_customer_info.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_customer_list.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_customer_membership.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_customer_phone_input.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_form_text_input.h"
#include "ui/general/landscape_pos/pages/customer_page/customer_page_house_account.h"
#include "ui/general/landscape_pos/widgets/dialogs/confirm_alert.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/icon_button.h"

using namespace landscape;

namespace {

// Builds the JSON of one customer as the cloud sends it: a fixed company, last name and phone
// entry id, so rows differ by id, first name, phone and addresses. The last argument defaults to a
// JSON null, which stands for "no addresses given".
Json _customerRow(const char* id, const char* first, const char* phone, Json addresses = nullptr) {
  Json row{{"id", id},          {"companyID", "d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90"},
           {"fName", first},    {"lName", "Lane"},
           {"phoneNumbers", Json::array({Json{{"id", 7}, {"customerID", id}, {"phone", phone}}})}};
  // With a null argument the key is left out altogether rather than sent as null, so the tests
  // also cover a record that has no addresses entry at all.
  if (!addresses.is_null()) row["addresses"] = addresses;
  return row;
}

// Every message the program logs while it lives.
class CustomerPageLoggedLines {
 public:
  // The object is made current before the handler goes in, so the first message already finds a
  // list to go to. One instance may live at a time: a second would store _handle itself as the
  // previous handler, and _handle would then call itself without end.
  CustomerPageLoggedLines() {
    _current = this;
    _previous = qInstallMessageHandler(&CustomerPageLoggedLines::_handle);
  }
  // The reverse order of the constructor: first the former handler is put back, then the pointer
  // is cleared, so a message logged meanwhile does not reach a handler whose object is going away.
  ~CustomerPageLoggedLines() {
    qInstallMessageHandler(_previous);
    _current = nullptr;
  }
  // The lines that hold any of the texts.
  QStringList holding(const QStringList& texts) const {
    // Messages can be logged from other threads while the test reads the list, hence the lock; the
    // mutex is mutable so that this const method can take it.
    QMutexLocker lock(&_mutex);
    QStringList out;
    // A line that holds two of the texts is returned twice. That does no harm to the tests, which
    // compare the result with an empty list. The match is case-sensitive.
    for (const QString& line : _lines)
      for (const QString& text : texts)
        if (line.contains(text)) out.append(line);
    return out;
  }

 private:
  // Static because qInstallMessageHandler takes a plain function pointer without an object;
  // _current leads back to the instance.
  static void _handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (_current) {
      QMutexLocker lock(&_current->_mutex);
      _current->_lines.append(text);
    }
    // The message still goes to the handler that was there before, so recording takes nothing away
    // from the normal output. The lock has been released by now, so the former handler runs
    // without it.
    if (_previous) _previous(type, context, text);
  }
  static inline CustomerPageLoggedLines* _current = nullptr;
  static inline QtMessageHandler _previous = nullptr;
  mutable QMutex _mutex;
  QStringList _lines;
};

// The map's web view: it keeps the addresses it is asked to load.
class CustomerPageFakeMapView : public EmbeddedWebView {
 public:
  // The list is shared with the test, which can read the loaded addresses without holding the view
  // and even after the view is gone.
  explicit CustomerPageFakeMapView(std::shared_ptr<QList<QUrl>> loaded) : _loaded(std::move(loaded)) {}
  QCoro::Task<bool> initialize() override { co_return true; }
  void loadUrl(const QUrl& url) override { _loaded->append(url); }
  QWidget* widget() override {
    // The label is made on first use. The QPointer turns null when Qt deletes the label, for
    // example along with a parent widget, so a later call makes a new one instead of returning a
    // dangling pointer.
    if (!_view) _view = new QLabel(QStringLiteral("map"));
    return _view;
  }

 private:
  std::shared_ptr<QList<QUrl>> _loaded;
  QPointer<QLabel> _view;
};

// City, state and postal code are the same in each row, so a test tells two addresses apart by
// street and index. An expected text such as "First St, Fairview, OR, 97024" takes its tail from
// here.
Json _addressRow(qint64 id, const char* street, qint64 index) {
  return Json{{"id", id}, {"street", street}, {"city", "Fairview"}, {"state", "OR"}, {"postalCode", "97024"}, {"index", index}};
}

// --- rules as tables --------------------------------------------------------------------------

TEST(CustomerPageRules, PhoneMaskAndListTexts) {
  // The mask groups digits as 3-3-4 and drops what goes beyond ten: "5550102233999" becomes
  // "555-010-2233". Input that already has dashes comes out unchanged, so masking twice does no
  // harm, and unmask gives the bare digits from either form.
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
  // Each row gives a customer with the phone and the address text in both views. The main address
  // is the one with index 0, wherever it stands in the list. The two views differ in the second
  // row: with just a city the grid shows "Fairview" and the table ", Fairview". Seven digits are
  // already grouped ("555-010-2"), while five stay as they are.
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
    // The result of fromJson is dereferenced without a check, so each customer in the table has to
    // be one that it accepts.
    const Customer c = *Customer::fromJson(row.customer);
    EXPECT_EQ(CustomerPageCustomerList::getPhoneNumber(c), row.phone);
    EXPECT_EQ(CustomerPageCustomerList::getAddress(c, true), row.grid);
    EXPECT_EQ(CustomerPageCustomerList::getAddress(c, false), row.table);
  }
}

TEST(CustomerPageRules, AddressIndexRules) {
  // Builds new address objects on each call. The list holds shared pointers, so a move that
  // changed an address in place could not spoil the input of another table row.
  const auto list = [](std::initializer_list<std::pair<const char*, std::optional<qint64>>> entries) {
    CustomerAddressRules::List out;
    for (const auto& [street, index] : entries)
      out.append(std::make_shared<CustomerAddress>(CustomerAddress{.street = QString(street), .index = index}));
    return out;
  };
  // Turns a list into texts such as "B:0", or "B:none" for an address without index, so one
  // comparison covers both the order of the cards and their indexes.
  const auto shown = [](const CustomerAddressRules::List& l) {
    QStringList out;
    for (const auto& a : l) out.append(a->street.value_or("") + ":" + (a->index ? QString::number(*a->index) : "none"));
    return out;
  };
  // The result is in card order, not sorted by index. In the last row B stands at position 1 with
  // index 7: moved up it gets 7 - 1 = 6 and comes first, while A drops its 4 for 1, the position B
  // left. With indexes in step, as in the first row, this is a plain swap.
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
  // A new address for a customer without any: it already belongs to the customer, has id 0 and
  // coordinates 0.0, and takes index 0, which makes it the main address. The street is unset, not
  // an empty string.
  const CustomerAddress::Ptr first = CustomerAddressRules::newAddress(none);
  EXPECT_EQ(first->id, 0);
  EXPECT_EQ(first->customerID, QString("c9"));
  EXPECT_EQ(first->latitude, 0.0);
  EXPECT_EQ(first->longitude, 0.0);
  EXPECT_EQ(first->index, 0);
  EXPECT_FALSE(first->street.has_value());
  const Customer two = *Customer::fromJson(Json{{"id", "c9"}, {"addresses", Json::array({_addressRow(1, "A", 0), _addressRow(2, "B", 1)})}});
  // With indexes 0 and 1 in use the new address gets 2, so it goes to the end and the main address
  // stays the same.
  EXPECT_EQ(CustomerAddressRules::newAddress(two)->index, 2);
}

TEST(CustomerPageRules, CardMaskingBillingDaysAndSaveMessages) {
  // Four stars are put before the last four characters whatever the length, so a card of three
  // still shows all of them: "****123". An empty or absent card gives an empty text without stars.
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
  // Day n sits at index n, so days 1 to 21 need 22 entries. The size is asserted because the lines
  // below index up to 21.
  ASSERT_EQ(labels.size(), 22);
  EXPECT_EQ(labels[1], "1st");
  EXPECT_EQ(labels[2], "2nd");
  EXPECT_EQ(labels[3], "3rd");
  EXPECT_EQ(labels[11], "11th");
  EXPECT_EQ(labels[21], "21th");
  const struct {
    std::optional<qint64> stored;
    std::optional<int> shown;
  } days[] = {{0, 1}, {1, 1}, {21, 21}, {22, std::nullopt}, {25, std::nullopt}, {-3, std::nullopt}, {std::nullopt, std::nullopt}};
  // A stored 0 is shown as day 1, and 1 to 21 stand for themselves. A value outside that range,
  // such as 22 or -3, shows no day, just as an absent one does.
  for (const auto& d : days) EXPECT_EQ(CustomerPageHouseAccount::shownBillingDay(d.stored), d.shown);
  const struct {
    std::optional<QString> message;
    const char* shown;
  } messages[] = {{QString("fName is required"), "Please fill in all required fields"},
                  {std::nullopt, "Something wrong. Please try later."},
                  {QString("Phone already in use"), "Phone already in use"},
                  {QString(""), ""}};
  // An absent message and an empty one differ: the first gets the general text, the second stays
  // empty. A message saying that a field is required is replaced by wording for the cashier, and
  // another one passes through unchanged.
  for (const auto& m : messages) {
    SCOPED_TRACE(m.shown);
    EXPECT_EQ(CustomerPageCustomerInfo::failureText(m.message), m.shown);
  }
  // The id is 16 lowercase hexadecimal digits. The next check raises the number by one for the
  // same company and expects another id, so two customers made one step apart do not share one.
  const QString id = CustomerPageCustomerInfo::newCustomerId(1718000000123456, "company-1");
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_NE(id, CustomerPageCustomerInfo::newCustomerId(1718000000123457, "company-1"));
}

// --- the page ------------------------------------------------------------------------------

class CustomerPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the lines below already use its server.
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    // Two requests outside the subject of these tests get fixed answers: log uploads are accepted
    // with an empty 200, and the order schedule is answered with 404.
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    cloud = std::make_unique<FakeCustomerCloud>();
    // The cloud answers on real time while the tests move the clock on by whole waits: a
    // request's own deadline must not run out under a search still on its way.
    HttpClient::setDefaultDeadlineMs(600000);
  }
  void TearDown() override {
    // The base is torn down while the fake cloud still stands, and the cloud goes last, so a
    // request still open during the teardown does not lose its server first.
    LandscapeTest::TearDown();
    // An installed factory belongs to the class, not to a view, so it would outlast the test and
    // serve fake maps to the next one. The flag limits the reset to tests that installed one.
    if (fakeMapView) EmbeddedWebView::installFactory({});
    cloud.reset();
  }
  FakeCloudServer& fake() const { return *cloud->server; }
  // Runs the event loop several times because handling one event can queue another, for instance a
  // change that rebuilds a section in a later turn. It does not advance the virtual clock, so
  // delayed writes stay pending.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // Gives null when no page is on top or when the top page is another one. Tests that push or pop
  // routes therefore wait for page() before using it.
  CustomerPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CustomerPage*>(top->widget()) : nullptr;
  }
  // Dereferences page() unchecked, so this and record() may be called only while the customer page
  // is on top.
  CustomerPageCustomerInfo* info() const { return page()->info(); }
  // Reads the holder anew on each call. The page may put another record in the holder, so the
  // tests ask again after each step instead of keeping the pointer.
  Customer::Ptr record() const { return info()->customer()->state(); }
  // Opens the page as a signed-in staff member, with a phone to look up or without one. An ASSERT
  // that fails in here ends this helper but not the test that called it.
  void openPage(std::optional<QString> phone = std::nullopt) {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::customerRoute(std::move(phone)));
    // The page has to be ready before its list is touched, hence two waits in this order; the
    // second dereferences page() without a check.
    ASSERT_TRUE(waitFor([&] { return page() && page()->isReady(); }));
    ASSERT_TRUE(waitFor([&] { return page()->list()->isLoaded(); }));
    pump();
  }
  QList<FakeRequest> cloudRequests(const QByteArray& method, const QString& path) const { return fake().requests(method, path); }
  // Looks through the recorded requests since the last clearRequests(), not just the newest, as
  // other searches may have followed the one in question.
  bool searchedFor(const QString& phone) const {
    for (const FakeRequest& r : cloudRequests("GET", "/api/v1/customers/pos"))
      if (r.query("phone") == phone) return true;
    return false;
  }
  // Types into a field of the form, key by key; `replace` types over what it holds.
  void type(const QString& field, const QString& text, bool replace = false) {
    auto* edit = page()->findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setFocus();
    // With the text selected, the first key replaces it. Otherwise the cursor goes to the end
    // without selecting anything, so the keys are appended: "ton" typed after "Lane" gives
    // "Laneton".
    if (replace) edit->selectAll();
    else edit->end(false);
    // Typing does not move the virtual clock, so the form's delayed write is still waiting on
    // return. A test that wants it in the record has to advance the clock itself.
    QTest::keyClicks(edit, text);
    pump(2);
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  StatusAlertView* alert() const { return dialogOf<StatusAlertView>(); }
  // Presses the keys of the numeric pop-up on top, then its Confirm.
  void enterOnPopup(const QString& keys) {
    NumberInputPopup* popup = nullptr;
    // The condition stores the pop-up it finds, so the loop below taps the dialog that ended the
    // wait.
    ASSERT_TRUE(waitFor([&] { return (popup = dialogOf<NumberInputPopup>()) != nullptr; }));
    // Each character names a button: "5" taps NumberInputButton_5. The text may therefore hold
    // only characters the pop-up has a button for.
    for (const QChar key : keys) tap(popup, QString("NumberInputButton_") + key);
    tap(popup, "NumberInputConfirmButton");
    ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() == nullptr; }));
    pump();  // the opener takes the value on the next turn
  }
  void answerSearches(const Json& byPhone, const QString& phone) {
    // The array and the phone are captured by value because the handler goes on answering after
    // this helper has returned. A search for any other term, the empty one included, gets just the
    // first customer, so the array must not be empty.
    fake().handle("GET", "/api/v1/customers/pos", [byPhone, phone](const FakeRequest& r) {
      if (r.query("phone") == phone) return FakeCustomerCloud::envelope(0, byPhone);
      return FakeCustomerCloud::envelope(0, Json::array({byPhone[0]}));
    });
  }

  std::unique_ptr<FakeCustomerCloud> cloud;
  // Set by a test that installs a web view factory; TearDown reads it.
  bool fakeMapView = false;
};

TEST_F(CustomerPageTest, FindsACustomerByPhoneAndSavesWhatWasTyped) {
  // The addresses come in the wrong order on purpose, index 1 before index 0, so that the sorting
  // of the loaded record can be seen.
  const Json ada = _customerRow("c-1", "Ada", "5550102233",
                                Json::array({_addressRow(11, "9 Elm Row", 1), _addressRow(10, "12 Larch Lane", 0)}));
  // Three customers share the phone, to show that the page picks the first. The list searches with
  // another term and gets one customer, so the two results can be told apart by their size.
  answerSearches(Json::array({ada, _customerRow("c-2", "Bo", "5550102233"), _customerRow("c-3", "Cy", "5550102233")}),
                 "5550102233");
  // The detailed record differs from the listed one in two ways: it has an email but no addresses.
  // A loaded record with both must have been merged from the two answers.
  Json found = ada;
  found.erase("addresses");  // the list's record brings them
  found["email"] = "ada@example.com";
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, found));
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));

  // Recording starts before the page opens, so the lookup by phone is covered as well as the
  // typing and the save.
  const CustomerPageLoggedLines logged;
  openPage(QString("555-010-2233"));
  const QList<FakeRequest> lookups = cloudRequests("GET", "/api/v1/customers/pos");
  ASSERT_FALSE(lookups.isEmpty());
  EXPECT_EQ(lookups.first().query("phone"), QString("5550102233")) << "the digits without the dashes";
  // The lookup for the phone given to the page asks without a limit, while the list's own search
  // further down asks for 20.
  EXPECT_FALSE(lookups.first().hasQueryKey("limit"));
  ASSERT_TRUE(waitFor([&] { return info()->exists() && record() && record()->id == "c-1"; }));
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
        // Adds a name only when it differs from the last one held, so a change of another field
        // leaves the list alone, while letter-by-letter writing would show up as "B", "Be", "Bea".
        if (record() && namesHeld.last() != record()->fName) namesHeld << record()->fName;
      });
  type("CustomerPageFirstNameField", "Bea", true);
  // The write comes 500 ms after typing: at 400 ms the record still holds the old name, and the
  // 100 ms that follow complete the wait.
  advance(400);
  EXPECT_EQ(record()->fName, "Ada") << "still within the wait";
  advance(100);
  EXPECT_EQ(record()->fName, "Bea");
  // The slot captures locals of this test by reference, so it is disconnected once the names have
  // been collected.
  QObject::disconnect(heard);
  EXPECT_EQ(namesHeld, (QStringList{"Ada", "Bea"}));

  // Two fields typed within the same half second each reach the record.
  type("CustomerPageLastNameField", "ton");
  // The last name has waited 200 ms when the email is typed, and 700 ms at the check. If both
  // fields shared one wait, typing the email would cancel the last name.
  advance(200);
  type("CustomerPageEmailField", "ada@kiln.example", true);
  advance(500);
  EXPECT_EQ(record()->lName, "Laneton");
  EXPECT_EQ(record()->email, QString("ada@kiln.example"));

  // Save right after typing sends what was typed: the note, a new address's street.
  press(page(), "CustomerPageAddAddress");
  // The number in the field's name is the card's position counted from 0: the customer has two
  // addresses, so the added one is 2.
  type("CustomerPageAddress-street-2Field", "3 Kiln Yard");
  // The note is a QPlainTextEdit, which type() does not look for, so it is found and typed into
  // here.
  auto* note = page()->findChild<QPlainTextEdit*>("CustomerPageScreenNoteBox");
  ASSERT_NE(note, nullptr);
  note->setFocus();
  QTest::keyClicks(note, "Gate 4");
  ASSERT_EQ(note->toPlainText(), "Gate 4");
  // The clock is not advanced between typing and this press, so both the note and the street are
  // still waiting. Saving has to write them first, or the request would carry the old record.
  press(page(), "CustomerPageSave");
  EXPECT_EQ(record()->notes, "Gate 4") << "written when Save is pressed";
  // The request leaves 300 ms after the press.
  advance(300);
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty(); }));
  const Json sent = cloudRequests("PUT", "/api/v1/customers/c-1").first().json();
  EXPECT_EQ(sent["fName"], "Bea");
  EXPECT_EQ(sent["notes"], "Gate 4");
  ASSERT_EQ(sent["addresses"].size(), 3u);
  EXPECT_EQ(sent["addresses"][2]["street"], "3 Kiln Yard");
  EXPECT_EQ(sent["addresses"][2]["index"], 2);
  // An ordinary save carries no such key; opening a house account sends the same request with it.
  EXPECT_FALSE(cloudRequests("PUT", "/api/v1/customers/c-1").first().hasQueryKey("update_houseaccount"));

  // The success alert; closing it renews the refresh key and the list searches again.
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), "Save");
  // Cleared while the alert is still open, so a search found afterwards must come from closing it.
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
  // The answer holds an empty object, so the id and the names checked later cannot have come from
  // the cloud.
  fake().reply("POST", "/api/v1/customers", FakeCustomerCloud::envelope(0, Json::object()));
  openPage();
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/pos").first().query("limit"), QString("20"));
  EXPECT_FALSE(info()->exists());
  // The new record has its id before anything is saved. The first save sends this same id, and the
  // second one updates it.
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(record()->id.value_or("")).hasMatch());
  // A new customer starts with one phone row, still without a number, for the cashier to fill in.
  ASSERT_EQ(info()->form()->phoneRows().size(), 1);
  EXPECT_EQ(info()->form()->membership(), nullptr);
  EXPECT_EQ(page()->findChild<QWidget*>("CustomerPageOrderHistory")->isVisible(), false) << "no selected customer";

  // The phone dialog masks the digits; the record keeps them bare; the list searches them.
  fake().clearRequests();
  press(page(), "CustomerPagePhone-0");
  enterOnPopup("5550102233");
  // One entry is held in two forms: bare digits in the record and the masked text in the row.
  EXPECT_EQ(record()->phoneNumbers.first()->phone, QString("5550102233"));
  EXPECT_EQ(info()->form()->phoneRows().first()->phoneText(), "555-010-2233");
  ASSERT_TRUE(waitFor([&] { return searchedFor("5550102233"); }));

  // Two digits clear the lookup phone.
  auto lookup = AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  press(page(), "CustomerPageAddPhone");
  ASSERT_TRUE(waitFor([&] { return info()->form()->phoneRows().size() == 2; }));
  press(page(), "CustomerPagePhone-1");
  enterOnPopup("12");
  // The record keeps the short number although the lookup phone is emptied, so a number not yet
  // complete starts no lookup and is not lost either.
  EXPECT_EQ(record()->phoneNumbers[1]->phone, QString("12"));
  EXPECT_FALSE(lookup->state().has_value());
  press(page(), "CustomerPageAddPhone");
  ASSERT_TRUE(waitFor([&] { return info()->form()->phoneRows().size() == 3; }));
  // The rows hold "5550102233", "12" and nothing. Taking out row 1 leaves two, and the empty one
  // now stands at position 1.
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
  EXPECT_EQ(created["fName"], "Guest");
  // The record still has two phone rows; the one without a number is dropped from the request, not
  // from the form.
  ASSERT_EQ(created["phoneNumbers"].size(), 1u) << "the empty row is left out";
  EXPECT_EQ(created["phoneNumbers"][0]["phone"], "5550102233");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  press(alert(), "alertOkButton");
  // The membership section shows up once the customer counts as stored, which is how the form
  // tells a new customer from an existing one.
  ASSERT_TRUE(waitFor([&] { return info()->form()->membership() != nullptr; }));
  EXPECT_TRUE(info()->exists());

  // The second save updates the same id.
  fake().reply("PUT", "/api/v1/customers/" + id, FakeCustomerCloud::envelope(0));
  press(page(), "CustomerPageSave");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("PUT", "/api/v1/customers/" + id).isEmpty(); }));
  // The requests have not been cleared since the first save, so a count of one shows that the
  // second save did not create the customer again.
  EXPECT_EQ(cloudRequests("POST", "/api/v1/customers").size(), 1);
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  press(alert(), "alertOkButton");
}

TEST_F(CustomerPageTest, SavePressesWithinTheWaitSendOnceAndFailuresSayWhy) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  const struct {
    const char* name;
    FakeReply reply;
    const char* shown;
  } rows[] = {
      {"a missing field", FakeCustomerCloud::envelope(1, nullptr, "lName is required"), "Please fill in all required fields"},
      {"another message as it stands", FakeCustomerCloud::envelope(1, nullptr, "Phone already in use"), "Phone already in use"},
      {"no message", FakeCustomerCloud::envelope(1), "Sorry, something wrong"},
  };
  // Each row answers a single save with a failure, and the list of requests is emptied first, so
  // the counts below belong to this row alone.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fake().clearRequests();
    fake().replyOnce("PUT", "/api/v1/customers/c-1", row.reply);
    // Each press restarts the 300 ms wait. The presses come at 0, 200 and 400 ms, so the request
    // is due at 700. Without the restart the first one would have left at 300.
    press(page(), "CustomerPageSave");
    advance(200);
    press(page(), "CustomerPageSave");
    advance(200);
    press(page(), "CustomerPageSave");
    advance(299);
    // At 699 ms on the virtual clock nothing may have been sent. The pause in real time lets a
    // request that left too early reach the server, where the next line would see it.
    settle(100);
    EXPECT_TRUE(cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty()) << "300 ms after the last press";
    advance(1);
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->objectName(), "InfoAlert");
    EXPECT_EQ(alert()->message(), row.shown);
    EXPECT_EQ(cloudRequests("PUT", "/api/v1/customers/c-1").size(), 1);
    press(alert(), "alertOkButton");
    EXPECT_TRUE(info()->exists()) << "the flag stays";
  }
}

TEST_F(CustomerPageTest, AddressCardsMoveRemoveAndOpenTheMap) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233",
                                Json::array({_addressRow(10, "12 Larch Lane", 0), _addressRow(11, "9 Elm Row", 1)}));
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  // The store gets its map key after the page has opened; the map button has to use the key the
  // store holds when it is pressed.
  Json data = payload();
  data["googleMapKey"] = "map-key-1";
  useStore(data);
  CustomerPageCustomerAddress* section = info()->form()->addressSection();
  const auto streets = [&] {
    QStringList out;
    // An address without index would show as -1, a value the expected texts do not contain, so a
    // lost index fails the comparison.
    for (const auto& a : section->workingList()) out.append(a->street.value_or("") + ":" + QString::number(a->index.value_or(-1)));
    return out;
  };

  press(page(), "CustomerPageAddressDown-0");
  EXPECT_EQ(streets(), QStringList({"9 Elm Row:0", "12 Larch Lane:1"}));
  // Goes from the badge up to the card that holds it, to check that the badge stays with the first
  // place while the address inside that card changes.
  auto* badgeCard = page()->findChild<QWidget*>("CustomerPageAddressDefault")->parentWidget();
  EXPECT_EQ(badgeCard->objectName(), "CustomerPageAddressCard-0");
  EXPECT_EQ(badgeCard->findChild<QLineEdit*>("CustomerPageAddress-street-0Field")->text(), "9 Elm Row");
  press(page(), "CustomerPageAddressUp-0");
  EXPECT_EQ(streets(), QStringList({"9 Elm Row:0", "12 Larch Lane:1"})) << "the first card up changes nothing";
  // The section moves cards in its own working list at once, while the customer's record follows
  // after 1000 ms.
  advance(1000);
  EXPECT_EQ(record()->addresses->first()->street, QString("9 Elm Row")) << "written back a second later";

  // The map: the address geocoded with its blanks as %2B and the store's key.
  fake().reply("GET", "/maps/api/geocode/json",
               FakeReply::json(Json{{"results", Json::array({Json{{"geometry", {{"location", {{"lat", 45.5}, {"lng", -122.4}}}}}}})}}));
  auto map = AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap);
  // Shared because the factory, which captures it, stays installed until TearDown, after this
  // test's own variables are gone.
  auto loadedMaps = std::make_shared<QList<QUrl>>();
  EmbeddedWebView::installFactory([loadedMaps] { return std::make_unique<CustomerPageFakeMapView>(loadedMaps); });
  fakeMapView = true;
  const CustomerPageLoggedLines logged;
  press(page(), "CustomerPageAddressMap-1");
  ASSERT_TRUE(waitFor([&] { return map->state().toggleMap; }));
  // The raw query is compared because the encoding itself is being checked: blanks become plus
  // signs, which are then escaped, so "12 Larch Lane" turns into "12%2BLarch%2BLane". The same
  // sign joins street, city, state and postal code.
  EXPECT_EQ(cloudRequests("GET", "/maps/api/geocode/json").last().rawQuery,
            "address=12%2BLarch%2BLane%2BFairview%2BOR%2B97024&key=map-key-1");
  EXPECT_EQ(map->state().lat, 45.5);
  EXPECT_EQ(map->state().lng, -122.4);
  // The map appears in the list pane first and finishes loading later, so both are waited for
  // before its address is read.
  ASSERT_TRUE(waitFor([&] { return page()->list()->map() != nullptr && !page()->list()->map()->isLoading(); }));
  pump();
  EXPECT_TRUE(page()->list()->map()->shownUrl().contains("/maps/dir/?api=1&origin="));
  EXPECT_TRUE(page()->list()->map()->shownUrl().endsWith("&destination=45.5,-122.4&travelmode=driving"));
  // Asserted because last() may not be called on an empty list.
  ASSERT_FALSE(loadedMaps->isEmpty());
  EXPECT_EQ(loadedMaps->last(), QUrl(page()->list()->map()->shownUrl())) << "the web view loads the page";
  EXPECT_EQ(logged.holding({"45.5", "-122.4", "Larch", "map-key-1"}), QStringList{}) << "no position or key in a log line";
  screenshot(window.get(), "customer_page_address_map");
  press(page(), "CustomerPageMapMode-walking");
  EXPECT_TRUE(page()->list()->map()->shownUrl().endsWith("&travelmode=walking"));
  EXPECT_TRUE(loadedMaps->last().toString().endsWith("&travelmode=walking")) << "loaded again";
  press(page(), "CustomerPageMapCancel");
  // The shared state changes with the tap, while the map widget goes a little later, hence the
  // wait that follows.
  EXPECT_FALSE(map->state().toggleMap);
  ASSERT_TRUE(waitFor([&] { return page()->list()->map() == nullptr; }));

  // No result: the map still opens, at the store's name, without travel modes.
  fake().reply("GET", "/maps/api/geocode/json", FakeReply::json(Json{{"results", Json::array()}}));
  press(page(), "CustomerPageAddressMap-0");
  ASSERT_TRUE(waitFor([&] { return map->state().toggleMap && page()->list()->map(); }));
  // The position found for the other address must not linger: latitude was 45.5 a moment ago and
  // has to be unset now, or the map would open at the wrong place.
  EXPECT_FALSE(map->state().lat.has_value());
  ASSERT_TRUE(waitFor([&] { return !page()->list()->map()->isLoading(); }));
  pump();
  EXPECT_TRUE(page()->list()->map()->shownUrl().endsWith("/maps/search/?api=1&query=Demo%20Noodle%20House"));
  EXPECT_TRUE(page()->findChild<QWidget*>("CustomerPageMapModes")->isHidden());
  press(page(), "CustomerPageMapCancel");

  // Removing every card leaves the record's addresses as they were.
  press(page(), "CustomerPageAddressRemove-1");
  press(page(), "CustomerPageAddressRemove-0");
  EXPECT_TRUE(section->workingList().isEmpty());
  // The wait is as long as the one after which a moved card reached the record, so a write of the
  // empty list would have happened by now.
  advance(1000);
  EXPECT_EQ(record()->addresses->size(), 2);
}

TEST_F(CustomerPageTest, MembershipAndHouseAccountSections) {
  // Chosen so that the shown value differs from the stored one where possible: the card is masked,
  // the report date 0 becomes day 1, and the balance gets a thousands separator.
  Json ada = _customerRow("c-1", "Ada", "5550102233");
  ada["vipCardID"] = "6006001234567890";
  ada["houseAccountTotalCreditLimit"] = 300.0;
  ada["houseAccountCurrentBalance"] = 1234.5;
  ada["houseAccountReportDate"] = 0;
  ada["houseAccountNumber"] = "HA-77";
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  // The points are not whole on purpose: 152.6 has to be shown rounded, as 153, not cut to 152.
  fake().reply("GET", "/api/v1/reward-customer/c-1",
               FakeCustomerCloud::envelope(0, Json{{"customerID", "c-1"}, {"points", 152.6}, {"prepaidAmt", 1234.5},
                                                  {"rewardLv", {{"name", "Gold"}}}}));
  fake().reply("GET", "/api/v1/house-account/pos",
               FakeCustomerCloud::envelope(0, Json{{"customerId", "c-1"}, {"houseAccountNumber", "HA-77"}}));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  CustomerPageCustomerMembership* membership = info()->form()->membership();
  CustomerPageHouseAccount* house = info()->form()->houseAccount();
  ASSERT_TRUE(waitFor([&] {
    return membership->state() == CustomerPageCustomerMembership::State::member &&
           house->state() == CustomerPageHouseAccount::State::account;
  }));
  pump();
  EXPECT_EQ(membership->shownCard(), "****7890") << "the card shown masked";
  EXPECT_EQ(textOf(page(), "CustomerPageMembershipTier"), "Gold");
  EXPECT_TRUE(textOf(page(), "CustomerPageMembershipBalance").endsWith("$1,234.50"));
  EXPECT_TRUE(textOf(page(), "CustomerPageMembershipPoints").endsWith(" 153"));
  EXPECT_EQ(cloudRequests("GET", "/api/v1/house-account/pos").last().query("searchTerm"), QString("c-1"));
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountBalance"), "$1,234.50");
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountCreditLimit"), "$300.00");
  EXPECT_EQ(house->billingDays()->currentText(), "1st") << "a stored 0 shows day 1";
  // Item 0 is day 1, so the box has one entry fewer than the 22 labels, whose index is the day
  // itself.
  EXPECT_EQ(house->billingDays()->count(), 21);
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountNumber"), "HA-77");
  // Scrolls the section into view for the screenshot; the checks do not depend on it.
  info()->findChild<QScrollArea*>("CustomerPageInfoScroll")->ensureWidgetVisible(membership);
  screenshot(window.get(), "customer_page_membership_and_house_account");

  // Two taps on the card within 200 ms open one dialog; an empty card clears it.
  press(page(), "CustomerPageMemberCard");
  // The second press falls inside the 200 ms wait of the first. Another 200 ms then pass, enough
  // for a dialog from either press to have opened.
  advance(100);
  press(page(), "CustomerPageMemberCard");
  advance(200);
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomerPageUpdateMemberCard>() != nullptr; }));
  int dialogs = 0;
  // Counts the routes that are not pages, so a second dialog hidden beneath the first would be
  // noticed too.
  for (Route* r : nav()->stack()) dialogs += r->isPage() ? 0 : 1;
  EXPECT_EQ(dialogs, 1);
  // Confirmed without typing a card number, which is how a card is removed: the record then holds
  // an empty string rather than no value.
  press(dialogOf<CustomerPageUpdateMemberCard>(), "CustomerPageUpdateMemberCardConfirm");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  EXPECT_EQ(record()->vipCardID, QString(""));
  EXPECT_EQ(membership->shownCard(), "");

  // The billing day and the credit limit, behind the signed-in manager's rights.
  QComboBox* days = house->billingDays();
  // Setting the index in code does not make the combo box emit activated, which Qt keeps for a
  // choice by the user, so the test emits it itself. Item 20 stands for day 21.
  days->setCurrentIndex(20);
  emit days->activated(20);
  ASSERT_TRUE(waitFor([&] { return record()->houseAccountReportDate == 21; }));
  // The day is kept in two fields of the record, and both have to change together.
  EXPECT_EQ(record()->reportDate, 21);
  pump();
  EXPECT_EQ(house->billingDays()->currentText(), "21th");
  press(page(), "CustomerPageHouseAccountCreditLimit");
  // The pop-up reads the digits as cents: 50000 gives 500.00.
  enterOnPopup("50000");
  ASSERT_TRUE(waitFor([&] { return record()->creditLimit == 500.0; }));
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountCreditLimit"), "$500.00") << "shown at once, before any save";
  EXPECT_EQ(record()->houseAccountTotalCreditLimit, 300.0) << "the total is not changed";
  EXPECT_TRUE(cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty()) << "the cloud gets it with the next save";
}

TEST_F(CustomerPageTest, OnlyTheNewestOfOverlappingSearchesShows) {
  // The answer for "5551" is held back 600 ms and the one for "5552" comes at once, so the older
  // search is answered last. Any other term, such as the empty one on opening, finds nobody.
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest& r) {
    const QString phone = r.query("phone").value_or("");
    if (phone == "5551") return FakeCustomerCloud::envelope(0, Json::array({_customerRow("slow", "Slow", "5551")})).after(600);
    if (phone == "5552") return FakeCustomerCloud::envelope(0, Json::array({_customerRow("fast", "Fast", "5552")}));
    return FakeCustomerCloud::envelope(0, Json::array());
  });
  openPage();
  auto* field = page()->findChild<QLineEdit*>("CustomerPageSearchField");
  ASSERT_NE(field, nullptr);
  field->setFocus();
  // The field accepts a dash, and the search goes out with the digits "5551".
  QTest::keyClicks(field, "555-1");
  advance(500);
  // The first search must really be under way before the text changes. If it were still waiting,
  // the new typing would replace it and there would be no overlap to test.
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("GET", "/api/v1/customers/pos").isEmpty() &&
                                   cloudRequests("GET", "/api/v1/customers/pos").last().query("phone") == "5551"; }));
  // Takes away the "1" and leaves "555-", so the next key makes it "555-2", which is searched as
  // "5552".
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, "2");
  advance(500);
  ASSERT_TRUE(waitFor([&] { return page()->list()->customers().size() == 1; }));
  EXPECT_EQ(page()->list()->customers().first()->id, QString("fast"));
  // Longer than the 600 ms the slow answer is held back, so it has arrived when the list is
  // checked again.
  settle(900);  // the slow answer arrives late
  ASSERT_EQ(page()->list()->customers().size(), 1);
  EXPECT_EQ(page()->list()->customers().first()->id, QString("fast")) << "the older answer is dropped";
  press(page(), "CustomerPageViewToggle");
  EXPECT_TRUE(page()->list()->isTableView());
  EXPECT_NE(page()->findChild<QWidget*>("CustomerPageCustomersList"), nullptr);
  // A tap selects the customer, which the information pane loads.
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, _customerRow("fast", "Fast", "5552")));
  press(page(), "CustomerPageCustomerRow-0");
  ASSERT_TRUE(waitFor([&] { return info()->exists() && record()->id == "fast"; }));
}

TEST_F(CustomerPageTest, EnrolmentAndOpeningAHouseAccountGoThroughTheirQuestions) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  CustomerPageCustomerMembership* membership = info()->form()->membership();
  CustomerPageHouseAccount* house = info()->form()->houseAccount();
  ASSERT_TRUE(waitFor([&] {
    // The cloud has given neither a membership nor a house account, so both sections settle on
    // their switches, which the steps below need.
    return membership->state() == CustomerPageCustomerMembership::State::notMember &&
           house->state() == CustomerPageHouseAccount::State::noAccount;
  }));
  pump();

  // An enrolment the cloud refuses shows its message; the switch stays off.
  fake().replyOnce("POST", "/api/v1/reward-customer",
                   FakeReply::json(Json{{"code", 1}, {"message", "Member limit reached"}}));
  // The switch does not enrol by itself: it opens a question, and the request follows the Yes.
  press(page(), "CustomerPageMembershipSwitch");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->objectName(), "InfoAlert");
  EXPECT_EQ(alert()->message(), "Member limit reached");
  EXPECT_EQ(cloudRequests("POST", "/api/v1/reward-customer").last().query("customer_id"), QString("c-1"));
  press(alert(), "alertOkButton");
  EXPECT_FALSE(membership->enrolled());
  EXPECT_FALSE(page()->findChild<ToggleSwitch*>("CustomerPageMembershipSwitch")->value());

  // Accepted: the record is fetched again and the member view replaces the switch.
  fake().replyOnce("POST", "/api/v1/reward-customer", FakeReply::empty(204));
  // Changed before the switch is pressed, because the membership is fetched again right after the
  // cloud accepts; the old answer would leave the customer a non-member.
  fake().reply("GET", "/api/v1/reward-customer/c-1",
               FakeCustomerCloud::envelope(0, Json{{"customerID", "c-1"}, {"points", 0}, {"rewardLv", {{"name", "Bronze"}}}}));
  press(page(), "CustomerPageMembershipSwitch");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return membership->state() == CustomerPageCustomerMembership::State::member; }));
  EXPECT_TRUE(membership->enrolled());
  pump();
  EXPECT_EQ(textOf(page(), "CustomerPageMembershipTier"), "Bronze");
  EXPECT_EQ(membership->shownCard(), "") << "no card yet";

  // Opening a house account saves the customer with the flag that asks the cloud to open it.
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));
  press(page(), "CustomerPageHouseAccountSwitch");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  // Set before Yes is pressed, since the section asks for the account again once the save has gone
  // through and has to find one then.
  fake().reply("GET", "/api/v1/house-account/pos", FakeCustomerCloud::envelope(0, Json{{"customerId", "c-1"}}));
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return house->state() == CustomerPageHouseAccount::State::account; }));
  const QList<FakeRequest> puts = cloudRequests("PUT", "/api/v1/customers/c-1");
  // Exactly one save is expected, so the flag below cannot come from a second request sent beside
  // an ordinary one.
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts.first().query("update_houseaccount"), QString("true"));
  EXPECT_EQ(puts.first().json()["houseAccountStatus"], true);
  EXPECT_EQ(record()->houseAccountStatus, true);
  EXPECT_TRUE(house->opened());
}

TEST_F(CustomerPageTest, AStaffMemberWithoutTheRightOpensNoHouseAccount) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  // Another staff member signs in while the page is open, so the right has to be checked when the
  // switch is pressed, not when the page opened.
  signIn(staffWithPin("2345"));  // a server, without createHouseAccount
  ASSERT_TRUE(waitFor([&] { return info()->exists() && info()->form()->houseAccount() &&
                                   info()->form()->houseAccount()->state() == CustomerPageHouseAccount::State::noAccount; }));
  pump();
  press(page(), "CustomerPageHouseAccountSwitch");
  PosStaffPasscode* passcode = nullptr;
  ASSERT_TRUE(waitFor([&] { return (passcode = dialogOf<PosStaffPasscode>()) != nullptr; }));
  // Closing the passcode dialog counts as a refusal: nobody with the right has stepped in, so the
  // action ends there.
  press(passcode, "PosPasscodeClose");
  // Gives a question that should not come the time to appear, as a check made at once could pass
  // too early.
  settle(200);
  EXPECT_EQ(topDialog(), nullptr) << "no question follows";
  EXPECT_TRUE(cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty());
  EXPECT_FALSE(page()->findChild<ToggleSwitch*>("CustomerPageHouseAccountSwitch")->value());
}

TEST_F(CustomerPageTest, LeavingForTheMembershipPageWithoutSaving) {
  Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  fake().reply("GET", "/api/v1/reward-customer/c-1",
               FakeCustomerCloud::envelope(0, Json{{"customerID", "c-1"}, {"rewardLv", {{"name", "Gold"}}}}));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists() && info()->form()->membership() &&
                                   info()->form()->membership()->state() == CustomerPageCustomerMembership::State::member; }));
  pump();
  press(page(), "CustomerPageMembershipReload");
  // The button acts after a wait of 200 ms; the question whether to save first opens then.
  advance(200);
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  // Answering No skips the save but still goes on to the membership page.
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertNo");
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "CardOrderMembershipRoute"; }));
  const auto* args = nav()->topPage()->settings().args<CardOrderMembershipRouteArgs>();
  // args() gives null when the route carries no arguments of this type, so this is asserted before
  // the customer's id is read.
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->customerId, QString("c-1"));
  EXPECT_TRUE(cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty()) << "nothing saved";
}

TEST_F(CustomerPageTest, TheScanPopupAndTheHeaderButtons) {
  fake().reply("POST", "/api/v1/customers", FakeCustomerCloud::envelope(0, Json::object()));
  openPage();
  // A code that matches nobody: the pop-up closes before the alert opens.
  press(page(), "CustomerPageScan");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomerPageScanPopup>() != nullptr; }));
  CustomerPageScanPopup* popup = dialogOf<CustomerPageScanPopup>();
  // Typed straight into the pop-up's own field, as a scanner that acts as a keyboard would do.
  QTest::keyClicks(popup->field(), "CARD-404");
  press(popup, "CustomerPageScanConfirm");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), i18n("pos.customerPage.customerNotFoundAlert"));
  EXPECT_EQ(dialogOf<CustomerPageScanPopup>(), nullptr);
  // Looks through the whole stack, so a scan pop-up left open beneath the alert would be found as
  // well.
  for (Route* r : nav()->stack()) EXPECT_FALSE(qobject_cast<CustomerPageScanPopup*>(r->widget())) << "closed first";
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/find").last().query("searchTerm"), QString("CARD-404"));
  press(alert(), "alertOkButton");

  // A code that matches: the customer listed under its first phone is selected and loaded.
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  // Two requests are involved: the code finds the customer through the first, and the customer's
  // phone is then searched through the second. Both have to return the same record.
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  fake().reply("GET", "/api/v1/customers/pos", FakeCustomerCloud::envelope(0, Json::array({ada})));
  press(page(), "CustomerPageScan");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomerPageScanPopup>() != nullptr; }));
  popup = dialogOf<CustomerPageScanPopup>();
  QTest::keyClicks(popup->field(), "CARD-1");
  press(popup, "CustomerPageScanConfirm");
  ASSERT_TRUE(waitFor([&] { return info()->exists() && record()->id == "c-1"; }));
  EXPECT_EQ(topDialog(), nullptr);

  // Order history opens for the selected record; New Customer clears the selection.
  press(page(), "CustomerPageOrderHistory");
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "OrderHistoryRoute"; }));
  EXPECT_EQ(AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer)->state()->id, QString("c-1"));
  nav()->pop();
  // page() is null as long as another page is on top, so the return is awaited before the form is
  // used.
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
  // A name still waiting to be written belongs to the customer it was typed for: it never
  // lands on the new record, and the new record's inputs start empty.
  type("CustomerPageFirstNameField", "Zed", true);
  // Pressed without advancing the clock, so "Zed" has not reached any record yet.
  press(page(), "CustomerPageNewCustomer");
  ASSERT_TRUE(waitFor([&] { return !info()->exists(); }));
  // As long as the form's own wait: a write that had outlived the change of customer would land on
  // the new record now.
  advance(500);
  EXPECT_EQ(record()->fName, "");
  EXPECT_EQ(page()->findChild<QLineEdit*>("CustomerPageFirstNameField")->text(), "");
  EXPECT_EQ(page()->selected()->state(), nullptr);
  const QString fresh = record()->id.value_or("");
  EXPECT_NE(fresh, "c-1");
  // Without a selected customer, New Customer keeps what was typed.
  type("CustomerPageFirstNameField", "Dot");
  advance(500);
  press(page(), "CustomerPageNewCustomer");
  // The same id shows that the record was kept, not replaced by another one that happens to hold
  // the same name.
  EXPECT_EQ(record()->id, fresh);
  EXPECT_EQ(record()->fName, "Dot");
}

TEST_F(CustomerPageTest, ClearControlsAndTheDialogsCloseGlyph) {
  openPage();
  // The clear control: shown only while the focused input holds text; it empties the field and
  // the record at once, replacing the write still waiting.
  auto* first = page()->findChild<CustomerPageFormTextInput*>("CustomerPageFirstName");
  ASSERT_NE(first, nullptr);
  type("CustomerPageFirstNameField", "Dot");
  advance(500);
  EXPECT_EQ(record()->fName, "Dot");
  EXPECT_TRUE(first->clearButton()->isVisible());
  // Leaves a write of "Dotty" waiting when the clear control is pressed.
  type("CustomerPageFirstNameField", "ty");
  press(page(), "CustomerPageFirstNameClear");
  EXPECT_EQ(first->field()->text(), "");
  EXPECT_EQ(record()->fName, "");
  advance(500);
  EXPECT_EQ(record()->fName, "") << "the typing before the clear writes nothing afterwards";
  EXPECT_FALSE(first->clearButton()->isVisible()) << "no text";
  type("CustomerPageFirstNameField", "Al");
  EXPECT_TRUE(first->clearButton()->isVisible());
  // Typing in another field takes the focus from the first name, which hides its clear control
  // although the text is still there.
  type("CustomerPageLastNameField", "Lane");
  EXPECT_FALSE(first->clearButton()->isVisible()) << "text, but no focus";
  advance(500);
  EXPECT_EQ(record()->fName, "Al");
  EXPECT_EQ(record()->lName, "Lane");

  // The phone dialog's close glyph keeps the number shown; the extension's gives nothing.
  press(page(), "CustomerPagePhone-0");
  enterOnPopup("5550102233");
  press(page(), "CustomerPagePhone-0");
  NumberInputPopup* popup = nullptr;
  ASSERT_TRUE(waitFor([&] { return (popup = dialogOf<NumberInputPopup>()) != nullptr; }));
  // A digit is entered and then given up with the close glyph, so the number can stay the same
  // only if the pop-up's entry is thrown away.
  tap(popup, "NumberInputButton_9");
  QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  pump();
  EXPECT_EQ(record()->phoneNumbers.first()->phone, QString("5550102233"));
  EXPECT_EQ(AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->state(),
            std::optional<QString>("5550102233"));
  press(page(), "CustomerPageExtension-0");
  enterOnPopup("12");
  EXPECT_EQ(record()->phoneNumbers.first()->extension, QString("12"));
  press(page(), "CustomerPageExtension-0");
  ASSERT_TRUE(waitFor([&] { return (popup = dialogOf<NumberInputPopup>()) != nullptr; }));
  EXPECT_EQ(popup->entry().text(), "") << "the extension dialog starts empty";
  QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  // Waited for, because the form takes the pop-up's result in a later turn, after the dialog has
  // already gone.
  EXPECT_TRUE(waitFor([&] { return record()->phoneNumbers.first()->extension == QString(""); }))
      << "closing empties the extension";
  screenshot(window.get(), "customer_page_new_customer");
}

TEST_F(CustomerPageTest, ASwitchOfLanguageShowsTheNewTextsAndKeepsWhatWasTyped) {
  openPage();
  type("CustomerPageFirstNameField", "Dot");
  // The language changes while "Dot" is still waiting to be written, so the new texts must neither
  // empty the field nor drop the pending write.
  ASSERT_TRUE(Translations::instance().setLocale("es-MX"));
  pump();
  settle(50);
  EXPECT_EQ(textOf(page(), "CustomerPageSave"), "Guardar");
  EXPECT_EQ(textOf(page(), "CustomerPageListTitle"), "Perfiles de clientes");
  EXPECT_EQ(textOf(page(), "CustomerPageNameLabelText"), "Nombre");
  EXPECT_EQ(page()->findChild<QPushButton*>("CustomerPageAddAddress")->text(), "Agregar dirección");
  EXPECT_EQ(page()->findChild<QLineEdit*>("CustomerPageFirstNameField")->text(), "Dot") << "what is typed stays";
  // The wait that began before the switch of language runs out here, and the name still reaches
  // the record.
  advance(500);
  EXPECT_EQ(record()->fName, "Dot");
  // The translations are one shared instance for the whole program, so the language is set back
  // for the tests that follow.
  Translations::instance().setLocale("en_US");
}

}  // namespace
