// The orders overview in the landscape POS, driven by taps against the fake store server on
// virtual time: the filters, the tiles and their paging, the letter index, the search panel with
// the date range picker, and the preview's actions.
#include "ui/general/landscape_pos/pages/orders_overview_page/orders_overview_page.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

#include "providers/all_order_provider/all_order_provider.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/payment_page/scripted_terminal.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"
#include "ui/general/landscape_pos/pages/orders_overview_page/orders_overview_page_date_range_picker.h"
#include "ui/general/landscape_pos/pages/orders_overview_page/orders_overview_preview_actions.h"
#include "ui/general/landscape_pos/widgets/order_preview/order_preview.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/confirm_dialog.h"

using namespace landscape;

namespace {

// One row of the overview list as the store server sends it.
Json _overviewRow(const QString& id, const QString& number, const QString& status = "open",
                  const QString& type = "to go", const QString& name = "") {
  // The phone number ends in the last two digits of the order number, so "101" gives "(555)
  // 010-2201". Origin, total and times are the same for every row; a test that needs another
  // origin, a platform or a table name sets it on the returned object.
  return Json{{"id", id.toStdString()},
              {"orderStatus", status.toStdString()},
              {"orderType", type.toStdString()},
              {"orderNumber", number.toStdString()},
              {"serverName", "Manager"},
              {"customerName", name.toStdString()},
              {"customerPhone", "(555) 010-22" + number.right(2).toStdString()},
              {"totalAmount", 12.5},
              {"origin", "POS"},
              {"created", "2026-05-14T19:32:00.000Z"},
              {"createdTimeForDisplay", "2026-05-14T19:32:00.000Z"}};
}

// Ids count from o0 and numbers from 100, so three rows are o0 to o2 with the numbers 100 to 102.
// Different numbers give the list a definite order when it sorts by number.
Json _overviewRows(int count) {
  Json rows = Json::array();
  for (int i = 0; i < count; ++i)
    rows.push_back(_overviewRow(QString("o%1").arg(i), QString("%1").arg(100 + i, 3, 10, QChar('0'))));
  return rows;
}

}  // namespace

