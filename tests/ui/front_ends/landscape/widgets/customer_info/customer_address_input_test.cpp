// The street line of the customer form, typed into and tapped as a cashier would, against a
// maps fake on the loopback.
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_input.h"

#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "services/map_service/geocoding_service.h"
#include "services/map_service/places_service.h"
#include "ui/front_ends/landscape/widgets/custom_dropdown_overlay.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_map_test_support.h"
#include "ui/shared_widgets/icon_button.h"

using namespace landscape;

namespace {

// Both paths are taken from the services, so the fake answers on the very paths that are asked.
const QString kPlaces = PlacesService::kAutocompletePath;
const QString kGeocode = GeocodingService::kGeocodePath;

// One entry of a completion reply. Without a main text the structured_formatting member is left
// out altogether, so the input also meets entries that lack it.
Json _prediction(const char* description, std::optional<const char*> mainText = std::nullopt) {
  Json p{{"description", description}};
  if (mainText) p["structured_formatting"] = {{"main_text", *mainText}};
  return p;
}

// The form owns the six fields and the fixture owns the coordinates; the input borrows both. A
// test scripts the maps fake, places the input, types into the fields and moves the clock, then
// reads the field texts and the coordinates.
class CustomerAddressInputTest : public CustomerMapTest {
 protected:
  void SetUp() override {
    CustomerMapTest::SetUp();
    // Two different keys are set up: completion requests carry the terminal's and geocoding
    // requests the store's, so a mix-up shows in the query.
    useStoreWithKey();
    setTerminalKey();
    form = std::make_unique<QWidget>();
    // The loop variable is a reference to the pointer, so the new fields land in the array itself.
    for (QLineEdit*& field : fields) field = new QLineEdit(form.get());
    fields[2]->setText("Old City");
    fields[3]->setText("WA");
    fields[4]->setText("98000");
    // Until a test says otherwise every address is found at one place.
    maps->reply("GET", kGeocode, FakeReply::json(geocodeResults({{45.5, -122.25}})));
  }
  void TearDown() override {
    // This drops the guarded pointer and deletes nothing. The input goes with the frame on the
    // next line, while the form, to which it returns its fields, still exists.
    input.clear();
    frame.reset();
    form.reset();
    CustomerMapTest::TearDown();
  }
  // Builds a new window each time, which also drops the one before. The input asks for a position
  // soon after it is placed, so a test that counts geocode requests has to let that first one
  // pass, as settleStart does.
  CustomerAddressInput* place(QList<CustomerAddress::Ptr> saved = {}) {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    input = frame->place(new CustomerAddressInput(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                                                  &latitude, &longitude, std::move(saved)),
                         {20, 20}, {1100, 80});
    return input;
  }
  QLineEdit* street() const { return fields[0]; }
  QString text(int i) const { return fields[i]->text(); }
  // The one geocode upkeep the start of the input sends, answered.
  void settleStart() {
    advance(CustomerAddressInput::kUpdateAddressMs);
    ASSERT_TRUE(waitForMaps(kGeocode, 1));
    // The first request is taken off the record, so later counts start from zero.
    maps->clearRequests();
  }
  // This state is shared by the whole application and outlives a single test, so whoever opens the
  // map resets it.
  static std::shared_ptr<CustomerAddressMap> mapState() {
    return AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap);
  }

  // street, street 2, city, state, zip, organisation: the form's texts
  std::unique_ptr<QWidget> form;
  QLineEdit* fields[6] = {};
  // An empty state means that no position is known, which is not the same as the position 0, 0.
  CustomerAddressInput::Coordinate latitude;
  CustomerAddressInput::Coordinate longitude;
  std::unique_ptr<KitFrame> frame;
  // Becomes null by itself when the input is deleted, be it by a test or along with its frame.
  QPointer<CustomerAddressInput> input;
};

