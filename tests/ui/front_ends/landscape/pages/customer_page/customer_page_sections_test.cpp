// The customer page's sections: saves within the wait, the address cards, the membership and house
// account sections and overlapping searches.
#include "ui/front_ends/landscape/pages/customer_page/customer_page_test_support.h"

#include <QThread>

#include <atomic>
#include <memory>

#include "services/theme_service/theme_utils.h"

namespace {


// Presses come at 0, 200 and 400 ms, and each restarts the 300 ms wait, so the one PUT is due at
// 700 ms. The rows share one open page, so each must end with its alert closed and the customer
// still marked as existing, or the next row would start from a different state.
TEST_F(CustomerPageTest, SavePressesWithinTheWaitSendOnceAndFailuresSayWhy) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  // A message that names a required field becomes one general text, and other wording passes
  // through unchanged. An answer without a message shows "Sorry, something wrong" here, while
  // failureText given no value at all returns "Something wrong. Please try later.", so the two
  // texts can't stand in for each other.
  const struct {
    const char* name;
    FakeReply reply;
    const char* shown;
  } rows[] = {
      {"a missing field", FakeCustomerCloud::envelope(1, nullptr, "lName is required"), "Please fill in all required fields"},
      {"another message as it stands", FakeCustomerCloud::envelope(1, nullptr, "Phone already in use"), "Phone already in use"},
      {"no message", FakeCustomerCloud::envelope(1), "Sorry, something wrong"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Earlier rows have already sent their own PUT, so without this the emptiness check and the
    // count of one below would fail from the second row on.
    fake().clearRequests();
    fake().replyOnce("PUT", "/api/v1/customers/c-1", row.reply);
    press(page(), "CustomerPageSave");
    advance(200);
    press(page(), "CustomerPageSave");
    advance(200);
    press(page(), "CustomerPageSave");
    // Virtual time stops 1 ms short of the wait, and the settle then gives a request sent too
    // early time to reach the fake cloud. Without it the list could be empty merely because the
    // request had not arrived yet.
    advance(299);
    settle(100);
    EXPECT_TRUE(cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty()) << "300 ms after the last press";
    advance(1);
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->objectName(), "InfoAlert");
    EXPECT_EQ(alert()->message(), row.shown);
    EXPECT_EQ(cloudRequests("PUT", "/api/v1/customers/c-1").size(), 1);
    // The alert has to go before the next row, whose wait for a non-null alert would otherwise be
    // met at once by this one and compare the wrong message.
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
  Json data = payload();
  data["googleMapKey"] = "map-key-1";
  useStore(data);
  // The section keeps a working list of its own that changes at each tap, while the customer
  // record follows only after a second. That is why the checks below read workingList() straight
  // after a press but advance the clock before they read record().
  CustomerPageCustomerAddress* section = info()->form()->addressSection();
  // Writes each address as "street:index", so one comparison checks both the order of the cards
  // and the stored indexes. A missing index shows as -1, which can't be mistaken for the valid
  // first index 0.
  const auto streets = [&] {
    QStringList out;
    for (const auto& a : section->workingList()) out.append(a->street.value_or("") + ":" + QString::number(a->index.value_or(-1)));
    return out;
  };

  // The number in a card's widget name is its position, not its address. Larch Lane goes from 0 to
  // 1 and Elm Row from 1 to 0, so from here on "-0" means Elm Row and "-1" means Larch Lane, which
  // the map presses below rely on.
  press(page(), "CustomerPageAddressDown-0");
  EXPECT_EQ(streets(), QStringList({"9 Elm Row:0", "12 Larch Lane:1"}));
  // The badge is looked up first and its card reached through the parent, which shows that the
  // default mark belongs to whichever address is now in position 0.
  auto* badgeCard = page()->findChild<QWidget*>("CustomerPageAddressDefault")->parentWidget();
  EXPECT_EQ(badgeCard->objectName(), "CustomerPageAddressCard-0");
  EXPECT_EQ(badgeCard->findChild<QLineEdit*>("CustomerPageAddress-street-0Field")->text(), "9 Elm Row");
  press(page(), "CustomerPageAddressUp-0");
  EXPECT_EQ(streets(), QStringList({"9 Elm Row:0", "12 Larch Lane:1"})) << "the first card up changes nothing";
  advance(1000);
  EXPECT_EQ(record()->addresses->first()->street, QString("9 Elm Row")) << "written back a second later";

  // The map: the address geocoded with its blanks as %2B and the store's key.
  fake().reply("GET", "/maps/api/geocode/json",
               FakeReply::json(Json{{"results", Json::array({Json{{"geometry", {{"location", {{"lat", 45.5}, {"lng", -122.4}}}}}}})}}));
  auto map = AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap);
  // The factory lambda holds its own reference to the list, so the list stays valid for as long as
  // the factory or a view made from it exists, even after this test body ends.
  auto loadedMaps = std::make_shared<QList<QUrl>>();
  EmbeddedWebView::installFactory([loadedMaps] { return std::make_unique<CustomerPageFakeMapView>(loadedMaps); });
  fakeMapView = true;
  // Starts listening before the map is opened, so that lines written while geocoding and while
  // loading the page are both covered by the check further down.
  const CustomerPageLoggedLines logged;
  // Card 1 is Larch Lane since the move above. Its parts are joined with plus signs that are then
  // encoded themselves, so "12 Larch Lane" arrives as 12%2BLarch%2BLane in the raw query.
  press(page(), "CustomerPageAddressMap-1");
  ASSERT_TRUE(waitFor([&] { return map->state().toggleMap; }));
  EXPECT_EQ(cloudRequests("GET", "/maps/api/geocode/json").last().rawQuery,
            "address=12%2BLarch%2BLane%2BFairview%2BOR%2B97024&key=map-key-1");
  EXPECT_EQ(map->state().lat, 45.5);
  EXPECT_EQ(map->state().lng, -122.4);
  // The state's toggle turns true before the map widget is there and loaded, so the widget needs a
  // wait of its own before its address is read.
  ASSERT_TRUE(waitFor([&] { return page()->list()->map() != nullptr && !page()->list()->map()->isLoading(); }));
  pump();
  EXPECT_TRUE(page()->list()->map()->shownUrl().contains("/maps/dir/?api=1&origin="));
  EXPECT_TRUE(page()->list()->map()->shownUrl().endsWith("&destination=45.5,-122.4&travelmode=driving"));
  ASSERT_FALSE(loadedMaps->isEmpty());
  EXPECT_EQ(loadedMaps->last(), QUrl(page()->list()->map()->shownUrl())) << "the web view loads the page";
  EXPECT_EQ(logged.holding({"45.5", "-122.4", "Larch", "map-key-1"}), QStringList{}) << "no position or key in a log line";
  screenshot(window.get(), "customer_page_address_map");
  press(page(), "CustomerPageMapMode-walking");
  EXPECT_TRUE(page()->list()->map()->shownUrl().endsWith("&travelmode=walking"));
  EXPECT_TRUE(loadedMaps->last().toString().endsWith("&travelmode=walking")) << "loaded again";
  press(page(), "CustomerPageMapCancel");
  // The state is cleared by the press itself, but the widget goes later, which is why one is
  // checked directly and the other is waited for.
  EXPECT_FALSE(map->state().toggleMap);
  ASSERT_TRUE(waitFor([&] { return page()->list()->map() == nullptr; }));