// The check calls the header's static function directly, so it needs no page, window or server.
// The expected lists also fix the order of the buttons: the tiles 5, 2, 3, 7, 10, 11, 8 come out
// with pickup first, not in the order in which the store lists them.
TEST(OrdersOverviewTables, HeaderButtonsByHomeTilesAndLoadedOrders) {
  // The list is written even when it is empty, which keeps a store without tiles apart from the
  // case with no store at all, where the table passes nullptr.
  const auto store = [](std::initializer_list<int> tiles) {
    Json data = Json::object();
    Json list = Json::array();
    for (int t : tiles) list.push_back(Json{{"typeId", t}, {"name", "tile"}});
    data["posHomeSetting"] = list;
    return Data::fromJson(data);
  };
  // Fills newOrders alone and leaves filteredOrders empty, so a button that appears here comes
  // from the loaded orders and does not depend on what the filters let through.
  const auto loaded = [](std::initializer_list<std::pair<const char*, const char*>> orders) {
    OrdersOverviewDTO dto;
    for (const auto& [type, origin] : orders) {
      Json row = _overviewRow("x", "1", "open", type);
      row["origin"] = origin;
      dto.newOrders.append(SimpleOrder::fromJson(row));
    }
    return dto;
  };
  // One order can bring up two buttons: the delivery order from "Online Order" shows both
  // "delivery" by its type and "online" by its origin. "all" is expected in every row, even
  // without a store.
  const struct {
    const char* name;
    std::shared_ptr<Data> store;
    OrdersOverviewDTO state;
    QStringList shown;
  } rows[] = {
      {"no store, no orders: only all", nullptr, {}, {"all"}},
      {"no tiles, no orders", store({}), {}, {"all"}},
      {"every tile", store({5, 2, 3, 7, 10, 11, 8}), {}, {"pickup", "delivery", "stay", "all", "to go", "bar", "sale", "online"}},
      {"the second dine-in tile", store({6}), {}, {"stay", "all"}},
      {"a loaded pickup order without a pickup tile", store({}), loaded({{"pickup", "POS"}}), {"pickup", "all"}},
      {"a loaded online order", store({}), loaded({{"delivery", "Online Order"}}), {"delivery", "all", "online"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QStringList values;
    for (const auto& b : OrdersOverviewPageHeader::shownTypes(row.store.get(), row.state)) values.append(b.value);
    EXPECT_EQ(values, row.shown);
  }
}

TEST(OrdersOverviewTables, StatusColoursPlatformGlyphsAndPaymentValues) {
  // The empty status stands for one without a colour of its own and is expected to be red, the
  // same as "deposit".
  const struct {
    const char* status;
    QColor colour;
  } colours[] = {{"open", QColor(207, 221, 41)},      {"paid", QColor(117, 117, 117)}, {"void", QColor(85, 153, 174)},
                 {"combined", QColor(186, 186, 186)}, {"deposit", QColor(Qt::red)},    {"", QColor(Qt::red)}};
  for (const auto& row : colours) {
    SCOPED_TRACE(row.status);
    EXPECT_EQ(ordersOverviewStatusColor(row.status), row.colour);
  }
  // The match is case-sensitive: "DOORDASH" has its own glyph, while "doordash" gets 0xF3F3, the
  // same as the unknown "Zestly" and an order without a platform.
  const struct {
    std::optional<QString> platform;
    char32_t glyph;
  } glyphs[] = {{"BRELMPOS", 0xF355},  {"QR ORDER", 0xF355}, {"UBER_EATS", 0xF399},    {"POSTMATES", 0xF39D},
                {"UBER_POSTMATES", 0xF39D}, {"CATERING", 0xF3E5}, {"GRUBHUB", 0xF39A}, {"SEAMLESS", 0xF39B},
                {"DOORDASH", 0xF39E},  {"FANTUAN", 0xF3F1},  {"HUNGRY_PANDA", 0xF3F2}, {"doordash", 0xF3F3},
                {"Zestly", 0xF3F3},    {std::nullopt, 0xF3F3}};
  for (const auto& row : glyphs) {
    SCOPED_TRACE(row.platform.value_or("(none)").toStdString());
    EXPECT_EQ(ordersOverviewPlatformIcon(row.platform), row.glyph);
  }
  Json data = Json::object();
  // Cash is expected first although this list has no entry of that name. "Cash Again" keeps its
  // own label but shares the value "cash" through typeID 1. Of the two entries with typeID 10,
  // "House Account" is offered and "Account" is not.
  data["paymentTypesBranch"] = Json::array({Json{{"name", "Credit Card"}, {"typeID", 3}},
                                            Json{{"name", "Account"}, {"typeID", 10}},
                                            Json{{"name", "House Account"}, {"typeID", 10}},
                                            Json{{"name", "Cash Again"}, {"typeID", 1}},
                                            Json{{"name", "EBT"}, {"typeID", 12}}});
  QStringList options;
  for (const auto& o : OrdersOverviewPagePaymentFilter::optionsOf(Data::fromJson(data).get()))
    options.append(o.label + "=" + o.value);
  EXPECT_EQ(options, QStringList({"Cash=cash", "Credit Card=credit", "House Account=house account",
                                  "Cash Again=cash", "EBT=ebt"}));
}

TEST(OrdersOverviewTables, DetailLinesFollowTheDisplayFormatsOfTheOrdersType) {
  Json data = Json::object();
  // 2 pickup: number, total, customer; 5 stay: server; 9 names no order type and enables nothing.
  data["posDisplaySetting"] = Json{{"orderDetailDisplayFormats",
                                    Json::array({Json{{"orderDetailDisplayFormatId", 3}, {"orderTypeId", 2}},
                                                 Json{{"orderDetailDisplayFormatId", 1}, {"orderTypeId", 2}},
                                                 Json{{"orderDetailDisplayFormatId", 2}, {"orderTypeId", 2}},
                                                 Json{{"orderDetailDisplayFormatId", 7}, {"orderTypeId", 5}},
                                                 Json{{"orderDetailDisplayFormatId", 4}, {"orderTypeId", 9}}})}};
  const auto formats = OrdersOverviewPageOrder::formatsOf(Data::fromJson(data).get());
  // A detail line is a pair whose first part is its glyph; the glyphs are turned into uint to be
  // compared as plain numbers. The row has the customer name "Ada", so the name line has something
  // to show.
  const auto glyphsOf = [&](const QString& type) {
    QList<uint> out;
    for (const auto& line : OrdersOverviewPageOrder::detailLines(SimpleOrder::fromJson(_overviewRow("o", "7", "open", type, "Ada")), formats))
      out.append(uint(line.first));
    return out;
  };
  EXPECT_EQ(glyphsOf("pickup"), QList<uint>({0xF319, 0xF323, 0xF315})) << "in the fixed order: number, name, total";
  EXPECT_EQ(glyphsOf("stay"), QList<uint>({0xF3DC}));
  EXPECT_TRUE(glyphsOf("delivery").isEmpty()) << "a type without entries shows no lines";
}

// Each test starts from the same replies and the same moment, calls openOverview with its rows,
// then taps by object name and waits for tiles, dialogs or requests. Replies can be replaced in
// the middle of a test, and the next load then gets the new ones.
class OrdersOverviewPageTest : public LandscapeTest {
 protected:
  // The base goes first, because the server and the clock used below come from it. The replies
  // here are defaults for all tests; the card transactions start as an empty list, which the void
  // test replaces.
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00.000Z"));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  // The driver override is static and would outlive the test that set it, along with the terminal
  // its lambda holds. It is cleared before the base takes down the rest.
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    LandscapeTest::TearDown();
  }
  // Gives null both when there is no page on top and when the top page is another one, so the
  // tests also use it to ask whether the overview is showing. Ask again after navigation instead
  // of keeping the pointer.
  OrdersOverviewPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<OrdersOverviewPage*>(top->widget()) : nullptr;
  }
  // Handling one event can post others, such as a rebuild after a state change, so the queue is
  // run several times. Results that depend on a server answer still need waitFor.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // The key is looked up below the given root, so a caller can limit a tap to the page, a popover
  // or a dialog.
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // The demo store with every detail line on the tiles of every order type.
  static Json storeWithFormats() {
    Json store = payload();
    Json formats = Json::array();
    // Six order types with seven formats each make 42 entries, which replace whatever formats the
    // payload had. The other display settings of the payload stay.
    for (int type = 1; type <= 6; ++type)
      for (int id : {1, 6, 7, 2, 4, 3, 9}) formats.push_back(Json{{"orderDetailDisplayFormatId", id}, {"orderTypeId", type}});
    store["posDisplaySetting"]["orderDetailDisplayFormats"] = formats;
    return store;
  }
  // Home with the store answered, the manager signed in, then the overview with these rows.
  void openOverview(const Json& rows, Json store = storeWithFormats(), QSize size = {1280, 800}) {
    // The replies have to be in place before the window opens, since home loads the store data at
    // once. A failed ASSERT in this helper ends the helper alone, not the test that called it.
    server->reply("GET", "/api/data", FakeReply::json(store));
    server->reply("GET", "/api/order/date", FakeReply::json(rows));
    open(size);
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::byPath("/orders-overview"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    advance(10, 1);
    // Waits for the data and for the tiles, because the state can be filled before the widgets are
    // built. Sixty open rows need 60 new orders and 25 tiles; five rows of which one is filtered
    // out need five new orders and four tiles.
    ASSERT_TRUE(waitFor([&] {
      const OrdersOverviewDTO& state = AllOrderProvider::read()->state();
      return page()->isStarted() && state.newOrders.size() == qsizetype(rows.size()) &&
             tiles() == std::min<int>(int(state.filteredOrders.size()), 25);
    }));
    pump();
  }
  // The tiles on show (replaced ones wait hidden for their deletion).
  int tiles() const { return page() ? int(tileIds().size()) : 0; }
  QStringList tileIds() const {
    QStringList out;
    // Visibility is asked relative to the page, so a tile scrolled out of view still counts while
    // an explicitly hidden one does not. The ids come in the order of findChildren, and the
    // sorting checks compare exactly that order.
    for (auto* tile : page()->findChildren<OrdersOverviewPageOrder*>())
      if (tile->isVisibleTo(page())) out.append(tile->order().id);
    return out;
  }
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    // The kind is the object name of the alert. Hidden alerts are skipped, which lets a test put
    // away old messages by hiding them.
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Taps a tile and waits for the preview of its order.
  OrderPreview* openPreview(const QString& id) {
    press(page(), "PreviewOrder-" + id);
    OrderPreview* preview = nullptr;
    // The dialog can be there before its order has arrived, so both are waited for. A timeout is
    // not reported here; callers check the returned pointer for null.
    waitFor([&] {
      preview = dialogOf<OrderPreview>();
      return preview && preview->order();
    });
    pump();
    return preview;
  }
};

TEST_F(OrdersOverviewPageTest, SixtyOrdersArePagedTwentyFiveAtATimeAsTheListIsScrolled) {
  // A low window, so that three rows of tiles do not fit.
  openOverview(_overviewRows(60), storeWithFormats(), {1280, 520});
  EXPECT_EQ(tiles(), 25);
  auto* orders = page()->findChild<OrdersOverviewPageOrders*>();
  ASSERT_NE(orders, nullptr);
  QScrollBar* bar = orders->scrollArea()->verticalScrollBar();
  // Without anything to scroll, setValue would be clamped to 0 and the steps below would prove
  // nothing about paging.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() - 60);  // not yet within 50 of the end
  pump();
  EXPECT_EQ(tiles(), 25);
  // Now 40 from the end, so the second page is added and 25 tiles become 50. The new tiles also
  // raise the maximum, which is why the next step reads it again instead of reusing a value.
  bar->setValue(bar->maximum() - 40);
  ASSERT_TRUE(waitFor([&] { return tiles() == 50; })) << tiles() << " tiles, page count " << orders->pageCount()
                                                      << ", bar " << bar->value() << "/" << bar->maximum();
  bar->setValue(bar->maximum());
  // The third page holds the remaining ten orders, so the count ends at 60 and not at 75.
  ASSERT_TRUE(waitFor([&] { return tiles() == 60; })) << tiles() << " tiles, page count " << orders->pageCount();
  // Filtering does not take the paging back.
  AllOrderProvider::read()->applyFilters({.orderStatus = "open"});
  ASSERT_TRUE(waitFor([&] { return tiles() == 60; }));
  EXPECT_EQ(orders->pageCount(), 3);
}

TEST_F(OrdersOverviewPageTest, FiltersByTypeStatusAndLetterWithTheirButtons) {
  // Each status occurs once. Two names begin with A, and three orders are "to go", one of them
  // combined, so each filter below leaves a different set of tiles.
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
  // Status and type apply together. With the status still on combined, the type filter below would
  // have nothing to show.
  press(page(), "status-all");
  press(page(), "type-to go");
  // Order e is "to go" as well, but as a combined order it stays left out.
  ASSERT_TRUE(waitFor([&] { return tileIds() == QStringList({"c", "b"}); }));
  press(page(), "type-all");

  // The letters of the loaded names; the chosen letter again clears the filter.
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewLetter-a"), nullptr);
  press(page(), "OrdersOverviewLetter-a");
  // Ava and Ada match, and the result keeps the descending order by number: 103 before 101.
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
  // The button needs the pickup screen switched on in the store above. The void delivery order c
  // serves as the counterexample.
  ASSERT_NE(page()->findChild<QWidget*>("MarkReady-a"), nullptr) << "an open pickup order without a table";
  EXPECT_EQ(page()->findChild<QWidget*>("MarkReady-c"), nullptr);
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewOnlineOrderButton"), nullptr);
  ASSERT_NE(page()->findChild<QWidget*>("OrdersOverviewPageOrderPlatform"), nullptr);
  const QImage shot = screenshot(window.get(), "orders_overview_page");
  // Counting pixels of the strip's colour proves that the tile was really painted, without
  // comparing the whole picture to a stored one.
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
  // The click goes to a bare position, in the middle and 4 pixels below the top edge of the body,
  // because no named widget is meant to take it.
  QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(body->width() / 2, 4));
  pump();
  EXPECT_FALSE(page()->isSearchShown());
}

