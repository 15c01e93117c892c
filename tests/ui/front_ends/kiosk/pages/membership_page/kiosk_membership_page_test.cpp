// The membership page by taps against the fake store server and the fake customer cloud: the
// pads, the checks of the form, joining and signing in (refusals, unknown phones and failures
// included), the debounced submit, skip and back; and no phone number reaches a log line.
#include "ui/front_ends/kiosk/pages/membership_page/kiosk_membership_page.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/virtual_keyboard.h"
#include "utils/async/debouncer.h"

namespace {

using kiosk::KioskMembershipPage;

// Walks a guest from the start page to the membership form, fills it by taps on the on-screen pads
// and checks both what the page shows and what it sends. Two fakes take part: cloud answers the
// customer look-ups and sign-ups, server receives the orders and the log lines. openMembership
// must come first; it clears both request lists, so later counts belong to the form alone. Replies
// are set on cloud before a submit, and results are awaited, since sending is debounced. The phone
// is kept here as bare digits, the form expected in requests.
const QString kPhone = QStringLiteral("4155550123");

class KioskMembershipPageTest : public KioskStoreTest {
 protected:
  // The debouncer is reset through a static call, so its state is not tied to one page; a submit
  // still waiting must not run on into the next test.
  void TearDown() override {
    Debouncer::reset();
    KioskStoreTest::TearDown();
  }
  // From the attract page (rewards on) to the membership page; through "stay" when asked.
  void openMembership(bool stayToGo = false) {
    // Rewards are always on, because the start page leads to membership only then. With stayToGo
    // on as well, the stay or to-go page comes first.
    serveStore(stayToGo, true);
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    if (stayToGo) {
      ASSERT_TRUE(waitForPath("/stay-togo"));
      // The path can change before the button is on screen, so the tap waits for the button
      // itself.
      ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskStayTogoPageStay") != nullptr; }));
      tapShown("KioskStayTogoPageStay");
    }
    ASSERT_TRUE(waitForPath("/membership"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskMembershipPagePhone") != nullptr; }));
    // Forgets what opening the kiosk sent, so the tests can expect empty lists or exact counts.
    server->clearRequests();
    cloud->clearRequests();
  }
  KioskMembershipPage* membership() const { return page<KioskMembershipPage>(); }
  // Gives null when no such field is on screen, which the tests also use to show that a field has
  // gone.
  QLineEdit* fieldOf(const char* name) const { return shown<QLineEdit>(QString::fromLatin1(name)); }
  void tapField(const char* name) {
    QLineEdit* field = fieldOf(name);
    ASSERT_NE(field, nullptr) << name;
    // A real click in the middle of the field, as tapping it is what brings up the matching pad.
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    QCoreApplication::processEvents();
    settle(20);
  }
  // Types on the number pad after tapping the phone field.
  void typePhone(const QString& digits) {
    tapField("KioskMembershipPagePhone");
    // The pad appears only after the field is tapped, so its first key is awaited before typing.
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("NumberKeyPad-1") != nullptr; }));
    // A "<" in the text stands for the backspace key: "<12" taps backspace, 1 and 2.
    for (const QChar key : digits) {
      if (key == QLatin1Char('<')) tapShown("NumberKeyPadBackspace");
      else tapShown(QStringLiteral("NumberKeyPad-") + key);
    }
  }
  // Types on the on-screen keyboard after tapping the field.
  void typeText(const char* field, const QString& text) {
    tapField(field);
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("VirtualKeyboard") != nullptr; }));
    // Keys are named by their lower-case letter, so "Ann" taps a, n, n. The case that comes out is
    // the keyboard's affair, and the tests compare without it.
    for (const QChar c : text) tapShown(QStringLiteral("VirtualKeyboardKey-") + c.toLower());
  }
  // Returns an empty string both for no error and for a field name that does not exist, so a
  // misspelt name would pass an isEmpty check.
  QString errorOf(const char* field) const {
    auto* label = shown<QLabel>(QString::fromLatin1(field) + "Error");
    return label ? label->text() : QString();
  }
  void submit() {
    tapShown("KioskMembershipPageSubmit");
    // Waits out the debounce and a little more, so the submit has normally started. The cloud's
    // reply may still be on its way, hence the waitFor after most calls.
    settle(KioskMembershipPage::kDebounceMs + 50);
  }
  QString failedAlert() const {
    // Passes over alerts that are hidden; an empty result means that none is showing.
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return {};
  }
  // No line logged to the store server holds the phone number.
  void expectNoPhoneLogged() const {
    // Looks only at requests kept since the last clearRequests, and for both spellings of the
    // number, bare digits and the dashed form the field shows.
    for (const FakeRequest& r : server->requests()) {
      if (!r.path.startsWith("/api/log")) continue;
      EXPECT_FALSE(requestText(r).contains(kPhone) || requestText(r).contains("415-555")) << requestText(r).toStdString();
    }
  }
  // The customer sits in a "data" inside the reply's "data"; a null customer is how the cloud says
  // the phone is unknown while still answering with code 0.
  static Json customerReply(const Json& customer) { return Json{{"code", 0}, {"data", Json{{"data", customer}}}}; }
};

