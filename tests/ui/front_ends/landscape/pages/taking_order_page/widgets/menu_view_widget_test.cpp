#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget_test_support.h"

// The lunch menu opens at 10:30 and closes at 11:00 on Wednesdays. The view is opened at 10:00
// and nothing but the program's clock moves: the menu appears just after 10:30 and is gone at
// 11:00 exactly, with no redraw asked for by anything else.
TEST_F(OrderWidgetsTest, MenuOnAScheduleAppearsAndDisappearsAtItsBoundariesOnTheClock) {
  clock.setNowMicrosUtc(localMicros(2026, 12, 16, 10, 0));  // a Wednesday
  Json data = payload();
  Json& lunch = menuOf(data, 2);
  lunch["isUsingSchedule"] = true;
  lunch["schedules"] = Json::array(
      {Json{{"menuId", 2}, {"dayOfWeek", "wednesday"}, {"timePeriods", Json::array({Json{{"startTime", "10:30"}, {"endTime", "11:00"}}})}}});
  // A menu with a closed schedule that does not follow it stays.
  Json& third = menuOf(data, 3);
  third["isUsingSchedule"] = false;
  third["schedules"] = Json::array(
      {Json{{"menuId", 3}, {"dayOfWeek", "monday"}, {"timePeriods", Json::array({Json{{"startTime", "01:00"}, {"endTime", "02:00"}}})}}});
  useStore(data);
  placeAll();

  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 3}));
  EXPECT_EQ(menu->findChild<QWidget*>("menuButton_2"), nullptr);
  EXPECT_TRUE(menu->waitsForScheduleChange());

  clock.advance(30 * 60 * 1000);  // 10:30: a period opens strictly after its start
  pump();
  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 3}));
  clock.advance(1);
  pump();
  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 2, 3}));
  EXPECT_NE(menu->findChild<QWidget*>("menuButton_2"), nullptr);

  // The cashier is on the lunch menu when it closes: the view goes back to the first menu.
  click(menu->findChild<QWidget*>("menuButton_2"));
  ASSERT_TRUE(menu->selectedMenu());
  EXPECT_EQ(menu->selectedMenu()->id, 2);
  clock.advance(30 * 60 * 1000 - 2);  // 10:59:59.999
  pump();
  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 2, 3}));
  clock.advance(1);  // 11:00
  pump();
  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 3}));
  EXPECT_EQ(menu->findChild<QWidget*>("menuButton_2"), nullptr);
  ASSERT_TRUE(menu->selectedMenu());
  EXPECT_EQ(menu->selectedMenu()->id, 1);
  for (ItemButton* b : menu->itemButtons()) EXPECT_NE(b->menuItemId(), 1111) << "a lunch item is still offered";
  EXPECT_TRUE(menu->waitsForScheduleChange());
}

// The night summer time begins (New York, 8 March 2026: 02:00 becomes 03:00) a Sunday lunch
// menu opening at 10:30 opens eight and a half hours after 01:00, not nine and a half: the
// wait is real time, not the difference of the two wall-clock readings.
TEST_F(OrderWidgetsTest, AScheduleBoundaryAcrossTheStartOfSummerTimeComesOnTime) {
  ScopedZone zone("America/New_York");
  clock.setNowMicrosUtc(localMicros(2026, 3, 8, 1, 0));
  Json data = payload();
  Json& lunch = menuOf(data, 2);
  lunch["isUsingSchedule"] = true;
  lunch["schedules"] = Json::array(
      {Json{{"menuId", 2}, {"dayOfWeek", "sunday"}, {"timePeriods", Json::array({Json{{"startTime", "10:30"}, {"endTime", "11:00"}}})}}});
  useStore(data);
  EXPECT_EQ(msToNextScheduleChange(LocalStorage::menus(), Clock::instance().now()), (8LL * 60 + 30) * 60 * 1000);
  placeAll();
  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 3}));
  clock.advance((8LL * 60 + 30) * 60 * 1000 + 1);
  pump();
  EXPECT_EQ(menuIds(*menu), (QList<qint64>{1, 2, 3}));
  EXPECT_NE(menu->findChild<QWidget*>("menuButton_2"), nullptr);

  // The night it ends (1 November: 02:00 becomes 01:00 again), at 01:10 of the second pass a
  // boundary at 01:30 reads as already past in real time: the wait is the twenty minutes of
  // the readings, never nothing.
  clock.setNowMicrosUtc(QDateTime(QDate(2026, 11, 1), QTime(6, 10), Qt::UTC).toMSecsSinceEpoch() * 1000);
  lunch["schedules"] = Json::array(
      {Json{{"menuId", 2}, {"dayOfWeek", "sunday"}, {"timePeriods", Json::array({Json{{"startTime", "01:30"}, {"endTime", "03:00"}}})}}});
  useStore(data);
  const DateTime now = Clock::instance().now();
  ASSERT_EQ(now.hour(), 1);
  ASSERT_EQ(now.minute(), 10);
  EXPECT_EQ(msToNextScheduleChange(LocalStorage::menus(), now), 20LL * 60 * 1000);
}

