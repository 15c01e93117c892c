// The close-out page in the landscape POS against the fake store server, the report printer at
// a fake printer and the clock on virtual time: who may close out, the periods asked for, the
// report images, the check list and the close-out with its printed report, by taps.
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_test_support.h"

#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/shared_widgets/button.h"

// Both rules are static functions of the page's action view, so this test needs neither the
// fixture nor a window, only staff records and times built by hand.
TEST(CloseoutRules, WhoMayCloseOutAndThePeriodOfAShift) {
  const struct {
    const char* name;
    Json staff;
    bool may;
  } rows[] = {
      {"no option", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json{{"staffType", _staffType("M", std::nullopt)}}})}}, true},
      {"all", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json{{"staffType", _staffType("M", QString("all"))}}})}}, true},
      {"own", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json{{"staffType", _staffType("M", QString("own"))}}})}}, false},
      {"no staff type", Json{{"nickName", "A"}, {"permissionsList", Json::array({Json::object()})}}, false},
      {"no permissions", Json{{"nickName", "A"}, {"permissionsList", Json::array()}}, false},
  };
  // Each row that has a staff type also has its closeOut flag set, so the access option alone
  // decides there: null and "all" allow, "own" refuses. An empty permission entry and an empty
  // permission list both refuse.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CloseoutActionView::canCloseout(Staff::fromJson(row.staff)), row.may);
  }
  // With no staff member at all the answer is no, so a caller may pass an empty optional without
  // checking first.
  EXPECT_FALSE(CloseoutActionView::canCloseout(std::nullopt));

  const DateTime now = DateTime::fromFields(2026, 5, 14, 15, 0);
  // A null shift gives midnight of the given day for both start and end. Equal ends stand for the
  // whole day here, not for an empty period.
  const auto none = CloseoutActionView::shiftPeriod(nullptr, now);
  EXPECT_EQ(none.first, DateTime::fromFields(2026, 5, 14));
  EXPECT_EQ(none.second, DateTime::fromFields(2026, 5, 14)) << "the same midnight: the whole day";
  // Only the start is set, which is what makes the shift a running one. Its end is then taken from
  // the time passed in, so 9:00 with a now of 15:00 gives 9:00 to 15:00.
  clockin::Shift running;
  running.start = DateTime::fromFields(2026, 5, 14, 9, 0);
  const auto open = CloseoutActionView::shiftPeriod(&running, now);
  EXPECT_EQ(open.first, DateTime::fromFields(2026, 5, 14, 9, 0));
  EXPECT_EQ(open.second, now) << "a running shift ends now";
}

// The manager's end of day: the report from the last close-out to now for all terminals,
// shown as images; this terminal only hides Close Out; back to all terminals.
TEST_F(CloseoutPageTest, TheEndOfDayReportIsShownAndTheTerminalChoiceNarrowsIt) {
  openPage("1234");
  // The first request's end is compared with this text to the millisecond, which works because the
  // clock runs on virtual time.
  const QString openedAt = Clock::instance().now().toText();
  ASSERT_TRUE(waitForReports(1));
  // A request seen by the server does not mean its answer has been drawn, so the images get a wait
  // of their own.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page()->report()->imageCount() > 0;
  })) << "the report's pages are shown";
  const QStringList first = reportRequests().first();
  // This is the fixture's last close-out time, 2026-05-14T06:00:00, written the way the request
  // carries it, with a space and milliseconds.
  EXPECT_EQ(first[0], "2026-05-14 06:00:00.000");
  EXPECT_EQ(first[1], openedAt) << "up to now";
  // A "-" marks a parameter the request did not carry: no staff member and no terminal narrows the
  // end-of-day report.
  EXPECT_EQ(first[2], "-");
  EXPECT_EQ(first[3], "-");
  EXPECT_EQ(first[4], "Manager");
  ASSERT_NE(button("CloseoutButton"), nullptr);
  EXPECT_TRUE(button("CloseoutButton")->isEnabled());
  screenshot(window.get(), "closeout_page_end_of_day");

  // Choice 0 is all terminals and choice 1 is this terminal, which the request names as "Front
  // Till". Each choice fetches again, so the count waited for grows by one with every tap.
  tap(action(), "CloseoutTerminal-1");
  ASSERT_TRUE(waitForReports(2));
  pump();
  EXPECT_EQ(lastReport()[3], "Front Till");
  // The button is looked up by name, and null means it is not there at all, which is a stronger
  // check than finding it disabled.
  EXPECT_EQ(button("CloseoutButton"), nullptr) << "Close Out only for all terminals";
  tap(action(), "CloseoutTerminal-0");
  ASSERT_TRUE(waitForReports(3));
  pump();
  EXPECT_EQ(lastReport()[3], "-");
  ASSERT_NE(button("CloseoutButton"), nullptr);
  EXPECT_TRUE(button("CloseoutButton")->isEnabled());

  // The shift report of the manager, then back to the end of day.
  tap(action(), "CloseoutReportType-0");
  ASSERT_TRUE(waitForReports(4));
  pump();
  EXPECT_EQ(lastReport()[2], "Manager");
  EXPECT_EQ(action()->values().shiftReportType, "custom");
  EXPECT_EQ(button("CloseoutButton"), nullptr);
  tap(action(), "CloseoutReportType-1");
  ASSERT_TRUE(waitForReports(5));
  pump();
  // Going back to the end of day also brings back all terminals, and with them an enabled Close
  // Out.
  EXPECT_TRUE(action()->values().allTerminals);
  EXPECT_TRUE(button("CloseoutButton")->isEnabled());
}