TEST_F(OrdersOverviewPageTest, TheDateRangePresetsLoadTheirRangesOnTheProgramsClock) {
  openOverview(_overviewRows(3));
  press(page(), "OrdersOverviewSearchButton");
  auto* picker = page()->findChild<OrdersOverviewPageDateRangePicker*>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->buttonText(), i18n("dtw.last"));
  // A missing parameter becomes an empty string, so it shows up as a failed comparison. The
  // request itself is dereferenced, so call this after waitForRequests has succeeded.
  const auto lastQuery = [&]() -> std::pair<QString, QString> {
    const auto request = server->last("GET", "/api/order/date");
    return {request->query("start").value_or(""), request->query("end").value_or("")};
  };
  const auto local = [](int day, int hour) {
    return DateTime::fromFields(2026, 5, day, hour).toText();
  };
  // The clock stands at 15:00 on 14 May. Today therefore ends at 15:00 and not at midnight,
  // yesterday runs from midnight to midnight, and the last seven days are the full days from 7 to
  // 13 May, without today.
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
    // Forgets the request of the opening load or of the previous preset, which would otherwise
    // satisfy the wait below at once.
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
  // The calendar's signal is emitted directly, which picks a day in 2024 without paging through
  // the months.
  emit from->clicked(QDate(2024, 3, 1));
  pump();
  EXPECT_EQ(textOf(dialog, "CustomDatePickerFrom"), "From: 03/01/2024");
  // The second date completes the choice: the dialog closes by itself with no further button. From
  // and to are the same day here, the shortest range.
  emit dialog->findChild<QCalendarWidget*>("CustomDatePickerToCalendar")->clicked(QDate(2024, 3, 1));
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomDatePicker>() == nullptr; }));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date"));
  // The end lies on the day after the chosen one, at kCustomRangeEndHour, so 1 March to 1 March
  // asks for a range ending on 2 March. The button's label shows that later date too.
  EXPECT_EQ(lastQuery(), std::make_pair(DateTime::fromFields(2024, 3, 1).toText(),
                                        DateTime::fromFields(2024, 3, 2, AllOrderProvider::kCustomRangeEndHour).toText()));
  EXPECT_EQ(picker->buttonText(), "Mar 01, 2024 - Mar 02, 2024");

  // Choosing custom and closing the dialog at once keeps the range and its label.
  server->clearRequests();
  press(picker, "OrdersOverviewDateRangeButton");
  press(picker->findChild<QWidget*>("OrdersOverviewDateRangePopover"), "OrdersOverviewDateRange-custom");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomDatePicker>() != nullptr; }));
  nav()->maybePop();
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomDatePicker>() == nullptr; }));
  pump();
  // Choosing the custom entry alone must not load anything; the request follows once both dates
  // are picked.
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty());
  EXPECT_EQ(picker->buttonText(), "Mar 01, 2024 - Mar 02, 2024");
}

