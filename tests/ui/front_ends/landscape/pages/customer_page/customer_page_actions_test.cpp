// The customer page's actions: enrolment and house accounts with their questions and rights, leaving
// for the membership page, the scan popup, the header buttons, the clear controls and a language switch.
#include "ui/front_ends/landscape/pages/customer_page/customer_page_test_support.h"

namespace {


TEST_F(CustomerPageTest, EnrolmentAndOpeningAHouseAccountGoThroughTheirQuestions) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  CustomerPageCustomerMembership* membership = info()->form()->membership();
  CustomerPageHouseAccount* house = info()->form()->houseAccount();
  ASSERT_TRUE(waitFor([&] {
    return membership->state() == CustomerPageCustomerMembership::State::notMember &&
           house->state() == CustomerPageHouseAccount::State::noAccount;
  }));
  pump();

  // An enrolment the cloud refuses shows its message; the switch stays off.
  fake().replyOnce("POST", "/api/v1/reward-customer",
                   FakeReply::json(Json{{"code", 1}, {"message", "Member limit reached"}}));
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
  fake().reply("GET", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0, ada));
  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));
  press(page(), "CustomerPageHouseAccountSwitch");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  fake().reply("GET", "/api/v1/house-account/pos", FakeCustomerCloud::envelope(0, Json{{"customerId", "c-1"}}));
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return house->state() == CustomerPageHouseAccount::State::account; }));
  const QList<FakeRequest> puts = cloudRequests("PUT", "/api/v1/customers/c-1");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts.first().query("update_houseaccount"), QString("true"));
  EXPECT_EQ(puts.first().json()["houseAccountStatus"], true);
  EXPECT_EQ(record()->houseAccountStatus, true);
  EXPECT_TRUE(house->opened());
}

// The cloud refuses to open the house account: staff read its message and the account stays
// closed, so no later Save asks the cloud to open it. The opening write carries the record as
// the cloud keeps it with the house-account change alone, never an edit not saved yet.
TEST_F(CustomerPageTest, AHouseAccountTheCloudRefusesStaysClosed) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  fake().reply("GET", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  CustomerPageHouseAccount* house = nullptr;
  ASSERT_TRUE(waitFor([&] {
    return info()->exists() && (house = info()->form()->houseAccount()) &&
           house->state() == CustomerPageHouseAccount::State::noAccount;
  }));
  pump();
  type("CustomerPageEmailField", "ada@kiln.example", true);
  advance(500);
  ASSERT_EQ(record()->email, QString("ada@kiln.example"));

  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(1, nullptr, "House accounts are off"));
  press(page(), "CustomerPageHouseAccountSwitch");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_TRUE(alert()->message().contains("House accounts are off")) << alert()->message().toStdString();
  const QList<FakeRequest> puts = cloudRequests("PUT", "/api/v1/customers/c-1");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_NE(puts.first().json()["email"], "ada@kiln.example") << "an edit not saved went with the opening";
  EXPECT_NE(record()->houseAccountStatus, std::optional<bool>(true));
  EXPECT_FALSE(house->opened());
  EXPECT_FALSE(page()->findChild<ToggleSwitch*>("CustomerPageHouseAccountSwitch")->value());
  advance(5000);  // the failure alert goes
  pump();

  fake().reply("PUT", "/api/v1/customers/c-1", FakeCustomerCloud::envelope(0));
  press(page(), "CustomerPageSave");
  advance(300);
  ASSERT_TRUE(waitFor([&] { return cloudRequests("PUT", "/api/v1/customers/c-1").size() == 2; }));
  EXPECT_FALSE(cloudRequests("PUT", "/api/v1/customers/c-1").last().hasQueryKey("update_houseaccount"));
}

TEST_F(CustomerPageTest, AStaffMemberWithoutTheRightOpensNoHouseAccount) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada));
  openPage(QString("5550102233"));
  signIn(staffWithPin("2345"));  // a server, without createHouseAccount
  ASSERT_TRUE(waitFor([&] { return info()->exists() && info()->form()->houseAccount() &&
                                   info()->form()->houseAccount()->state() == CustomerPageHouseAccount::State::noAccount; }));
  pump();
  press(page(), "CustomerPageHouseAccountSwitch");
  PosStaffPasscode* passcode = nullptr;
  ASSERT_TRUE(waitFor([&] { return (passcode = dialogOf<PosStaffPasscode>()) != nullptr; }));
  press(passcode, "PosPasscodeClose");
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
  advance(200);
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertNo");
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "CardOrderMembershipRoute"; }));
  const auto* args = nav()->topPage()->settings().args<CardOrderMembershipRouteArgs>();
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
  QTest::keyClicks(popup->field(), "CARD-404");
  press(popup, "CustomerPageScanConfirm");
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), i18n("pos.customerPage.customerNotFoundAlert"));
  EXPECT_EQ(dialogOf<CustomerPageScanPopup>(), nullptr);
  for (Route* r : nav()->stack()) EXPECT_FALSE(qobject_cast<CustomerPageScanPopup*>(r->widget())) << "closed first";
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/find").last().query("searchTerm"), QString("CARD-404"));
  press(alert(), "alertOkButton");

  // A code that matches: the customer listed under its first phone is selected and loaded.
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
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
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
  // A name still waiting to be written belongs to the customer it was typed for: it never
  // lands on the new record, and the new record's inputs start empty.
  type("CustomerPageFirstNameField", "Zed", true);
  press(page(), "CustomerPageNewCustomer");
  ASSERT_TRUE(waitFor([&] { return !info()->exists(); }));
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
  type("CustomerPageFirstNameField", "ty");
  press(page(), "CustomerPageFirstNameClear");
  EXPECT_EQ(first->field()->text(), "");
  EXPECT_EQ(record()->fName, "");
  advance(500);
  EXPECT_EQ(record()->fName, "") << "the typing before the clear writes nothing afterwards";
  EXPECT_FALSE(first->clearButton()->isVisible()) << "no text";
  type("CustomerPageFirstNameField", "Al");
  EXPECT_TRUE(first->clearButton()->isVisible());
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
  settle(100);
  EXPECT_EQ(record()->phoneNumbers.first()->extension, QString("12")) << "closing keeps the extension";
  screenshot(window.get(), "customer_page_new_customer");
}