TEST_F(KioskMembershipPageTest, ThePadsFollowTheFieldTappedLastAndTheBannerGivesWay) {
  openMembership();
  EXPECT_TRUE(membership()->isJoinMode());
  for (const char* name : {"KioskMembershipPageFirstName", "KioskMembershipPageLastName", "KioskMembershipPagePhone", "KioskMembershipPageEmail"})
    EXPECT_NE(fieldOf(name), nullptr) << name;
  EXPECT_EQ(shown<QLabel>("KioskMembershipPageTitle")->text(), i18n("kiosk.memberJoinCreate.title"));
  // No field has been tapped yet, so neither pad should be up.
  EXPECT_FALSE(membership()->isInputActive());
  screenshot(window.get(), "kiosk_membership_join");

  // The backspace comes first, on an empty field, and must neither fail nor swallow the digits
  // after it.
  typePhone("<12");
  EXPECT_EQ(membership()->phone(), "12") << "backspace on an empty field leaves it empty";
  EXPECT_TRUE(membership()->isPhoneInput());
  EXPECT_EQ(shown<QWidget>("VirtualKeyboard"), nullptr);
  typeText("KioskMembershipPageFirstName", "Ann");
  ASSERT_NE(fieldOf("KioskMembershipPageFirstName"), nullptr);
  // Compared in lower case, because typeText does not control the shift state.
  EXPECT_EQ(fieldOf("KioskMembershipPageFirstName")->text().toLower(), "ann");
  EXPECT_EQ(shown<QWidget>("NumberKeyPad-1"), nullptr) << "a name field takes the letters";
  EXPECT_EQ(membership()->phone(), "12") << "the phone is kept";
  screenshot(window.get(), "kiosk_membership_keyboard");

  // In sign-in mode the phone keeps its digits and its pad.
  tapShown("KioskMembershipPageMode");
  // All three must hold at once: the mode can change before the name fields are gone and the phone
  // field is shown again.
  ASSERT_TRUE(waitFor([&] {
    return !membership()->isJoinMode() && fieldOf("KioskMembershipPageFirstName") == nullptr && fieldOf("KioskMembershipPagePhone");
  }));
  // Looked up after the switch, as the field from join mode may have been replaced.
  QLineEdit* phoneField = fieldOf("KioskMembershipPagePhone");
  ASSERT_NE(phoneField, nullptr);
  EXPECT_EQ(phoneField->text(), "12");
  EXPECT_EQ(shown<QLabel>("KioskMembershipPageTitle")->text(), i18n("kiosk.memberJoinCreate.welcomeBack"));
}