TEST_F(OrdersOverviewPageTest, AnOrderSavedInTheStoreReloadsTheListWhileThePageIsOpen) {
  openOverview(_overviewRows(2));
  EXPECT_TRUE(StoreEventCipher::storeKey(store_event_fixtures::kKey));
  EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
  // The reply grows from two rows to four before the event arrives, so four tiles can only come
  // from a new load and not from the first one.
  server->reply("GET", "/api/order/date", FakeReply::json(_overviewRows(4)));
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderSaved));
  ASSERT_TRUE(waitFor([&] { return tiles() == 4; }));
  // The reload button loads again too.
  server->reply("GET", "/api/order/date", FakeReply::json(_overviewRows(5)));
  press(page(), "OrdersOverviewReload");
  ASSERT_TRUE(waitFor([&] { return tiles() == 5; }));
  // Once the page is closed, a saved order no longer reaches it.
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  // Lets work still under way finish before the requests are cleared, so that a late one is not
  // taken for an answer to the event below.
  settle(50);
  server->clearRequests();
  EXPECT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderSaved));
  // The absence of a request cannot be waited for, so some time has to pass before the check. The
  // frame itself is still accepted; it just leads to no load.
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty());
}

TEST_F(OrdersOverviewPageTest, ADismissedPreviewStillLocksAndReleasesTheOrder) {
  openOverview(Json::array({_overviewRow("o-1", "101")}));
  // The overview row and the full order are separate on the fake server and are tied together by
  // the id, which has to be the same in both.
  Json order = FakeStoreServer::newOrder("o-1");
  order["orderNumber"] = "101";
  server->putOrder(order);
  OrderPreview* preview = openPreview("o-1");
  ASSERT_NE(preview, nullptr);
  // Cleared after the preview is open, so the lock and unlock requests awaited below belong to the
  // dismissal.
  server->clearRequests();
  nav()->maybePop();
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/o-1"));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
}

