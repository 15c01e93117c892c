// The branded home page by taps against the fake store server: the start sequence, the Start
// button in each mode (the table test, the lock, the party size, the passcode), the settings
// gear and the language selector.
#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"

#include <QLabel>

#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"

namespace {

using tablet::VQTabletOrderHomePage;

// Fixture for the home page tests, on top of VqTest, which supplies the window, the two fakes and
// helpers such as tap and waitFor. A test stores the tablet's setting and scripts the replies,
// opens the page, taps, and then reads the outcome from the route on top, the app's services and
// the requests the fakes recorded. The two helpers here bridge to what opens next: one answers the
// party-size dialog, the other reads what the membership page was handed.
class VqHomePageTest : public VqTest {
 protected:
  // Waits for the party-size dialog and answers it: a size, or its close glyph (0).
  void answerPartySize(int size) {
    // Set inside the waiting lambda, so it holds the dialog seen at the moment the wait succeeded.
    // A failed ASSERT leaves this helper only; the calling test goes on to its own next check.
    tablet::UpdateNumOfGuest* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = shown<tablet::UpdateNumOfGuest>("UpdateNumOfGuest")) != nullptr; }));
    screenshot(window.get(), "vq_home_party_size");
    if (size == 0) {
      // Finds any button, whatever its name, so that there is something to click; the loop below
      // then replaces it with a button that is not part of the guest input.
      auto* close = dialog->findChild<QAbstractButton*>(QString(), Qt::FindChildrenRecursively);
      ASSERT_NE(close, nullptr);
      QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
      // The close glyph is the card's own button, outside the input.
      for (QAbstractButton* b : buttons)
        if (!b->objectName().startsWith("TabletOrderGuestInput")) close = b;
      QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
      return;
    }
    // Sizes below 12 have a tile of their own. 13 takes three taps: the "12+" tile, row 13 of the
    // list it opens, then Confirm. 3 takes two: tile 3 and Confirm.
    tap(dialog, size >= 12 ? QStringLiteral("TabletOrderGuestInputTile-12+") : QStringLiteral("TabletOrderGuestInputTile-%1").arg(size));
    if (size > 12) {
      // The list is there only after its tile was tapped, so the row is waited for before it is
      // tapped.
      ASSERT_TRUE(waitFor([&] { return dialog->findChild<QWidget*>(QStringLiteral("TabletOrderGuestInputList-%1").arg(size)); }));
      tap(dialog, QStringLiteral("TabletOrderGuestInputList-%1").arg(size));
    }
    tap(dialog, "TabletOrderGuestInputConfirm");
  }
  // Turns the membership page into one word that a row of a test table can hold: "none" when the
  // page is not there, "null" while it still asks for the party size (step 0), otherwise the
  // number it was given, such as "13".
  QString membershipGuests() {
    auto* membership = page<tablet::VQTabletOrderMembershipPage>();
    if (!membership) return "none";
    return membership->step() == 0 ? QStringLiteral("null") : QString::number(membership->partySize());
  }
};

