// Clock-outs: overtime approval, open orders handed on with the report printed, and a declined
// transfer.
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page_test_support.h"

// A full shift 09:00 to 17:00 and a clock-out at 17:20 past the threshold of 15: the overtime
// request; approving takes a passcode with the right to approve overtime.
TEST_F(ClockIOPageTest, ALateClockOutAsksForOvertimeApproval) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  // The attendance starts with the shift at 09:00, so no time is missing and the 20 minutes after
  // 17:00, more than the threshold of 15, are what the page has to ask about.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(9).toIso().toStdString()}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  // The reply is in place before the first attempt, so the empty request list below shows that the
  // page sent nothing, not that the server had no answer.
  server->reply("POST", "/v2/staff/shift-out",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"},
                                                         {"start", _clockAt(9).toIso().toStdString()},
                                                         {"end", _clockAt(17, 20).toIso().toStdString()}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  clockWith("2345");
  auto* request = waitForDialog<OtRequestView>();
  ASSERT_NE(request, nullptr);
  screenshot(window.get(), "clock_io_overtime_request");
  tap(request, "OtRequestApprove");
  ASSERT_NE(waitForDialog<PosStaffPasscode>(), nullptr);
  // Closing the passcode ends the whole clock-out, not just the approval: the clock page goes too,
  // and the second attempt starts from the passcode again.
  tap(top(), "PosPasscodeClose");  // nobody who may approve overtime
  ASSERT_TRUE(clockPageGone());
  EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty()) << "nothing recorded";

  clockWith("2345");
  request = waitForDialog<OtRequestView>();
  ASSERT_NE(request, nullptr);
  tap(request, "OtRequestApprove");
  enterPasscode("2345");  // a server may not approve it: a manager's passcode is asked next
  // Checked between the two passcodes: the refused one must not have sent the clock-out already.
  ASSERT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty());
  enterPasscode("1234");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-out"));
  const Json sent = server->requests("POST", "/v2/staff/shift-out").first().json();
  // The approved overtime is marked by this type; an ordinary clock-out sends "clock out" instead.
  // No open orders were served, so there is no transfer target either.
  EXPECT_EQ(sent["clockOutType"], "request overtime");
  EXPECT_FALSE(sent.contains("transferOrdersToStaffID"));
  ClockIOPage* page = waitForDialog<ClockIOPage>();
  ASSERT_NE(page, nullptr);
  // The page is found before the answer to the post is necessarily handled, so its status is read
  // once it reports being done.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page->isDone();
  }));
  EXPECT_EQ(page->status().value_or(""), "out");
  EXPECT_NE(page->findChild<QWidget*>("ClockIOActiveShift"), nullptr);
}

