// The standard loyalty page by typing and taps, against the HTTPS fake of the customer cloud and
// the fake store server: join, sign in and skip, with the cloud's refusals, the phone check while
// typing, and no phone number in the store server's log.
#include "ui/front_ends/tablet/pages/membership_page/tablet_membership_page.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QLabel>
#include <QLineEdit>

#include "models/customer/member.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/runtime/clock_tween.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_util.h"

namespace {

using tablet::TabletOrderMembershipPage;

// The same number in its two forms: ten bare digits, as it is typed and as the requests must carry
// it, and the grouped form that the phone field shows. Requests are compared with the first, the
// field's text with the second.
const QString kPhone = QStringLiteral("4155550123");
const QString kMasked = QStringLiteral("415-555-0123");
const QString kSelfOrder = QStringLiteral("/api/v1/customers/self-order");
const QString kRegister = QStringLiteral("/api/v1/customers/register-self-order");
const QString kKnown = QStringLiteral("/api/v1/customers/pos/phone");

// The fixture scripts the cloud's answers, opens the page over the fake store server's data and
// works it through its widgets. Fields are named by the end of their object name, so "Phone"
// reaches "MembershipPagePhone" and its message "MembershipPagePhoneError". What the page did is
// then read back from the requests that the two fakes recorded.
class TabletMembershipTest : public TabletClosingTest {
 protected:
  void SetUp() override {
    TabletClosingTest::SetUp();
    AppWideProviders::defineAll();  // as the program's start does: the current member among them
  }
  static Member currentMember() { return AppWideProviders::memberHolder()->state(); }
  // A null `secondLanguage` leaves that display setting as the base fixture's data has it.
  TabletOrderMembershipPage* openMembership(const char* orderType = "stay", const char* secondLanguage = nullptr) {
    openWith([&](Json& data) {
      if (secondLanguage) data["posDisplaySetting"]["secondLanguage"] = secondLanguage;
    });
    // An empty list means that the number is not known yet, so a join can go through. A test that
    // needs a known number scripts this path again after opening the page and before typing.
    cloud->reply("GET", kKnown, FakeReply::json(Json{{"code", 0}, {"data", Json::array()}}));
    return openPage<TabletOrderMembershipPage>(tablet::TabletOrderRouter::membership(QString::fromLatin1(orderType)));
  }
  // The text goes in key by key, so the field's digit filter and its change handling run as they
  // do for a guest. It is added to what the field already holds. A failed ASSERT here leaves this
  // helper, not the test that called it.
  void type(const QString& field, const QString& text) {
    auto* edit = shown<QLineEdit>(QStringLiteral("MembershipPage") + field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
  // Empties a field as the guest does: all selected, then backspace.
  void erase(const QString& field) {
    auto* edit = shown<QLineEdit>(QStringLiteral("MembershipPage") + field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  // With no message label shown this gives a null string, which Qt compares as equal to an empty
  // one.
  QString errorOf(const QString& field) const {
    auto* label = shown<QLabel>(QStringLiteral("MembershipPage") + field + QStringLiteral("Error"));
    return label ? label->text() : QString();
  }
  // The query is percent-decoded first, so that a number written with escapes is still found by a
  // plain text search.
  static QString text(const FakeRequest& r) {
    return r.path + QStringLiteral("?") + QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawQuery)) + QStringLiteral(" ") +
           QString::fromUtf8(r.body);
  }
  QList<FakeRequest> created() const { return server->requests("POST", "/api/order"); }
  // Just the log paths are searched, because the order request carries the phone number by design.
  // Both the bare digits and the start of the grouped form count as a leak. Call it after the
  // steps under test, as it looks at what has been recorded so far.
  void expectNoPhoneLogged() const {
    for (const FakeRequest& r : server->requests()) {
      if (!r.path.startsWith("/api/log")) continue;
      EXPECT_FALSE(text(r).contains(kPhone) || text(r).contains("415-555")) << text(r).toStdString();
    }
  }
  // A sign-in answer holds the record two levels down, under "data" within "data", while the
  // sign-up answer has its fields directly under "data". A null `phone` gives a customer with an
  // empty list of numbers.
  static FakeReply customer(const char* id, const char* first, const char* last, const char* phone) {
    Json record{{"id", id}, {"fName", first}, {"lName", last}, {"phoneNumbers", Json::array()}};
    if (phone) record["phoneNumbers"].push_back({{"phone", phone}});
    return FakeReply::json(Json{{"code", 0}, {"data", Json{{"data", record}}}});
  }
};

TEST_F(TabletMembershipTest, TheJoinFormOpensFirstAndTheModeButtonSwitchesToSignIn) {
  TabletOrderMembershipPage* page = openMembership();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(shown<QLabel>("MembershipPageTitle")->text(), i18n("kiosk.memberJoinCreate.title"));
  for (const char* field : {"MembershipPageFirstName", "MembershipPageLastName", "MembershipPagePhone", "MembershipPageEmail"})
    EXPECT_NE(shown(field), nullptr) << field;
  shot("tablet_membership_join");
  press("MembershipPageMode");
  settleFor(20);
  EXPECT_EQ(page->mode(), TabletOrderMembershipPage::Mode::signIn);
  EXPECT_EQ(shown<QLabel>("MembershipPageTitle")->text(), i18n("kiosk.memberJoin.title"));
  // First name and email belong to joining alone; the phone field stays in both modes.
  EXPECT_EQ(shown("MembershipPageFirstName"), nullptr);
  EXPECT_EQ(shown("MembershipPageEmail"), nullptr);
  EXPECT_NE(shown("MembershipPagePhone"), nullptr);
  shot("tablet_membership_sign_in");
  // The picture sits 13 further left under the second language "es-MX".
  const int usual = page->pictureInset();
  // The first window goes before a second page is opened with other store data. `page` must not be
  // used from here on, which is why its inset was saved first.
  window.reset();
  clockGuard.reset();
  TabletOrderMembershipPage* spanish = openMembership("stay", "es-MX");
  ASSERT_NE(spanish, nullptr);
  EXPECT_EQ(spanish->pictureInset(), usual - 13);
}

TEST_F(TabletMembershipTest, TheFormIsCheckedOnTheMainButtonAndThePhoneTakesDigitsOnly) {
  ASSERT_NE(openMembership(), nullptr);
  // Each row has one thing wrong, so the message can come from one check alone. "abc," leaves the
  // phone field empty, as none of its characters are digits, and so gets the same message as no
  // number at all.
  const struct {
    const char* first;
    const char* last;
    const char* phone;
    const char* email;
    const char* field;  // the field with a message, "" for none of these four
    const char* key;
  } rows[] = {
      {"", "Lee", "4155550123", "", "FirstName", "kiosk.memberJoinCreate.firstNameNotNull"},
      {"Ann", "", "4155550123", "", "LastName", "kiosk.memberJoinCreate.lastNameNotNull"},
      {"Ann", "Lee", "", "", "Phone", "kiosk.memberJoinCreate.phoneNumberNotNull"},
      {"Ann", "Lee", "abc,", "", "Phone", "kiosk.memberJoinCreate.phoneNumberNotNull"},
      {"Ann", "Lee", "4155550123", "ann@example", "Email", "kiosk.receiptEmail.emailCheck"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " " + row.phone);
    // The rows share one page. Without this, the second row's "Ann" would be added to what the
    // first row had left.
    for (const char* f : {"FirstName", "LastName", "Phone", "Email"}) erase(f);
    type("FirstName", row.first);
    type("LastName", row.last);
    type("Phone", row.phone);
    type("Email", row.email);
    press("MembershipPageSubmit");
    settleFor(20);
    EXPECT_EQ(errorOf(row.field), i18n(row.key));
  }
  EXPECT_TRUE(cloud->requests("POST", kRegister).isEmpty());
  // The mask: digits only, grouped, ten at most.
  erase("Phone");
  // The digits typed are 41555501234, eleven of them: the letter and the comma are dropped, the
  // first ten are kept and grouped as 415-555-0123, and the last 4 is refused.
  type("Phone", "41a5,55501234");
  EXPECT_EQ(shown<QLineEdit>("MembershipPagePhone")->text(), kMasked);
}

TEST_F(TabletMembershipTest, JoiningSendsTheDigitsAndAnEmptyEmailThenMakesTheMembersOrder) {
  ASSERT_NE(openMembership("to go"), nullptr);
  cloud->reply("POST", kRegister,
               FakeReply::json(Json{{"code", 0},
                                    {"data", Json{{"fName", "Ann"}, {"lName", "Lee"}, {"phone", kPhone.toStdString()}, {"customerID", "c-9"}}}}));
  type("FirstName", "Ann");
  type("LastName", "Lee");
  type("Phone", kPhone);
  press("MembershipPageSubmit");
  // No wait stands between the two presses, so the second must not start a sign-up of its own.
  press("MembershipPageSubmit");
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderMenuRoute"; }));
  const QList<FakeRequest> registered = cloud->requests("POST", kRegister);
  ASSERT_EQ(registered.size(), 1) << "two taps, one sign-up";
  const Json body = registered[0].json();
  EXPECT_EQ(body["Phone"], kPhone.toStdString());
  // An email field left alone is sent as an empty string, not left out.
  EXPECT_EQ(body["Email"], "");
  EXPECT_EQ(body["FName"], "Ann");
  EXPECT_EQ(body["enableReward"], true);
  EXPECT_EQ(registered[0].header("device_type"), "SelfOrder");
  ASSERT_EQ(created().size(), 1);
  EXPECT_EQ(created()[0].query("order_type"), "to go");
  EXPECT_EQ(created()[0].query("guests"), "1");
  EXPECT_EQ(created()[0].query("customer_id"), "c-9");
  EXPECT_EQ(created()[0].query("customer_phone"), kPhone);
  // The new member is the current one, for the menu and the order.
  EXPECT_EQ(currentMember().customerID, QStringLiteral("c-9"));
  EXPECT_EQ(currentMember().fName, QStringLiteral("Ann"));
  expectNoPhoneLogged();

  // The next party starts at the home page with no member.
  nav()->replaceAll({RouteSettings::named(QStringLiteral("TabletOrderHomeRoute"))});
  ASSERT_TRUE(until([&] {
    auto* home = page<tablet::TabletOrderHomePage>();
    return home && home->isReady();
  }));
  EXPECT_FALSE(currentMember().customerID.has_value());
}

// A join the cloud took, but whose order the store would not make, leaves no member current.
TEST_F(TabletMembershipTest, AJoinWhoseOrderCannotBeMadeLeavesNoMemberCurrent) {
  ASSERT_NE(openMembership(), nullptr);
  cloud->reply("POST", kRegister,
               FakeReply::json(Json{{"code", 0}, {"data", Json{{"fName", "Ann"}, {"lName", "Lee"}, {"customerID", "c-9"}}}}));
  // The sign-up succeeds and the failure comes one step later, when customer c-9 is already known
  // to the page.
  server->reply("POST", "/api/order", FakeReply::text("down", 500));
  type("FirstName", "Ann");
  type("LastName", "Lee");
  type("Phone", kPhone);
  press("MembershipPageSubmit");
  ASSERT_TRUE(until([&] { return !failedAlerts().isEmpty(); }));
  EXPECT_EQ(topPath(), "TabletOrderMembershipRoute");
  EXPECT_FALSE(currentMember().customerID.has_value());
}

// Half a second after the page came up, the picture grows from nothing to its full side in a
// second, with an elastic end; the square it stands in keeps its size all along.
TEST_F(TabletMembershipTest, ThePictureGrowsHalfASecondAfterThePageOpens) {
  TabletOrderMembershipPage* page = openMembership();
  ASSERT_NE(page, nullptr);
  QWidget* picture = shown("MembershipPagePicture");
  ASSERT_NE(picture, nullptr);
  const QSize box = picture->size();
  EXPECT_EQ(box, QSize(wi(580), wi(580)));
  // Looks at every fourth pixel both ways and counts those that differ from the top left one,
  // taken as the background. A result of 0 means that nothing was seen on the square.
  const auto inked = [&] {
    const QImage drawn = picture->grab().toImage();
    int count = 0;
    for (int y = 0; y < drawn.height(); y += 4)
      for (int x = 0; x < drawn.width(); x += 4)
        if (drawn.pixelColor(x, y) != drawn.pixelColor(0, 0)) ++count;
    return count;
  };
  // With a delay of 500 ms this stops at 400. The next wait ends at 800, which is 300 into the
  // growth, and the last at 1600, past its end at 1500.
  settleFor(TabletOrderMembershipPage::kPictureDelayMs - 100);
  EXPECT_EQ(page->pictureSide()->value(), 0.0);
  EXPECT_EQ(inked(), 0) << "nothing drawn before the growth";
  settleFor(400);  // 300 ms into the growth
  const double partway = page->pictureSide()->value();
  EXPECT_GT(partway, 0.0);
  const int partInk = inked();
  EXPECT_GT(partInk, 0);
  settleFor(800);  // past its end
  EXPECT_DOUBLE_EQ(page->pictureSide()->value(), double(wi(580)));
  // An elastic curve can pass its final value on the way, so the partway picture may be as large
  // as the finished one; hence the loose bound.
  EXPECT_GT(inked(), partInk / 2);
  EXPECT_EQ(shown("MembershipPagePicture")->size(), box) << "the square never moved";
  shot("tablet_membership_picture");
  // A rebuild (the language) keeps the grown picture.
  LanguageCode::read()->setState(2);
  settleFor(50);
  EXPECT_DOUBLE_EQ(page->pictureSide()->value(), double(wi(580)));
  LanguageCode::read()->setState(1);
  window->resize(1280, 800);
  settleFor(100);
  shot("tablet_membership_picture_small");
}

TEST_F(TabletMembershipTest, AKnownNumberStopsAJoinAndSignsInInsteadWithTheCompanyHeader) {
  ASSERT_NE(openMembership(), nullptr);
  cloud->reply("GET", kKnown, FakeReply::json(Json{{"code", 0}, {"data", Json::array({Json{{"id", "c-7"}}})}}));
  type("FirstName", "Ann");
  type("LastName", "Lee");
  type("Phone", kPhone);
  // The wait counts from the last key: at 450 ms nothing has been asked, at 510 the lookup is due.
  // Ten keys therefore make one request, not ten.
  settleFor(TabletOrderMembershipPage::kPhoneCheckMs - 50);
  EXPECT_TRUE(cloud->requests("GET", kKnown).isEmpty()) << "500 ms after the last change";
  settleFor(60);
  ASSERT_TRUE(cloud->waitForRequests(1));
  ASSERT_EQ(cloud->requests("GET", kKnown).size(), 1);
  EXPECT_EQ(cloud->requests("GET", kKnown)[0].query("phone"), kPhone);
  auto* page = nav()->topPage() ? qobject_cast<TabletOrderMembershipPage*>(nav()->topPage()->widget()) : nullptr;
  ASSERT_NE(page, nullptr);
  // That the request arrived does not mean the page has its answer, so the press waits for the
  // page's own state.
  ASSERT_TRUE(until([&] { return page->phoneExists() == true; }));
  press("MembershipPageSubmit");
  settleFor(20);
  EXPECT_EQ(errorOf("Phone"), i18n("kiosk.memberJoinCreate.phoneNumberExisted"));
  EXPECT_TRUE(cloud->requests("POST", kRegister).isEmpty());

  cloud->reply("GET", kSelfOrder, customer("c-7", "Ann", "Lee", "4155550123"));
  // The number is not typed again: what was entered for the join carries over to the sign-in, as
  // the query below shows.
  press("MembershipPageMode");
  settleFor(20);
  press("MembershipPageSubmit");
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderMenuRoute"; }));
  const QList<FakeRequest> asked = cloud->requests("GET", kSelfOrder);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query("phoneNumber"), kPhone) << "ten digits, no dashes";
  EXPECT_EQ(asked[0].header("company_id"), LocalStorage::companyId().toUtf8());
  ASSERT_EQ(created().size(), 1);
  EXPECT_EQ(created()[0].query("customer_id"), "c-7");
  EXPECT_EQ(created()[0].query("customer_name"), "Ann Lee");
  EXPECT_EQ(created()[0].query("customer_phone"), kPhone);
  expectNoPhoneLogged();
}

TEST_F(TabletMembershipTest, RefusalsAndACloudOutOfReachAreShownAndMakeNoOrder) {
  TabletOrderMembershipPage* page = openMembership();
  ASSERT_NE(page, nullptr);
  press("MembershipPageMode");
  settleFor(20);
  type("Phone", kPhone);
  // Four ways to fail: an empty record under code 0 is an unknown number; another code shows the
  // cloud's own message; without a message it falls back to the text that an HTTP failure also
  // gets.
  const struct {
    const char* name;
    FakeReply reply;
    QString alert;
  } rows[] = {
      {"unknown number", FakeReply::json(Json{{"code", 0}, {"data", Json::object()}}), i18n("kiosk.memberJoinCreate.notFound")},
      {"refused", FakeReply::json(Json{{"code", 2}, {"message", "Rewards are paused"}}), QStringLiteral("Rewards are paused")},
      {"refused without words", FakeReply::json(Json{{"code", 2}}), i18n("kiosk.memberJoinCreate.cloudDown")},
      {"cloud down", FakeReply::text("down", 503), i18n("kiosk.memberJoinCreate.cloudDown")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->replyOnce("GET", kSelfOrder, row.reply);
    cloud->clearRequests();
    press("MembershipPageSubmit");
    ASSERT_TRUE(until([&] { return !page->submitAction()->isRunning() && !failedAlerts().isEmpty(); }));
    EXPECT_EQ(failedAlerts(), QStringList{row.alert});
    EXPECT_EQ(topPath(), "TabletOrderMembershipRoute");
    EXPECT_TRUE(created().isEmpty());
    // The alert must be closed before the next row. If it stayed, that row's wait could end on the
    // old alert and compare the old words.
    for (auto* alert : window->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->okButton()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    settleFor(50);
  }
  expectNoPhoneLogged();
}

TEST_F(TabletMembershipTest, SkipMakesAnOrderWithoutACustomerAndBackStartsTheTabletAgain) {
  ASSERT_NE(openMembership("stay"), nullptr);
  EXPECT_FALSE(nav()->maybePop()) << "the back gesture does nothing";
  EXPECT_EQ(topPath(), "TabletOrderMembershipRoute");
  press("MembershipPageSkip");
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderMenuRoute"; }));
  ASSERT_EQ(created().size(), 1);
  EXPECT_EQ(created()[0].query("order_type"), "stay");
  EXPECT_EQ(created()[0].query("guests"), "1");
  // The parameter is absent altogether, not sent empty.
  EXPECT_FALSE(created()[0].query("customer_id").has_value());
  EXPECT_TRUE(cloud->requests("GET", kSelfOrder).isEmpty());

  // The page now lies on top of the menu, so a plain step back would show the menu. The Back
  // button must instead leave the home page alone on the stack.
  nav()->pushRoute(tablet::TabletOrderRouter::membership(QStringLiteral("to go")));
  settleFor(20);
  press("MembershipPageBack");
  settleFor(20);
  EXPECT_EQ(topPath(), "TabletOrderHomeRoute");
  EXPECT_EQ(nav()->stack().size(), 1);
}

}  // namespace