// Each row stores a mode and a staff id, opens the page and reads back what the start sequence
// left. In the staff mode the stored 23 stays signed in, while 404 ends with nobody. In the two
// guest modes the store's self-order staff takes over; with none in the store, the stored 22 is
// dropped as well.
TEST_F(VqHomePageTest, TheStartSequenceSignsInTheServingStaffAndTurnsSelfOrderIntoTableSide) {
  const struct {
    const char* mode;
    bool selfOrderStaff;
    std::optional<qint64> staffId;  // stored before
    const char* modeAfter;
    std::optional<qint64> staffAfter;
  } rows[] = {
      {"selfOrder", true, std::nullopt, "useTableSide", kSelfOrderStaff},
      {"selfOrder", false, 22, "useTableSide", std::nullopt},
      {"digitalMenu", true, std::nullopt, "digitalMenu", kSelfOrderStaff},
      {"staffOrder", true, 23, "staffOrder", 23},
      {"staffOrder", true, 404, "staffOrder", std::nullopt},
  };
  for (const auto& row : rows) {
    // The -1 stands for "no staff stored" in the trace text only.
    SCOPED_TRACE(std::string(row.mode) + " staff " + std::to_string(row.staffId.value_or(-1)));
    serveStore(row.selfOrderStaff);
    // Starts from another POS mode, so that finding "tablet_order" below proves the start sequence
    // wrote it and did not just find it left by the row before.
    ASSERT_TRUE(LocalStorage::setPosMode("handpos"));
    TabletOrderSetting s;
    s.mode = QString::fromLatin1(row.mode);
    s.staffId = row.staffId;
    setSetting(s);
    openHome();
    EXPECT_EQ(setting().mode, row.modeAfter);
    EXPECT_EQ(setting().staffId, row.staffAfter);
    // The service may hold nobody, so its state is turned into an optional id. One comparison then
    // covers both outcomes, and the setting and the service are held to the same expected value.
    const auto signedIn = StaffService::read()->state();
    EXPECT_EQ(signedIn ? std::optional<qint64>(signedIn->id) : std::nullopt, row.staffAfter);
    EXPECT_EQ(LocalStorage::posMode(), "tablet_order");
    EXPECT_TRUE(shown("VQTabletOrderHomePageStart"));
    // Closing the window makes the next row run the start sequence again on a new page.
    window.reset();
  }
}