// An hour short at 17:20 asks "clock out early?"; two open orders are handed to a colleague on
// shift, and the attendance report prints before the goodbye.
TEST_F(ClockIOPageTest, AnEarlyClockOutHandsTheOpenOrdersOnAndPrintsTheReport) {
  usePrinter();
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}, {"printReportAtClockOut", true}});
  // Clocked in at 10:20 on a shift from 09:00 to 17:00, Sam has worked 420 minutes at 17:20 out of
  // 480. The missing 60 exceed the threshold of 15, so the page asks about leaving early although
  // the shift's end has passed.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(10, 20).toIso().toStdString()}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  // Four orders, of which two count: o-1 and o-2 are Sam's and open. o-3 is Sam's but paid, and
  // o-4 is open but Jordan's, so a filter on one condition alone would give three.
  Json mine1 = FakeStoreServer::newOrder("o-1");
  mine1["serverName"] = "Sam";
  mine1["orderStatus"] = "open";
  Json mine2 = FakeStoreServer::newOrder("o-2");
  mine2["serverName"] = "Sam";
  mine2["orderStatus"] = "open";
  Json paid = FakeStoreServer::newOrder("o-3");
  paid["serverName"] = "Sam";
  paid["orderStatus"] = "paid";
  Json others = FakeStoreServer::newOrder("o-4");
  others["serverName"] = "Jordan";
  others["orderStatus"] = "open";
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({mine1, mine2, paid, others})));
  // The server lists Sam as well. The page has to drop the person clocking out, which leaves
  // Jordan as item 0 and no item 1.
  server->reply("GET", "/v2/staff/clocked-in",
                FakeReply::json(Json{{"staffs", Json::array({Json{{"staffName", "Sam"}, {"staffId", 22}, {"staffTypeId", 12}},
                                                             Json{{"staffName", "Jordan"}, {"staffId", 24}, {"staffTypeId", 12}}})}}));
  server->reply("POST", "/v2/staff/shift-out",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"},
                                                         {"staffName", "Sam"},
                                                         {"start", _clockAt(10, 20).toIso().toStdString()},
                                                         {"end", _clockAt(17, 20).toIso().toStdString()},
                                                         {"mins", 420}}},
                                     {"shift", _shiftJson("s-1", 9, 17)}}));
  clockWith("2345");
  auto* early = waitForDialog<NoticeDialog>();
  ASSERT_NE(early, nullptr);
  EXPECT_NE(early->findChild<QLabel*>()->text(), QString());
  tap(early, "NoticeDialogConfirm");
  auto* transfer = waitForDialog<NoticeDialog>();
  ASSERT_NE(transfer, nullptr);
  // Any label of the notice may carry the count, so the check does not depend on how the text is
  // split among labels.
  bool saysTwo = false;
  for (QLabel* label : transfer->findChildren<QLabel*>())
    if (label->text().contains("2")) saysTwo = true;
  EXPECT_TRUE(saysTwo) << "the notice counts the two open orders";
  const FakeRequest listed = server->requests("GET", "/api/order/date").first();
  // Orders are asked for from the actual clock-in at 10:20, not from the shift's planned start at
  // 09:00.
  EXPECT_EQ(listed.query("start").value_or(""), _clockAt(10, 20).toIso());
  tap(transfer, "NoticeDialogConfirm");
  auto* colleagues = waitForDialog<SelectionDialog>();
  ASSERT_NE(colleagues, nullptr);
  EXPECT_EQ(colleagues->findChild<QPushButton*>("SelectionDialogItem_1"), nullptr) << "only Jordan is offered";
  tap(colleagues, "SelectionDialogItem_0");
  tap(colleagues, "SelectionDialogOkButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-out"));
  const Json sent = server->requests("POST", "/v2/staff/shift-out").first().json();
  EXPECT_EQ(sent["clockOutType"], "clock out");
  // Jordan's staffId from the clocked-in list, not the position in the dialog, which was 0.
  EXPECT_EQ(sent["transferOrdersToStaffID"], 24);
  // The report goes through the printer pool, which the test has to drive. The wait ends when
  // bytes have arrived and no job is pending, so the text decoded below is complete.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  const QString printed = decodeEscPos(report.received()).lines().join('\n');
  EXPECT_TRUE(printed.contains("Sam")) << printed.toStdString();
  ClockIOPage* page = waitForDialog<ClockIOPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page->isDone();
  }));
  screenshot(window.get(), "clock_io_page_clock_out");
  // A finished clock-out stays on screen until OK is tapped; the page does not close by itself.
  tap(page, "ClockIOOk");
  ASSERT_TRUE(clockPageGone());
}

// Declining the transfer and then declining to go on leaves the staff member clocked in.
TEST_F(ClockIOPageTest, DecliningTheTransferAndTheClockOutRecordsNothing) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  // The answer holds no shift, so there is no planned end to be early or late against, and the
  // transfer notice is the first dialog to come.
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(9).toIso().toStdString()}}}}));
  Json mine = FakeStoreServer::newOrder("o-1");
  mine["serverName"] = "Sam";
  mine["orderStatus"] = "open";
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({mine})));
  clockWith("2345");
  auto* transfer = waitForDialog<NoticeDialog>();
  ASSERT_NE(transfer, nullptr);
  tap(transfer, "NoticeDialogCancel");
  // Both questions are NoticeDialogs and are found by type, so the declined one gets a chance to
  // go before the next is looked for.
  pump();
  auto* goOn = waitForDialog<NoticeDialog>();
  ASSERT_NE(goOn, nullptr);
  tap(goOn, "NoticeDialogCancel");
  ASSERT_TRUE(clockPageGone());
  // The post has no reply prepared in this test; what counts is that none was attempted.
  EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty());
}

