#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "ui/shared_widgets/time_period_picker.h"
#include "utils/async/fake_clock.h"

namespace {

DateTime local(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::fromFields(y, mo, d, h, mi); }

// 15 March 2024, 14:30 on the local wall clock.
struct FixedNow {
  FakeClock clock;
  ScopedClock scoped{clock};
  FixedNow() { clock.setNowMicrosUtc(local(2024, 3, 15, 14, 30).epochMicros()); }
  DateTime now() const { return clock.now(); }
};

TEST(DateLimits, StepsHeldToTheLimits) {
  FixedNow now;
  const DateLimits defaults;
  const struct {
    const char* name;
    DateLimits limits;
    std::optional<DateTime> selected;
    int days;
    std::optional<DateTime> expected;  // nullopt: nothing changes
  } rows[] = {
      {"forward without a date selects now", defaults, std::nullopt, 1, now.now()},
      {"back without a date: this time yesterday", defaults, std::nullopt, -1, local(2024, 3, 14, 14, 30)},
      {"forward on the upper limit", defaults, now.now(), 1, std::nullopt},
      {"back on the lower limit", defaults, local(2000, 1, 1), -1, std::nullopt},
      {"back from 2 January 2000 10:00", defaults, local(2000, 1, 2, 10), -1, local(2000, 1, 1, 10)},
      {"back from 1 January 2000 10:00", defaults, local(2000, 1, 1, 10), -1, local(2000, 1, 1)},
      {"forward onto a given max", {std::nullopt, local(2024, 1, 10, 9)}, local(2024, 1, 10), 1, local(2024, 1, 10, 9)},
      {"back onto a given min", {local(2024, 1, 9, 12), std::nullopt}, local(2024, 1, 10), -1, local(2024, 1, 9, 12)},
      {"an ordinary step", defaults, local(2023, 6, 1, 8), 1, local(2023, 6, 2, 8)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto got = row.limits.step(row.selected, row.days);
    ASSERT_EQ(got.has_value(), row.expected.has_value());
    if (got) {
      EXPECT_EQ(got->epochMicros(), row.expected->epochMicros());
    }
  }
}

TEST(PopOverDatePicker, ArrowsReportAndClearBringsThePlaceholderBack) {
  FixedNow now;
  KitFrame f;
  QList<std::optional<DateTime>> told;
  auto* picker = f.place(new PopOverDatePicker(std::nullopt, [&](std::optional<DateTime> d) { told << d; },
                                               {.placeholder = "Open Transactions", .placeholderColor = Qt::gray,
                                                .showArrowNavigation = true, .showClearButton = true,
                                                .clearButtonText = "Open Transactions"},
                                               f.parent()));
  EXPECT_EQ(picker->shownText(), "Open Transactions");
  EXPECT_EQ(picker->shownColor(), QColor(Qt::gray));
  tap(picker, "PopOverDatePickerForward");
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0]->epochMicros(), now.now().epochMicros());
  EXPECT_EQ(picker->shownText(), "3/15/2024");
  tap(picker, "PopOverDatePickerForward");
  EXPECT_EQ(told.size(), 1) << "beyond now nothing changes";
  tap(picker, "PopOverDatePickerBack");
  EXPECT_EQ(picker->shownText(), "3/14/2024");
  tap(picker, "PopOverDatePickerText");
  ASSERT_TRUE(picker->popOver() && picker->popOver()->isVisible());
  EXPECT_EQ(picker->popOver()->height(), 384);
  EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2024, 3, 15));
  EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 14));
  screenshot(picker->popOver(), "pop_over_date_picker_calendar");
  tap(picker->popOver(), "PopOverDatePickerClear");
  ASSERT_EQ(told.size(), 3);
  EXPECT_FALSE(told.last().has_value());
  EXPECT_EQ(picker->shownText(), "Open Transactions");
  EXPECT_EQ(picker->shownColor(), QColor(Qt::gray));
  EXPECT_TRUE(waitFor([&] { return !picker->popOver() || !picker->popOver()->isVisible(); }));
}

TEST(PopOverDatePicker, ChoosingADayReportsItAndADateStyleIsShared) {
  FixedNow now;
  KitFrame f;
  std::optional<DateTime> told;
  QFont style("Roboto");
  style.setPixelSize(22);
  auto* picker = f.place(new PopOverDatePicker(local(2024, 2, 1), [&](std::optional<DateTime> d) { told = d; },
                                               {.dateTextFont = style, .dateTextColor = QColor(Qt::darkBlue)},
                                               f.parent()));
  EXPECT_EQ(picker->shownFont().pixelSize(), 22);
  picker->openPopOver();
  emit picker->calendar()->clicked(QDate(2024, 2, 9));
  ASSERT_TRUE(told);
  EXPECT_EQ(*told, local(2024, 2, 9));
  EXPECT_EQ(picker->shownText(), "2/9/2024");
  picker->clear();
  EXPECT_EQ(picker->shownColor(), QColor(Qt::darkBlue)) << "placeholder and date share the style";
  EXPECT_EQ(picker->shownFont().pixelSize(), 22);
  const QImage shot = screenshot(picker, "pop_over_date_picker");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 300) << "the primary outline";
}

