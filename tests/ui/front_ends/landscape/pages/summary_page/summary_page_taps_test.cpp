// A day of orders shown, filtered and printed by taps on the summary page.
#include "ui/front_ends/landscape/pages/summary_page/summary_page_test_support.h"

#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"

// --- the page against the fake store server --------------------------------------------------

namespace {

// Builds one order as the store's JSON. Figures follow from the total: 23.4 gives a subtotal of
// 21.06 and a tax of 2.34. An open order owes the whole total and has paid 0; with another status,
// void included, the total counts as paid and nothing is due. The status is wrapped in std::string
// because comparing two char pointers would compare addresses.
Json _row(const char* number, const char* server, const char* type, const char* status, Json payments, double total,
          const char* time, Json extra = Json::object()) {
  Json row{{"orderNumber", number}, {"server", server},     {"orderType", type},   {"orderStatus", status},
           {"payments", payments},  {"tableName", ""},      {"terminal", "Front"}, {"orderTime", time},
           {"subtotal", total * 0.9}, {"tax", total * 0.1}, {"tip", 0.0},          {"discount", 0.0},
           {"surcharge", 0.0},      {"total", total},       {"paid", status == std::string("open") ? 0.0 : total},
           {"amountDue", status == std::string("open") ? total : 0.0},
           {"guestNum", 2},         {"id", std::string("o-") + number}, {"platform", "pos"}};
  // Keys in extra replace the defaults above, so a caller can set a table name or a tip without a
  // parameter for it.
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  // Runs after the merge, so amounts per payment given in extra are kept. Otherwise a single
  // payment takes the whole total, as 1041 becomes cash 23.4. Open orders, and several payments
  // without amounts, get an empty object, since the share of each can't be derived.
  if (!row.contains("paymentsDic")) {
    Json dic = Json::object();
    if (payments.size() == 1 && status != std::string("open")) dic[payments[0].get<std::string>()] = total;
    row["paymentsDic"] = dic;
  }
  return row;
}

// A day at the demo noodle house: lunch and dinner, dine-in, to-go, bar, pick-up and delivery,
// a split table, a void and two open checks.
Json _day() {
  Json rows = Json::array();
  rows.push_back(_row("1041", "Sam", "stay", "paid", {"cash"}, 23.4, "2026-05-14T11:32:00.000", {{"tableName", "T1"}}));
  rows.push_back(_row("1042", "Sam", "to go", "paid", {"credit"}, 15.8, "2026-05-14T11:48:00.000"));
  rows.push_back(_row("1043", "Casey", "stay", "paid", {"credit", "cash"}, 41.0, "2026-05-14T12:05:00.000",
                      {{"tableName", "T3"}, {"paymentsDic", {{"credit", 30.0}, {"cash", 11.0}}}, {"tip", 5.0}}));
  rows.push_back(_row("1044", "Jordan", "bar", "void", {"cash"}, 9.5, "2026-05-14T12:20:00.000"));
  rows.push_back(_row("1045", "Casey", "pickup", "paid", {"gift card"}, 18.25, "2026-05-14T12:41:00.000"));
  // The two checks below add up to their parent: 32 on credit and 20 in cash make 52, the same
  // parts as in paymentsDic. Keep the three in step when changing an amount, as the printed cash
  // and card sums rest on them.
  Json split = _row("1046", "Sam", "stay", "paid", {"credit", "cash"}, 52.0, "2026-05-14T13:10:00.000",
                    {{"tableName", "T5"}, {"paymentsDic", {{"credit", 32.0}, {"cash", 20.0}}}});
  split["orders"] = Json::array({
      Json{{"id", "o-1046-1"}, {"orderNumber", "1046"}, {"server", "Sam"}, {"orderStatus", "paid"},
           {"payments", {"credit"}}, {"subtotal", 29.0}, {"tax", 3.0}, {"total", 32.0}, {"paid", 32.0}},
      Json{{"id", "o-1046-2"}, {"orderNumber", "1046"}, {"server", "Sam"}, {"orderStatus", "paid"},
           {"payments", {"cash"}}, {"subtotal", 18.0}, {"tax", 2.0}, {"total", 20.0}, {"paid", 20.0}},
  });
  rows.push_back(split);
  rows.push_back(_row("1047", "Jordan", "delivery", "open", Json::array(), 36.9, "2026-05-14T13:35:00.000"));
  rows.push_back(_row("1048", "Casey", "stay", "open", Json::array(), 27.6, "2026-05-14T14:02:00.000"));
  // The number 998 is here for the sort: as text it comes after 1048, as a number it would come
  // first.
  rows.push_back(_row("998", "Manager", "to go", "paid", {"cash"}, 7.25, "2026-05-14T10:55:00.000"));
  return rows;
}

// The second payout is deleted, so a view that counted it would show 2 payouts and $62.50 instead
// of 1 and $42.50.
Json _payouts() {
  return Json::array({
      Json{{"id", "p1"}, {"payoutBy", "Manager"}, {"payoutTime", "2026-05-14T09:05:00.000"}, {"paymentType", "cash"},
           {"payoutCategory", "Supplies"}, {"payoutTo", "Corner Market"}, {"amount", 42.5}, {"isDeleted", false}},
      Json{{"id", "p2"}, {"payoutBy", "Sam"}, {"payoutTime", "2026-05-14T12:30:00.000"}, {"paymentType", "cash"},
           {"payoutCategory", "Tips"}, {"payoutTo", "Kitchen"}, {"amount", 20.0}, {"isDeleted", true}},
  });
}

}  // namespace

