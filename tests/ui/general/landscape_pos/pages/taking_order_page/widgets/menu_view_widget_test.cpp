#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include <QLineEdit>

#include "models/general/menu/menu.h"
#include "models/general/menu/menu_item.h"
#include "models/temporary/menu_menu_item.h"
#include "models/temporary/menu_menu_item_price.h"
#include "ui/general/landscape_pos/widgets/dialogs/custom_item_view.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "support/fake_web_site.h"
#include "support/scoped_zone.h"
#include "ui/general/landscape_pos/widgets/popups/menu_item_bo_popup.h"
#include "ui/runtime/web_engine_view.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"

using landscape::ItemButton;
using landscape::MenuViewWidget;
using landscape::MenuVisibility::msToNextScheduleChange;

namespace {

QList<qint64> menuIds(const MenuViewWidget& view) {
  QList<qint64> ids;
  for (const auto& m : view.visibleMenus()) ids.append(m->id.value_or(0));
  return ids;
}

Json& menuOf(Json& data, qint64 id) {
  for (Json& m : data["menus"])
    if (m["id"] == id) return m;
  throw std::runtime_error("no such menu");
}

Json& itemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

}  // namespace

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

// In demo mode nothing reaches the store server: the tap adds the line locally and the newest
// line becomes the one selected.
TEST_F(OrderWidgetsTest, TappingAnItemInDemoModeAddsItLocallyAndSelectsIt) {
  useStore(payload());
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  server->clearRequests();
  ItemButton* spring = menu->findChild<ItemButton*>("ItemButton_1001");
  ASSERT_NE(spring, nullptr);
  click(spring);
  ASSERT_TRUE(waitFor([] { return orderOnScreen() && orderOnScreen()->detailList().size() == 1; }));
  EXPECT_EQ(orderOnScreen()->detailList().first()->menuItemID, 1001);
  EXPECT_EQ(itemsChosen, 1);
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, orderOnScreen()->detailList().first()->id.value_or(""));
  EXPECT_TRUE(server->requests().isEmpty());
  pump();
  ASSERT_FALSE(list->rows().isEmpty());
  EXPECT_TRUE(list->rows().first().selected);
}

// Against the store server: the order check, then one add request naming the item, the seat,
// the quantity asked and the place after the selected line.
TEST_F(OrderWidgetsTest, TappingAnItemChecksTheOrderThenSendsOneAddRequest) {
  Json data = payload();
  itemOf(data, 1002)["askForQuantity"] = true;
  useStore(data);
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95), line("d2", 1003, 1, 7.25)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  server->onLockedOrder("POST", "/v3/details", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    Json added = line("d3", 1002, 3, 25.5);
    added["lastAddedTime"] = "2026-12-16T10:00:00";
    o["seatList"][0]["detailsList"].insert(o["seatList"][0]["detailsList"].begin() + 1, added);
    return std::nullopt;
  });
  placeAll();
  tapRow(list->rowIndex("d1"));
  ASSERT_EQ(selection().size(), 1);

  click(menu->findChild<ItemButton*>("ItemButton_1002"));
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::NumberInputPopup*>(topDialog() ? topDialog()->widget() : nullptr); }));
  QWidget* popup = topDialog()->widget();
  tap(popup, "NumberInputButton_3");
  tap(popup, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 3; }));

  EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
  const Json body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1002) << body.dump();
  EXPECT_EQ(body["menuId"], 1);
  EXPECT_EQ(body["quantity"], 3);
  EXPECT_EQ(body["seat"], 0);
  EXPECT_EQ(body["staff"], "Manager");
  EXPECT_EQ(body["index"], 1);  // right after the selected line
  ASSERT_TRUE(waitFor([] { return selection().size() == 1 && selection().first()->rowId == "d3"; }));
  pump();
  EXPECT_TRUE(list->rows()[list->rowIndex("d3")].selected);
}

// The store server refuses the order: its reason is shown, its line is marked in the line list
// (red even while selected) and nothing is added; the next accepted check clears the mark.
TEST_F(OrderWidgetsTest, ARefusedOrderCheckShowsTheReasonAndMarksTheNamedLineRed) {
  useStore(payload());
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array({line("d1", 1001, 1, 6.95), line("d2", 1003, 1, 7.25)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "d2"}, {"reason", "Unsent items"}}));
  placeAll();
  tapRow(list->rowIndex("d2"));

  click(menu->findChild<ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Unsent items"); }));
  EXPECT_EQ(marker->lineId(), "d2");
  pump();
  EXPECT_TRUE(list->rows()[list->rowIndex("d2")].invalid);
  EXPECT_FALSE(list->rows()[list->rowIndex("d1")].invalid);
  const QImage shot = screenshot(list, "taking_order_line_list_invalid_line");
  EXPECT_GT(pixelsNear(shot, QColor(0xF4, 0x43, 0x36), 30), 20) << "no red text";
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
  EXPECT_EQ(itemsChosen, 0);

  // No answer at all: "Oops", and the mark is cleared.
  nav->popUntil([](Route* r) { return r->isPage(); });
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::empty(500));
  click(menu->findChild<ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Oops"); }));
  EXPECT_EQ(marker->lineId(), "");
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
}