TEST(TimeSections, HourConversions) {
  const struct {
    int hourOfDay, minute, hour;
    bool morning;
  } rows[] = {{0, 5, 12, true}, {12, 0, 12, false}, {23, 59, 11, false}, {1, 0, 1, true}, {13, 15, 1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hourOfDay);
    const TimeSections s = TimeSections::fromHourOfDay(row.hourOfDay, row.minute);
    EXPECT_EQ(s.hour, row.hour);
    EXPECT_EQ(s.minute, row.minute);
    EXPECT_EQ(s.morning, row.morning);
    EXPECT_EQ(s.time(), QTime(row.hourOfDay, row.minute)) << "and back";
  }
}

TEST(ThreeSectionTimePicker, AMinuteFirstSetsHourTwelve) {
  KitFrame f;
  QList<QTime> told;
  auto* picker = f.place(new ThreeSectionTimePicker([&](QTime t) { told << t; }, std::nullopt, 34, f.parent()));
  EXPECT_EQ(picker->hourBox()->currentIndex(), -1) << "no hour shown";
  tap(picker, "ThreeSectionTimePickerPeriod");
  EXPECT_TRUE(told.isEmpty()) << "AM/PM before a time reports nothing";
  EXPECT_EQ(picker->periodButton()->text(), "PM");
  tap(picker, "ThreeSectionTimePickerPeriod");
  picker->minuteBox()->setCurrentIndex(30);
  emit picker->minuteBox()->activated(30);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], QTime(0, 30));
  EXPECT_EQ(picker->hourBox()->currentText(), "12");
  tap(picker, "ThreeSectionTimePickerPeriod");
  EXPECT_EQ(picker->periodButton()->text(), "PM");
  EXPECT_EQ(told.last(), QTime(12, 30));
  picker->chooseHour(3);
  EXPECT_EQ(told.last(), QTime(15, 30));
  screenshot(picker, "three_section_time_picker");
}

TEST(ThreeSectionTimePicker, ShowsTheInitialTime) {
  KitFrame f;
  const struct {
    int h, m;
    const char *hour, *minute, *period;
  } rows[] = {{0, 5, "12", "05", "AM"}, {12, 0, "12", "00", "PM"}, {23, 59, "11", "59", "PM"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hour);
    auto* picker = new ThreeSectionTimePicker([](QTime) {}, local(2024, 1, 1, row.h, row.m), 34, f.parent());
    EXPECT_EQ(picker->hourBox()->currentText(), row.hour);
    EXPECT_EQ(picker->minuteBox()->currentText(), row.minute);
    EXPECT_EQ(picker->periodButton()->text(), row.period);
    delete picker;
  }
}

TEST(TimePeriodPicker, ReportsTheSpunTimeWhenTheMenuCloses) {
  KitFrame f;
  QList<std::optional<DateTime>> told;
  auto* picker = f.place(new TimePeriodPicker(local(2024, 5, 1, 9, 5), [&](std::optional<DateTime> t) { told << t; }, f.parent()),
                         {40, 40}, {180, 40});
  EXPECT_EQ(picker->text(), "9:05 AM");
  picker->toggle();
  ASSERT_TRUE(picker->isOpen());
  EXPECT_EQ(picker->layer()->size(), f.window.size());
  auto* menu = byName(picker->layer(), "TimePeriodPickerMenu");
  EXPECT_EQ(menu->width(), 180) << "as wide as the button";
  EXPECT_EQ(menu->mapTo(&f.window, QPoint(0, 0)), picker->mapTo(&f.window, QPoint(0, 40)));
  QCoreApplication::processEvents();
  for (const char* name : {"TimeSpinnerHour", "TimeSpinnerMinute", "TimeSpinnerPeriod"}) {
    SCOPED_TRACE(name);
    auto* wheel = byName<QListWidget>(picker->spinner(), name);
    const QRect current = wheel->visualItemRect(wheel->currentItem());
    EXPECT_NEAR(current.center().y(), wheel->viewport()->height() / 2, 2) << "the time stands in the middle row";
  }
  screenshot(&f.window, "time_period_picker");
  QTest::mouseClick(picker->layer(), Qt::LeftButton, {}, QPoint(900, 700));
  ASSERT_EQ(told.size(), 1);
  EXPECT_FALSE(told[0].has_value()) << "the spinner has not reported";
  picker->toggle();
  TimeSpinner::turn(byName<QListWidget>(picker->spinner(), "TimeSpinnerHour"), 10);  // 11
  TimeSpinner::turn(byName<QListWidget>(picker->spinner(), "TimeSpinnerPeriod"), 1);
  EXPECT_EQ(picker->text(), "11:05 PM");
  picker->toggle();
  ASSERT_EQ(told.size(), 2);
  ASSERT_TRUE(told[1].has_value());
  EXPECT_EQ(*told[1], local(2024, 5, 1, 23, 5));
}

}  // namespace
