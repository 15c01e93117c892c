// The search pane of the customer-info page against a fake customer cloud on the loopback:
// keyword and phone lookups, the cards and their texts, the clear control and the route panel.
#include "ui/front_ends/landscape/widgets/customer_info/customer_search_view.h"

#include <QLineEdit>
#include <QLoggingCategory>

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_cloud_support.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/icon_button.h"
#include "utils/sp_utils.h"

using namespace landscape;

namespace {

// A null addresses argument leaves the key out of the row altogether, while an empty array would
// still be written. That lets a test build a customer whose answer has no address entry at all.
Json _searchRow(const char* id, const char* first, const char* last, Json phones, Json addresses = nullptr) {
  Json row{{"id", id}, {"fName", first}, {"lName", last}, {"phoneNumbers", std::move(phones)}};
  if (!addresses.is_null()) row["addresses"] = std::move(addresses);
  return row;
}

// Gives an array of one entry, the shape the phoneNumbers field of a row takes. The id is the same
// for every number because the tests never look at it.
Json _searchPhone(const char* number) { return Json::array({Json{{"id", 3}, {"phone", number}}}); }

TEST(CustomerSearchViewTexts, CardLinesAndKeys) {
  // The main address is picked by its index and not by its place in the list: in the first row 9
  // Elm Row comes first with index 1, yet 12 Larch Lane with index 0 is expected. An address
  // without an index is still used, as the last row shows. Blank parts are dropped together with
  // their commas, so a city alone stands without one in front.
  const struct {
    const char* name;
    Json customer;
    QString phone;
    QString address;
    QString key;
  } rows[] = {
      {"ten digits and a main address", _searchRow("c1", "Ada", "Lane", _searchPhone("5550102233"),
                                                         Json::array({Json{{"street", "9 Elm Row"}, {"index", 1}},
                                                                      Json{{"street", "12 Larch Lane"}, {"city", "Fairview"},
                                                                           {"state", "OR"}, {"postalCode", "97024"}, {"index", 0}}})),
       "555-010-2233", "12 Larch Lane, Fairview, OR, 97024", "CustomerButton_AdaLane"},
      {"six digits: two groups and a trailing dash", _searchRow("c2", "Bo", "", _searchPhone("555010")), "555-010-", "",
       "CustomerButton_Bo"},
      {"five digits show no phone", _searchRow("c3", "Cy", "Moss", _searchPhone("55501")), "", "", "CustomerButton_CyMoss"},
      {"no phone entry; only a city, without a leading comma",
       _searchRow("c4", "Di  Ann", "Ray", Json::array(),
                       Json::array({Json{{"organization", " "}, {"street", ""}, {"city", "Fairview"}, {"index", 0}}})),
       "", "Fairview", "CustomerButton_DiAnnRay"},
      {"two main addresses: the first of the list",
       _searchRow("c5", "Ed", "Fox", _searchPhone("5550100000"),
                       Json::array({Json{{"street", "First St"}, {"index", 0}}, Json{{"street", "Second St"}, {"index", 0}}})),
       "555-010-0000", "First St", "CustomerButton_EdFox"},
      {"organization, second line and state", _searchRow("c6", "Flo", "Gale", _searchPhone("5550101111"),
                                                               Json::array({Json{{"organization", "Kiln Co"}, {"street", "3 Pier Rd"},
                                                                                 {"address2", "Unit 4"}, {"state", "WA"}}})),
       "555-010-1111", "Kiln Co, 3 Pier Rd, Unit 4, WA", "CustomerButton_FloGale"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The result is dereferenced unchecked, so every row of the table has to be one that fromJson
    // accepts.
    const Customer c = *Customer::fromJson(row.customer);
    EXPECT_EQ(CustomerSearchView::getPhoneNumber(c), row.phone);
    EXPECT_EQ(CustomerSearchView::getAddress(c), row.address);
    // The key joins first and last name with the spaces removed, so "Di  Ann" and "Ray" give
    // CustomerButton_DiAnnRay. Other tests find a card's widget by this same text.
    EXPECT_EQ(CustomerSearchView::cardKey(c), row.key);
  }
}

class CustomerSearchViewTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    cloud = std::make_unique<FakeCustomerCloud>();
    // Ten minutes, far beyond any time these tests advance or wait, so a request is not ended by
    // its deadline in the middle of a test.
    HttpClient::setDefaultDeadlineMs(600000);
    // The number lives in an application-wide provider and the view looks it up on its first
    // build. One left over from elsewhere would add a request that the counts in these tests do
    // not expect.
    Providers::read<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->setCustomerPhoneNumber(std::nullopt);
  }
  // The frame goes first, while the providers and the fake cloud it works with still stand. The
  // cloud goes last, after the base has finished its own cleanup. The raw view and searchText
  // pointers must not be used once the frame is gone.
  void TearDown() override {
    frame.reset();
    LandscapeTest::TearDown();
    cloud.reset();
  }
  FakeCloudServer& fake() const { return *cloud->server; }
  // The callback collects the tapped customers in chosen, which is not emptied here. The text
  // field is made by the test and handed to the view, so a test can reach it directly through
  // searchText.
  CustomerSearchView* place() {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    searchText = new QLineEdit;
    view = frame->place(new CustomerSearchView([this](const Customer::Ptr& c) { chosen.append(c); }, searchText), {0, 0},
                        {520, 780});
    return view;
  }
  // A request without a phone parameter is listed as "?" instead of being skipped, so it still
  // counts and shows up in a failed comparison.
  QStringList lookedUp() const {
    QStringList out;
    for (const FakeRequest& r : fake().requests("GET", "/api/v1/customers/pos")) out.append(r.query("phone").value_or("?"));
    return out;
  }
  void type(const QString& text) {
    QLineEdit* field = view->input()->field();
    field->setFocus();
    // Moves the cursor to the end without selecting, so the keys add to what is there: "Ad" and
    // then "a" give "Ada".
    field->end(false);
    QTest::keyClicks(field, text);
    QCoreApplication::processEvents();
  }
  // Taken from the customers the view holds, not from the widgets on screen, so it tells which
  // lookup's answer was accepted last.
  QStringList cardKeys() const {
    QStringList out;
    for (const Customer::Ptr& c : view->results()) out.append(CustomerSearchView::cardKey(*c));
    return out;
  }