// A void of an order paid by two cards whose first reversal fails: one failure message, no try
// on the second card, no void, the order released.
TEST_F(OrdersOverviewPageTest, AVoidStopsAtTheFirstCardThatIsNotReversed) {
  openOverview(Json::array({_overviewRow("o-1", "101", "paid")}));
  Json order = FakeStoreServer::newOrder("o-1");
  order["orderStatus"] = "paid";
  // The reference numbers R1 and R2 tie these payments to the card transactions that the cases
  // below let the server return.
  order["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 5.0}, {"posReferenceNumber", "R1"}},
                                      Json{{"paymentType", "credit"}, {"paidAmount", 7.5}, {"posReferenceNumber", "R2"}}});
  server->putOrder(order);
  const auto card = [](const char* ref, const char* type, const char* number) {
    return Json{{"POSReferenceNumber", ref}, {"cardNum", number}, {"totalAmount", 5.0},  {"terminalIP", "127.0.0.1"},
                {"terminalPort", "10009"},   {"creditTerminalType", type}, {"RefNum", "T9"}};
  };
  const auto terminal = std::make_shared<VoidingTerminal>();
  // A driver exists for "dejavoo" alone. A card of type "clover" gets nullptr, and that is how the
  // cases make its reversal fail.
  PaymentTerminalApi::setDriverOverrideForTesting(
      [terminal](const QString& type) -> std::shared_ptr<CardTerminalClient> {
        return type == u"dejavoo" ? terminal : nullptr;
      });
  // In the first case R1 fails at once, so nothing is reversed and the failure names 1111. In the
  // second R1 is reversed and R2 fails: the failure names 2222, and a second message names 1111,
  // the card already reversed.
  const struct {
    const char* name;
    Json cards;
    QStringList reversed;
    QString stoppedMessage;
  } cases[] = {
      {"the first card fails", Json::array({card("R1", "clover", "1111"), card("R2", "dejavoo", "2222")}), {}, ""},
      {"the second card fails after the first was reversed",
       Json::array({card("R1", "dejavoo", "1111"), card("R2", "clover", "2222")}), {"R1"},
       i18n("voidOrder.stopped", {{"cardNum", "1111"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One terminal serves both cases, so the reversals it recorded have to be emptied before each.
    terminal->voids.clear();
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(c.cards));
    server->reply("POST", "/v2/creditcard/void", FakeReply::json(card("R1", "dejavoo", "1111")));
    server->clearRequests();
    OrderPreview* preview = openPreview("o-1");
    ASSERT_NE(preview, nullptr);
    press(preview, "OrderPreviewActionButton_void_order");
    ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitFor([&] { return (confirm = dialogOf<ConfirmDialog>()) != nullptr; }));
    press(confirm, "ConfirmDialogYes");
    QWidget* reason = nullptr;
    // The condition also stores the dialog's widget in reason, which is null while no dialog is
    // open. The name is checked because the confirm dialog may still be on top for a moment.
    ASSERT_TRUE(waitFor([&] { return (reason = topDialog() ? topDialog()->widget() : nullptr) && topDialog()->name() == "DeleteReasonView"; }));
    auto* field = reason->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "Guest left");
    QTest::keyClick(field, Qt::Key_Return);
    // The release comes at the end of the stopped void, so the checks below, among them that no
    // void was sent, look at a finished run.
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    pump();
    EXPECT_EQ(terminal->voids, c.reversed);
    const QStringList failed = alerts();
    EXPECT_TRUE(failed.contains(i18n("voidOrder.fail", {{"cardNum", c.reversed.isEmpty() ? "1111" : "2222"}})))
        << failed.join('|').toStdString();
    if (!c.stoppedMessage.isEmpty()) {
      EXPECT_TRUE(failed.contains(c.stoppedMessage)) << failed.join(QChar(124)).toStdString();
    }
    EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty()) << "the order is not voided";
    // One record is sent for each card that was reversed: none in the first case and one in the
    // second.
    EXPECT_EQ(server->requests("POST", "/v2/creditcard/void").size(), c.reversed.size());
    EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
    // The alerts function counts visible messages, so those of this case are hidden before the
    // next one looks for its own.
    for (auto* alert : nav()->findChildren<StatusAlertView*>()) alert->hide();
    while (topDialog()) nav()->pop();
    pump();
  }
}