// Runs the real page against canned replies, a set clock and a fake printer. The helpers below
// fetch the page and its widgets anew on each call, so a test may go on using them after a tap has
// rebuilt part of the page.
class SummaryPageTest : public LandscapeTest {
 protected:
  // Replies and clock are in place before a test opens the page, as the load asks for the
  // close-out time, orders and payouts. The clock is given as local time and converted to UTC
  // microseconds, so the local times expected in the query don't depend on the machine's time
  // zone.
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14 04:00:00.000"));
    server->reply("GET", "/api/report/summary/orders", FakeReply::json(_day()));
    server->reply("GET", "/api/payout", FakeReply::json(_payouts()));
    server->reply("GET", "/v2/data/terminals", FakeReply::json(Json::array({Json{{"terminalName", "Front"}},
                                                                           Json{{"terminalName", "Bar"}}})));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  // The window goes first and the events its closing leaves are run while the printer pool still
  // exists. The base class, set up first, is torn down last.
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Handles what is already pending, over several rounds because one handler may queue work for
  // the next. It doesn't wait for a reply or a timer to come due; steps that depend on those use
  // waitFor.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // The tap is followed by a pump so that checks right after it see the redrawn widgets. The root
  // limits where the key is looked up, which is why taps inside a filter's list pass that list.
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // Null both when there is no route and when the top one shows another widget, so it can be
  // polled while a route is being pushed or popped.
  SummaryPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<SummaryPage*>(top->widget()) : nullptr;
  }
  // Signs in and opens the page, returning once its report is loaded. A load that fails would run
  // into the time limit here, so the failure test pushes the route itself. The return type has to
  // stay void for ASSERT_TRUE to compile.
  void openSummary() {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin("1234"));
    // The filters are reached through static calls, not through the page, so a choice made earlier
    // could outlive its page. They are reset before the push so that the new page starts with all
    // orders.
    SummaryReport::resetFilters();
    nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return page() && page()->isLoaded();
    }, 8000));
    pump();
  }
  // Numbers of the visible rows, in the order findChildren meets them, which the tests compare
  // too. Rows that exist but are hidden are skipped. Needs the summary page on top, as page() is
  // used unchecked.
  QStringList shownRows() const {
    QStringList out;
    for (auto* row : page()->findChildren<SummaryOrderListRow*>())
      if (row->isVisible()) out.append(row->order()->orderNumber.value_or(""));
    return out;
  }
  // Answers "(none)" when no label with that key exists. A label that is merely hidden would still
  // give its text, so "(none)" means the footer didn't build the figure.
  QString figure(const QString& key) const {
    auto* label = page()->findChild<QLabel*>("SummaryFooterFigure-" + key);
    return label ? label->text() : QString("(none)");
  }
  // Searches below the navigator, not the page. An alert that has been closed but not yet deleted
  // is left out by the visibility check, so an empty list means nothing is on show.
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Starts from the stored settings and changes two fields, leaving the rest as they were. The
  // report printer gets the fake printer's address, the same one the print check uses to ask for
  // pending jobs.
  void usePrinter() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters =
        QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", printer.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  // The pool lives from SetUp to TearDown. The printer is a plain member, so it exists before the
  // pool starts and is still there when the pool ends.
  std::unique_ptr<PrinterPool> pool;
  FakePrinter printer;
};

