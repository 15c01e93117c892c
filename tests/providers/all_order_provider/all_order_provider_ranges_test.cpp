// The all-orders holder's ranges and loads: custom ranges, resets, the scheduled switch, failed and
// overlapping loads, first letters and the search text.
#include "providers/all_order_provider/all_order_provider_test_support.h"

namespace {


TEST_F(AllOrderProviderTest, ACustomRangeRunsToNoonOfTheDayAfterToAndNamesToAsChosen) {
  EXPECT_EQ(overview().getCustomDateRange(), "");
  run(overview().loadOrdersByDate(DateTime::fromFields(2024, 3, 1, 9, 15), DateTime::fromFields(2024, 3, 2)));
  // The end passed in is already the day after the chosen To. Its date, 2 March, is kept and its
  // time set to noon, while the start keeps its 09:15. The label names the day before the end,
  // hence Mar 01 twice.
  EXPECT_EQ(lastRange(), std::make_pair(QStringLiteral("2024-03-01 09:15:00.000"), QStringLiteral("2024-03-02 12:00:00.000")));
  EXPECT_EQ(overview().state().dateRange, "custom");
  EXPECT_EQ(overview().getCustomDateRange(), "Mar 01, 2024 - Mar 01, 2024") << "the query's end is the day after To";

  // Choosing "custom" again loads the stored range once.
  server->clearRequests();
  run(overview().loadOrdersByDateRange(QStringLiteral("custom")));
  EXPECT_EQ(server->requests("GET", "/api/order/date").size(), 1);
  EXPECT_EQ(lastRange(), std::make_pair(QStringLiteral("2024-03-01 09:15:00.000"), QStringLiteral("2024-03-02 12:00:00.000")));

  // Without an end the load runs to now plus one day, and the label cannot be made.
  run(overview().loadOrdersByDate(DateTime::fromFields(2024, 3, 1), std::nullopt));
  // The test's present is 2026-12-16 15:30, and one day is added to it.
  EXPECT_EQ(lastRange().second, "2026-12-17 15:30:00.000");
  // A custom range without an end throws instead of giving an empty label, so a caller has to be
  // ready for the exception.
  EXPECT_THROW(overview().getCustomDateRange(), std::logic_error);

  run(overview().loadOrdersByDateRange(QStringLiteral("today")));
  // The label is empty again once a named range replaces the custom one.
  EXPECT_EQ(overview().getCustomDateRange(), "");
}

TEST_F(AllOrderProviderTest, ResetClearsTheRangeOnlyWhileItsSwitchIsOn) {
  struct Case {
    const char* name;
    bool resetRange;
    QString range;
    QList<QString> paymentTypes;
    bool staffSwitch;
    QString start;
  };
  // The search, name, status and type filters are cleared in both cases. The range, the payment
  // types and the staff switch go back only when the reset switch is on; otherwise "today", "Cash"
  // and the staff switch stay.
  const QList<Case> cases{
      {"switch on", true, "now", {}, false, "2026-12-15 04:00:00.000"},
      {"switch off", false, "today", {"Cash"}, true, "2026-12-16 00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetOrdersOverviewDateRange::read()->setResetOrdersOverviewDateRange(c.resetRange);
    EXPECT_EQ(LocalStorage::resetOrdersOverviewDateRange(), c.resetRange);
    // Turned on beforehand, so that finding it off afterwards shows that the reset did it.
    ShowCurrentStaffOrders::read()->setShowCurrentStaffOrders(true);
    run(overview().loadOrdersByDateRange(QStringLiteral("today")));
    // Gives the fields values other than their defaults; a reset that did nothing would otherwise
    // pass.
    overview().applyFilters({.nameFilter = "b", .orderStatus = "paid", .orderType = "stay",
                             .paymentTypes = QList<QString>{"Cash"}, .search = "bob"});
    int published = 0;
    const auto connection = QObject::connect(&overview(), &StateHolder::changed, [&] { ++published; });
    server->clearRequests();
    run(overview().reset());
    // The lambda holds a reference to published, which ends with this round of the loop, while the
    // holder lives on.
    QObject::disconnect(connection);

    const OrdersOverviewDTO& s = overview().state();
    // Several fields change and the orders load again, yet listeners are told once and do not see
    // a half-finished reset.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(s.search, "");
    EXPECT_EQ(s.orderStatus, "all");
    EXPECT_EQ(s.orderType, "all");
    EXPECT_FALSE(s.nameFilter);
    EXPECT_EQ(s.dateRange, c.range);
    EXPECT_EQ(s.paymentTypes, c.paymentTypes);
    EXPECT_EQ(ShowCurrentStaffOrders::read()->state(), c.staffSwitch);
    // The switch is checked in its holder and in local storage, since the two must agree.
    EXPECT_EQ(LocalStorage::showCurrentStaffOrdersOnly(), c.staffSwitch);
    EXPECT_EQ(lastRange().first, c.start);
  }
}

TEST_F(AllOrderProviderTest, TheScheduledSwitchAsksForTheScheduledRows) {
  server->reply("GET", "/v3/order/scheduled", FakeReply::json(Json::array({storeRows()[1]})));
  ShowScheduledOrdersOnly::read()->setState(true);
  run(overview().loadOrdersByDateRange(QStringLiteral("today")));
  // The scheduled path replaces the ordinary one; the two are not loaded together and merged.
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty());
  EXPECT_EQ(lastRange("/v3/order/scheduled"),
            std::make_pair(QStringLiteral("2026-12-16 00:00:00.000"), QStringLiteral("2026-12-17 00:00:00.000")));
  EXPECT_EQ(shown(), QList<QString>{"b"});
}

TEST_F(AllOrderProviderTest, AFailedLoadShowsNoRows) {
  run(overview().loadOrders());
  // Rows have to be present first, or the empty lists below would not show that a failure removes
  // them.
  ASSERT_FALSE(overview().state().newOrders.isEmpty());
  struct Case {
    const char* name;
    const char* path;
    FakeReply reply;
  };
  // In the last case the order rows themselves are readable, but the load also depends on the
  // close-out time, so it fails as a whole.
  const QList<Case> cases{
      {"the rows are not JSON", "/api/order/date", FakeReply::text("Server error", 500)},
      {"a row does not read", "/api/order/date", FakeReply::json(Json::array({Json{{"id", "x"}}}))},
      {"the close-out time is not a date", "/api/report/last-closeout-time", FakeReply::text("soon")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Applies to one request only, so the second load in this round gets the usual reply and its
    // six rows.
    server->replyOnce("GET", c.path, c.reply);
    run(overview().loadOrders());
    EXPECT_TRUE(overview().state().newOrders.isEmpty());
    EXPECT_TRUE(overview().state().filteredOrders.isEmpty());
    run(overview().loadOrders());
    EXPECT_EQ(overview().state().newOrders.size(), 6) << "the next load reads again";
  }
}

TEST_F(AllOrderProviderTest, OnlyTheNewestOfOverlappingLoadsIsShown) {
  server->handle("GET", "/api/order/date", [](const FakeRequest& r) {
    // Today's rows come late, yesterday's at once.
    if (r.query("start")->startsWith("2026-12-16")) return FakeReply::json(Json::array({storeRows()[0]})).after(300);
    return FakeReply::json(Json::array({storeRows()[1]}));
  });
  // A QCoro task starts running when it is called, so the request for today is already under way
  // when yesterday's load begins.
  QCoro::Task<> first = overview().loadOrdersByDateRange(QStringLiteral("today"));
  run(overview().loadOrdersByDateRange(QStringLiteral("yesterday")));
  // The late reply has to be waited for. Without this the test could end before it arrives and
  // would not show that the older load leaves yesterday's rows in place.
  run(std::move(first));
  EXPECT_EQ(overview().state().dateRange, "yesterday");
  EXPECT_EQ(shown(), QList<QString>{"b"});
}

TEST_F(AllOrderProviderTest, NameFirstLettersComeFromAllLoadedRows) {
  server->reply(
      "GET", "/api/order/date",
      FakeReply::json(Json::array({overviewRow({.id = "1", .number = "1", .name = "Anna"}),
                                   overviewRow({.id = "2", .number = "2", .name = "amy"}),
                                   overviewRow({.id = "3", .number = "3", .name = "Bob"}),
                                   overviewRow({.id = "4", .number = "4", .name = ""}),
                                   overviewRow({.id = "5", .number = "5", .name = "bea", .status = "combined"})})));
  run(overview().loadOrders());
  // Narrows the shown rows to Anna, yet "b" is still expected, so the letters do not depend on the
  // filter.
  overview().applyFilters({.search = "anna"});
  // Letters are lower-cased and listed once: Anna and amy share "a", and the row with an empty
  // name adds nothing.
  EXPECT_EQ(overview().getNameFirstLetters(), (QList<QString>{"a", "b"}));
}

TEST(AllOrderProviderSearchTest, TheSearchTextIsReducedToLowerCaseLettersAndDigits) {
  // Letters outside ASCII are dropped, not replaced by a plain one, so "Zoë" becomes "zo". Blanks
  // and signs vanish too, which joins "#105 - 2" into "1052".
  const QList<std::pair<QString, std::string>> cases{
      {"(626) 555-1234", "6265551234"}, {"O'Brien", "obrien"}, {"", ""}, {"#105 - 2", "1052"}, {"Zoë", "zo"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in.toStdString());
    EXPECT_EQ(AllOrderProvider::reduceSearchText(in), out);
  }
}


}  // namespace