// What Start does at a bound table depends on its parties. Exactly one party with exactly one
// order is taken up, provided the order is open and its lock is granted, and the menu opens. No
// party, two parties or two orders lead to the membership page without a party size. One party
// with no order, or with a paid or void one, keeps the guest on the home page with the "occupied"
// dialog.
TEST_F(VqHomePageTest, ATableSideStartOpensTheTablesOrderOrHandsANewPartyToTheMembershipPage) {
  const struct {
    const char* name;
    Json parties;
    const char* orderStatus;  // of o-7 on the server
    const char* customer;     // of o-7
    const char* page;
    const char* dialog;
    // True where a lock was granted for an order that is then not taken, so a release must follow.
    // False leaves the unlock unchecked; it does not claim there was none.
    bool unlock;
  } rows[] = {
      {"no party", Json::array(), nullptr, nullptr, "VQTabletOrderMembershipRoute", nullptr, false},
      {"two parties", Json::array({party("p1", {"o-7"}), party("p2", {"o-8"})}), nullptr, nullptr, "VQTabletOrderMembershipRoute", nullptr, false},
      {"one party, two orders", Json::array({party("p1", {"o-7", "o-8"})}), nullptr, nullptr, "VQTabletOrderMembershipRoute", nullptr, false},
      {"its open order of a member", Json::array({party("p1", {"o-7"})}), "open", "cu7", "VQTabletOrderMenuRoute", nullptr, false},
      // The member's order was closed at the POS and staff opened a new one for the table: the
      // next party starts with nobody signed in.
      {"its open order, after a member's", Json::array({party("p1", {"o-7"})}), "open", nullptr, "VQTabletOrderMenuRoute", nullptr, false},
      {"its paid order", Json::array({party("p1", {"o-7"})}), "paid", nullptr, "VQTabletOrderHomeRoute", "VQTabletOrderHomePageTableOccupiedDialog", true},
      {"its void order", Json::array({party("p1", {"o-7"})}), "void", nullptr, "VQTabletOrderHomeRoute", "VQTabletOrderHomePageTableOccupiedDialog", true},
      {"a party without an order", Json::array({party("p1", {})}), nullptr, nullptr, "VQTabletOrderHomeRoute", "VQTabletOrderHomePageTableOccupiedDialog", false},
      // Another terminal holds the table's open order: the store refuses the lock, and the guest
      // is told the table is taken, in the tablet's words (the last row: the refusal stays).
      {"its open order, held by another terminal", Json::array({party("p1", {"o-7"})}), "open", nullptr, "VQTabletOrderHomeRoute", "VQTabletOrderHomePageTableOccupiedDialog", false},
  };
  // Answers the look-up of the member named on the order, which is needed by the one row that has
  // a customer.
  cloud->reply("GET", "/reward-service/loyalty-app/customers/cu7",
               FakeReply::json({{"code", 200}, {"data", {{"id", "cu7"}, {"fName", "Ana"}, {"lName", "Lee"}}}}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bindTable("T5");
    server->reply("GET", "/v2/party/table/T5", FakeReply::json(row.parties));
    // Rows without a status put no order on the server, since their outcome is expected from the
    // parties reply alone.
    if (row.orderStatus) {
      Json order = FakeStoreServer::newOrder("o-7");
      order["orderStatus"] = row.orderStatus;
      if (row.customer) order["customerID"] = row.customer;
      server->putOrder(order);
    }
    // The row is recognised by its name. If the wording in the table changes and this line does
    // not, the refusal is never scripted, the lock is granted and the row fails.
    const bool heldElsewhere = QString(row.name) == "its open order, held by another terminal";
    if (heldElsewhere)
      server->reply("GET", "/api/order/lock/o-7", FakeReply::json({{"message", "You have no permission for this order"}}, 400));
    // Cleared after the scripting and before the page opens, so that the checks on locks, unlocks
    // and created orders see the requests of this row alone.
    server->clearRequests();
    cloud->clearRequests();
    VQTabletOrderHomePage* home = openHome();
    tap(home, "VQTabletOrderHomePageStart");
    // The checks that follow are partly about things that must not have happened, and those mean
    // something only once the tap's work has ended.
    ASSERT_TRUE(waitFor([&] { return !home->startAction()->isRunning(); }, 8000));
    EXPECT_TRUE(waitForPage(row.page));
    EXPECT_EQ(shown<tablet::UpdateNumOfGuest>("UpdateNumOfGuest"), nullptr) << "a bound table never asks the party size";
    EXPECT_TRUE(created().isEmpty()) << "the home page makes no order";
    if (QString(row.page) == "VQTabletOrderMembershipRoute") {
      EXPECT_EQ(membershipGuests(), "null");
      EXPECT_EQ(CustomerService::read()->state(), nullptr);
    }
    if (QString(row.page) == "VQTabletOrderMenuRoute") {
      EXPECT_FALSE(server->requests("GET", "/api/order/lock/o-7").isEmpty()) << "the order is locked";
      EXPECT_EQ(TakingOrder::read()->state()->id, "o-7");
      if (row.customer) {
        // The member is fetched from the cloud separately from the order, so the sign-in may come
        // after the menu page is already up.
        ASSERT_TRUE(waitFor([&] { return CustomerService::read()->state() != nullptr; }));
        EXPECT_EQ(CustomerService::read()->state()->id, "cu7");
      } else {
        // The row before this one signed in cu7, so the order of the two rows matters: the null
        // here shows that an order without a customer does not inherit that member.
        EXPECT_EQ(CustomerService::read()->state(), nullptr) << "no member of an earlier party";
        EXPECT_TRUE(waitFor([&] { return shown("VQTabletOrderMenuPageHeaderSignUpLogin") != nullptr; }, 8000));
        screenshot(window.get(), "vq_menu_next_party_without_member");
      }
    }
    if (row.dialog) {
      ASSERT_TRUE(waitFor([&] { return shown(row.dialog) != nullptr; }));
      if (heldElsewhere) {
        EXPECT_FALSE(server->requests("GET", "/api/order/lock/o-7").isEmpty()) << "the lock was asked for";
        EXPECT_FALSE(TakingOrder::read()->state() && TakingOrder::read()->state()->id == "o-7") << "nothing taken up";
        // Hidden alerts may stay in the widget tree, so an alert counts only when it is visible
        // and carries the store's wording.
        for (auto* alert : window->findChildren<StatusAlertView*>())
          EXPECT_FALSE(alert->isVisible() && alert->shownText().contains("permission")) << "no store refusal shown to the guest";
      }
      if (row.unlock) {
        // Waited for and not just read, because the release may still be on its way when the
        // dialog is already showing.
        EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock")) << "no lock kept on an order not taken";
      }
      screenshot(window.get(), "vq_home_table_occupied");
      tap(shown(row.dialog), QString(row.dialog) + "Ok");
      EXPECT_TRUE(waitFor([&] { return !Navigator::isNamed(nav()->top(), row.dialog); }));
      EXPECT_EQ(topPath(), "VQTabletOrderHomeRoute");
    }
    window.reset();
  }
}

// No table is bound in either mode here, so Start must not even ask the server for a table's
// parties. The digital menu ignores the tap without a word, and the table-side mode explains
// itself with the "table not set" dialog.
TEST_F(VqHomePageTest, StartDoesNothingInDigitalMenuAndAsksForATableWhenNoneIsBound) {
  for (const char* mode : {"digitalMenu", "useTableSide"}) {
    SCOPED_TRACE(mode);
    setMode(mode);
    server->clearRequests();
    VQTabletOrderHomePage* home = openHome();
    tap(home, "VQTabletOrderHomePageStart");
    ASSERT_TRUE(waitFor([&] { return !home->startAction()->isRunning(); }));
    // One more pass of the event loop lets a page or dialog that the action queued come up, so
    // that its absence is not just a matter of timing.
    QCoreApplication::processEvents();
    EXPECT_EQ(topPath(), "VQTabletOrderHomeRoute");
    EXPECT_TRUE(server->requests("GET", "/v2/party/table/*").isEmpty());
    const bool notSet = shown("VqTabletOrderHomePageTableNotSetDialog") != nullptr;
    EXPECT_EQ(notSet, QString(mode) == "useTableSide");
    if (notSet) {
      // A tap beside the dialog must not close it.
      EXPECT_FALSE(nav()->top()->barrierDismissible());
      screenshot(window.get(), "vq_home_table_not_set");
    }
    window.reset();
  }
}

// The locked table T5 names the table, so no chooser opens and the party size is the next
// question. Closing the dialog does not cancel the start: the membership page opens all the same
// and asks the size itself, which membershipGuests reports as "null".
TEST_F(VqHomePageTest, StaffModeAsksThePartySizeForANewPartyAtTheLockedTable) {
  const struct {
    const char* name;
    bool protection;
    const char* code;  // typed on the passcode page, when one opens
    int size;          // answered in the dialog (0: closed)
    const char* guests;
  } rows[] = {
      {"served by a staff member with the right", false, nullptr, 3, "3"},
      {"the dialog closed", false, nullptr, 0, "null"},
      {"protected, a taker's code", true, "3456", 13, "13"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TabletOrderSetting s;
    s.mode = "staffOrder";
    s.staffId = 22;
    s.passwordProtection = row.protection;
    s.lockTable = true;
    s.lockedTableSection = table("T5");
    setSetting(s);
    // Two parties at the table mean there is no single order to take up, so the start has to go
    // the way of a new party.
    server->reply("GET", "/v2/party/table/T5", FakeReply::json(Json::array({party("p1", {"o-7"}), party("p2", {"o-8"})})));
    VQTabletOrderHomePage* home = openHome();
    tap(home, "VQTabletOrderHomePageStart");
    // Without a code in the row no passcode page is expected, and the size dialog must come
    // straight after the tap.
    if (row.code) {
      ASSERT_TRUE(waitForPage("PasscodeRoute"));
      typeCode(row.code);
    }
    answerPartySize(row.size);
    ASSERT_TRUE(waitForPage("VQTabletOrderMembershipRoute"));
    EXPECT_EQ(membershipGuests(), row.guests);
    window.reset();
  }
}

// The three refused codes stand for three reasons: 0000 belongs to nobody, 2345 to two people, and
// 4567 to someone whose right to take orders was removed. All get the same answer, and the page
// stays open for the next try.
TEST_F(VqHomePageTest, APasscodeThatIsNobodysOrSharedOrWithoutTheRightIsRefused) {
  auto store = demoPayload();
  store["staffs"][2]["posPin"] = "2345";  // Sam and Casey share a code
  Json noRight = store["staffs"][3];
  // Just this one right is switched off and the code is left as it was, so the refusal can come
  // from nothing but the missing right.
  noRight["permissionsList"][0]["staffType"]["takeOrder"] = false;
  store["staffs"][3] = noRight;
  server->reply("GET", "/api/data", FakeReply::json(store));
  TabletOrderSetting s;
  s.mode = "staffOrder";
  s.staffId = 22;
  s.passwordProtection = true;
  setSetting(s);
  VQTabletOrderHomePage* home = openHome();
  tap(home, "VQTabletOrderHomePageStart");
  ASSERT_TRUE(waitForPage("PasscodeRoute"));
  for (const char* code : {"0000", "2345", "4567"}) {
    SCOPED_TRACE(code);
    typeCode(code);
    EXPECT_EQ(topPath(), "PasscodeRoute");
    // The loop types its next code into this same field, so leftover digits would spoil the
    // following case.
    EXPECT_TRUE(page<PasscodePage>()->findChild<QLineEdit*>()->text().isEmpty()) << "the field is cleared";
    EXPECT_EQ(toast(), i18n("wrongPasscode")) << "a refused code never tells whose it is";
  }
  // The manager may: the chooser opens (no locked table), and a table choice asks the size.
  server->reply("GET", "/v2/party/table/T2", FakeReply::json(Json::array()));
  server->reply("GET", "/api/floor/fs-main", FakeReply::json({{"tableList", Json::array()}}));
  typeCode("1234");
  ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
  auto* chooser = page<tablet::TablesThumbnailPage>();
  ASSERT_NE(chooser, nullptr);
  QWidget* tableButton = nullptr;
  // The assignment inside the return does two jobs: it keeps the widget found and, being non-null,
  // ends the wait with true.
  ASSERT_TRUE(waitFor([&] {
    for (QWidget* w : chooser->findChildren<QWidget*>())
      if (w->objectName().contains("T2")) return (tableButton = w) != nullptr;
    return false;
  }));
  touch(tableButton);
  answerPartySize(4);
  ASSERT_TRUE(waitForPage("VQTabletOrderMembershipRoute"));
  EXPECT_EQ(membershipGuests(), "4");
  // A table picked in the chooser is stored as the selected table. The ASSERT guards the
  // dereference in the next line.
  ASSERT_TRUE(setting().selectedTableSection);
  EXPECT_EQ(setting().selectedTableSection->name, "T2");
  EXPECT_TRUE(stackNames().contains("TablesThumbnailRoute")) << "the chooser stays under what opened next";
}

// Several quick taps must not stack several passcode pages. The second half shows that the right
// asked for here is the one for settings: a code that is good enough for taking orders is turned
// away.
TEST_F(VqHomePageTest, ABurstOfGearTapsOpensOnePasscodePageAndOnlyTheSettingsRightOpensTheSettings) {
  VQTabletOrderHomePage* home = openHome();
  for (int i = 0; i < 3; ++i) tap(home, "VQTabletOrderHomePageSetting");
  ASSERT_TRUE(waitForPage("PasscodeRoute"));
  // A second page could arrive late, so the count is taken after a real pause.
  QTest::qWait(700);
  EXPECT_EQ(stackNames().count("PasscodeRoute"), 1);
  typeCode("2345");  // may take orders, not change settings
  EXPECT_EQ(topPath(), "PasscodeRoute");
  EXPECT_EQ(toast(), i18n("wrongPasscode"));
  typeCode("1234");
  EXPECT_TRUE(waitForPage("VQSettingRoute"));
}

TEST_F(VqHomePageTest, TheGearsCodeLocksAfterFiveWrongCodesSoEvenTheRightOneOpensNothing) {
  VQTabletOrderHomePage* home = openHome();
  tap(home, "VQTabletOrderHomePageSetting");
  ASSERT_TRUE(waitForPage("PasscodeRoute"));
  // Ten wrong codes, one after another, as a guest trying codes at leisure would.
  for (int i = 0; i < 10; ++i) {
    // Padded to two digits, so the codes run from "9000" for i = 0 to "9009" for i = 9 and none of
    // them is the manager's.
    typeCode(QStringLiteral("90%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(topPath(), "PasscodeRoute");
    // i equals the number of wrong codes already entered. With a limit of five, i = 0 to 4 get the
    // plain refusal, and from i = 5 on the guest is told the entry is locked.
    EXPECT_EQ(toast(), i < SettingsAccessCode::kMaxWrongAttempts ? i18n("wrongPasscode") : SettingsAccessCode::kLockedOutText) << i;
  }
  // The lock is read through a static call and not from the page, so it is not tied to this
  // window.
  EXPECT_TRUE(SettingsAccessCode::isLocked());
  typeCode("1234");  // the manager's code, with the settings right
  // Gives a settings page that should not open the time to show up before the route is checked.
  settle(300);
  EXPECT_EQ(topPath(), "PasscodeRoute") << "no settings while locked";
  EXPECT_EQ(toast(), SettingsAccessCode::kLockedOutText);
  screenshot(window.get(), "vq_settings_code_locked");
  // A minute later (the lock forgotten) the right code opens them.
  SettingsAccessCode::resetForTesting();
  typeCode("1234");
  EXPECT_TRUE(waitForPage("VQSettingRoute"));
}

// The branch's second language comes with the store data, so each row serves the store anew. The
// list offers the one language not in use: the second one from English, then English from the
// second. Both Chinese rows show the same name, and the locale is what tells them apart.
TEST_F(VqHomePageTest, TheLanguageListOffersTheOtherLanguage) {
  const struct {
    const char* second;  // the branch's second language
    const char* offered;
    const char* locale;  // after choosing it
    const char* shown;
  } rows[] = {
      {"es-MX", "Español", "es-MX", "Español"},
      {"zh-Hans", "中文", "zh-Hans", "中文"},
      {"zh-Hant", "中文", "zh-Hant", "中文"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.second);
    // The locale belongs to the whole process and the previous row left it on its own second
    // language, so each row has to go back to English first.
    Translations::instance().setLocale("en_US");
    serveStore(true, QString::fromLatin1(row.second));
    VQTabletOrderHomePage* home = openHome();
    EXPECT_EQ(shown<QLabel>("VQTabletOrderHomePageLanguageName")->text(), "English");
    tap(home, "VQTabletOrderHomePageLanguageCurrent");
    ASSERT_TRUE(waitFor([&] { return shown("VQTabletOrderHomePageLanguageSecond") != nullptr; }));
    // The expected name holds letters beyond ASCII, so it must be read as UTF-8 to compare equal.
    EXPECT_EQ(shown<QAbstractButton>("VQTabletOrderHomePageLanguageSecond")->text(), QString::fromUtf8(row.offered));
    screenshot(window.get(), "vq_home_language_open");
    tap(home, "VQTabletOrderHomePageLanguageSecond");
    ASSERT_TRUE(waitFor([&] { return shown("VQTabletOrderHomePageLanguageSecond") == nullptr; }));
    EXPECT_EQ(Translations::instance().locale(), row.locale);
    EXPECT_EQ(LanguageCode::current(), 2);
    // The label is looked up again on every try and checked for null first, because it may be
    // missing for a moment while the page changes language.
    ASSERT_TRUE(waitFor([&] { return shown<QLabel>("VQTabletOrderHomePageLanguageName") &&
                                     shown<QLabel>("VQTabletOrderHomePageLanguageName")->text() == QString::fromUtf8(row.shown); }));
    // From the second language the list offers English.
    tap(home, "VQTabletOrderHomePageLanguageCurrent");
    ASSERT_TRUE(waitFor([&] { return shown("VQTabletOrderHomePageLanguageSecond") != nullptr; }));
    EXPECT_EQ(shown<QAbstractButton>("VQTabletOrderHomePageLanguageSecond")->text(), "English");
    window.reset();
  }
  // Puts English back for the tests that run after this one, and for the last picture.
  Translations::instance().setLocale("en_US");
  openHome();
  screenshot(window.get(), "vq_home_page");
}

}  // namespace
