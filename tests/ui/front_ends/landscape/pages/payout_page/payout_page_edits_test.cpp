// Payout edits and voids recorded under the approving manager, and a cancelled edit.
#include "ui/front_ends/landscape/pages/payout_page/payout_page_test_support.h"
#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/runtime/status_alert.h"

namespace {

Json _listed(const char* id, const char* by, const char* time, double amount, bool voided = false) {
  return Json{{"id", id},           {"payoutBy", by},         {"payoutTime", time},   {"paymentType", "cash"},
              {"payoutCategory", "Supplies"}, {"payoutTo", "Corner Market"}, {"amount", amount},
              {"terminal", "Front"}, {"isDeleted", voided}};
}

}  // namespace

TEST_F(PayoutPageTest, EditsAndVoidsAreRecordedUnderTheApprovingManager) {
  const Json day = Json::array({_listed("p2", "Sam", "2026-05-14T12:30:00.000", 20.0),
                                _listed("p1", "Sam", "2026-05-14T09:05:00.000", 42.5, true)});
  server->reply("GET", "/api/payout", FakeReply::json(day));
  server->reply("GET", "/api/payout/p2", FakeReply::json(day[0]));
  server->reply("PUT", "/api/payout", FakeReply::empty(200));
  server->reply("DELETE", "/api/payout", FakeReply::empty(200));
  // Sam, a server without the right to change payouts, is signed in.
  openPayouts("2345");
  press(page(), "PayoutPageTab-History");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return history() && !history()->isLoading() && history()->payouts().has_value();
  }));
  pump();
  const auto asked = server->requests("GET", "/api/payout");
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_TRUE(_isoAt3pm(_dateAsked(asked.last()), "2026-05-14"))
      << "the day as ISO-8601 local text: " << _dateAsked(asked.last()).toStdString();
  ASSERT_NE(history()->row(1), nullptr);
  screenshot(window.get(), "payout_page_history");

  // The day picker: today is the last day; a step back keeps the time of day.
  PayoutPageDatePicker* picker = history()->datePicker();
  press(picker, "PayoutDateForward");
  EXPECT_EQ(picker->date().day(), 14) << "no day after today";
  press(picker, "PayoutDateBack");
  ASSERT_TRUE(waitFor([&] {
    const QList<FakeRequest> asked = server->requests("GET", "/api/payout");
    return !asked.isEmpty() && _isoAt3pm(_dateAsked(asked.last()), "2026-05-13");
  }))
      << "a step back keeps the time of day";
  press(picker, "PayoutDateForward");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return !history()->isLoading() && history()->row(1) != nullptr;
  }));

  // A voided payout cannot be edited.
  press(history()->row(1), "PayoutHistoryMore");
  press(history()->row(1)->menu(), "PayoutHistoryEdit");
  enterPasscode("1234");
  EXPECT_EQ(page()->state()->editingId(), std::nullopt);

  // Void p2: Sam lacks the right, the manager approves; the void is recorded under her name.
  press(history()->row(0), "PayoutHistoryMore");
  press(history()->row(0)->menu(), "PayoutHistoryVoid");
  enterPasscode("1234");
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("DELETE", "/api/payout"));
  const FakeRequest voided = server->requests("DELETE", "/api/payout").first();
  EXPECT_TRUE(voided.queryItems().contains(std::pair<QString, std::optional<QString>>("payout_id", QString("p2"))));
  EXPECT_TRUE(voided.queryItems().contains(std::pair<QString, std::optional<QString>>("staff", QString("Manager"))))
      << voided.rawQuery.toStdString();
  EXPECT_TRUE(printedContaining("Corner Market"));

  // Edit p2: the form fetches it; the saved edit names the approving manager.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return history() && !history()->isLoading() && history()->row(0) != nullptr;
  }));
  press(history()->row(0), "PayoutHistoryMore");
  press(history()->row(0)->menu(), "PayoutHistoryEdit");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && form()->isEditing() && form()->payout().has_value();
  }));
  runOut(200);
  auto* payTo = form()->findChild<QLineEdit*>("PayoutPayToField");
  payTo->setFocus();
  QTest::keyClicks(payTo, " Deli");
  runOut();
  EXPECT_EQ(form()->payout()->payoutTo, "Corner Market Deli");
  press(form(), "PayoutDone");
  runOut(400);
  answerConfirm(true);
  runOut();
  ASSERT_TRUE(server->waitForRequests("PUT", "/api/payout"));
  const FakeRequest put = server->requests("PUT", "/api/payout").first();
  EXPECT_TRUE(put.queryItems().contains(std::pair<QString, std::optional<QString>>("staff", QString("Manager"))));
  const Json edited = put.json();
  EXPECT_EQ(edited["id"], "p2");
  EXPECT_EQ(edited["modifiedBy"], "Manager") << "not Sam, who is signed in";
  EXPECT_EQ(edited["payoutBy"], "Sam");
  EXPECT_EQ(edited["payoutTo"], "Corner Market Deli");
  EXPECT_EQ(edited["payoutTime"], "2026-05-14T12:30:00.000");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && !form()->isEditing();
  }));
}