TEST_F(OrderWidgetsTest, NextScheduleChangeIsTheNearestStartEndOrEndOfDay) {
  clock.setNowMicrosUtc(localMicros(2026, 12, 16, 10, 0));
  Json data = payload();
  menuOf(data, 2)["isUsingSchedule"] = true;
  menuOf(data, 2)["schedules"] = Json::array({Json{
      {"menuId", 2}, {"dayOfWeek", "thursday"}, {"timePeriods", Json::array({Json{{"startTime", "22:00"}, {"endTime", "02:00"}}})}}});
  useStore(data);
  const DateTime now = Clock::instance().now();
  // 12 hours to 22:00 today (the period's start, on any day).
  EXPECT_EQ(msToNextScheduleChange(LocalStorage::menus(), now), 12LL * 3600 * 1000);
  // No menu on a schedule: no timer at all.
  menuOf(data, 2)["isUsingSchedule"] = false;
  useStore(data);
  EXPECT_EQ(msToNextScheduleChange(LocalStorage::menus(), now), std::nullopt);
}

TEST_F(OrderWidgetsTest, HiddenCategoriesAndMenusWithoutCategoriesLeaveTheRowsEmpty) {
  Json data = payload();
  // Every category of menu 3 is hidden one way or another.
  Json& third = menuOf(data, 3);
  for (Json& placed : third["menuCategories"]) placed["items"] = Json::array();
  useStore(data);
  placeAll();
  const QList<qint64> ids = menuIds(*menu);
  ASSERT_EQ(ids.last(), 3);
  click(menu->findChild<QWidget*>("menuButton_3"));
  EXPECT_EQ(menu->selectedCategoryIndex(), -1);
  EXPECT_TRUE(menu->visibleCategories().isEmpty());
  EXPECT_TRUE(menu->itemButtons().isEmpty());
}

// The price text and the corner badge of the item button.
TEST(ItemButtonTexts, PricesAreSortedOfferedOnesJoinedAndTheDefaultWithoutPrices) {
  auto price = [](std::optional<double> p, std::optional<bool> actived, std::optional<bool> enabled) {
    auto r = std::make_shared<MenuMenuItemPrice>();
    r->price = p;
    r->isActived = actived;
    r->enabled = enabled;
    return r;
  };
  struct Row {
    const char* name;
    QList<std::shared_ptr<MenuMenuItemPrice>> prices;
    QString text;
  };
  const QList<Row> rows = {
      {"no prices: the default", {}, "$4.50"},
      {"one enabled price wins over the default", {price(6, std::nullopt, true)}, "$6.00"},
      {"ascending, joined", {price(7, true, std::nullopt), price(5, false, true)}, "$5.00|$7.00"},
      {"disabled ones left out", {price(7, false, false), price(3, true, false), price(std::nullopt, true, true)}, "$0.00|$3.00"},
      {"only disabled: empty", {price(7, false, false), price(9, std::nullopt, std::nullopt)}, ""},
  };
  for (Row row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ItemButton::getPriceString(row.prices, 4.5), row.text);
  }
}

TEST(ItemButtonTexts, BadgeForComboAndWeighedItemsOnly) {
  struct Row {
    const char* name;
    std::optional<bool> useScale;
    bool sections;
    std::optional<qint64> type;
    QString badge;
  };
  const QString scale = QString::fromUcs4(&ItemButton::kScaleGlyph, 1);
  const QList<Row> rows = {
      {"plain", std::nullopt, false, std::nullopt, ""},
      {"weighed", true, false, 1, scale},
      {"weighed combo", true, false, 2, "C"},
      {"combo with sections", false, true, 2, "C"},
      {"sections but not a combo", false, true, 1, ""},
      {"type 2 without sections or scale", false, false, 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MenuItem item;
    item.useScale = row.useScale;
    item.type = row.type;
    if (row.sections) item.comboSections.append(std::make_shared<ComboSection>());
    EXPECT_EQ(ItemButton::cornerBadge(item), row.badge);
  }
}