TEST_F(KioskMembershipPageTest, TheFormIsCheckedOnlyWhenSent) {
  // The check needs no window. An empty address passes because the e-mail is optional.
  EXPECT_TRUE(KioskMembershipPage::emailAccepted(""));
  EXPECT_TRUE(KioskMembershipPage::emailAccepted("ann@example.com"));
  EXPECT_TRUE(KioskMembershipPage::emailAccepted("ann.lee+k@mail.example.co"));
  EXPECT_FALSE(KioskMembershipPage::emailAccepted("ann@example"));
  EXPECT_FALSE(KioskMembershipPage::emailAccepted("ann example.com"));
  // In many regular expressions "$" also matches just before a final line break, so a pattern can
  // let this through unnoticed.
  EXPECT_FALSE(KioskMembershipPage::emailAccepted("ann@example.com\n")) << "a trailing line break is no address";

  openMembership();
  // A fresh form shows no complaint although every field is empty; errors come with the first
  // submit.
  EXPECT_TRUE(errorOf("KioskMembershipPageFirstName").isEmpty());
  // Answers any phone look-up with "nobody", so a known phone cannot be the reason for an error
  // below.
  cloud->reply("GET", "/api/v1/customers/pos/phone", FakeReply::json(Json{{"code", 0}, {"data", Json::array()}}));
  submit();
  const QString required = i18n("kiosk.memberJoinCreate.reuiredField");
  EXPECT_TRUE(waitFor([&] { return errorOf("KioskMembershipPageFirstName") == required; }));
  EXPECT_EQ(errorOf("KioskMembershipPageFirstName"), required);
  EXPECT_EQ(errorOf("KioskMembershipPageLastName"), required);
  EXPECT_EQ(errorOf("KioskMembershipPagePhone"), required);
  EXPECT_TRUE(errorOf("KioskMembershipPageEmail").isEmpty()) << "the e-mail may stay empty";
  typeText("KioskMembershipPageFirstName", "Ann");
  typeText("KioskMembershipPageLastName", "Lee");
  // Has no "@", so this is the one entry left that can fail once the other fields are filled.
  typeText("KioskMembershipPageEmail", "ann");
  typePhone(kPhone);
  submit();
  // The check runs after the page's short wait; under load it shows a little later.
  EXPECT_TRUE(waitFor([&] { return errorOf("KioskMembershipPageEmail") == i18n("kiosk.textEmail.validateYourEmail"); }))
      << errorOf("KioskMembershipPageEmail").toStdString();
  // Checking the form again must also take away the errors of fields that are now filled.
  EXPECT_TRUE(errorOf("KioskMembershipPageFirstName").isEmpty());
  // One bad field stops everything: neither a sign-up nor an order may have been sent by either
  // submit.
  EXPECT_TRUE(cloud->requests("POST", "/api/v1/customers/register-self-order").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
}

TEST_F(KioskMembershipPageTest, JoiningSignsTheMemberUpAndMakesTheirOrderUnlessThePhoneIsKnownOrRefused) {
  // Goes through "stay", so the order at the end can show that the choice made a page earlier was
  // carried along.
  openMembership(true);
  typeText("KioskMembershipPageFirstName", "Ann");
  typeText("KioskMembershipPageLastName", "Lee");
  typePhone(kPhone);

  // A phone the cloud knows: said under the field, nothing registered, no order.
  cloud->reply("GET", "/api/v1/customers/pos/phone", FakeReply::json(Json{{"code", 0}, {"data", Json::array({Json{{"id", "c-7"}}})}}));
  submit();
  ASSERT_TRUE(waitFor([&] { return errorOf("KioskMembershipPagePhone") == i18n("kiosk.memberJoinCreate.phoneNumberExisted"); }));
  EXPECT_TRUE(cloud->requests("POST", "/api/v1/customers/register-self-order").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());

  // A refusal: the cloud's words, the guest stays with the entries kept.
  cloud->reply("GET", "/api/v1/customers/pos/phone", FakeReply::json(Json{{"code", 0}, {"data", Json::array()}}));
  // Served once only, so the third submit gets the accepting reply set further down.
  cloud->replyOnce("POST", "/api/v1/customers/register-self-order", FakeReply::json(Json{{"code", 3}, {"message", "Sign-up is closed"}}));
  // Nothing is typed again between the submits; each one works only if the page kept the names and
  // the phone.
  submit();
  ASSERT_TRUE(waitFor([&] { return failedAlert() == "Sign-up is closed"; }));
  EXPECT_EQ(path(), "/membership");
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
  EXPECT_EQ(membership()->phone(), kPhone);
  // The alert lies on the navigator above the form and must go before the form can be tapped
  // again.
  nav()->pop();  // the alert
  settle(100);

  // Accepted: the member's order, then the menu.
  cloud->reply("POST", "/api/v1/customers/register-self-order",
               FakeReply::json(Json{{"code", 0},
                                    {"data", Json{{"fName", "Ann"}, {"lName", "Lee"}, {"phone", kPhone.toStdString()}, {"customerID", "c-9"}}}}));
  // Drops the refused sign-up from the list, so the count below is of the accepted one alone.
  cloud->clearRequests();
  submit();
  ASSERT_TRUE(waitForPath("/menu"));
  const QList<FakeRequest> registered = cloud->requests("POST", "/api/v1/customers/register-self-order");
  ASSERT_EQ(registered.size(), 1);
  const Json body = registered.first().json();
  EXPECT_EQ(body["Phone"], kPhone.toStdString());
  // Only the length is checked: three letters arrived, whatever case the keyboard gave them.
  EXPECT_EQ(body["FName"].get<std::string>().size(), 3u);
  EXPECT_EQ(body["enableReward"], true);
  EXPECT_EQ(body["companyID"], DemoStore::companyId);
  EXPECT_EQ(registered.first().header("device_type"), "SelfOrder");
  // The server's list was not cleared since the form opened, so one order here covers all three
  // submits.
  const QList<FakeRequest> created = server->requests("POST", "/api/order");
  ASSERT_EQ(created.size(), 1);
  const QString order = requestText(created.first());
  EXPECT_TRUE(order.contains("order_type=stay")) << order.toStdString();
  // The id comes from the cloud's reply ("customerID": "c-9"), which shows that the order is tied
  // to the member just made.
  EXPECT_TRUE(order.contains("customer_id=c-9")) << order.toStdString();
  EXPECT_TRUE(order.contains("customer_phone=" + kPhone)) << order.toStdString();
  expectNoPhoneLogged();
}

TEST_F(KioskMembershipPageTest, SigningInFindsTheMemberByTheirPhoneWithoutDashes) {
  openMembership();
  tapShown("KioskMembershipPageMode");
  ASSERT_TRUE(waitFor([&] { return !membership()->isJoinMode() && fieldOf("KioskMembershipPagePhone"); }));
  // Three kinds of alert value: a text must match exactly, an empty text accepts any alert, and
  // null expects no alert but the menu. The row that succeeds has to be last, as it leaves the
  // page.
  const struct {
    const char* what;
    FakeReply reply;
    const char* alert;  // null: the menu opens
  } rows[] = {
      {"unknown phone", FakeReply::json(customerReply(nullptr)), "Phone number not found"},
      {"refused", FakeReply::json(Json{{"code", 5}, {"message", "Company not found"}}), "Company not found"},
      {"failed", FakeReply::text("down", 500), ""},  // any failure words; no order
      {"found", FakeReply::json(customerReply(Json{{"id", "c-1"}, {"fName", "Ann"}, {"lName", "Lee"},
                                                   {"phoneNumbers", Json::array({Json{{"phone", kPhone.toStdString()}}})}})),
       nullptr},
  };
  tapField("KioskMembershipPagePhone");
  // Written straight into the field to get the dashes in; the request must still carry the ten
  // digits without them.
  fieldOf("KioskMembershipPagePhone")->setText("415-555-0123");  // as the mask writes it
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    cloud->clearRequests();
    server->clearRequests();
    // Takes the place of the reply set for the row before.
    cloud->reply("GET", "/api/v1/customers/self-order", row.reply);
    // A burst of taps sends one request.
    tapShown("KioskMembershipPageSubmit");
    tapShown("KioskMembershipPageSubmit");
    tapShown("KioskMembershipPageSubmit");
    ASSERT_TRUE(cloud->waitForRequests(1));
    if (!row.alert) {
      ASSERT_TRUE(waitForPath("/menu"));
    } else {
      ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }));
      // Tests the first character, so the empty text of the "failed" row skips the comparison.
      if (*row.alert) {
        EXPECT_EQ(failedAlert(), QString::fromLatin1(row.alert));
      }
      EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
      EXPECT_EQ(path(), "/membership");
    }
    const QList<FakeRequest> asked = cloud->requests("GET", "/api/v1/customers/self-order");
    // Counted only after the alert or the menu has appeared, so an extra request from the second
    // or third tap would have had time to arrive.
    ASSERT_EQ(asked.size(), 1);
    // A missing parameter turns into an empty text and fails the comparison, instead of an empty
    // optional being read.
    EXPECT_EQ(asked.first().query("phoneNumber").value_or(""), kPhone);
    EXPECT_EQ(asked.first().header("company_id"), QByteArray(DemoStore::companyId));
    if (!row.alert) {
      const QString order = requestText(server->requests("POST", "/api/order").first());
      EXPECT_TRUE(order.contains("customer_id=c-1")) << order.toStdString();
      // The order's name is put together from the reply's fName and lName with one space between.
      EXPECT_TRUE(order.contains("customer_name=Ann Lee")) << order.toStdString();
      EXPECT_TRUE(order.contains("order_type=to go")) << order.toStdString();
    } else {
      // Closes this row's alert; left open, it would cover the button and make failedAlert answer
      // for the next row.
      nav()->pop();  // the alert
      settle(100);
    }
  }
  expectNoPhoneLogged();
}