TEST_F(PayoutPageTest, CancellingAnEditGoesBackToANewPayout) {
  const Json day = Json::array({_listed("p2", "Sam", "2026-05-14T12:30:00.000", 20.0)});
  server->reply("GET", "/api/payout", FakeReply::json(day));
  server->reply("GET", "/api/payout/p2", FakeReply::json(day[0]));
  openPayouts("1234");
  page()->state()->edit("p2", *staffWithPin("1234"));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && form()->payout() && form()->payout()->id == "p2";
  }));
  EXPECT_EQ(form()->findChild<QLabel*>("PayoutPagePayoutTitle")->text(), i18n("pos.payoutPage.payout.editHistory"));
  press(form(), "PayoutCancel");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return form() && !form()->isEditing() && form()->payout() && !form()->payout()->id;
  }));
  EXPECT_EQ(form()->findChild<QLabel*>("PayoutPagePayoutTitle")->text(), i18n("pos.payoutPage.payout.title"));
  EXPECT_TRUE(server->requests("PUT", "/api/payout").isEmpty());
}

// Void runs as one guarded action: a second void tap that beats the question asks nothing
// more and voids once; a void the store refuses is said, prints no slip and leaves the list as it was.
TEST_F(PayoutPageTest, AVoidRunsOnceAndARefusedVoidIsShown) {
  const Json day = Json::array({_listed("p2", "Sam", "2026-05-14T12:30:00.000", 20.0)});
  server->reply("GET", "/api/payout", FakeReply::json(day));
  server->reply("GET", "/api/payout/p2", FakeReply::json(day[0]));
  openPayouts("1234");
  press(page(), "PayoutPageTab-History");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return history() && !history()->isLoading() && history()->row(0) != nullptr;
  }));
  const struct {
    const char* name;
    bool refused;
  } rows[] = {{"refused", true}, {"taken", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    if (row.refused)
      server->replyOnce("DELETE", "/api/payout", FakeReply::json({{"message", "The day is closed"}}, 400).after(300));
    else
      server->reply("DELETE", "/api/payout", FakeReply::empty(200).after(300));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return history() && !history()->isLoading() && history()->row(0) != nullptr;
    }));
    const Payout shown = history()->row(0)->payout();
    history()->row(0)->closeMenu();
    pump();
    press(history()->row(0), "PayoutHistoryMore");
    press(history()->row(0)->menu(), "PayoutHistoryVoid");
    history()->onVoid(shown);  // a second tap that beat the question
    answerConfirm(true);
    history()->onVoid(shown);  // a tap while the store is asked
    ASSERT_TRUE(server->waitForRequests("DELETE", "/api/payout"));
    runOut();
    settle(500);
    pump();
    EXPECT_EQ(dialogOf<ConfirmAlert>(), nullptr) << "no second question";
    EXPECT_EQ(server->requests("DELETE", "/api/payout").size(), 1);
    if (row.refused) {
      EXPECT_TRUE(waitFor([&] { return nav()->findChild<StatusAlertView*>("FailedAlert") != nullptr; }));
      pool->doPrintJobs();
      settle(200);
      EXPECT_EQ(printer.connectionCount(), 0) << "no slip for a void the store refused";
      EXPECT_TRUE(server->requests("GET", "/api/payout/p2").isEmpty());
      nav()->popUntil([](Route* r) { return r->isPage(); });
      pump();
    } else {
      EXPECT_TRUE(waitFor([&] { return printedContaining("Corner Market"); }));
    }
  }
}

// A new theme reaches the payout page already drawn: the form's read-only and editable fields,
// the drop-down and the amount box, then the history's day picker, its header cells and an open
// row menu.
TEST_F(PayoutPageTest, ANewThemeRedrawsTheFormAndTheHistory) {
  using namespace theme_change;
  const Json day = Json::array({_listed("p2", "Sam", "2026-05-14T12:30:00.000", 20.0)});
  server->reply("GET", "/api/payout", FakeReply::json(day));
  openPayouts("1234");
  const AppTheme other = otherTheme();
  ThemeScope::set(root, other);
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(window.get(), key), colours);
  };
  expectEachRowShows({
      {"read-only field", [&] { return has("PayoutPayoutByField", {other.readOnlyFillColor, other.textColor}); }},
      {"editable field", [&] { return has("PayoutPayToField", {other.cardFillColor, other.primaryColor, other.textColor}); }},
      {"drop-down", [&] {
         // The kit's drop-down draws with its palette: the card fill and the selection ink.
         const QWidget* box = shownChild(window.get(), "PayoutCategoryBox");
         return box && box->palette().color(QPalette::Button) == QColor::fromRgba(other.cardFillColor) &&
                box->palette().color(QPalette::ButtonText) == KitStyle::ink(other, KitStyle::Ink::selection);
       }},
      {"amount box", [&] { return has("PayoutAmount", {other.cardFillColor, other.primaryColor}); }},
  });
  // The history is drawn in the default theme, then the new one comes.
  ThemeScope::set(root, ThemeUtils::getPosTheme());
  press(page(), "PayoutPageTab-History");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return history() && !history()->isLoading() && history()->row(0) != nullptr;
  }));
  press(history()->row(0), "PayoutHistoryMore");
  ThemeScope::set(root, other);
  expectEachRowShows({
      {"day picker", [&] { return has("PayoutPageDatePicker", {other.cardFillColor, other.primaryColor}); }},
      {"header cell", [&] { return has("PayoutHistoryHeaderCell", {other.hintTextColor, other.textColor}); }},
      {"row menu", [&] { return has("PayoutHistoryMenu", {other.cardFillColor, other.popoverOutlineColor}); }},
      {"more", [&] { return has("PayoutHistoryMore", {other.primaryColorDark}); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