  // No result: the map still opens, at the store's name, without travel modes.
  fake().reply("GET", "/maps/api/geocode/json", FakeReply::json(Json{{"results", Json::array()}}));
  // The earlier map left 45.5 and -122.4 in this same holder. Finding no latitude now shows that a
  // lookup without a result also clears the old position, so the map can't open at the previous
  // address.
  press(page(), "CustomerPageAddressMap-0");
  ASSERT_TRUE(waitFor([&] { return map->state().toggleMap && page()->list()->map(); }));
  EXPECT_FALSE(map->state().lat.has_value());
  ASSERT_TRUE(waitFor([&] { return !page()->list()->map()->isLoading(); }));
  pump();
  EXPECT_TRUE(page()->list()->map()->shownUrl().endsWith("/maps/search/?api=1&query=Demo%20Noodle%20House"));
  EXPECT_TRUE(page()->findChild<QWidget*>("CustomerPageMapModes")->isHidden());
  press(page(), "CustomerPageMapCancel");

  // Removing every card is written back as an empty list, so Save sends no address.
  press(page(), "CustomerPageAddressRemove-1");
  press(page(), "CustomerPageAddressRemove-0");
  EXPECT_TRUE(section->workingList().isEmpty());
  advance(1000);
  // An address list that is present but empty differs from one that is absent, so presence is
  // checked before emptiness.
  ASSERT_TRUE(record()->addresses.has_value());
  EXPECT_TRUE(record()->addresses->isEmpty());
}