// The steps build on each other: the employee filter set midway decides what is printed and is
// expected again after the payout view. Moving a step changes the figures expected later.
TEST_F(SummaryPageTest, ADayOfOrdersIsShownFilteredAndPrintedByTaps) {
  usePrinter();
  openSummary();
  // The period runs from the last close-out to this time tomorrow.
  const auto asked = server->requests("GET", "/api/report/summary/orders");
  // A single request means opening the page loads the orders once. The check also guards the
  // first() calls below.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().queryItems().contains(std::pair<QString, std::optional<QString>>(
      "start_time", QString("2026-05-14 04:00:00.000"))));
  // The home page's load has run two seconds of the clock by then.
  EXPECT_TRUE(asked.first().queryItems().contains(std::pair<QString, std::optional<QString>>(
      "end_time", QString("2026-05-15 15:00:02.000"))))
      << asked.first().rawQuery.toStdString();

  EXPECT_EQ(shownRows(), (QStringList{"1041", "1042", "1043", "1044", "1045", "1046", "1047", "1048", "998"}))
      << "sorted by number as text";
  auto* tab = page()->findChild<SummaryHeaderButton*>("SummaryHeaderButton-all");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isSelected());
  // Nine orders with 2 guests each make 18, so void and open orders count towards the guests as
  // well.
  EXPECT_EQ(figure("summaryPage.guests"), i18n("summaryPage.guests") + ": 18");
  EXPECT_EQ(figure("summaryPage.totalVoid"), i18n("summaryPage.totalVoid") + ": $9.50");

  // The split table unfolds into its two checks and folds again.
  auto* split = page()->findChild<SummaryOrderListRow*>("SummaryOrderListRow-1046");
  ASSERT_NE(split, nullptr);
  // The sub-rows exist before the row is unfolded and are merely hidden, so the same pointer
  // serves for both taps.
  auto* subRows = split->findChild<QWidget*>("SummaryOrderSubRows");
  ASSERT_NE(subRows, nullptr);
  EXPECT_FALSE(subRows->isVisible());
  press(split, "SummaryOrderRowCells");
  EXPECT_TRUE(split->isExpanded());
  EXPECT_TRUE(subRows->isVisible());
  screenshot(window.get(), "summary_page_all_orders");
  press(split, "SummaryOrderRowCells");
  EXPECT_FALSE(subRows->isVisible());

  // The "closed" tab keeps the paid orders; all orders brings every status back.
  press(page(), "SummaryHeaderButton-paid");
  EXPECT_EQ(SummaryOrderStatusFilter::read()->state(), "paid");
  // Of the nine, 1044 is void and 1047 and 1048 are open, which leaves six.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1042", "1043", "1045", "1046", "998"}));
  EXPECT_EQ(figure("summaryPage.totalUnpaid"), "(none)") << "hidden in the paid view";
  press(page(), "SummaryHeaderButton-all");
  EXPECT_EQ(shownRows().size(), 9);

  // Two employees keep the orders of either; adding an order type narrows them further.
  SummaryPageFilter* bar = page()->header()->filterBar();
  ASSERT_NE(bar, nullptr);
  press(bar, "filterEmployee");
  SummaryPageFilterBox* employees = bar->box("filterEmployee");
  ASSERT_TRUE(employees->isOpen());
  press(employees->list(), "filterEmployeeItem-Sam");
  press(employees->list(), "filterEmployeeItem-Casey");
  // Jordan's 1044 and 1047 and the Manager's 998 are gone. This is checked before Save is tapped:
  // the rows follow each choice at once, and Save closes the list.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1042", "1043", "1045", "1046", "1048"}));
  screenshot(window.get(), "summary_page_employee_filter");
  press(employees->list(), "filterEmployeeSave");
  EXPECT_FALSE(employees->isOpen());
  press(bar, "filterOrderType");
  press(bar->box("filterOrderType")->list(), "filterOrderTypeItem-stay");
  // Choices in one box widen the result, while a second box narrows it. Of the six orders for Sam
  // or Casey, 1042 is to go and 1045 a pickup, so four remain.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1043", "1046", "1048"}));
  press(bar->box("filterOrderType")->list(), "filterOrderTypeClear");
  EXPECT_TRUE(bar->box("filterOrderType")->isOpen()) << "clear leaves the list open";
  // Six and not nine: clearing the order type leaves the employee choice in force.
  EXPECT_EQ(shownRows().size(), 6);
  press(bar->box("filterOrderType")->list(), "filterOrderTypeSave");

  // The terminal box lists the store's terminals.
  EXPECT_EQ(bar->box("filterTerminal")->items().size(), 2);

  // Print: the figures of what is shown, the card parts of split tenders included.
  press(page(), "SummaryPrintButton");
  // The test drives the pool itself by calling doPrintJobs on each poll. Both conditions are
  // needed: an empty queue is also what one sees before the job is queued, and the title may
  // arrive while the job is still pending.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return decodeEscPos(printer.received()).lines().join('\n').contains("Orders Summary") &&
           pool->pendingJobIds(printer.address()).isEmpty();
  }, 8000));
  settle(200);
  // simplified() turns line breaks and column padding into single spaces, so the checks below
  // don't depend on the paper's width.
  const QString receipt = decodeEscPos(printer.received()).lines().join('\n').simplified();
  EXPECT_TRUE(receipt.contains("Staff: Sam,Casey")) << receipt.toStdString();
  // Cash is 23.40 from 1041, 11.00 from 1043 and 20.00 from 1046.
  EXPECT_TRUE(receipt.contains("Cash Paid: 54.40")) << receipt.toStdString();
  // Cards are 15.80 from 1042, 30.00 from 1043 and 32.00 from 1046. The 18.25 paid by gift card in
  // 1045 belongs to neither sum, and the open 1048 has paid nothing.
  EXPECT_TRUE(receipt.contains("Credit Card Paid: 77.80")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("1046-1")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("1046-2")) << receipt.toStdString();

  // The payout view: no print button and no filter bar; voided payouts listed, not counted.
  press(page(), "SummaryHeaderButton-payout");
  // The bar is asked for again here and after the return to the orders, instead of reusing the
  // pointer from before the view changed.
  ASSERT_NE(page()->header()->filterBar(), nullptr);
  EXPECT_FALSE(page()->header()->filterBar()->isVisible());
  EXPECT_FALSE(page()->header()->printButton()->isVisible());
  auto* payouts = page()->findChild<SummaryPayoutList*>();
  ASSERT_NE(payouts, nullptr);
  // Row 1 is the deleted payout p2: it has a row, yet the count and total below are those of p1
  // alone.
  EXPECT_NE(payouts->findChild<QWidget*>("SummaryPayoutRow-1"), nullptr);
  EXPECT_EQ(figure("pos.summaryPage.payout.payoutCount"), i18n("pos.summaryPage.payout.payoutCount") + ": 1");
  EXPECT_EQ(figure("pos.summaryPage.payout.total"), i18n("pos.summaryPage.payout.total") + ": $42.50");
  press(payouts, "SummaryPayoutRow-0");
  ASSERT_TRUE(payouts->selected().has_value());
  EXPECT_EQ(payouts->selected()->id, "p1");
  screenshot(window.get(), "summary_page_payouts");

  // Back to the orders: the bar shows the employees still in force, and the rows are theirs.
  press(page(), "SummaryHeaderButton-all");
  ASSERT_NE(page()->header()->filterBar(), nullptr);
  EXPECT_TRUE(page()->header()->filterBar()->isVisible());
  EXPECT_EQ(page()->header()->filterBar()->box("filterEmployee")->selected(), (QList<QString>{"Sam", "Casey"}));
  // Waited for, as the rows need not be back right after the tap that changes the view.
  EXPECT_TRUE(waitFor([&] { return shownRows() == QStringList{"1041", "1042", "1043", "1045", "1046", "1048"}; }))
      << shownRows().join(' ').toStdString();
}