  std::unique_ptr<FakeCustomerCloud> cloud;
  std::unique_ptr<KitFrame> frame;
  QLineEdit* searchText = nullptr;
  CustomerSearchView* view = nullptr;
  QList<Customer::Ptr> chosen;
};

TEST_F(CustomerSearchViewTest, TypingLooksUpFromTheThirdCharacterAfterAPause) {
  // Customers are returned for the exact text "Ada" and an empty list for anything else, so two
  // cards also prove that the whole text was sent.
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest& r) {
    if (r.query("phone") == QString("Ada"))
      return FakeCustomerCloud::envelope(0, Json::array({_searchRow("c1", "Ada", "Lane", _searchPhone("5550102233")),
                                                         _searchRow("c2", "Ada", "Moss", _searchPhone("5550104455"))}));
    return FakeCustomerCloud::envelope(0, Json::array());
  });
  place();
  EXPECT_EQ(searchText->objectName(), "SearchCustomerInputField");
  EXPECT_EQ(searchText->placeholderText(), i18n("customerInfo.searchKeyword"));
  EXPECT_TRUE(view->input()->clearButton()->isHidden()) << "nothing to clear yet";

  type("Ad");
  EXPECT_FALSE(view->input()->clearButton()->isHidden());
  advance(400);
  EXPECT_TRUE(lookedUp().isEmpty()) << "two characters are not looked up";
  type("a");
  // This advance and the next add up to exactly kDebounceMs. The first ends 100 ms short and must
  // send nothing, the second reaches the limit.
  advance(CustomerSearchInput::kDebounceMs - 100);
  EXPECT_TRUE(lookedUp().isEmpty()) << "the pause has not passed";
  advance(100);
  // Advancing the time fires the timer, but the request still has to travel over the loopback, so
  // its arrival is waited for and not checked at once.
  ASSERT_TRUE(waitFor([&] { return lookedUp().size() == 1; }));
  EXPECT_EQ(lookedUp(), QStringList({"Ada"}));
  EXPECT_FALSE(fake().requests("GET", "/api/v1/customers/pos").first().hasQueryKey("limit")) << "no limit";
  EXPECT_EQ(fake().requests("GET", "/api/v1/customers/pos").first().header("company_id"), kCompanyId.toUtf8());
  // The fake records a request before the view has its answer, so the cards need a wait of their
  // own.
  ASSERT_TRUE(waitFor([&] { return view->results().size() == 2; }));
  ASSERT_NE(view->findChild<QWidget*>("CustomerListView"), nullptr);
  EXPECT_NE(view->findChild<QWidget*>("CustomerButton_AdaLane"), nullptr);
  EXPECT_EQ(textOf(view->findChild<QWidget*>("CustomerButton_AdaMoss"), "CustomerCardPhone"), "555-010-4455");
  screenshot(frame->parent(), "customer_search_view_cards");

  // A card's tap hands its customer over and takes the focus from the field.
  ASSERT_TRUE(searchText->hasFocus());
  tap(view, "CustomerButton_AdaMoss");
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first()->id, QString("c2"));
  EXPECT_FALSE(searchText->hasFocus());

  // The clear control empties the text and keeps the cards.
  tap(view, "SearchCustomerInputClear");
  EXPECT_EQ(searchText->text(), "");
  EXPECT_EQ(view->results().size(), 2);
  // The clearing is itself a change of text, so time is given for a lookup it might have started
  // before the count is checked.
  advance(1000);
  EXPECT_EQ(lookedUp().size(), 1) << "clearing looks nothing up";

  // Deleting down to two characters empties the cards once the pause has passed.
  type("Adam");
  // Both deletions come before the pause has passed, so "Adam" is never sent, and the text that
  // counts is "Ad", which is too short.
  QTest::keyClick(searchText, Qt::Key_Backspace);
  QTest::keyClick(searchText, Qt::Key_Backspace);
  advance(CustomerSearchInput::kDebounceMs);
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->results().isEmpty());
  EXPECT_EQ(lookedUp().size(), 1) << "only the last text of the pause counts, and it is short";
}