TEST_F(KioskMembershipPageTest, SkipMakesAPlainOrderAndBackLeavesWithoutOne) {
  openMembership();
  tapShown("KioskMembershipPageSkip");
  ASSERT_TRUE(waitForPath("/menu"));
  const QList<FakeRequest> created = server->requests("POST", "/api/order");
  ASSERT_EQ(created.size(), 1);
  // Skipping must leave the customer out of the order altogether.
  EXPECT_FALSE(requestText(created.first()).contains("customer_id=")) << requestText(created.first()).toStdString();
  // openMembership starts a whole kiosk again, so the window from the first part is dropped before
  // the loop.
  window.reset();
  settle(50);

  const struct {
    bool stayToGo;
    const char* back;
  } rows[] = {{false, "/home"}, {true, "/stay-togo"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.back);
    openMembership(row.stayToGo);
    tapShown("KioskMembershipPageBack");
    ASSERT_TRUE(waitForPath(QString::fromLatin1(row.back)));
    // Back must take the page off the stack, not push the earlier one anew: the start page alone
    // leaves 1, the start page with the stay or to-go page leaves 2.
    EXPECT_EQ(nav()->stack().size(), row.stayToGo ? 2 : 1);
    EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
    window.reset();
    settle(50);
  }
}

}  // namespace