// A load that fails, whichever of its requests fails, stops the ring, says so in a failed alert
// and leaves the failure on the page; Retry loads again and shows the report once it answers.
TEST_F(SummaryPageTest, AFailedLoadStopsTheRingAndRetryLoadsAgain) {
  const struct {
    const char* name;
    const char* path;
    FakeReply reply;
  } rows[] = {
      {"the last close-out time is no time", "/api/report/last-closeout-time", FakeReply::text("not a time")},
      {"the day's orders are refused", "/api/report/summary/orders", FakeReply::json(Json{{"message", "store offline"}}, 500)},
      {"the payouts are refused", "/api/payout", FakeReply::json(Json{{"message", "store offline"}}, 500)},
  };
  ASSERT_TRUE(openHome());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // All three replies are put right first, then the row's own replaces one of them. Without
    // this, a failure from another request could hide the one under test.
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14 04:00:00.000"));
    server->reply("GET", "/api/report/summary/orders", FakeReply::json(_day()));
    server->reply("GET", "/api/payout", FakeReply::json(_payouts()));
    server->reply("GET", row.path, row.reply);
    nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
    ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<QWidget*>("SummaryPageLoadFailed"); }, 8000))
        << "the ring spins on";
    pump();
    // Neither loaded nor loading: failure is a state of its own, which ends when Retry is tapped.
    EXPECT_FALSE(page()->isLoaded());
    EXPECT_FALSE(page()->isLoading());
    // isVisibleTo asks whether the ring would show if the page did. Plain isVisible would also be
    // false because of a hidden page and so prove less.
    for (auto* ring : page()->findChildren<QWidget*>("SummaryPageProgress"))
      EXPECT_FALSE(ring->isVisibleTo(page())) << "the ring is gone";
    ASSERT_TRUE(waitFor([&] { return !alerts().isEmpty(); })) << "no word of the failure";
    EXPECT_TRUE(alerts().first().startsWith("The sales summary did not load.")) << alerts().first().toStdString();
    // The alert is closed before the retry, so the empty list expected at the end of the round
    // shows that the second load raised none.
    nav()->findChildren<StatusAlertView*>("FailedAlert").first()->okButton()->click();
    pump();
    if (std::string(row.path) == "/api/payout") screenshot(window.get(), "summary_load_failed");

    // The store answers again: Retry brings the ring back and then the report.
    server->reply("GET", row.path, row.path == std::string("/api/payout") ? FakeReply::json(_payouts())
                                   : row.path == std::string("/api/report/summary/orders")
                                       ? FakeReply::json(_day())
                                       : FakeReply::text("2026-05-14 04:00:00.000"));
    press(page(), "SummaryPageRetry");
    // Looks at all widgets of that name, as one that has been replaced may still be among the
    // children, hidden.
    auto shown = [&](const char* name) {
      for (auto* w : page()->findChildren<QWidget*>(name))
        if (w->isVisibleTo(page())) return true;
      return false;
    };
    EXPECT_FALSE(shown("SummaryPageRetry")) << "the button goes while the load runs";
    ASSERT_TRUE(waitFor([&] { return page()->isLoaded(); }, 8000));
    pump();
    EXPECT_FALSE(shown("SummaryPageLoadFailed"));
    EXPECT_FALSE(shown("SummaryPageProgress"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(shownRows().isEmpty());
    if (std::string(row.path) == "/api/payout") screenshot(window.get(), "summary_after_retry");
    // The page is popped and waited out so that the next round pushes a fresh one and doesn't find
    // this one through page().
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  }
}