TEST_F(CustomerSearchViewTest, ThePhoneNumberOfTheFormIsLookedUpAndAFailureKeepsTheCards) {
  // Any number other than "555" gets a server error, which lets the same view first fill with a
  // card and then meet a failure.
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest& r) {
    if (r.query("phone") == QString("555"))
      return FakeCustomerCloud::envelope(0, Json::array({_searchRow("c1", "Ada", "Lane", _searchPhone("5550102233"))}));
    return FakeReply::text("down", 500);
  });
  auto phone = Providers::read<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  // The number is set before the view is placed, so the lookup has to come from the value found at
  // the first build and not from a change.
  phone->setCustomerPhoneNumber(QString("555"));
  place();
  ASSERT_TRUE(waitFor([&] { return view->results().size() == 1; })) << "looked up on the first build";
  EXPECT_EQ(lookedUp(), QStringList({"555"}));
  phone->setCustomerPhoneNumber(QString("55"));
  phone->setCustomerPhoneNumber(std::nullopt);
  QCoreApplication::processEvents();
  EXPECT_EQ(lookedUp().size(), 1) << "short or absent numbers are not looked up";
  EXPECT_EQ(view->results().size(), 1);
  phone->setCustomerPhoneNumber(QString("5550109999"));
  ASSERT_TRUE(waitFor([&] { return lookedUp().size() == 2; }));
  // The wait above ends when the request arrives. This one gives the error time to reach the view;
  // without it the cards would be unchanged simply because no answer had come yet.
  settle(200);
  EXPECT_EQ(lookedUp().last(), "5550109999");
  EXPECT_EQ(cardKeys(), QStringList({"CustomerButton_AdaLane"})) << "a failed lookup leaves the cards";
}

// Answers arrive out of order (the first lookup is slower than the second): only the newest
// lookup's customers are shown, and a list emptied for a short text stays empty when a late
// answer comes.
TEST_F(CustomerSearchViewTest, OnlyTheNewestLookupsAnswerIsShown) {
  // The answer for "555" is held back by 500 ms and any other is sent at once, so a lookup made
  // second can be answered first.
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest& r) {
    if (r.query("phone") == QString("555"))
      return FakeCustomerCloud::envelope(0, Json::array({_searchRow("c1", "Old", "Match", _searchPhone("5550000000"))}))
          .after(500);
    return FakeCustomerCloud::envelope(0, Json::array({_searchRow("c2", "New", "Match", _searchPhone("5551000000"))}));
  });
  place();
  type("555");
  advance(CustomerSearchInput::kDebounceMs);
  // The first request must have reached the fake before typing goes on. Typed sooner, the 1 would
  // fall within the same pause and only "5551" would be looked up, leaving no race to test.
  ASSERT_TRUE(waitFor([&] { return lookedUp().size() == 1; }));
  type("1");
  advance(CustomerSearchInput::kDebounceMs);
  ASSERT_TRUE(waitFor([&] { return lookedUp().size() == 2; }));
  ASSERT_TRUE(waitFor([&] { return cardKeys() == QStringList{"CustomerButton_NewMatch"}; }));
  settle(900);  // the slow answer for "555" arrives now
  EXPECT_EQ(cardKeys(), QStringList{"CustomerButton_NewMatch"}) << "an older answer replaced the newer cards";

  // Emptied for a short text while the slow lookup is on its way.
  QTest::keyClick(searchText, Qt::Key_Backspace);
  // The text is "555" again, which starts a third lookup with the slow answer. The two deletions
  // that follow leave "5", too short to look up, so the list is emptied while that answer is still
  // on its way.
  advance(CustomerSearchInput::kDebounceMs);
  ASSERT_TRUE(waitFor([&] { return lookedUp().size() == 3; }));
  for (int i = 0; i < 2; ++i) QTest::keyClick(searchText, Qt::Key_Backspace);
  advance(CustomerSearchInput::kDebounceMs);
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->results().isEmpty());
  // Longer than the 500 ms delay, so the late answer has arrived by the time the list is checked
  // again.
  settle(900);
  EXPECT_TRUE(view->results().isEmpty()) << "a late answer filled the emptied list";
}

