// The orders overview's filters, its look with real orders and the date range presets.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_test_support.h"

#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/runtime/icons.h"

#include <QSet>

TEST_F(OrdersOverviewPageTest, FiltersByTypeStatusAndLetterWithTheirButtons) {
  Json rows = Json::array({_overviewRow("a", "101", "open", "pickup", "Ada"), _overviewRow("b", "102", "paid", "to go", "Ben"),
                           _overviewRow("c", "103", "void", "to go", "Ava"), _overviewRow("d", "104", "deposit", "stay", "Cy"),
                           _overviewRow("e", "105", "combined", "to go", "Ed")});
  openOverview(rows);
  // Descending by number; the combined order is left out while "showCombinedSplits" is off.
  EXPECT_EQ(tileIds(), QStringList({"d", "c", "b", "a"}));
  auto* headerAll = page()->findChild<QWidget*>("type-all");
  ASSERT_NE(headerAll, nullptr);
  EXPECT_TRUE(headerAll->property("chosen").toBool());
  ASSERT_NE(page()->findChild<QWidget*>("type-pickup"), nullptr) << "a loaded pickup order shows the pickup button";

  press(page(), "status-closed");
  ASSERT_TRUE(waitFor([&] { return tileIds() == QStringList({"b"}); })) << "closed shows the paid orders";
  press(page(), "status-combined");
  ASSERT_TRUE(waitFor([&] { return tileIds().isEmpty(); })) << "no combined order while the setting is off";
  press(page(), "status-all");
  press(page(), "type-to go");
  ASSERT_TRUE(waitFor([&] { return tileIds() == QStringList({"c", "b"}); }));
  press(page(), "type-all");

  // The letters of the loaded names; the chosen letter again clears the filter.
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewLetter-a"), nullptr);
  press(page(), "OrdersOverviewLetter-a");
  ASSERT_TRUE(waitFor([&] { return tileIds() == QStringList({"c", "a"}); }));
  EXPECT_TRUE(page()->findChild<QWidget*>("OrdersOverviewLetter-a")->property("chosen").toBool());
  press(page(), "OrdersOverviewLetter-a");
  ASSERT_TRUE(waitFor([&] { return tileIds().size() == 4; }));

  // The sort button turns the order round and its glyph with it.
  EXPECT_TRUE(page()->findChild<QWidget*>("OrdersOverviewSortButton")->property("turned").toBool());
  press(page(), "OrdersOverviewSortButton");
  ASSERT_TRUE(waitFor([&] { return tileIds() == QStringList({"a", "b", "c", "d"}); }));
  EXPECT_FALSE(page()->findChild<QWidget*>("OrdersOverviewSortButton")->property("turned").toBool());
}

TEST_F(OrdersOverviewPageTest, TheOverviewWithRealOrdersLooksAsDesigned) {
  Json store = storeWithFormats();
  store["pickupScreenSetting"] = Json{{"usePickupScreen", true}};
  store["posHomeSetting"].push_back(Json{{"typeId", 8}, {"name", "Online"}});
  Json rows = Json::array({_overviewRow("a", "101", "open", "pickup", "Ada Lane"), _overviewRow("b", "102", "paid", "to go", "Ben Ito"),
                           _overviewRow("c", "103", "void", "delivery", "Ava Moss"), _overviewRow("d", "104", "combined", "stay", "Cy"),
                           _overviewRow("e", "105", "deposit", "stay", "Eve Park")});
  rows[0]["origin"] = "Online Order";
  rows[0]["originPlatform"] = "DOORDASH";
  rows[3]["tableName"] = "T4";
  openOverview(rows, store);
  ASSERT_NE(page()->findChild<QWidget*>("MarkReady-a"), nullptr) << "an open pickup order without a table";
  EXPECT_EQ(page()->findChild<QWidget*>("MarkReady-c"), nullptr);
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewOnlineOrderButton"), nullptr);
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewPageOrderPlatform"), nullptr);
  const QImage shot = screenshot(window.get(), "orders_overview_page");
  EXPECT_GT(pixelsNear(shot, QColor(207, 221, 41)), 200) << "the open tile's strip";
  EXPECT_GT(pixelsNear(shot, QColor(Qt::red), 5), 200) << "the deposit tile's strip";

  server->reply("PATCH", "/v2/order/pickup/ready/a", FakeReply::empty(200));
  press(page(), "MarkReady-a");
  EXPECT_TRUE(server->waitForRequests("PATCH", "/v2/order/pickup/ready/a"));

  press(page(), "OrdersOverviewSearchButton");
  ASSERT_TRUE(page()->isSearchShown());
  screenshot(window.get(), "orders_overview_search_panel");
  // A press on the page beside the panel hides it.
  QWidget* body = page()->findChild<QWidget*>("OrdersOverviewPageBody");
  QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(body->width() / 2, 4));
  pump();
  EXPECT_FALSE(page()->isSearchShown());
}