// A new theme reaches the summary already drawn: the header's band and tab bar, the footer's
// bands, toggle and money totals, and an open filter's field and list.
TEST_F(SummaryPageTest, ANewThemeRedrawsTheHeaderTheFooterAndAnOpenFilter) {
  using namespace theme_change;
  openSummary();
  SummaryPageFilter* bar = page()->header()->filterBar();
  ASSERT_NE(bar, nullptr);
  press(bar, "filterEmployee");
  ASSERT_TRUE(bar->box("filterEmployee")->isOpen());
  const AppTheme other = otherTheme();
  ThemeScope::set(root, other);
  // Finds the widget at the time of the call and looks for the colours in its style sheet. The
  // rows below hold functions instead of results, so the lookup happens when a row is checked.
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(window.get(), key), colours);
  };
  expectEachRowShows({
      {"header band", [&] { return has("SummaryHeaderBand", {other.primaryColorLight}); }},
      {"tab bar", [&] { return has("SummaryHeaderTabs", {other.cardFillColor, other.primaryColorDark}); }},
      {"counts band", [&] { return has("SummaryFooterCounts", {other.primaryColor}); }},
      {"totals band", [&] { return has("SummaryFooterTotals", {other.colorScheme.surface}); }},
      {"toggle", [&] { return has("SummaryFooterToggle", {other.cardFillColor}); }},
      {"chosen mode", [&] { return has("SummaryFooterMode-type", {other.primaryColor, other.colorScheme.onPrimary}); }},
      {"money total", [&] { return has("SummaryFooterFigure-summaryPage.orderTotals", {other.totalFigureColor}); }},
      {"filter field", [&] { return has("filterEmployeeField", {other.cardFillColor, other.mutedTextColor}); }},
      {"filter list", [&] { return has("filterEmployeeList", {other.cardFillColor, other.popoverOutlineColor}); }},
  });
  press(bar->box("filterEmployee")->list(), "filterEmployeeSave");
  // Puts the standard theme back on the root, undoing the switch made above.
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}