// The close-out: the check list with a failed batch check, "Closeout" anyway; the report is
// fetched again up to the close-out, the close-out is recorded, the fresh report is printed and
// the button stays disabled.
TEST_F(CloseoutPageTest, TheCloseOutPrintsTheReportFetchedAtTheCloseOut) {
  usePrinter();
  // The two empty answers let the order checks pass, while one approved transaction not yet
  // batched makes the card check fail.
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  Json open = Json{{"POSReferenceNumber", "R1"}, {"invoiceNumber", "1"}, {"status", "Approved"}};
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({open})));
  server->reply("POST", "/api/report/last-closeout-time", FakeReply::empty(200));
  openPage("1234");
  ASSERT_TRUE(waitForReports(1));
  // Orders come in after the report on screen was fetched.
  server->reply("GET", kReportPath, FakeReply::json(_closeoutAnswer(987.65)));
  // The clock moves from 15:00 to 23:58, so the end of the next report request shows whether it
  // was built at the close-out or when the page opened.
  setNow(23, 58);
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  auto* dialog = dialogOf<CloseoutCheckListDialog>();
  screenshot(window.get(), "closeout_check_list");
  EXPECT_TRUE(dialog->findChild<QLabel*>("CloseoutCheckListMark-orders-overview")->property("passed").toBool());
  EXPECT_TRUE(dialog->findChild<QLabel*>("CloseoutCheckListMark-online-order")->property("passed").toBool());
  EXPECT_FALSE(dialog->findChild<QLabel*>("CloseoutCheckListMark-cc-transaction")->property("passed").toBool());
  // View can be pressed only where a check found something: it is disabled on the passed check and
  // enabled on the failed one.
  EXPECT_FALSE(dialog->findChild<QPushButton*>("CloseoutCheckListView-orders-overview")->isEnabled());
  EXPECT_TRUE(dialog->findChild<QPushButton*>("CloseoutCheckListView-cc-transaction")->isEnabled());
  // The count is taken before the tap. Finding exactly one more report request once the POST has
  // arrived proves that the fetch comes before the recording.
  const int before = int(server->requests("GET", kReportPath).size());
  tap(dialog, "CloseoutCheckListCloseout");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/report/last-closeout-time"));
  ASSERT_EQ(int(server->requests("GET", kReportPath).size()), before + 1) << "fetched again before the close-out";
  EXPECT_EQ(lastReport()[1], "2026-05-14 23:58:00.000");
  // Each round drives the printer pool by hand. Received bytes alone could be half a report, so
  // the wait also needs the pool to have no job left for this address.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  settle(200);
  // The page opened with gross sales of 100, so 987.65 on paper can only come from the answer
  // fetched at the close-out.
  const QString printed = decodeEscPos(report.received()).lines().join('\n');
  EXPECT_TRUE(printed.contains("987.65")) << printed.toStdString();
  // The list must hold this exact message, whose second line is the close-out time on a 12-hour
  // clock: 23:58 becomes 11:58 PM.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("SuccessfulAlert").contains(CloseoutActionView::closeOutCompleteText() + "\n2026-05-14 11:58 PM");
  }));
  EXPECT_FALSE(button("CloseoutButton")->isEnabled()) << "until a terminal is chosen again";
}