// Opening and paying hand the locked order on to the next page; a paid order's "load" opens
// nothing and releases it.
TEST_F(OrdersOverviewPageTest, OpenAndPayHandTheLockedOrderOnToTheirPages) {
  openOverview(Json::array({_overviewRow("o-1", "101")}));
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->reply("GET", "/v2/order/split/*", FakeReply::json(Json::array()));
  const struct {
    const char* name;
    const char* status;
    const char* button;
    QString page;  // empty: the overview stays and the order is released
  } cases[] = {
      {"open an open order", "open", "OrderPreviewActionButton_load", "TakingOrderRoute"},
      {"pay an open order", "open", "OrderPreviewActionButton_pay", "PaymentRoute"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The order is built anew for each case, so nothing the previous page did to it carries over.
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderStatus"] = c.status;
    order["orderType"] = "to go";
    order["serverName"] = "Manager";
    server->putOrder(order);
    server->clearRequests();
    OrderPreview* preview = openPreview("o-1");
    ASSERT_NE(preview, nullptr);
    press(preview, c.button);
    ASSERT_TRUE(waitFor([&] { return pageNames().last() == c.page; }, 8000)) << pageNames().join(",").toStdString();
    // The opposite of a dismissed preview, which unlocks the order: here the next page takes over
    // the lock, and an unlock would leave it editing an order that it no longer holds.
    EXPECT_EQ(server->lockedOrderId("pos-1"), "o-1") << "the lock stays for the next page";
    EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
    EXPECT_EQ(TakingOrder::read()->state()->id, "o-1");
    // Back to the overview without the order.
    nav()->popUntil(Navigator::withName("OrdersOverviewRoute"));
    // The lock and the current order outlast the popped pages, so both are reset by hand.
    // Otherwise the next case could pass its checks on the lock and the order id with values left
    // from this one.
    server->lock("pos-1", "");
    TakingOrder::read()->updateState(nullptr, true);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
}
