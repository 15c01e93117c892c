// The close-out page's check list and periods: own reports, the current shift and a custom period
// across midnight.
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_test_support.h"

// "View" on the card-transaction row opens that page and closes nothing out.
TEST_F(CloseoutPageTest, TheCheckListLeadsToTheCardTransactions) {
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  Json open = Json{{"POSReferenceNumber", "R1"}, {"invoiceNumber", "1"}, {"status", "Approved"}};
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({open})));
  openPage("1234");
  tap(action(), "CloseoutButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<CloseoutCheckListDialog>() != nullptr;
  }));
  tap(dialogOf<CloseoutCheckListDialog>(), "CloseoutCheckListView-cc-transaction");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return nav()->topPage() && nav()->topPage()->path() == "/cc-transaction";
  }));
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/report/last-closeout-time").isEmpty());
}

// A staff member limited to their own report, without a shift: the shift view with the whole of
// today; a custom period of 10 PM to 2 AM runs into tomorrow, and picked at 01:00 from
// yesterday into today.
TEST_F(CloseoutPageTest, OwnReportsAndACustomPeriodAcrossMidnight) {
  Json store = payload();
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") {
        entry["staffType"]["closeOut"] = true;
        entry["staffType"]["closeOutAccessOption"] = "own";
      }
  openPage("3456", store);
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(action()->findChild<QWidget*>("CloseoutReportType"), nullptr) << "no report-type switch";
  EXPECT_EQ(button("CloseoutButton"), nullptr);
  auto* employee = action()->findChild<CloseoutPageEmployee*>();
  ASSERT_NE(employee, nullptr);
  EXPECT_EQ(employee->showAllBox(), nullptr);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return employee->dropdown()->count() > 0;
  }));
  EXPECT_EQ(employee->dropdown()->currentText(), "Casey");
  EXPECT_FALSE(employee->dropdown()->isEnabled());
  auto* start = action()->findChild<TimePeriodPicker*>("CloseoutStartTime");
  auto* end = action()->findChild<TimePeriodPicker*>("CloseoutEndTime");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "12:00 AM");
  EXPECT_EQ(end->text(), "12:00 AM");
  QStringList first = reportRequests().first();
  EXPECT_EQ(first[0], "2026-05-14 00:00:00.000");
  EXPECT_EQ(first[1], "2026-05-15 00:00:00.000") << "the whole of today";
  EXPECT_EQ(first[2], "Casey");

  auto pick = [&](const char* name, QTime time) {
    auto* picker = action()->findChild<TimePeriodPicker*>(name);
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->isOpen());
    turnTo(picker, time);
    picker->closeMenu();
    pump();
  };
  pick("CloseoutStartTime", QTime(22, 0));
  ASSERT_TRUE(waitForReports(2));
  pick("CloseoutEndTime", QTime(2, 0));
  ASSERT_TRUE(waitForReports(3));
  QStringList last = lastReport();
  EXPECT_EQ(last[0], "2026-05-14 22:00:00.000");
  EXPECT_EQ(last[1], "2026-05-15 02:00:00.000") << "into tomorrow";
  EXPECT_EQ(action()->findChild<TimePeriodPicker*>("CloseoutStartTime")->text(), "10:00 PM");

  setNow(1, 0);
  pick("CloseoutEndTime", QTime(2, 0));
  ASSERT_TRUE(waitForReports(4));
  last = lastReport();
  EXPECT_EQ(last[0], "2026-05-13 22:00:00.000") << "picked at 01:00: from yesterday";
  EXPECT_EQ(last[1], "2026-05-14 02:00:00.000");
}

// With a current shift, the shift view picks it; "custom" resets both times to midnight and a
// second "custom" keeps what was picked.
TEST_F(CloseoutPageTest, TheCurrentShiftAndTheCustomPeriod) {
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-5"}}}, {"shift", Json{{"start", "2026-05-14T09:30:00"}}}}));
  openPage("1234");
  const QString openedAt = Clock::instance().now().toText();
  tap(action(), "CloseoutReportType-0");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return action()->findChild<QWidget*>("CloseoutShiftReportType") != nullptr;
  }));
  EXPECT_EQ(action()->values().shiftReportType, "currentShift");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return lastReport()[0] == "2026-05-14 09:30:00.000";
  }));
  EXPECT_EQ(lastReport()[1], openedAt) << "a running shift: up to now";
  EXPECT_EQ(action()->findChild<TimePeriodPicker*>("CloseoutStartTime"), nullptr);
  tap(action(), "CloseoutShiftReportType-1");
  pump();
  auto* start = action()->findChild<TimePeriodPicker*>("CloseoutStartTime");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "12:00 AM");
  QTest::mouseClick(start, Qt::LeftButton);
  turnTo(start, QTime(11, 15));
  start->closeMenu();
  pump();
  tap(action(), "CloseoutShiftReportType-1");
  pump();
  start = action()->findChild<TimePeriodPicker*>("CloseoutStartTime");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "11:15 AM") << "kept";
}

// The last close-out time does not load: the page says so and asks for no figures of a guessed
// period (today from midnight); the close-out report is asked for once the time loads again.
TEST_F(CloseoutPageTest, ALastCloseOutTimeThatDoesNotLoadIsSaidInsteadOfAGuessedPeriod) {
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::empty(500));
  openPage("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<StatusAlertView>() != nullptr;
  }));
  EXPECT_EQ(dialogOf<StatusAlertView>()->message(),
            "The time of the last close-out did not load, so the figures of this period cannot be shown. Try again.");
  settle(100);
  EXPECT_TRUE(reportRequests().isEmpty()) << "no report of a guessed period";
}