TEST_F(CustomerAddressInputTest, TypingShowsSuggestionsAndChoosingOneFillsTheAddress) {
  MapsLog log;
  maps->reply("GET", kPlaces,
              FakeReply::json(Json{{"predictions",
                                    Json::array({_prediction("12 Larch Lane, Fairview, OR, USA", "12 Larch Lane"),
                                                 _prediction("Pine Hall, 12 Larch Lane, Fairview, OR, 97024", "Pine Hall"),
                                                 _prediction("12 Larch Court, Riverside County, California, USA")})},
                                   {"status", "OK"}}));
  place();
  EXPECT_EQ(input->findChild<QLabel*>("CustomerAddressInputLabel")->text(), i18n("customerInfo.street"));
  EXPECT_EQ(input->addressMenu(), nullptr) << "no saved addresses, no arrow";
  settleStart();

  QTest::keyClicks(street(), "12 La");
  advance(200);
  EXPECT_TRUE(maps->requests("GET", kPlaces).isEmpty()) << "the wait is 300 ms after the last key";
  // The r comes 200 ms after the earlier keys and restarts the wait, so the one request carries
  // "12 Lar" and none is sent for "12 La".
  QTest::keyClicks(street(), "r");
  advance(CustomerAddressInput::kAutoAddressMs);
  ASSERT_TRUE(waitForMaps(kPlaces, 1));
  const QList<FakeRequest> sent = maps->requests("GET", kPlaces);
  ASSERT_EQ(sent.size(), 1) << "one request for the whole word";
  // The query is compared undecoded, so the escaping of the blank and the order of the parameters
  // are checked too.
  EXPECT_EQ(sent[0].rawQuery, "input=12%20Lar&key=" + kTerminalKey.toUtf8() + "&components=country:us")
      << "the typed text, the terminal's key and the country";
  EXPECT_FALSE(sent[0].hasHeader("pos_id")) << "no store-server headers";

  ASSERT_EQ(input->suggestions().size(), 3);
  EXPECT_TRUE(input->dropdownController()->isShowing());
  auto* first = input->suggestionBox()->findChild<QPushButton*>("CustomerAddressSuggestion-0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "12 Larch Lane, Fairview, OR, USA");
  EXPECT_TRUE(input->suggestionBox()->isVisible());
  screenshot(frame->window.window(), "customer_address_input_suggestions");

  // A place name of five parts: the street carries the street part, then city, state and zip.
  fields[1]->setText("Apt 4");
  fields[5]->setText("Pine Hall Co");
  tap(input->suggestionBox(), "CustomerAddressSuggestion-1");
  // The five parts are Pine Hall, 12 Larch Lane, Fairview, OR and 97024. The main text is the
  // place's name, so the street field joins it with the street part, and the other three go to
  // city, state and zip.
  EXPECT_EQ(text(0), "Pine Hall , 12 Larch Lane");
  EXPECT_EQ(text(2), "Fairview");
  EXPECT_EQ(text(3), "OR");
  EXPECT_EQ(text(4), "97024");
  EXPECT_EQ(text(1), "Apt 4") << "a suggestion leaves the second line";
  EXPECT_EQ(text(5), "Pine Hall Co") << "and the organisation";
  EXPECT_TRUE(input->suggestions().isEmpty());
  EXPECT_FALSE(input->dropdownController()->isShowing());

  // The chosen address is geocoded half a second later.
  advance(CustomerAddressInput::kUpdateAddressMs);
  ASSERT_TRUE(waitForMaps(kGeocode, 1));
  // The address is encoded in two steps: "Pine Hall , 12" first becomes "Pine+Hall+,+12", and then
  // each plus is escaped as %2B and the comma as %2C. Apt 4 and the organisation are not part of
  // it.
  EXPECT_EQ(maps->requests("GET", kGeocode)[0].rawQuery,
            "address=Pine%2BHall%2B%2C%2B12%2BLarch%2BLane%2BFairview%2BOR%2B97024&key=" + kStoreKey.toUtf8())
      << "trimmed parts joined by blanks, each blank a plus, the store's key";
  EXPECT_EQ(latitude.state(), 45.5);
  EXPECT_EQ(longitude.state(), -122.25);

  // Four parts with a state of more than two letters keep the state typed before.
  maps->clearRequests();
  // The completion reply is still in force, so one more key brings the same three suggestions
  // back.
  QTest::keyClicks(street(), "x");
  advance(CustomerAddressInput::kAutoAddressMs);
  ASSERT_TRUE(waitForMaps(kPlaces, 1));
  // The parts are 12 Larch Court, Riverside County, California and USA. California is longer than
  // two letters, so OR stays; there is no zip among them, so 97024 is emptied.
  tap(input->suggestionBox(), "CustomerAddressSuggestion-2");
  EXPECT_EQ(text(0), "12 Larch Court ");
  EXPECT_EQ(text(2), "Riverside County");
  EXPECT_EQ(text(3), "OR");
  EXPECT_EQ(text(4), "");

  // Requests with both keys have been sent by now, so the log had its chance to contain them.
  EXPECT_FALSE(MapsLog::text().contains(kTerminalKey)) << MapsLog::text().toStdString();
  EXPECT_FALSE(MapsLog::text().contains(kStoreKey)) << MapsLog::text().toStdString();
}

TEST_F(CustomerAddressInputTest, RefusedAndFailedCompletionsKeepTheSuggestions) {
  MapsLog log;
  place();
  settleStart();
  // The reply counts once, so each of the following steps meets its own answer and the single
  // suggestion from here is what has to survive.
  maps->replyOnce("GET", kPlaces, FakeReply::json(Json{{"predictions", Json::array({_prediction("1 Elm St, Oakdale, MN, USA")})}}));
  QTest::keyClicks(street(), "1 Elm");
  advance(CustomerAddressInput::kAutoAddressMs);
  ASSERT_TRUE(waitForMaps(kPlaces, 1));
  ASSERT_EQ(input->suggestions().size(), 1);

  maps->replyOnce("GET", kPlaces, FakeReply::json(Json{{"error_message", "denied"}}, 403));
  QTest::keyClicks(street(), " S");
  advance(CustomerAddressInput::kAutoAddressMs);
  ASSERT_TRUE(waitForMaps(kPlaces, 2));
  EXPECT_EQ(input->suggestions().size(), 1) << "a refusal changes nothing";
  EXPECT_TRUE(MapsLog::text().contains("Error: 403")) << MapsLog::text().toStdString();

  mapsUnreachable(true);
  QTest::keyClicks(street(), "t");
  advance(CustomerAddressInput::kAutoAddressMs);
  // A request that cannot reach the service leaves no trace at the fake, so the log line is the
  // sign that it has failed.
  EXPECT_TRUE(waitFor([] { return MapsLog::text().contains("Error fetching suggestions: "); }, 5000));
  EXPECT_EQ(input->suggestions().size(), 1);
  mapsUnreachable(false);

  // Clearing the street empties the list without asking.
  street()->selectAll();
  QTest::keyClick(street(), Qt::Key_Backspace);
  advance(CustomerAddressInput::kAutoAddressMs);
  settle(50);
  // Still the two requests from before: neither the unreachable attempt nor the emptied street has
  // added one.
  EXPECT_EQ(maps->requests("GET", kPlaces).size(), 2);
  EXPECT_TRUE(input->suggestions().isEmpty());
  EXPECT_FALSE(MapsLog::text().contains(kTerminalKey)) << "no address with the key is logged";
}

TEST_F(CustomerAddressInputTest, ATapElsewhereHidesTheSuggestions) {
  maps->reply("GET", kPlaces, FakeReply::json(Json{{"predictions", Json::array({_prediction("1 Elm St, Oakdale, MN, USA")})}}));
  place();
  settleStart();
  // The focus is set first, so that its loss at the end of the test means something.
  street()->setFocus();
  QTest::keyClicks(street(), "1 Elm");
  advance(CustomerAddressInput::kAutoAddressMs);
  ASSERT_TRUE(waitForMaps(kPlaces, 1));
  ASSERT_TRUE(input->dropdownController()->isShowing());
  QTest::mouseClick(street(), Qt::LeftButton, {}, street()->rect().center());
  // The full waiting time passes after the tap on the field, so the list is seen to stay and not
  // merely to be slow in closing.
  advance(CustomerAddressInput::kTapOutsideMs);
  EXPECT_TRUE(input->dropdownController()->isShowing()) << "a tap on the field itself keeps them";
  QTest::mouseClick(frame->parent(), Qt::LeftButton, {}, QPoint(600, 500));
  advance(200);
  EXPECT_TRUE(input->dropdownController()->isShowing()) << "hidden 300 ms after the tap";
  advance(100);
  EXPECT_FALSE(input->dropdownController()->isShowing());
  EXPECT_FALSE(street()->hasFocus());
}

TEST_F(CustomerAddressInputTest, TheCoordinatesFollowTheAddress) {
  // Starting values that no reply contains, so a change can only come from geocoding.
  latitude.setState(1.0);
  longitude.setState(2.0);
  place();
  advance(CustomerAddressInput::kUpdateAddressMs);
  ASSERT_TRUE(waitForMaps(kGeocode, 1));
  // The street is empty, so the joined text is " Old City WA 98000" with its leading blank, and
  // that blank is the first %2B.
  EXPECT_EQ(maps->requests("GET", kGeocode)[0].rawQuery, "address=%2BOld%2BCity%2BWA%2B98000&key=" + kStoreKey.toUtf8())
      << "the first build geocodes too; an empty street keeps its blank";
  EXPECT_EQ(latitude.state(), 45.5);

  // Typing into the city waits for the last key.
  maps->clearRequests();
  // Two results are given and the first one counts: 47.25 is expected and not 1.
  maps->reply("GET", kGeocode, FakeReply::json(geocodeResults({{47.25, -121.5}, {1, 1}})));
  QTest::keyClicks(fields[2], "  ");
  advance(400);
  // Counted from the two blanks, the x comes at 400 and restarts the wait of 500. Nothing has been
  // sent at 800, and the request goes out at 900.
  QTest::keyClicks(fields[2], "x");
  advance(400);
  EXPECT_TRUE(maps->requests("GET", kGeocode).isEmpty());
  advance(100);
  ASSERT_TRUE(waitForMaps(kGeocode, 1));
  EXPECT_EQ(maps->requests("GET", kGeocode).size(), 1);
  EXPECT_EQ(latitude.state(), 47.25);
  EXPECT_EQ(longitude.state(), -121.5);

  // The second line and the organisation are no part of the position.
  maps->clearRequests();
  QTest::keyClicks(fields[1], "Apt 4");
  QTest::keyClicks(fields[5], "Co");
  advance(600);
  settle(50);
  EXPECT_TRUE(maps->requests("GET", kGeocode).isEmpty());

  // No results: the coordinates of the address before stay.
  maps->reply("GET", kGeocode, FakeReply::json(geocodeResults({})));
  // The new zip does ask for a position, but an empty result list leaves the old one standing,
  // unlike the failed replies of a later test, which empty it.
  QTest::keyClicks(fields[4], "1");
  advance(CustomerAddressInput::kUpdateAddressMs);
  ASSERT_TRUE(waitForMaps(kGeocode, 1));
  EXPECT_EQ(latitude.state(), 47.25);
  EXPECT_EQ(longitude.state(), -121.5);
}

// The position of an earlier address answers after the newer one's: the newer address keeps
// its own coordinates.
TEST_F(CustomerAddressInputTest, AnOlderAddresssLatePositionIsNotKept) {
  place();
  settleStart();
  // The counter is shared with the handler, which stays with the fake and may be called after this
  // block has moved on.
  auto asked = std::make_shared<int>(0);
  maps->handle("GET", kGeocode, [asked](const FakeRequest&) {
    if (++*asked == 1) return FakeReply::json(geocodeResults({{10.0, 10.0}})).after(500);
    return FakeReply::json(geocodeResults({{20.0, 20.0}}));
  });
  QTest::keyClicks(fields[0], "1 First St");
  advance(CustomerAddressInput::kUpdateAddressMs);
  ASSERT_TRUE(waitForMaps(kGeocode, 1));
  QTest::keyClicks(fields[0], "x");
  advance(CustomerAddressInput::kUpdateAddressMs);
  ASSERT_TRUE(waitForMaps(kGeocode, 2));
  // The newer position must be in place before the late answer arrives, or the check below would
  // not tell which came last.
  ASSERT_TRUE(waitFor([&] { return latitude.state() == 20.0; }));
  settle(900);  // the first address's answer arrives now
  EXPECT_EQ(latitude.state(), 20.0) << "the older address's position was stored with the newer address";
  EXPECT_EQ(longitude.state(), 20.0);
}

// Each row places a new input and lets its first geocode request fail in one way; the position
// held before must then be gone, since it may belong to another address.
TEST_F(CustomerAddressInputTest, AFailedGeocodeLeavesTheAddressWithoutCoordinates) {
  const struct {
    const char* name;
    FakeReply reply;
    bool unreachable;
  } rows[] = {
      {"a refused request", FakeReply::json(Json{{"error_message", "denied"}}, 500), false},
      {"a reply without results", FakeReply::json(Json{{"status", "REQUEST_DENIED"}}), false},
      {"a reply that is no JSON", FakeReply::text("busy"), false},
      {"a first result without a position", FakeReply::json(Json{{"results", Json::array({Json{{"place_id", "p"}}})}}), false},
      {"a service that cannot be reached", FakeReply::empty(200), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set again for each row, because the row before has emptied them and a failure that changed
    // nothing would pass unseen.
    latitude.setState(45.5);
    longitude.setState(-122.25);
    maps->clearRequests();
    maps->reply("GET", kGeocode, row.reply);
    mapsUnreachable(row.unreachable);
    place();
    advance(CustomerAddressInput::kUpdateAddressMs);
    // In the unreachable row no request gets to the fake, so waiting for one would fail.
    if (!row.unreachable) {
      ASSERT_TRUE(waitForMaps(kGeocode, 1));
    }
    EXPECT_TRUE(waitFor([&] { return !latitude.state(); }, 5000));
    EXPECT_EQ(latitude.state(), std::nullopt) << "never 0.0, 0.0";
    EXPECT_EQ(longitude.state(), std::nullopt);
    // Gives the fields back to the form before the next row places them in a new input.
    delete input.data();
    mapsUnreachable(false);
  }

  // Without store data there is no key: nothing is sent and there is no position.
  DataService::resetForTesting();
  latitude.setState(45.5);
  longitude.setState(-122.25);
  maps->clearRequests();
  place();
  advance(CustomerAddressInput::kUpdateAddressMs);
  settle(50);
  EXPECT_TRUE(maps->requests().isEmpty());
  EXPECT_EQ(latitude.state(), std::nullopt);
  EXPECT_EQ(longitude.state(), std::nullopt);
}

TEST_F(CustomerAddressInputTest, SavedAddressesComeFromTheArrow) {
  // The saved addresses carry the position 10, 20, which no reply gives, so it would stand out if
  // the input took it over.
  const auto address = [](qint64 id, const char* street, std::optional<QString> organization) {
    return std::make_shared<CustomerAddress>(CustomerAddress{.id = id, .street = QString(street), .city = QString("Fairview"),
                                                             .state = QString("OR"), .latitude = 10.0, .longitude = 20.0,
                                                             .organization = std::move(organization)});
  };
  EXPECT_EQ(place({address(1, "12 Larch Lane", std::nullopt)})->addressMenu(), nullptr) << "one address, no arrow";
  street()->setText("kept");
  // Deleting the input must not take the borrowed fields along, as the form goes on using them.
  delete input.data();
  EXPECT_EQ(street()->parent(), form.get()) << "the street field goes back to the form with the input";
  EXPECT_EQ(street()->text(), "kept");
  maps->clearRequests();

  place({address(1, "12 Larch Lane", std::nullopt), address(2, "3 Elm St", QString("Pine Hall"))});
  settleStart();
  ASSERT_NE(input->addressMenu(), nullptr);
  QMenu* menu = input->addressMenu()->menu();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), address(2, "3 Elm St", QString("Pine Hall"))->getFullAddress());
  EXPECT_EQ(menu->actions()[1]->objectName(), "CustomerAddressInputMenuItem-2");
  fields[1]->setText("Apt 4");
  // The action is triggered directly, so the menu need not be opened on screen.
  menu->actions()[1]->trigger();
  EXPECT_EQ(text(0), "3 Elm St");
  EXPECT_EQ(text(1), "") << "a missing second line empties it";
  EXPECT_EQ(text(2), "Fairview");
  EXPECT_EQ(text(3), "OR");
  EXPECT_EQ(text(4), "");
  EXPECT_EQ(text(5), "Pine Hall");
  // 45.5 is what the first geocode gave; choosing an address changes the fields at once and the
  // position only after the wait and the reply below.
  EXPECT_EQ(latitude.state(), 45.5) << "the position comes from geocoding, not from the saved address";
  maps->reply("GET", kGeocode, FakeReply::json(geocodeResults({{44.0, -120.0}})));
  advance(CustomerAddressInput::kUpdateAddressMs);
  ASSERT_TRUE(waitForMaps(kGeocode, 1));
  EXPECT_EQ(latitude.state(), 44.0);
  EXPECT_EQ(longitude.state(), -120.0);
}