// The cards of a search write no customer's name to the program's log, even with its debug lines on.
QStringList& _loggedLines() {
  // The message handler is a plain function pointer, so its lambda cannot capture a local list. A
  // static list behind a function gives it a place to write; the test empties it before use.
  static QStringList lines;
  return lines;
}

TEST_F(CustomerSearchViewTest, NoCustomerNameGoesToTheLog) {
  fake().handle("GET", "/api/v1/customers/pos", [](const FakeRequest&) {
    return FakeCustomerCloud::envelope(0, Json::array({_searchRow("c1", "Zelda", "Quimby", _searchPhone("5550102233"))}));
  });
  QLoggingCategory::setFilterRules(QStringLiteral("pos.*.debug=true"));
  _loggedLines().clear();
  // While this handler is installed, messages go to the list and not to the earlier handler, which
  // is kept so it can be put back before the lines are checked.
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    _loggedLines().append(text);
  });
  place();
  type("555");
  advance(CustomerSearchInput::kDebounceMs);
  // The card must be on screen first, since a search that showed no customer would have no name to
  // log and the test would pass for nothing.
  ASSERT_TRUE(waitFor([&] { return view->results().size() == 1; }));
  settle(100);
  qInstallMessageHandler(before);
  QLoggingCategory::setFilterRules(QString());
  for (const QString& line : _loggedLines()) {
    EXPECT_FALSE(line.contains("Zelda") || line.contains("Quimby")) << line.toStdString();
  }
}

TEST_F(CustomerSearchViewTest, TheRoutePanelCoversThePaneWhileTheMapIsOpen) {
  auto map = Providers::read<CustomerAddressMap>(AppWideProviders::customerAddressMap);
  // The delivery panel needs both brand and model to match: p2 shows that the brand alone is not
  // enough, and sunmi t2 that the model alone is not. An unknown device gets the address map.
  const struct {
    const char* brand;
    const char* model;
    const char* panel;
  } rows[] = {{"wiseasy", "t2", "CustomerDeliveryInfo"},
              {"wiseasy", "p2", "CustomerInfoAddressMap"},
              {"sunmi", "t2", "CustomerInfoAddressMap"},
              {"", "", "CustomerInfoAddressMap"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.brand) + "/" + row.model);
    ASSERT_TRUE(LocalStorage::setDeviceBrand(row.brand));
    ASSERT_TRUE(SpUtil::putString(LocalStorage::Keys::deviceModel, row.model));
    // The map state is shared by the whole application, so it is closed before the view is built
    // and each row starts without a panel.
    map->resetCustomerAddressMap();
    place();
    EXPECT_EQ(view->routePanel(), nullptr);
    map->setCustomerAddressMap(CustomerAddressMapDto{.toggleMap = true, .lng = -122.4, .lat = 45.5});
    ASSERT_NE(view->routePanel(), nullptr);
    EXPECT_EQ(view->routePanel()->objectName(), row.panel);
    EXPECT_TRUE(view->routePanel()->geometry().contains(view->rect())) << "it covers the whole pane";
    if (std::string(row.panel) == "CustomerInfoAddressMap") screenshot(frame->parent(), "customer_search_view_route_panel");
    // The cancel button is named after its panel, for example CustomerDeliveryInfoCancel, so one
    // line serves both kinds of panel.
    tap(view->routePanel(), QString(row.panel) + "Cancel");
    QCoreApplication::processEvents();
    EXPECT_FALSE(map->state().toggleMap);
    EXPECT_EQ(view->routePanel(), nullptr);
    // The old view is gone before the next row changes the device and resets the shared map state,
    // so it cannot react to either.
    frame.reset();
  }
}

}  // namespace