// Every glyph the overview draws (its bars, the tiles' strips and detail lines, the platforms'
// marks) is a drawing of the icon table, never the "?" box of an unknown code point.
TEST_F(OrdersOverviewPageTest, EveryGlyphOfTheOverviewIsInTheIconTable) {
  Json store = storeWithFormats();
  // The address line too, on every order type.
  for (int type = 1; type <= 6; ++type)
    store["posDisplaySetting"]["orderDetailDisplayFormats"].push_back(
        Json{{"orderDetailDisplayFormatId", 5}, {"orderTypeId", type}});
  Json rows = Json::array({_overviewRow("a", "101", "open", "delivery", "Ada Lane"), _overviewRow("b", "102", "paid", "to go", "Ben Ito")});
  rows[0]["origin"] = "Online Order";
  rows[0]["originPlatform"] = "DOORDASH";
  rows[0]["customerAddress"] = "12";  // with a third-party platform: the car on the strip
  openOverview(rows, store);
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewPageOrderCar"), nullptr);
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewPageOrderPlatform"), nullptr);
  QSet<uint> drawn;
  for (QWidget* widget : page()->findChildren<QWidget*>())
    if (widget->property("glyph").isValid()) drawn.insert(widget->property("glyph").toUInt());
  // The bars' search, sort and reload; the strip's platform and car; the eight detail lines.
  for (const uint glyph : {0xF2D2u, 0xF318u, 0xF3A6u, 0xF39Eu, 0xF321u, 0xF319u, 0xF317u, 0xF3DCu, 0xF323u, 0xF326u,
                           0xF327u, 0xF315u, 0xF3ABu})
    EXPECT_TRUE(drawn.contains(glyph)) << std::hex << glyph << " is on the page";
  // Each platform an order can come from has its mark.
  for (const char* platform : {"BRELMPOS", "QR ORDER", "UBER_EATS", "POSTMATES", "UBER_POSTMATES", "CATERING", "GRUBHUB",
                               "SEAMLESS", "DOORDASH", "FANTUAN", "HUNGRY_PANDA", "Zestly"})
    drawn.insert(uint(ordersOverviewPlatformIcon(QString(platform))));
  for (const uint glyph : drawn) {
    SCOPED_TRACE(QString::number(glyph, 16).toStdString());
    EXPECT_TRUE(IconProvider::instance().isKnown(char32_t(glyph)));
    EXPECT_FALSE(IconProvider::instance().fileFor(char32_t(glyph)).endsWith("fallback.svg"));
  }
}

// The footer's status words are drawn at the body text's size, whole inside their buttons: at
// 1280 x 800 their letters stand at least 8 px high (at 13 px), where they were once about 6 px
// (at 6 px, letters under 5).
TEST_F(OrdersOverviewPageTest, TheStatusWordsAreReadableAndInsideTheirButtons) {
  openOverview(_overviewRows(2));
  const QColor word = KitStyle::ink(KitStyle::Ink::onPrimary);
  for (const char* key : {"status-open", "status-all", "status-closed", "status-void", "status-combined"}) {
    SCOPED_TRACE(key);
    auto* button = page()->findChild<QPushButton*>(key);
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->font().pixelSize(), spi(ThemeScope::metrics().bodyFontSize));
    // The button as it shows on the footer (a chosen one may still be growing: larger, never
    // smaller).
    const QImage shot = window->grab(QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size())).toImage();
    QRect letters;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - word.red()) + std::abs(c.green() - word.green()) + std::abs(c.blue() - word.blue()) < 60)
          letters |= QRect(x, y, 1, 1);
      }
    ASSERT_FALSE(letters.isEmpty());
    EXPECT_GE(letters.height(), 8) << "the word's letters stand readable";
    EXPECT_LT(letters.height(), shot.height() / 2 + 4) << "only the word is in the word's colour";
    EXPECT_GT(letters.left(), 0) << "the word is not cut at the button's left";
    EXPECT_LT(letters.right(), shot.width() - 1) << "nor at its right";
  }
}