// The Type / Status switch is the kit's one-of-two buttons inside the footer's band: wholly on
// the page at the landscape's canvas and on a smaller screen, and a tap on Status switches the
// counts to the status mode.
TEST_F(SummaryPageTest, TheTypeAndStatusSwitchStaysOnThePageAndSwitchesByTaps) {
  openSummary();
  // Maps the switch into window coordinates and demands that its whole rectangle lies within the
  // window; a switch cut off at an edge fails. A switch that isn't shown counts as not inside.
  const auto inside = [&] {
    QWidget* toggle = theme_change::shownChild(window.get(), "SummaryFooterToggle");
    if (!toggle) return false;
    const QRect shown(toggle->mapTo(window.get(), QPoint(0, 0)), toggle->size());
    return window->rect().contains(shown);
  };
  for (const QSize size : {QSize(1280, 800), QSize(1024, 640)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    settle(200);
    EXPECT_TRUE(inside()) << "the switch is wholly on the page";
    screenshot(window.get(), QStringLiteral("summary_page_switch_%1").arg(size.width()));
  }
  auto* modes = page()->findChild<IndividualToggleButtons*>("SummaryFooterModes");
  ASSERT_NE(modes, nullptr);
  EXPECT_EQ(modes->selectedIndex(), 0);
  press(page(), "SummaryFooterMode-status");
  ASSERT_TRUE(waitFor([&] {
    // Looked up again on each poll because the tap may rebuild the footer, which would leave the
    // earlier pointer stale. Index 0 is the type mode, 1 the status mode.
    auto* now = page()->findChild<IndividualToggleButtons*>("SummaryFooterModes");
    return now && now->isVisible() && now->selectedIndex() == 1;
  }));
  EXPECT_TRUE(inside());
}