// A terminal with no report printer: Print says the close-out report did not print (it did
// nothing without a word), and so does the close-out, before it is said complete.
TEST_F(CloseoutPageTest, ACloseOutThatReachedNoPrinterIsSaid) {
  // This test never calls usePrinter, so no report printer is set. All three checks get empty
  // answers, and the check list is still expected to open.
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  server->reply("POST", "/api/report/last-closeout-time", FakeReply::empty(200));
  openPage("1234");
  ASSERT_TRUE(waitForReports(1));
  // Gives false both when the dialog never comes to the top and when it opens without the
  // close-out wording, so another failed print cannot pass for this one.
  const auto notPrintedShown = [&] {
    if (!waitFor([&] {
          pump(1);
          return nav()->top() && nav()->top()->name() == QStringLiteral("PrintFailedDialog");
        }))
      return false;
    for (QLabel* label : nav()->top()->widget()->findChildren<QLabel*>())
      if (label->text().contains(QStringLiteral("close-out report did not print"))) return true;
    return false;
  };
  const auto closeNotPrinted = [&] {
    nav()->pop();
    pump();
  };
  // waitForReports counts requests, not answers, so the report may still be on its way here. With
  // an answer, Print tries and says that it did not print; without one, it says there is nothing
  // to print.
  if (CloseOutReport::lastCloseoutAnswer()) {
    tap(action(), "CloseoutPrintButton");
    ASSERT_TRUE(notPrintedShown()) << "Print did nothing without a word";
    closeNotPrinted();
  } else {
    tap(action(), "CloseoutPrintButton");
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return alerts("FailedAlert").contains(i18n("closeout.nothingToPrint"));
    }));
    for (auto* alert : window->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->okButton()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    pump();
  }

  setNow(23, 58);
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  tap(dialogOf<CloseoutCheckListDialog>(), "CloseoutCheckListCloseout");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/report/last-closeout-time"));
  ASSERT_TRUE(notPrintedShown()) << "the close-out printed nowhere without a word";
  screenshot(window.get(), "closeout_not_printed");
  // This has to be checked while the failure dialog is still open, since closing it is what lets
  // the success message follow.
  EXPECT_FALSE(alerts("SuccessfulAlert").join(" ").contains(CloseoutActionView::closeOutCompleteText()))
      << "not before the staff member read that it did not print";
  closeNotPrinted();
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    // Joining the messages makes this a substring match, so the time under the text does not
    // matter here.
    return alerts("SuccessfulAlert").join(" ").contains(CloseoutActionView::closeOutCompleteText());
  }));
}