TEST_F(OrdersOverviewPageTest, TheDateRangePresetsLoadTheirRangesOnTheProgramsClock) {
  openOverview(_overviewRows(3));
  press(page(), "OrdersOverviewSearchButton");
  auto* picker = page()->findChild<OrdersOverviewPageDateRangePicker*>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->buttonText(), i18n("dtw.last"));
  const auto lastQuery = [&]() -> std::pair<QString, QString> {
    const auto request = server->last("GET", "/api/order/date");
    return {request->query("start").value_or(""), request->query("end").value_or("")};
  };
  const auto local = [](int day, int hour) {
    return DateTime::fromFields(2026, 5, day, hour).toText();
  };
  const struct {
    const char* key;
    QString start, end;
  } presets[] = {
      {"today", local(14, 0), local(15, 0)},
      {"yesterday", local(13, 0), local(14, 0)},
      {"last7", local(7, 0), local(14, 0)},
  };
  for (const auto& row : presets) {
    SCOPED_TRACE(row.key);
    server->clearRequests();
    press(picker, "OrdersOverviewDateRangeButton");
    ASSERT_TRUE(picker->isPopoverShown());
    QWidget* popover = picker->findChild<QWidget*>("OrdersOverviewDateRangePopover");
    press(popover, QString("OrdersOverviewDateRange-") + row.key);
    EXPECT_FALSE(picker->isPopoverShown());
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date"));
    EXPECT_EQ(lastQuery(), std::make_pair(row.start, row.end));
    EXPECT_EQ(AllOrderProvider::read()->state().dateRange, row.key);
  }

  // A custom range of one day, chosen on the two calendars.
  server->clearRequests();
  press(picker, "OrdersOverviewDateRangeButton");
  press(picker->findChild<QWidget*>("OrdersOverviewDateRangePopover"), "OrdersOverviewDateRange-custom");
  CustomDatePicker* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = dialogOf<CustomDatePicker>()) != nullptr; }));
  auto* from = dialog->findChild<QCalendarWidget*>("CustomDatePickerFromCalendar");
  EXPECT_EQ(from->minimumDate(), QDate(2018, 1, 1));
  EXPECT_EQ(from->maximumDate(), QDate(2100, 12, 31));
  screenshot(window.get(), "orders_overview_custom_date_picker");
  // A To before From is refused and the dialog stays; the From stays as chosen.
  emit dialog->findChild<QCalendarWidget*>("CustomDatePickerToCalendar")->clicked(QDate(2024, 2, 28));
  pump();
  emit from->clicked(QDate(2024, 3, 1));
  pump();
  ASSERT_TRUE(waitFor([&] { return dialogOf<StatusAlertView>() != nullptr; }));
  EXPECT_EQ(dialogOf<StatusAlertView>()->message(), "The end date comes before the start date.");
  nav()->pop();
  pump();
  ASSERT_EQ(dialogOf<CustomDatePicker>(), dialog);
  EXPECT_EQ(textOf(dialog, "CustomDatePickerFrom"), "From: ");
  emit dialog->findChild<QCalendarWidget*>("CustomDatePickerToCalendar")->clicked(QDate(2024, 3, 1));
  pump();
  emit from->clicked(QDate(2024, 3, 1));
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomDatePicker>() == nullptr; }));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date"));
  EXPECT_EQ(lastQuery(), std::make_pair(DateTime::fromFields(2024, 3, 1).toText(),
                                        DateTime::fromFields(2024, 3, 2, AllOrderProvider::kCustomRangeEndHour).toText()));
  EXPECT_EQ(picker->buttonText(), "Mar 01, 2024 - Mar 01, 2024") << "To as chosen";

  // Choosing custom and closing the dialog at once keeps the range and its label.
  server->clearRequests();
  press(picker, "OrdersOverviewDateRangeButton");
  press(picker->findChild<QWidget*>("OrdersOverviewDateRangePopover"), "OrdersOverviewDateRange-custom");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomDatePicker>() != nullptr; }));
  nav()->maybePop();
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomDatePicker>() == nullptr; }));
  pump();
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty());
  EXPECT_EQ(picker->buttonText(), "Mar 01, 2024 - Mar 01, 2024");
  // A range button made again (the page opened again) names the same days.
  OrdersOverviewPageDateRangePicker again(QStringLiteral("custom"));
  EXPECT_EQ(again.buttonText(), "Mar 01, 2024 - Mar 01, 2024");
}