// A sold-out item asks first; "No" adds nothing.
TEST_F(OrderWidgetsTest, ASoldOutItemIsAddedOnlyAfterAYes) {
  Json data = payload();
  itemOf(data, 1001)["isSoldOut"] = true;
  useStore(data);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  run(TakingOrder::read()->createDemoOrder());
  placeAll();
  ItemButton* spring = menu->findChild<ItemButton*>("ItemButton_1001");
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->isSoldOut());
  click(spring);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<ConfirmDialog*>(topDialog()->widget()); }));
  tap(topDialog()->widget(), "ConfirmDialogNo");
  pump();
  settle(50);
  EXPECT_TRUE(orderOnScreen()->detailList().isEmpty());
  click(spring);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<ConfirmDialog*>(topDialog()->widget()); }));
  tap(topDialog()->widget(), "ConfirmDialogYes");
  ASSERT_TRUE(waitFor([] { return orderOnScreen()->detailList().size() == 1; }));
}

TEST_F(OrderWidgetsTest, MenuItemEventForAKnownItemReplacesItAndReturnsToTheFirstMenu) {
  useStore(payload());
  placeAll();
  click(menu->findChild<QWidget*>("menuButton_3"));
  ASSERT_EQ(menu->selectedMenu()->id, 3);
  // An item the store does not hold changes nothing.
  auto stranger = std::make_shared<MenuItem>();
  stranger->id = 999999;
  menu->refreshMenu(stranger);
  EXPECT_EQ(menu->selectedMenu()->id, 3);
  // A known one, now sold out.
  auto known = std::make_shared<MenuItem>(*LocalStorage::menuItemMap().find(1001)->get());
  known->isSoldOut = true;
  // The pushed item names where it is placed in the menu shown.
  auto placed = std::make_shared<MenuMenuItem>();
  placed->menuId = 3;
  placed->menuCategoryId = 101;
  placed->menuItemId = 1001;
  placed->defaultPrice = 6.95;
  known->menuBookItem = {placed};
  menu->refreshMenu(known);
  pump();
  EXPECT_EQ(menu->selectedMenu()->id, 1);
  EXPECT_EQ(menu->selectedCategoryIndex(), 0);
  ItemButton* spring = menu->findChild<ItemButton*>("ItemButton_1001");
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->isSoldOut());
}

TEST_F(OrderWidgetsTest, MenuGridScreenshot) {
  Json data = payload();
  itemOf(data, 1003)["isSoldOut"] = true;
  useStore(data);
  placeAll();
  const QImage shot = screenshot(menu, "taking_order_menu_grid");
  EXPECT_GT(menu->itemButtons().size(), 3);
  // The selected menu's tab in the dark primary colour.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColorDark)), 200);
}