// A new theme reaches the form already drawn: the address card's fill and outline, its default
// badge, its remove mark, a field's box and the search box take the new theme's colours.
TEST_F(CustomerPageTest, ANewThemeRedrawsTheFormsBoxesAndMarks) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233", Json::array({_addressRow(10, "12 Larch Lane", 0)}));
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  // The form must have been drawn in the old theme before the change; otherwise the boxes would
  // simply be built with the new colours and the test would prove nothing about redrawing.
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("CustomerPageAddressCard-0") != nullptr; }));
  AppTheme other = ThemeUtils::getPosTheme();
  other.cardFillColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.outlineColor = QColor(0x3E, 0x27, 0x23).rgba();
  other.primaryColor = QColor(0x8E, 0x24, 0xAA).rgba();
  other.alertColor = QColor(0x1B, 0x5E, 0x20).rgba();
  ThemeScope::set(root, other);
  expectEachRowShows({
      {"address card", [&] { return sheetNames(page(), "CustomerPageAddressCard-0", {other.cardFillColor, other.outlineColor}); }},
      {"default badge", [&] { return sheetNames(page(), "CustomerPageAddressDefault", {other.primaryColor}); }},
      {"remove mark",
       [&] {
         // The button may not be found, so the pointer is tested before its tint is read; a
         // missing button then counts as a failed row and not as a crash.
         auto* remove = page()->findChild<IconButton*>("CustomerPageAddressRemove-0");
         return remove && remove->tint() == QColor::fromRgba(other.alertColor);
       }},
      {"field box", [&] { return sheetNames(page(), "CustomerPageAddress-street-0", {other.cardFillColor, other.outlineColor}); }},
      {"search box", [&] { return sheetNames(page(), "CustomerPageSearchBox", {other.cardFillColor, other.outlineColor}); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}

TEST_F(CustomerPageTest, MembershipAndHouseAccountSections) {
  Json ada = _customerRow("c-1", "Ada", "5550102233");
  ada["vipCardID"] = "6006001234567890";
  ada["houseAccountTotalCreditLimit"] = 300.0;
  ada["houseAccountCurrentBalance"] = 1234.5;
  // The stored values are chosen so that the shown ones differ: a report date of 0 appears as the
  // 1st, 152.6 points as 153, and a balance of 1234.5 as $1,234.50.
  ada["houseAccountReportDate"] = 0;
  ada["houseAccountNumber"] = "HA-77";
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  fake().reply("GET", "/api/v1/reward-customer/c-1",
               FakeCustomerCloud::envelope(0, Json{{"customerID", "c-1"}, {"points", 152.6}, {"prepaidAmt", 1234.5},
                                                  {"rewardLv", {{"name", "Gold"}}}}));
  fake().reply("GET", "/api/v1/house-account/pos",
               FakeCustomerCloud::envelope(0, Json{{"customerId", "c-1"}, {"houseAccountNumber", "HA-77"}}));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  CustomerPageCustomerMembership* membership = info()->form()->membership();
  CustomerPageHouseAccount* house = info()->form()->houseAccount();
  // The two sections are filled from separate requests that can finish in either order, so both
  // states are awaited before any text is read.
  ASSERT_TRUE(waitFor([&] {
    return membership->state() == CustomerPageCustomerMembership::State::member &&
           house->state() == CustomerPageHouseAccount::State::account;
  }));
  pump();
  EXPECT_EQ(membership->shownCard(), "****7890") << "the card shown masked";
  EXPECT_EQ(textOf(page(), "CustomerPageMembershipTier"), "Gold");
  EXPECT_TRUE(textOf(page(), "CustomerPageMembershipBalance").endsWith("$1,234.50"));
  EXPECT_TRUE(textOf(page(), "CustomerPageMembershipPoints").endsWith(" 153"));
  // The house account is looked up by the customer's id, not by the account number HA-77 that the
  // record also carries.
  EXPECT_EQ(cloudRequests("GET", "/api/v1/house-account/pos").last().query("searchTerm"), QString("c-1"));
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountBalance"), "$1,234.50");
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountCreditLimit"), "$300.00");
  EXPECT_EQ(house->billingDays()->currentText(), "1st") << "a stored 0 shows day 1";
  // billingDayLabels() has 22 entries with the day as index, and the box offers the 21 from "1st"
  // on. A row in the box is therefore the day less one: row 20 is day 21.
  EXPECT_EQ(house->billingDays()->count(), 21);
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountNumber"), "HA-77");
  info()->findChild<QScrollArea*>("CustomerPageInfoScroll")->ensureWidgetVisible(membership);
  screenshot(window.get(), "customer_page_membership_and_house_account");

  // Two taps on the card within 200 ms open one dialog; an empty card clears it.
  press(page(), "CustomerPageMemberCard");
  advance(100);
  press(page(), "CustomerPageMemberCard");
  advance(200);
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomerPageUpdateMemberCard>() != nullptr; }));
  // The customer page itself is a route on the stack too, so only routes that are not pages are
  // counted as dialogs.
  int dialogs = 0;
  for (Route* r : nav()->stack()) dialogs += r->isPage() ? 0 : 1;
  EXPECT_EQ(dialogs, 1);
  press(dialogOf<CustomerPageUpdateMemberCard>(), "CustomerPageUpdateMemberCardConfirm");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  // Confirming the dialog with nothing typed stores an empty string, not a missing value, and the
  // masked card then shows nothing at all instead of bare asterisks.
  EXPECT_EQ(record()->vipCardID, QString(""));
  EXPECT_EQ(membership->shownCard(), "");

  // The billing day and the credit limit, behind the signed-in manager's rights.
  QComboBox* days = house->billingDays();
  days->setCurrentIndex(20);
  // QComboBox sends activated only when a user picks an entry, not when setCurrentIndex is called,
  // so the signal is emitted by hand to act as the cashier's choice.
  emit days->activated(20);
  ASSERT_TRUE(waitFor([&] { return record()->houseAccountReportDate == 21; }));
  EXPECT_EQ(record()->reportDate, 21);
  pump();
  EXPECT_EQ(house->billingDays()->currentText(), "21th");
  press(page(), "CustomerPageHouseAccountCreditLimit");
  // The digits are taken as cents: 50000 becomes 500.00. The label, which showed the total limit
  // of 300 while no other limit was set, now shows creditLimit.
  enterOnPopup("50000");
  ASSERT_TRUE(waitFor([&] { return record()->creditLimit == 500.0; }));
  EXPECT_EQ(textOf(page(), "CustomerPageHouseAccountCreditLimit"), "$500.00") << "shown at once, before any save";
  EXPECT_EQ(record()->houseAccountTotalCreditLimit, 300.0) << "the total is not changed";
  EXPECT_TRUE(cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty()) << "the cloud gets it with the next save";
}