TEST_F(CustomerPageTest, ASwitchOfLanguageShowsTheNewTextsAndKeepsWhatWasTyped) {
  openPage();
  type("CustomerPageFirstNameField", "Dot");
  ASSERT_TRUE(Translations::instance().setLocale("es-MX"));
  pump();
  settle(50);
  EXPECT_EQ(textOf(page(), "CustomerPageSave"), "Guardar");
  EXPECT_EQ(textOf(page(), "CustomerPageListTitle"), "Perfiles de clientes");
  EXPECT_EQ(textOf(page(), "CustomerPageNameLabelText"), "Nombre");
  EXPECT_EQ(page()->findChild<QPushButton*>("CustomerPageAddAddress")->text(), "Agregar dirección");
  EXPECT_EQ(page()->findChild<QLineEdit*>("CustomerPageFirstNameField")->text(), "Dot") << "what is typed stays";
  advance(500);
  EXPECT_EQ(record()->fName, "Dot");
  Translations::instance().setLocale("en_US");
}


}  // namespace

namespace {

// The scan pop-up's Confirm and the membership's enrolment run through guarded actions: a second
// press while the cloud is asked asks it nothing more.
TEST_F(CustomerPageTest, ASecondPressWhileTheCloudIsAskedAsksNothingMore) {
  const Json ada = _customerRow("c-1", "Ada", "5550102233");
  answerSearches(Json::array({ada}), "5550102233");
  fake().reply("GET", "/api/v1/customers/find", FakeCustomerCloud::envelope(0, ada).after(400));
  openPage(QString("5550102233"));
  ASSERT_TRUE(waitFor([&] { return info()->exists(); }));
  CustomerPageCustomerMembership* membership = info()->form()->membership();
  ASSERT_TRUE(waitFor([&] { return membership->state() == CustomerPageCustomerMembership::State::notMember; }));
  pump();

  // Enrolment: the question, then the cloud; a toggle meanwhile asks no second question.
  fake().replyOnce("POST", "/api/v1/reward-customer", FakeReply::empty(204).after(400));
  fake().reply("GET", "/api/v1/reward-customer/c-1",
               FakeCustomerCloud::envelope(0, Json{{"customerID", "c-1"}, {"points", 0}, {"rewardLv", {{"name", "Bronze"}}}}));
  press(page(), "CustomerPageMembershipSwitch");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmAlert>() != nullptr; }));
  spawn(membership->onToggle(), membership);  // a tap that beat the question
  press(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  ASSERT_TRUE(waitFor([&] { return !cloudRequests("POST", "/api/v1/reward-customer").isEmpty(); }));
  EXPECT_TRUE(membership->isBusy());
  spawn(membership->onToggle(), membership);
  ASSERT_TRUE(waitFor([&] { return membership->state() == CustomerPageCustomerMembership::State::member; }));
  settle(300);
  EXPECT_EQ(dialogOf<ConfirmAlert>(), nullptr) << "no second question";
  EXPECT_EQ(cloudRequests("POST", "/api/v1/reward-customer").size(), 1);

  // The scan pop-up: two presses of Confirm look the code up once.
  press(page(), "CustomerPageScan");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomerPageScanPopup>() != nullptr; }));
  CustomerPageScanPopup* popup = dialogOf<CustomerPageScanPopup>();
  QTest::keyClicks(popup->field(), "CARD-1");
  const qsizetype asked = cloudRequests("GET", "/api/v1/customers/find").size();
  press(popup, "CustomerPageScanConfirm");
  spawn(popup->onSelectCustomer(), popup);  // a press that beat the mask
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomerPageScanPopup>() == nullptr; }, 5000));
  settle(500);
  EXPECT_EQ(cloudRequests("GET", "/api/v1/customers/find").size(), asked + 1);
}

}  // namespace