// A weighed item with no scale set up asks for the weight by hand; an open item asks for its
// name and price. Both go to the store server with what was typed.
TEST_F(OrderWidgetsTest, WeighedAndOpenItemsSendWhatTheCashierTyped) {
  Json data = payload();
  itemOf(data, 1001)["useScale"] = true;
  itemOf(data, 1001)["unitType"] = "lb";
  itemOf(data, 1002)["isOpenItem"] = true;
  useStore(data);
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  answerEditsWithTheOrder();
  placeAll();

  click(menu->findChild<ItemButton*>("ItemButton_1001"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterWeight"; }));
  QWidget* pad = topDialog()->widget();
  for (const char* key : {"1", "2", "5"}) tap(pad, QStringLiteral("NumberInputButton_") + key);
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  Json body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1001);
  EXPECT_DOUBLE_EQ(body["weight"].get<double>(), 1.25) << body.dump();

  server->clearRequests();
  click(menu->findChild<ItemButton*>("ItemButton_1002"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::CustomItemView*>(topDialog()->widget()); }));
  auto* view = qobject_cast<landscape::CustomItemView*>(topDialog()->widget());
  ASSERT_NE(view->amountField(), nullptr);  // filled with the item's price in this menu
  view->nameField()->selectAll();
  QTest::keyClicks(view->nameField(), "Chef's special");
  tap(view, "CustomItemConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  body = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(body["itemId"], 1002);
  EXPECT_EQ(body["name"], "Chef's special") << body.dump();
  EXPECT_DOUBLE_EQ(body["priceOverride"].get<double>(), 8.5) << body.dump();
}

// A long press on an item opens its back-office pop-up for a staff member who may change item
// information, and never counts as a tap. When the pop-up closes, its answer is shown ("success"
// as "Save successful", a failure text as it stands, nothing for a closed pop-up) and the store
// server is asked to reload the item in every case. A cashier without the right gets the
// passcode pad and no pop-up.
TEST_F(OrderWidgetsTest, ALongPressOnAnItemOpensItsBackOfficePopupForStaffWithTheRight) {
  useStore(payload());
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/v2/data/invalidate/menuitem/*", FakeReply::empty(200));
  std::optional<QVariant> popupAnswer;
  QList<qint64> opened;
  MenuViewWidget::setBackOfficePopup([&](QWidget*, std::shared_ptr<MenuMenuItem> entry) -> QCoro::Task<QVariant> {
    opened.append(entry->menuItemId.value_or(0));
    co_return popupAnswer.value_or(QVariant());
  });
  placeAll();
  auto alertsNamed = [&](const QString& name) {
    QStringList out;
    for (auto* alert : nav->findChildren<StatusAlertView*>(name))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  };
  auto hold = [&](qint64 id) {
    ItemButton* button = menu->findChild<ItemButton*>(QStringLiteral("ItemButton_%1").arg(id));
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    clock.advance(ItemButton::kLongPressMs);
    pump();
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  };
  struct Row {
    const char* name;
    std::optional<QVariant> answer;
    QString alert;  // the alert's object name; empty: none
    QString message;
  };
  const QList<Row> rows = {
      {"saved", QVariant(QStringLiteral("success")), "SuccessfulAlert", "Save successful"},
      {"refused by the page", QVariant(QStringLiteral("Price is required")), "InfoAlert", "Price is required"},
      {"closed", std::nullopt, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    popupAnswer = row.answer;
    opened.clear();
    server->clearRequests();
    hold(1001);
    ASSERT_TRUE(server->waitForRequests("GET", "/v2/data/invalidate/menuitem/1001"));
    EXPECT_EQ(opened, QList<qint64>{1001});
    if (!row.alert.isEmpty()) {
      EXPECT_TRUE(waitFor([&] { return alertsNamed(row.alert).contains(row.message); })) << alertsNamed(row.alert).join(",").toStdString();
    } else {
      EXPECT_EQ(topDialog(), nullptr);
    }
    EXPECT_TRUE(server->requests("GET", "/api/order/is-valid").isEmpty()) << "the held press counted as a tap";
    EXPECT_EQ(itemsChosen, 0);
    nav->popUntil([](Route* r) { return r->isPage(); });
  }

  // Without the right: the pad, and no pop-up while it is open or after it is closed.
  signIn("Casey");
  opened.clear();
  server->clearRequests();
  hold(1001);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  nav->popUntil([](Route* r) { return r->isPage(); });
  settle(50);
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(server->requests().isEmpty());
  MenuViewWidget::setBackOfficePopup({});
}

// As the terminal has it: the long press opens the back office's page of the item in the
// pop-up's embedded web view (here a page on 127.0.0.1); the page's success closes it with
// "Save successful" and the item is reloaded.
TEST_F(OrderWidgetsTest, ALongPressShowsTheItemsBackOfficePageWhoseSuccessClosesThePopup) {
  FakeWebSite backOffice;
  qputenv("POS_BACK_OFFICE_BASE_URL", backOffice.origin().toUtf8());
  WebEngineView::install();
  MenuViewWidget::setBackOfficePopup(&landscape::MenuItemBoPopup::open);
  backOffice.page("/short-cut-operation-item/*",
                  "<html><body><script>window.posTerminal.postMessage({success: true});</script></body></html>");
  useStore(payload());
  signIn("Manager");
  const Json shown = order("to go", Json::array({seat(0, Json::array())}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);
  server->reply("GET", "/v2/data/invalidate/menuitem/*", FakeReply::empty(200));
  placeAll();
  ItemButton* button = menu->findChild<ItemButton*>(QStringLiteral("ItemButton_1001"));
  ASSERT_NE(button, nullptr);
  QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
  clock.advance(ItemButton::kLongPressMs);
  pump();
  QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
  pump();
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::MenuItemBoPopup*>(topDialog()->widget()); }));
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/data/invalidate/menuitem/1001", 1, 20000));
  const QList<QString> paths = backOffice.paths();
  ASSERT_FALSE(paths.isEmpty());
  const std::optional<Branch> branch = LocalStorage::branch();
  ASSERT_TRUE(branch && branch->companyID && !branch->companyID->isEmpty());
  EXPECT_EQ(paths[0], QStringLiteral("/short-cut-operation-item/%1/%2/1/1001").arg(*branch->companyID, LocalStorage::branchId()));
  EXPECT_TRUE(waitFor([&] {
    for (auto* alert : nav->findChildren<StatusAlertView*>("SuccessfulAlert"))
      if (alert->isVisible() && alert->message() == "Save successful") return true;
    return false;
  }));
  EXPECT_FALSE(topDialog() && qobject_cast<landscape::MenuItemBoPopup*>(topDialog()->widget()));
  MenuViewWidget::setBackOfficePopup({});
  qunsetenv("POS_BACK_OFFICE_BASE_URL");
}