TEST_F(CustomerAddressInputTest, TheMapButtonOpensTheRoutePanelOnTheTypedAddress) {
  place();
  settleStart();
  // Set after the first geocode has been answered, as that answer would overwrite them. They hold
  // through all three rows.
  latitude.setState(1.0);
  longitude.setState(2.0);
  const struct {
    const char* name;
    FakeReply reply;
    std::optional<double> lat, lng;
  } rows[] = {
      {"a position", FakeReply::json(geocodeResults({{45.5, -122.25}})), 45.5, -122.25},
      {"no results", FakeReply::json(geocodeResults({})), std::nullopt, std::nullopt},
      {"a failure", FakeReply::empty(500), std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Closes the panel again, so the wait below cannot be satisfied by the row before.
    mapState()->resetCustomerAddressMap();
    maps->clearRequests();
    maps->reply("GET", kGeocode, row.reply);
    tap(input, "CustomerAddressInputMap");
    // The panel opens in each row, also when no position was found; it then has neither latitude
    // nor longitude.
    ASSERT_TRUE(waitFor([&] { return mapState()->state().toggleMap; }, 5000));
    EXPECT_EQ(mapState()->state().lat, row.lat);
    EXPECT_EQ(mapState()->state().lng, row.lng);
    EXPECT_EQ(maps->requests("GET", kGeocode).size(), 1);
    EXPECT_EQ(latitude.state(), 1.0) << "the form's coordinates are not the button's";
    EXPECT_EQ(longitude.state(), 2.0);
  }
  // Leaves the shared map state closed for the tests that run afterwards.
  mapState()->resetCustomerAddressMap();
}

}  // namespace