TEST_F(CustomerPageTest, OnlyTheNewestOfOverlappingSearchesShows) {
  // The search for 5551 is answered only once the one for 5552 has been asked, so its answer
  // always comes after the newer search started.
  auto newerAsked = std::make_shared<std::atomic<bool>>(false);
  fake().handle("GET", "/api/v1/customers/pos", [newerAsked](const FakeRequest& r) {
    const QString phone = r.query("phone").value_or("");
    if (phone == "5551") {
      // The wait ends after at most 2000 turns of 5 ms, about ten seconds, so a newer search that
      // never comes makes the test fail and not hang.
      for (int i = 0; i < 2000 && !newerAsked->load(); ++i) QThread::msleep(5);
      return FakeCustomerCloud::envelope(0, Json::array({_customerRow("slow", "Slow", "5551")})).after(300);
    }
    if (phone == "5552") {
      newerAsked->store(true);
      return FakeCustomerCloud::envelope(0, Json::array({_customerRow("fast", "Fast", "5552")}));
    }
    return FakeCustomerCloud::envelope(0, Json::array());
  });
  openPage();
  auto* field = page()->findChild<QLineEdit*>("CustomerPageSearchField");
  ASSERT_NE(field, nullptr);
  field->setFocus();
  QTest::keyClicks(field, "555-1");
  advance(500);
  // (The page's own first searches may still be on their way and reach the cloud after it.)
  ASSERT_TRUE(waitFor([&] { return searchedFor("5551"); }));
  // Only the last digit is replaced, so the field goes from 555-1 to 555-2 and the next search
  // asks for 5552 while 5551 is still unanswered.
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, "2");
  advance(500);
  ASSERT_TRUE(waitFor([&] { return page()->list()->customers().size() == 1; }));
  EXPECT_EQ(page()->list()->customers().first()->id, QString("fast"));
  // The pause has to be longer than the 300 ms by which the slow answer is delayed. If it were
  // shorter, the check below would pass before the old answer had any chance to replace the list.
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

}  // namespace