// With nobody else clocked in there is no one to hand the open orders to: instead of an empty
// "Transfer to" choice the staff member is told so and asked whether to clock out without a
// transfer. "No" records nothing; "Yes" clocks out with no transfer target.
TEST_F(ClockIOPageTest, WithNobodyToTakeTheOrdersTheClockOutGoesOnWithoutATransfer) {
  openHome(Json{{"clockInWithoutShift", false}, {"threshold", 15}});
  server->reply("GET", "/v2/staff/shift/*",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"start", _clockAt(9).toIso().toStdString()}}}}));
  // One open order of Sam's is enough to bring up the transfer question in both cases below.
  Json mine = FakeStoreServer::newOrder("o-1");
  mine["serverName"] = "Sam";
  mine["orderStatus"] = "open";
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array({mine})));
  server->reply("POST", "/v2/staff/shift-out",
                FakeReply::json(Json{{"attendance", Json{{"id", "a-1"}, {"staffName", "Sam"},
                                                         {"start", _clockAt(9).toIso().toStdString()},
                                                         {"end", _clockAt(12).toIso().toStdString()}, {"mins", 180}}}}));
  // Two ways to end up without a colleague: a list holding just Sam, who cannot take over his own
  // orders, and a list request that fails with a 500. Both must lead to the same notice. The
  // declined case runs first because it leaves Sam clocked in, so the second can start from the
  // same state.
  const struct {
    const char* name;
    FakeReply clockedIn;
    const char* answer;
    bool clockedOut;
  } rows[] = {
      {"only the staff member is clocked in; declined",
       FakeReply::json(Json{{"staffs", Json::array({Json{{"staffName", "Sam"}, {"staffId", 22}, {"staffTypeId", 12}}})}}),
       "NoticeDialogCancel", false},
      {"the clocked-in list is refused; accepted", FakeReply::json(Json{{"message", "offline"}}, 500),
       "NoticeDialogConfirm", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Forgets the previous case's requests. Otherwise its clocked-in request would satisfy the
    // wait below at once, and the checks on shift-out could see more than this case sent.
    server->clearRequests();
    server->reply("GET", "/v2/staff/clocked-in", row.clockedIn);
    clockWith("2345");
    auto* transfer = waitForDialog<NoticeDialog>();
    ASSERT_NE(transfer, nullptr);
    tap(transfer, "NoticeDialogConfirm");
    ASSERT_TRUE(server->waitForRequests("GET", "/v2/staff/clocked-in"));
    NoticeDialog* nobody = nullptr;
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      nobody = dialogOf<NoticeDialog>();
      // The transfer notice and this one have the same type, so the pointer is compared to make
      // sure the new dialog is meant and not the one just confirmed.
      return nobody && nobody != transfer;
    }, 8000));
    bool saysNobody = false;
    for (QLabel* label : nobody->findChildren<QLabel*>())
      if (label->text() == i18n("clockInOut.noColleagueToTransfer")) saysNobody = true;
    EXPECT_TRUE(saysNobody) << "the notice says why there is no choice";
    EXPECT_EQ(dialogOf<SelectionDialog>(), nullptr) << "no empty Transfer to";
    tap(nobody, row.answer);
    // After "No" there is no finished page to wait for: the clock page closes without a post, and
    // the next case begins.
    if (!row.clockedOut) {
      ASSERT_TRUE(clockPageGone());
      EXPECT_TRUE(server->requests("POST", "/v2/staff/shift-out").isEmpty());
      continue;
    }
    ASSERT_TRUE(server->waitForRequests("POST", "/v2/staff/shift-out"));
    const Json sent = server->requests("POST", "/v2/staff/shift-out").first().json();
    // The key itself must be absent; a target sent as null or zero would fail here, and the body
    // is printed to show it.
    EXPECT_FALSE(sent.contains("transferOrdersToStaffID")) << sent.dump();
    ClockIOPage* page = waitForDialog<ClockIOPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return page->isDone();
    }));
    // Closing the page brings the window back to where the next clockWith can start.
    tap(page, "ClockIOOk");
    ASSERT_TRUE(clockPageGone());
  }
}