// A slow store: taps while the checks or the close-out are on their way open no second check
// list and record no second close-out.
TEST_F(CloseoutPageTest, TapsWhileACloseOutIsUnderWayOpenNoSecondCheckListAndCloseOutOnce) {
  usePrinter();
  // The delayed answer keeps the checks running while the extra taps arrive; the longer delay on
  // the POST below does the same for the recording.
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}).after(600));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  server->reply("POST", "/api/report/last-closeout-time", FakeReply::empty(200).after(1000));
  openPage("1234");
  ASSERT_TRUE(waitForReports(1));
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/external-order"));
  EXPECT_FALSE(button("CloseoutButton")->isEnabled()) << "the button waits while the checks run";
  tap(action(), "CloseoutButton");
  // Calling the action directly goes past the disabled button, so this tries the guard inside
  // doCloseout and not just the button's state.
  spawn(action()->doCloseout(), action());  // a tap that beat the mask
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  // This outlasts the 600 delay of the first check, so a second run of the checks would have
  // reached the server before the count.
  settle(800);
  EXPECT_EQ(server->requests("GET", "/v2/external-order").size(), 1) << "the checks ran once";
  int lists = 0;
  // The whole route stack is searched, because a second list could lie hidden under the top one.
  for (Route* r : nav()->stack()) lists += qobject_cast<CloseoutCheckListDialog*>(r->widget()) != nullptr;
  EXPECT_EQ(lists, 1) << "one check list";

  tap(dialogOf<CloseoutCheckListDialog>(), "CloseoutCheckListCloseout");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/report/last-closeout-time"));
  // The POST has arrived but its answer is still held back, so this call falls in the middle of
  // the recording.
  spawn(action()->doCloseout(), action());
  pump();
  EXPECT_EQ(dialogOf<CloseoutCheckListDialog>(), nullptr) << "no check list while the close-out is recorded";
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    pool->doPrintJobs();
    return alerts("SuccessfulAlert").size() == 1;
  }, 8000));
  // A second close-out might arrive after the first success message, so the counts wait a little
  // longer.
  settle(500);
  EXPECT_EQ(server->requests("POST", "/api/report/last-closeout-time").size(), 1) << "one close-out";
  EXPECT_EQ(server->requests("GET", "/v2/external-order").size(), 1);
}

// A new theme reaches the close-out page and its check list already drawn: the report's card,
// the chosen and the other segment of the report type, and the list's marks (passed and not) and
// its cancel button.
TEST_F(CloseoutPageTest, ANewThemeRedrawsTheReportTheSegmentsAndTheCheckList) {
  using namespace theme_change;
  // The answers are chosen to give one passed mark and one mark to look at, so both mark colours
  // can be checked in one list.
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  Json open = Json{{"POSReferenceNumber", "R1"}, {"invoiceNumber", "1"}, {"status", "Approved"}};
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({open})));
  openPage("1234");
  ASSERT_TRUE(waitForReports(1));
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  auto* dialog = dialogOf<CloseoutCheckListDialog>();
  const AppTheme other = otherTheme();
  // The theme changes only after the page and the dialog are drawn, so the new colours can appear
  // only if existing widgets redraw themselves.
  ThemeScope::set(root, other);
  // Compares the two segments as a pair: the chosen one needs the dark primary colour with its
  // text colour, the other the card fill with the dark primary and normal text colours.
  const auto segments = [&](const char* chosenKey, const char* otherKey) {
    return sheetHas(shownChild(page(), chosenKey), {other.primaryColorDark, other.colorScheme.onPrimary}) &&
           sheetHas(shownChild(page(), otherKey), {other.cardFillColor, other.primaryColorDark, other.textColor});
  };
  // The marks are pixmaps with no style sheet to read, so their pixels are counted: more than 20
  // must be near the expected colour. A missing label counts as a failure.
  const auto markIn = [&](const char* key, quint32 colour) {
    auto* mark = dialog->findChild<QLabel*>(key);
    return mark && pixelsNear(mark->pixmap().toImage(), QColor::fromRgba(colour), 30) > 20;
  };
  // The report type row accepts either segment as the chosen one, as long as the other has the
  // unchosen colours.
  expectEachRowShows({
      {"report card", [&] { return sheetHas(shownChild(page(), "CloseoutReportView"), {other.cardFillColor, other.dividerColor}); }},
      {"report type", [&] { return segments("CloseoutReportType-1", "CloseoutReportType-0") || segments("CloseoutReportType-0", "CloseoutReportType-1"); }},
      {"passed mark", [&] { return markIn("CloseoutCheckListMark-orders-overview", other.passedColor); }},
      {"mark to look at", [&] { return markIn("CloseoutCheckListMark-cc-transaction", other.warningColor); }},
      {"cancel",
       [&] {
         auto* cancel = dialog->findChild<Button*>("CloseoutCheckListCancel");
         return cancel && cancel->faceColor() == QColor::fromRgba(other.cardFillColor);
       }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