// A slow store: "Mark Ready" pressed again while the mark is on its way sends it once; a mark
// the store refuses says so.
TEST_F(OrdersOverviewPageTest, MarkReadyIsSentOncePerIntentAndARefusalIsShown) {
  Json store = storeWithFormats();
  store["pickupScreenSetting"] = Json{{"usePickupScreen", true}};
  openOverview(Json::array({_overviewRow("a", "101", "open", "pickup", "Ada")}), store);
  ASSERT_NE(page()->findChild<QWidget*>("MarkReady-a"), nullptr);
  server->reply("PATCH", "/v2/order/pickup/ready/a", FakeReply::empty(200).after(800));
  press(page(), "MarkReady-a");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/pickup/ready/a"));
  press(page(), "MarkReady-a");
  page()->findChild<OrdersOverviewPageOrders*>()->markReady("a");  // a press that beat the mask
  ASSERT_TRUE(waitFor([&] { return !page()->findChild<OrdersOverviewPageOrders*>()->isMarkingReady(); }, 5000));
  settle(300);
  EXPECT_EQ(server->requests("PATCH", "/v2/order/pickup/ready/a").size(), 1) << "one mark for one intent";

  server->reply("PATCH", "/v2/order/pickup/ready/a", FakeReply::empty(409));
  press(page(), "MarkReady-a");
  ASSERT_TRUE(waitFor([&] {
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return true;
    return false;
  }, 5000)) << "a refused mark is shown as a failure";
}

// A new theme reaches the overview already drawn: the footer band, the type buttons, the tiles
// with their status strips (an unknown status in the theme's colour for it), the mark-ready
// button and the letters, and the open search panel with its fields.
TEST_F(OrdersOverviewPageTest, ANewThemeRedrawsTheBarsTheTilesAndTheSearchPanel) {
  using namespace theme_change;
  Json store = storeWithFormats();
  store["pickupScreenSetting"] = Json{{"usePickupScreen", true}};
  openOverview(Json::array({_overviewRow("a", "101", "open", "pickup", "Ada Lane"),
                            _overviewRow("e", "105", "deposit", "stay", "Eve Park")}),
               store);
  press(page(), "OrdersOverviewSearchButton");
  ASSERT_TRUE(page()->isSearchShown());
  const AppTheme other = otherTheme();
  ThemeScope::set(root, other);
  const auto tile = [&](const QString& id) -> QWidget* {
    for (auto* t : page()->findChildren<OrdersOverviewPageOrder*>())
      if (t->isVisibleTo(page()) && t->order().id == id) return t;
    return nullptr;
  };
  const auto strip = [&](const QString& id) {
    QWidget* t = tile(id);
    return t ? t->findChild<QWidget*>("OrdersOverviewPageOrderStrip") : nullptr;
  };
  expectEachRowShows({
      {"footer band", [&] { return sheetHas(shownChild(page(), "OrdersOverviewPageFooter"), {other.primaryColor}); }},
      {"chosen type button",
       [&] { return sheetHas(shownChild(page(), "type-all"), {other.primaryColorDark, other.colorScheme.onPrimary}); }},
      {"other type button", [&] { return sheetHas(shownChild(page(), "type-pickup"), {other.cardFillColor, other.primaryColorDark}); }},
      {"open tile", [&] { return sheetHas(tile("a"), {other.cardFillColor, other.orderOpenColor}); }},
      {"open strip", [&] { return sheetHas(strip("a"), {other.orderOpenColor}); }},
      {"unknown status strip", [&] { return sheetHas(strip("e"), {other.orderOtherColor}); }},
      {"mark ready", [&] { return sheetHas(shownChild(page(), "MarkReady-a"), {other.cardFillColor, other.primaryColor}); }},
      {"letter", [&] { return sheetHas(shownChild(page(), "OrdersOverviewLetter-a"), {other.primaryColor}); }},
      {"search panel", [&] { return sheetHas(shownChild(page(), "OrdersOverviewPageSearch"), {other.cardFillColor, other.primaryColor}); }},
      {"search field",
       [&] {
         return sheetHas(shownChild(page(), "OrdersOverviewSearchText"), {other.cardFillColor, other.primaryColor, other.textColor});
       }},
      {"date range button",
       [&] {
         return sheetHas(shownChild(page(), "OrdersOverviewDateRangeButton"),
                         {other.cardFillColor, other.primaryColor, other.selectionColor});
       }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