// A slow cloud: a press after the wait while the save is still on its way sends nothing more,
// and the one answer is told once.
TEST_F(CustomerPageTest, APressWhileTheSaveIsOnItsWaySendsNothingMore) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  fake().clearRequests();
  // Holding the answer back for 1000 ms keeps the save under way while the presses below are made.
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0, ada).after(1000));
  press(page(), "CustomerPageSave");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("PUT", "/api/v1/customers/c-1").isEmpty(); }));
  EXPECT_FALSE(page()->findChild<QPushButton*>("CustomerPageSave")->isEnabled()) << "Save waits for the answer";
  // More than the wait later, by finger and straight through.
  press(page(), "CustomerPageSave");
  // Calling onSave() goes round the disabled button, so the refusal of a second save is checked in
  // the handler itself and not only in the widget.
  info()->onSave();
  // Longer than the 300 ms wait, so a second save, had one been accepted, would have been sent by
  // now and would show in the count at the end.
  advance(400);
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }, 5000));
  EXPECT_EQ(alert()->objectName(), "SuccessfulAlert");
  press(alert(), "alertOkButton");
  advance(400);
  // Time for a second answer to arrive after the first alert is closed; checking straight away
  // could miss a late duplicate.
  settle(300);
  EXPECT_EQ(cloudRequests("PUT", "/api/v1/customers/c-1").size(), 1) << "one save for one intent";
  EXPECT_EQ(alert(), nullptr) << "the answer is told once";
  EXPECT_TRUE(page()->findChild<QPushButton*>("CustomerPageSave")->isEnabled());
}
